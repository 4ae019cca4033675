/*
 * Holds three '|'-joined id lists in memory and tells from template tables whether an award row is
 * still untaken. init fills the lists from the cached document, addAwardRec extends one and hands
 * its whole text to DataCenter, and the open-row queries look up each row's "level" in a list.
 * Until init has run, each list holds just "0", so the queries would report taken rows as open.
 */
#include "hero/award_rec_manager.h"

#include <string_view>

#include "data/template_reader.h"
#include "save/data_center.h"

namespace zib {

AwardRecManager& AwardRecManager::instance() {
    static AwardRecManager manager;
    return manager;
}

void AwardRecManager::init() {
    // Reset first, so a missing document or member leaves "0" and not the ids of the archive read
    // before.
    consume = grow = other = "0";
    const SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::G_AWARD_REC);
    if (!doc || !doc->IsObject()) return;
    auto read = [doc](const char* name, std::string& out) {
        auto it = doc->FindMember(name);
        if (it != doc->MemberEnd() && it->value.IsString()) out = it->value.GetString();
    };
    read("consume", consume);
    read("grow", grow);
    read("other", other);
}

bool AwardRecManager::known(const std::string& key) const {
    return key == "consume" || key == "grow" || key == "other";
}

const std::string& AwardRecManager::switchKeyString(const std::string& key) const {
    if (key == "consume") return consume;
    if (key == "grow") return grow;
    if (key == "other") return other;
    return wrong;
}

void AwardRecManager::addAwardRec(const std::string& key, const std::string& id) {
    if (id.empty() || !known(key)) return;
    std::string& list = key == "consume" ? consume : key == "grow" ? grow : other;
    // The first id 5 turns "0" into "0|5". A repeated id is appended again.
    list += "|" + id;
    DataCenter::instance()->updateGlobalAwardRec(key, eng::Value(list));
}

bool AwardRecManager::checkAwardRec(const std::string& key, const std::string& id) const {
    if (id.empty() || !known(key)) return false;
    std::string_view rest = switchKeyString(key);
    while (true) {
        const size_t bar = rest.find('|');
        // Whole parts are compared, so "1" is not found in "0|12". Without a bar, npos makes
        // substr take the rest.
        if (rest.substr(0, bar) == id) return true;
        if (bar == std::string_view::npos) return false;
        rest.remove_prefix(bar + 1);
    }
}

bool AwardRecManager::tableHasOpenRow(const char* table, const std::string& key,
                                      const int64_t* total) const {
    for (const auto& [rowKey, cell] : TemplateReader::getInstance()->getTemplateByFileName(table)) {
        const eng::ValueMap& row = cell.asValueMap();
        // A null total means no limit on "money".
        if (total && row.at("money").asInt64() > *total) continue;
        if (!checkAwardRec(key, row.at("level").asString())) return true;
    }
    return false;
}

bool AwardRecManager::isConsumeAwardOpen() const {
    return tableHasOpenRow("RewardData", "consume", nullptr);
}

bool AwardRecManager::hasConsumeAwardToGet(int64_t total) const {
    return tableHasOpenRow("RewardData", "consume", &total);
}

bool AwardRecManager::isGrowAwardOpen() const {
    return tableHasOpenRow("GrowingRewardData", "grow", nullptr);
}

}  // namespace zib
