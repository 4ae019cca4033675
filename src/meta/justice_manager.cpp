/*
 * Keeps, per level, the best challenge step reached and which step rewards were taken.
 * setJusticeQuest raises the step, getAwardById checks it and pays the reward by a lottery draw
 * into the bag, and both write the changed record when asked to save. Both work on the same map of
 * records, so a step has to be recorded before its reward can be claimed.
 */
#include "meta/justice_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "items/bag_mgr.h"
#include "meta/prompt_tips.h"
#include "save/data_center.h"

namespace zib {

JusticeRecord JusticeRecordData::toRecord() const {
    JusticeRecord r;
    r.id = id;
    r.level = level;
    // Only taken steps are kept: {1:1, 2:0, 3:1} becomes the set {1, 3}.
    for (const auto& [step, taken] : rewards)
        if (taken == 1) r.rewards.insert(step);
    return r;
}

JusticeManager* JusticeManager::getInstance() {
    static JusticeManager manager;
    return &manager;
}

bool JusticeManager::isMatchQuestType(int type) const {
    // The test against 0 keeps a type of 0 from matching when no challenge is current.
    return currentQuest_ != 0 && currentQuest_ == type;
}

// Each feed reaches a challenge only of its own target type; with none current
// they do nothing.
void JusticeManager::recordSkillNum(int /*count*/) {
    (void)isMatchQuestType(2);
}
void JusticeManager::recordDamage(int /*amount*/) {
    (void)isMatchQuestType(7);
}
void JusticeManager::recordHitDamage(int /*amount*/) {
    (void)isMatchQuestType(5);
}
void JusticeManager::recordHitTime() {
    (void)isMatchQuestType(6);
}
void JusticeManager::recordAirHitDmg(int /*amount*/) {
    (void)isMatchQuestType(8);
}
void JusticeManager::endQuest() {}

void JusticeManager::setJusticeQuest(int questId, int reached, bool save) {
    JusticeRecordData& rec = records_[questId];
    rec.id = questId;
    // 5 becomes 3 and -1 becomes 0. A step no better than the stored one changes nothing and is
    // not written.
    const int step = std::clamp(reached, 0, STEP_COUNT);
    if (step <= rec.level) return;
    rec.level = step;
    if (save && GameContext::dataCenter)
        GameContext::dataCenter->updateJusticeDBRecord(rec.toRecord());
}

JusticeRecordData& JusticeManager::getJusticeDataById(int levelId) {
    // A record made here keeps id 0, which getAwardById refuses. The reference stays valid while
    // other levels are added, but not after reset.
    return records_[levelId];
}

bool JusticeManager::getAwardById(int levelId, int step, bool save) {
    // find, not [], so asking about an unknown level creates no record.
    auto it = records_.find(levelId);
    if (it == records_.end()) return false;
    JusticeRecordData& rec = it->second;
    // With level 2, steps 1 and 2 can be claimed and step 3 is refused.
    if (rec.id == 0 || step < 1 || step > STEP_COUNT || rec.level < step) return false;
    if (rec.rewards[step] == 1) return false;
    TemplateReader* reader = TemplateReader::getInstance();
    const eng::ValueMap& row = reader->getJusticeDataById(levelId);
    if (row.empty()) return false;
    // Marked only after the row was found, so missing content does not use up the reward, and
    // before the draw, so a repeated request is refused.
    rec.rewards[step] = 1;
    if (save && GameContext::dataCenter)
        GameContext::dataCenter->updateJusticeDBRecord(rec.toRecord());
    // Step 2 reads the column "lotto2".
    const eng::Value& lotto = row.at("lotto" + std::to_string(step));
    std::vector<Reward> rewards;
    LottoManager::lotto(lotto.asInt(), rewards, LottoManager::RANDOM_INDEX, true);
    for (const Reward& r : rewards) {
        // A reward for which addItem returns 0 gets no tip.
        if (zib::BagMgr::instance()->addItem(r.id, r.num, -1, true) == 0) continue;
        const eng::ValueMap& item = reader->getItemDataById(r.id);
        castTipText(-1, item.at("name").asString() + "x" + std::to_string(r.num));
    }
    return true;
}

void JusticeManager::reset() {
    currentQuest_ = 0;
    curJusticeId_ = 0;
    records_.clear();
}

}  // namespace zib
