/*
 * Runs one tutorial chain at a time. A start arrives from a trigger, a screen or a plot's end,
 * passes the checks in guideStart, and _guideStart makes the step current and has performGuide
 * apply and show it. guideEndCallBack then leads through guideNext back into guideStart until a
 * step names -1 as its next one. The current id, the next id and the check flag live in the
 * singleton between these calls, so a chain that starts replaces the one before it. Done records
 * are held in memory and mirrored to the save; init has to load them before the checks mean
 * anything.
 */
#include "meta/guide_manager.h"

#include <charconv>
#include <string_view>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/guide_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "items/bag_mgr.h"
#include "meta/prompt_tips.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "unit/pet_mgr.h"
#include "world/battle_scene.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "guide";

// How far the hero has climbed the rebirth tower ("recorder" of its
// "LunHui" document); 0 without an open archive.
int rebirthRecorder() {
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* doc = dc ? dc->getCharCacheDoc(DataCenter::CHAR_LUNHUI) : nullptr;
    return doc && doc->IsObject() ? DataCenter::getSaveInt(*doc, "recorder") : 0;
}

// The whole text has to be a number: "12" gives 12, while "", " 12" and "12a" are refused. Use out
// only after true, since "12a" still leaves 12 in it.
bool parseInt(std::string_view text, int* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "pic|scale": the picture and its scale, -1 without one.
void splitPicture(const std::string& text, std::string* name, float* scale) {
    // "hand|1.5" gives "hand" and 1.5. Without a bar, find returns npos and substr takes the whole
    // text as the name.
    size_t bar = text.find('|');
    *name = text.substr(0, bar);
    *scale = -1.0f;
    if (bar == std::string::npos) return;
    std::string_view rest(text);
    rest.remove_prefix(bar + 1);
    float v = 0.0f;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    // Unlike parseInt, this accepts text after the number, so "1.5x" still scales by 1.5. An empty
    // or unreadable scale keeps -1.
    if (ec == std::errc() && end != rest.data()) *scale = v;
}

// The gold and its paid mark reach the file in one flush: a replayed guide,
// or one restarted after a crash, pays nothing more.
void addGold(int guideId, int amount) {
    DataCenter* dc = GameContext::dataCenter;
    GlobalInfo* account = GameContext::globalInfo;
    if (!dc || !account) return;
    const std::string key = std::to_string(guideId);
    if (dc->getSimpleRecord(GuideManager::GOLD_TABLE, key) == 1) {
        ENG_LOGI(kTag, "guide %d paid its gold before; nothing more", guideId);
        return;
    }
    // The mark is set only once addMoney has accepted the gold, so a refused payment can be tried
    // again at the next showing.
    if (!account->addMoney(amount, GuideManager::GOLD_REASON, true)) return;
    dc->updateSimpleRecord(GuideManager::GOLD_TABLE, key, 1);
    dc->flush(false);
}

}  // namespace

GuideManager* GuideManager::instance() {
    static GuideManager manager;
    return &manager;
}

void GuideManager::init() {
    guideRecords.clear();
    // Cleared before the early return, so a choice from an earlier archive does not stay on when
    // no data center exists.
    skipPlot = false;
    DataCenter* dc = GameContext::dataCenter;
    if (!dc) return;
    if (SaveDoc* doc = dc->getCacheDoc(DataCenter::G_GUIDE)) {
        auto list = doc->FindMember("guideRecords");
        if (list != doc->MemberEnd() && list->value.IsArray()) {
            for (const auto& e : list->value.GetArray()) {
                if (!e.IsObject()) continue;
                GuideRecord r;
                r.id = DataCenter::getSaveInt(e, "id");
                r.value = DataCenter::getSaveInt(e, "value");
                r.param = DataCenter::getSaveInt(e, "param");
                // emplace keeps the first record when an id appears twice in the list.
                guideRecords.emplace(r.id, r);
            }
        }
    }
    skipPlot = dc->getSimpleRecord(PLOT_TABLE, PLOT_RECORD) == 1;
}

void GuideManager::clear() {
    guideRecords.clear();
    curGuide = -1;
    nextGuide = -1;
}

bool GuideManager::isGuided(int id) const {
    auto it = guideRecords.find(id);
    return it != guideRecords.end() && it->second.value > 0;
}

void GuideManager::setIsGuided(int id) {
    // try_emplace leaves an existing record as it is, so the value still has to be raised
    // separately below.
    GuideRecord& r = guideRecords.try_emplace(id, GuideRecord{id, 1, 0}).first->second;
    // A stored record of value 0 would otherwise stay "not done" in memory
    // while the save says done.
    if (r.value <= 0) r.value = 1;
    if (DataCenter* dc = GameContext::dataCenter) {
        dc->setGuide(id, 1, 0);
        dc->flush(false);
    }
}

// Drops the current chain only; the done records and a deferred start stay.
void GuideManager::reset() {
    curGuide = -1;
    nextGuide = -1;
    running = false;
}

void GuideManager::updateSkipPlotGuide(int value) {
    // Uses the same "== 1" test as init, so the choice reads the same after a reload; a stored 2
    // counts as not skipping in both places.
    skipPlot = value == 1;
    if (DataCenter* dc = GameContext::dataCenter)
        dc->updateSimpleRecord(PLOT_TABLE, PLOT_RECORD, value);
}

void GuideManager::guideStart(int id, bool check) {
    if (option::hasGuide == 0) return;
    // Set before the refusals below, because guideNext hands this flag to the following step: a
    // chain begun without check runs unchecked to its end.
    checkDone = check;
    if (check && (isGuided(id) || skipPlot)) return;
    if (GameContext::isPloting) {
        // One slot only: a second start during the same plot replaces the first.
        deferredGuide = id;
        return;
    }
    _guideStart(id);
}

void GuideManager::guideStart(int id, std::function<void()> callback) {
    endCallback = std::move(callback);
    guideStart(id, false);
}

void GuideManager::_guideStart(int id) {
    const GuideData* step = ResourceManager::instance().getGuideData(id);
    if (!step) {
        ENG_LOGW(kTag, "guide %d has no step; not started", id);
        return;
    }
    curGuide = id;
    // isDelay 1 makes guideEndCallBack stop after this step; the chain then moves on only when
    // guideNext is called.
    oneStep = step->isDelay == 1;
    performGuide();
    running = true;
    TalkingDataGAProxy::onTDEvent("GUIDE_" + std::to_string(id));
}

void GuideManager::performGuide() {
    if (curGuide == -1) return;
    const GuideData* found = ResourceManager::instance().getGuideData(curGuide);
    if (!found) return;
    const GuideData& step = *found;
    // Effects tied to single guide ids, applied when the step is shown and not when it is
    // finished. Gold has to go through addGold, which keeps a repeated step from paying twice.
    switch (curGuide) {
        case 595:
            PetMgr::instance()->genPet(500101);
            break;
        case 600:
            addGold(curGuide, 2600);
            break;
        case 670:
        case 700:
            addGold(curGuide, 1000);
            break;
        case 1604:
            zib::BagMgr::instance()->addItem(100124, 1, -1, true);
            castLanguageTip(588);
            break;
        default:
            break;
    }
    // guideNext reads this later; -1 marks the last step of the chain.
    nextGuide = step.nextId;
    if (step.type == TYPE_BATTLE) GameContext::showBattleGuide(curGuide);
    if (step.type == TYPE_MENU) GameContext::showMenuGuide(curGuide);
    if ((step.type == TYPE_BATTLE || step.type == TYPE_PICTURE || step.type == TYPE_MENU) &&
        !step.content2.empty()) {
        std::string name;
        float scale = -1.0f;
        splitPicture(step.content2, &name, &scale);
        if (GameContext::battleScene) GameContext::battleScene->showGuideImg(name, scale);
    }
    if (step.type == TYPE_PLOT) {
        int chapter = 0;
        // A plot step carries its chapter number as text in content1, for example "3"; anything
        // but a plain number is logged and no plot starts.
        if (parseInt(step.content1, &chapter))
            PlotManager::instance()->startChapter(chapter, false, 0.2f, nullptr);
        else
            ENG_LOGW(kTag, "guide %d names no plot chapter", curGuide);
    }
    // "101|102" marks 101, leaves "102", marks that and ends; empty or malformed parts are passed
    // over. The marks are made as the step appears, so leaving halfway still counts as done. In a
    // checked chain, listing the id of a later step here makes guideStart refuse that step.
    std::string_view ids(step.saveGuideId);
    while (!ids.empty()) {
        size_t bar = ids.find('|');
        int id = 0;
        if (parseInt(ids.substr(0, bar), &id)) setIsGuided(id);
        ids = bar == std::string_view::npos ? std::string_view() : ids.substr(bar + 1);
    }
}

void GuideManager::guideEndCallBack(bool /*flag*/) {
    guideCanel(curGuide);
    // Cleared before guideNext, because the next step sets it to true again inside _guideStart.
    running = false;
    if (GameContext::battleScene) GameContext::battleScene->hideGuideImg();
    if (!oneStep) guideNext();
}

void GuideManager::guideNext() {
    if (nextGuide == -1) {
        // The callback may start another chain with a callback of its own.
        auto callback = std::move(endCallback);
        // A moved-from std::function has no specified content, so it is emptied explicitly before
        // the call; clearing it afterwards would erase a callback set by the new chain.
        endCallback = nullptr;
        if (callback) callback();
        return;
    }
    if (GameContext::battleScene) GameContext::battleScene->hideGuideImg();
    guideStart(nextGuide, checkDone);
}

void GuideManager::guideCall() {
    if (deferredGuide == -1) return;
    int id = deferredGuide;
    // Emptied before the start: if a plot is still playing, guideStart stores the id again, and a
    // later reset here would lose it.
    deferredGuide = -1;
    guideStart(id, true);
}

void GuideManager::guideRestart(int id) {
    // The hand is freed even when the checked start that follows refuses a guide already done.
    guideCanel(id);
    guideStart(id, true);
}

void GuideManager::guideCanel(int id) {
    ActionCaster::instance()->freeGuideHand(id);
}

bool GuideManager::checkTrigger(int type, const std::string& param) {
    ENG_LOGD(kTag, "guide trigger %d \"%s\"", type, param.c_str());
    bool matched = false;
    // Without an account the progress is 0, so rows that require a higher level are passed over. A
    // requirement of -1 means none.
    int progress = GameContext::globalInfo ? GameContext::globalInfo->getLevelProgress() : 0;
    for (const auto& trigger : ResourceManager::instance().getGuideTriggerList()) {
        const GuideTriggerData& t = *trigger;
        // Asked afresh for each row, because a guide started earlier in this loop may have marked
        // this one done.
        if (isGuided(t.guideID)) continue;
        if (t.levelRequire != -1 && progress < t.levelRequire) continue;
        if (t.sixRequire != -1 && rebirthRecorder() < t.sixRequire) continue;
        if (t.type != type || t.var != param) continue;
        // Set before the start is tried, so the result is true even when guideStart refuses or
        // defers. When several rows match, each start replaces the current guide of the one
        // before.
        matched = true;
        guideStart(t.guideID, true);
    }
    return matched;
}

void GuideManager::guideHandlerOthers(int kind, int param) {
    if (kind != 0 || param != FIRST_GIFT_LEVEL) return;
    if (!GameContext::globalInfo || !GameContext::globalInfo->isLevelFirstEnter(param)) return;
    for (int id : {400001, 400101, 400105})
        zib::BagMgr::instance()->addMagicItem(id, 5, true, true, true);
}

}  // namespace zib
