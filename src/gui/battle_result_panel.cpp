/*
 * Turns the end of a battle into an analytics report and the screen that follows. init() stores
 * the result and level id, then branches: a death or a time-out builds the lose view, a win pauses
 * the battle and opens a victory panel. The lose view adds an offer as a named child, or, in a
 * level without one, schedules the failed exit. reviveHandler() runs the exit callback once.
 */
#include "gui/battle_result_panel.h"

#include <string>

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "gui/power_trial_fail_panel.h"
#include "gui/revive_panel.h"
#include "meta/trial_manager.h"
#include "sdk/tdga.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "result";
constexpr int kBannerZ = 100;
const eng::Vec2 kBannerFrom{400.0f, 550.0f};
const eng::Vec2 kBannerTo{400.0f, 240.0f};
// Drop, stay and fade play one after another, so after a time-out the offer appears 1.0 + 1.5 +
// 0.5 = 3 seconds in.
constexpr double kBannerDrop = 1.0;
constexpr double kBannerStay = 1.5;
constexpr double kBannerFade = 0.5;

}  // namespace

bool BattleResultPanel::isNoOfferLevel(int levelId) {
    return levelId == 901 || levelId == 902 || levelId == 2501 || levelId == 2502;
}

bool BattleResultPanel::init(int type) {
    if (!eng::Node::init()) return false;
    setName(kName);
    // Set before the switch, because the view builders read the type and the level id.
    type_ = type;
    levelId_ = LevelManager::instance()->getCurrentLevelID();
    const std::string id = std::to_string(levelId_);
    switch (type) {
        case LOSE:
            buildLoseView();
            tdga::Mission::onFailed(id, "hero die");
            break;
        case SUCCESS:
            buildSuccessView();
            tdga::Mission::onCompleted(id);
            break;
        case TIMEOUT:
            buildLoseView();
            tdga::Mission::onFailed(id, "time out");
            break;
        // Reported as completed, but no view is built.
        case ACCOUNT:
            tdga::Mission::onCompleted(id);
            break;
        default:
            ENG_LOGW(kTag, "result type %d is none of 0-3: nothing shown", type);
            break;
    }
    return true;
}

eng::Node* BattleResultPanel::offer() const {
    return getChildByName(kOfferName);
}

void BattleResultPanel::buildLoseView() {
    GameScene* world = GameContext::gameScene;
    if (world) world->resetSlowMotion();
    if (isNoOfferLevel(levelId_)) {
        // Under the layer's veil nothing could be tapped: the battle leaves
        // as failed, unless the level's own rule ends it first.
        scheduleOnce([this](float) { leaveWithoutOffer(); }, 0.0f, "leave");
        return;
    }
    const Level* level = LevelManager::instance()->getLevel();
    eng::Node* offer = nullptr;
    if (level && level->isBossRush())
        offer = PowerTrialFailPanel::create("");
    else
        offer = RevivePanel::create();
    if (!offer) return;
    addChild(offer, 0);
    offer->setName(kOfferName);
    // A death stops here with the offer already visible; a time-out hides it behind the banner
    // first.
    if (type_ != TIMEOUT) return;
    offer->setVisible(false);
    auto* banner = eng::Sprite::create(kTimeOverPicture);
    if (!banner) {
        ENG_LOGW(kTag, "no \"%s\": the offer shows at once", kTimeOverPicture);
        offer->setVisible(true);
        return;
    }
    banner->setName("TimeOver");
    banner->setPosition(kBannerFrom);
    addChild(banner, kBannerZ);
    banner->runAction(
        eng::Sequence::create(eng::BackOut::create(eng::MoveTo::create(kBannerDrop, kBannerTo)),
                              eng::DelayTime::create(kBannerStay),
                              eng::FadeOut::create(kBannerFade), eng::CallFunc::create([this] {
                                  // Looked up by name again, because the offer may have left while
                                  // the banner played.
                                  if (eng::Node* o = this->offer()) o->setVisible(true);
                              })));
}

void BattleResultPanel::leaveWithoutOffer() {
    GameScene* world = GameContext::gameScene;
    const Level* level = LevelManager::instance()->getLevel();
    // The battle may have ended between the scheduling and this tick; it must not fail a second
    // time.
    if (!world || world->isBattleComplete() || (level && level->getLevelState() == Level::FINISHED))
        return;
    ENG_LOGI(kTag, "level %d shows no revive offer: the battle is lost", levelId_);
    eng::RefPtr<BattleResultPanel> hold(this);
    world->battleFailed();
}

void BattleResultPanel::buildSuccessView() {
    GameScene* world = GameContext::gameScene;
    if (world) {
        world->resetSlowMotion();
        world->battlePause(true);
    }
    const Level* level = LevelManager::instance()->getLevel();
    int panel = PANEL_WIN;
    // The trial is tested first, so a level that is both a trial and a boss rush gets a trial
    // panel.
    if (level && level->getType() == Level::TRIAL)
        panel = TrialManager::instance()->isLastLevel() ? PANEL_TRIAL_LAST : PANEL_TRIAL;
    else if (level && level->isBossRush())
        panel = PANEL_BOSS_RUSH;
    ENG_LOGI(kTag, "level %d won: panel %d", levelId_, panel);
    GameContext::openPanel(panel, "", -1, nullptr, true);
}

void BattleResultPanel::reviveHandler() {
    if (exited_) return;
    // Set before the callback runs, so a call made from inside the exit returns at the test above.
    exited_ = true;
    // The exit may take the overlay, and this node with it.
    eng::RefPtr<BattleResultPanel> hold(this);
    // A local copy keeps the running function alive even if the exit replaces or destroys exit_.
    Callback exit = exit_;
    if (exit) exit();
}

}  // namespace zib
