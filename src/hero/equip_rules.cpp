/*
 * Prices and limits the strengthening of a position, takes gold and cash as one payment, and holds
 * the small checks and prompts shared by equipment code. strengthenPosition drives it:
 * planStrength counts the affordable-by-level steps and their price without changing anything,
 * payBoth charges it, and only then is the level raised and the caller's callback run.
 */
#include "hero/equip_rules.h"

#include <set>
#include <string>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "platform/talking_data_ga_proxy.h"

namespace zib::equip_rules {

StrengthPlan planStrength(int level, int times, int heroLevel) {
    StrengthPlan plan;
    if (times <= 0) return plan;
    // The last step may start at the hero's level at most. From level 5 with a level 7 hero, three
    // steps pass (5 + 3 - 1 = 7) and four are refused whole, not cut.
    if (int64_t{level} + times - 1 > heroLevel) {
        plan.stop = StrengthPlan::HERO_LEVEL;
        return plan;
    }
    TemplateReader* reader = TemplateReader::getInstance();
    for (int i = 0; i < times; ++i) {
        const eng::ValueMap& row =
            reader->getTemplateById(STRENGTH_TABLE, std::to_string(level + i));
        // Running out of rows cuts the plan but keeps its earlier steps: from level 9 with rows up
        // to 10, five requested steps become two.
        if (row.empty()) {
            plan.stop = StrengthPlan::TOP_LEVEL;
            break;
        }
        plan.gold += row.at("gold").asInt64();
        plan.cash += row.at("diamond").asInt64();
        ++plan.steps;
    }
    return plan;
}

bool payBoth(GlobalInfo& account, int64_t gold, int goldReason, int64_t cash, int cashReason) {
    if (gold < 0 || cash < 0) {
        ENG_LOGW("equip", "refused a negative price (%lld gold, %lld cash)",
                 static_cast<long long>(gold), static_cast<long long>(cash));
        return false;
    }
    // Both balances are checked before either is charged, so a lack of cash does not cost gold.
    if (gold > 0 && !account.checkMoneyEnough(gold, true)) return false;
    if (cash > 0 && !account.checkCashEnough(cash, true)) return false;
    if (gold > 0 && !account.addMoney(-gold, goldReason, false)) return false;
    if (cash > 0 && !account.addCash(-cash, cashReason, false)) {
        // Covered a moment ago, so this does not happen; the gold goes back
        // rather than being kept for nothing.
        if (gold > 0) account.refundMoney(gold, false);
        return false;
    }
    return true;
}

bool strengthenPosition(int& strengthLevel, int times, const std::function<void()>& applied) {
    CharInfo* hero = GameContext::charInfo;
    GlobalInfo* account = GameContext::globalInfo;
    if (!hero || !account || times <= 0) return false;
    const StrengthPlan plan = planStrength(strengthLevel, times, hero->getLevel());
    if (plan.stop == StrengthPlan::HERO_LEVEL) {
        showTips(TEXT_HERO_LEVEL);
        return false;
    }
    // A longer request that is merely cut short goes ahead without this prompt.
    if (plan.stop == StrengthPlan::TOP_LEVEL && times == 1) showTips(TEXT_TOP_LEVEL);
    if (plan.steps == 0) return false;
    if (!payBoth(*account, plan.gold, REASON_STRENGTH_GOLD, plan.cash, REASON_STRENGTH_CASH))
        return false;
    strengthLevel += plan.steps;
    // The callback stores the new level in its position before the hero is recomputed.
    if (applied) applied();
    hero->updateProp(true);
    eng::Engine::get().eventHub().dispatchCustom("Update_Money");
    TalkingDataGAProxy::onTDEvent("EQUIP_STRENGTH");
    return true;
}

void showTips(int languageId, const std::string& more) {
    ActionCaster::instance()->castPromptTips(languageText(languageId) + more);
}

bool validFeedList(int targetSlotId, const std::vector<int>& materialSlotIds) {
    if (materialSlotIds.empty()) return false;
    std::set<int> seen;
    for (int id : materialSlotIds) {
        // For target 4, the list 7, 9, 7 is refused at the second 7.
        if (id == targetSlotId || !seen.insert(id).second) {
            ENG_LOGW("equip", "feed refused: slot %d is the target or named twice", id);
            return false;
        }
    }
    return true;
}

}  // namespace zib::equip_rules
