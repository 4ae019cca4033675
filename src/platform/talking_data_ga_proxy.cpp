#include "platform/talking_data_ga_proxy.h"

#include "app/game_context.h"
#include "save/data_center.h"
#include "save/user_key.h"
#include "sdk/tdga.h"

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

int TalkingDataGAProxy::getTDEventRecord(const std::string& name) {
    // Kept per account, not per archive. Nothing in the game writes these
    // records, so without an archive holding one the answer is 0.
    DataCenter* dc = GameContext::dataCenter;
    if (!dc || !dc->isArchiveOpen()) return 0;
    return dc->getSimpleRecord("tdRecords", wrapUserkey(name, false, true));
}

}  // namespace zib
