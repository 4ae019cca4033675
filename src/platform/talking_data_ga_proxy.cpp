#include "platform/talking_data_ga_proxy.h"

#include "host/analytics/tdga.h"

namespace zib {

void TalkingDataGAProxy::onTDEvent(const std::string& name, const Params* params) {
    if (!params || params->empty()) {
        tdga::Analytics::onEvent(name, nullptr);
        return;
    }
    // The SDK may keep what it is given; it gets its own copy.
    const tdga::EventParams copy(*params);
    tdga::Analytics::onEvent(name, &copy);
}

void TalkingDataGAProxy::onLogEvent(const std::string& name, const Params* params) {
    onTDEvent(name, params);
}

int TalkingDataGAProxy::getTDEventRecord(const std::string& /*name*/) {
    // not built yet: the save database's simple record of table "tdRecords" under the
    // account's wrapped key; until it exists no record is stored, which reads as 0.
    return 0;
}

}  // namespace zib
