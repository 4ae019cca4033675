/*
 * Shows the state of the boss rush and passes the player's choices on to BossRushManager, which
 * holds the progress. init draws the present state without waiting for the server time it
 * requests; until a usable time arrives, waiting_ holds back battleHandle and flushHandle. A new
 * day or a refresh of the level changes the manager first and then goes through updateInfo, which
 * reads the state back from it. A refresh is paid for, free or in cash, before _addRefreshTimes
 * carries it out.
 */
#include "gui/power_trial_panel.h"

#include <algorithm>
#include <set>
#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "hero/char_info.h"
#include "meta/boss_rush_manager.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kWhere = "PowerTrialPanel (PowerTrial.ExportJson)";
constexpr uint8_t kVeilAlpha = 100;

// A name the layout lacks is passed to layout::missing and the remaining texts are still handled.
void outline(eng::Node* root, const char* name) {
    if (!BasePanel::getUIText(root, name, true, 1)) layout::missing(kWhere, name);
}

}  // namespace

// The pending request's callback holds a bare this, so it must be stopped before the panel is
// gone. Ticket 0 means that nothing is pending.
PowerTrialPanel::~PowerTrialPanel() {
    if (timeTicket_ != 0) GameContext::stopNetTime(timeTicket_);
}

bool PowerTrialPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    Audio::playEffect("BtnClick");
    const eng::Size& layer = VisibleRect::getLayerSize();
    auto* veil = eng::LayerColor::create({255, 255, 255, kVeilAlpha}, layer.width, layer.height);
    // The panel itself is moved to the visible origin, so the veil is moved back by the same
    // amount: an origin of (0, 40) gives (0, -40), and the veil covers the layer from its corner.
    veil->setPosition(eng::Vec2() - VisibleRect::getVisibleRect().origin);
    addChild(veil, -1);
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(layer);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) {
        if (auto* close = layout::find<eng::ui::Widget>(root_, kWhere, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClick");
                // A refresh used or bought here is kept even if the game
                // ends before the next save.
                DataCenter::instance()->flush(false);
                // Last in the handler, because it may destroy the panel together with the captured
                // this.
                removeFromParent();
            });
        if (auto* battle = layout::find<eng::ui::Widget>(root_, kWhere, "BtnBattle"))
            battle->addClickEventListener([this](eng::Ref*) { battleHandle(); });
        if (auto* flush = layout::find<eng::ui::Widget>(root_, kWhere, "BtnFlush"))
            flush->addClickEventListener([this](eng::Ref*) { flushHandle(); });
        auto* rules = layout::find<eng::ui::Widget>(root_, kWhere, "Grp1");
        if (auto* rule = layout::find<eng::ui::Widget>(root_, kWhere, "BtnRule"))
            rule->addClickEventListener([rules](eng::Ref*) {
                Audio::playEffect("BtnClick");
                if (rules) rules->setVisible(true);
            });
        // Looked up only inside the rules group, so this handler, unlike the one of "BtnRule",
        // needs no null test.
        if (auto* sure = rules ? layout::find<eng::ui::Widget>(rules, kWhere, "BtnSure") : nullptr)
            sure->addClickEventListener([rules](eng::Ref*) {
                Audio::playEffect("BtnClick");
                rules->setVisible(false);
            });
        for (const char* name :
             {"TxtNum", "TxtCysNum", "TxtLevelNum", "TxtTitle", "TxtLevel", "TxtDifficulty1",
              "TxtNum_0", "TxtRule", "TxtFinish", "TxtFinish_1", "TxtDifficulty", "TxtRewardNum"})
            outline(root_, name);
        // Done once here and not in updateRefreshTimes, where each update would push the number
        // another 10 to the right.
        if (eng::Node* num = eng::ui::findByName(root_, "TxtNum"))
            num->setPosition(num->position() + eng::Vec2(10.0f, 0.0f));
    }
    refreshEveryDay();
    BossRushManager::instance()->init();
    updateInfo();
    return true;
}

void PowerTrialPanel::refreshEveryDay() {
    // Set before the request goes out, so that the answer can only clear it afterwards.
    waiting_ = true;
    // The destructor drops the callback with the ticket.
    timeTicket_ = GameContext::requestNetTime([this] { _refreshEveryDay(); }, "");
}

void PowerTrialPanel::_refreshEveryDay() {
    const int64_t now = NetTime::getCurrentRefreshTimestamp();
    // Zero or less counts as no server time: waiting_ stays set, so battle and refresh keep
    // answering with the prompt, and the ticket is kept for the destructor to stop.
    if (now <= 0) return;
    waiting_ = false;
    timeTicket_ = 0;
    DataCenter* save = DataCenter::instance();
    const int64_t stamp = save->getSimpleTime(RECORD_TABLE, RECORD_DAY);
    // The stamp is the time of the last daily refresh. Opening the panel again on the same day
    // ends here, with the progress untouched and both buttons released.
    if (!isNextDay(now, stamp)) return;
    ENG_LOGI("powertrial", "a new day: the boss rush's progress is refreshed");
    BossRushManager::instance()->refreshEveryDay();
    updateInfo();
    // Stored and flushed once the refresh is done, so the next opening on this day finds the stamp
    // and does not refresh again.
    save->updateSimpleTime(RECORD_TABLE, RECORD_DAY, now);
    save->flush(false);
}

void PowerTrialPanel::updateDifficulty() {
    auto* text = eng::ui::findByName<eng::ui::Text>(root_, "TxtDifficulty");
    if (!text) return;
    // The colour picks both the text id and a zero-based table entry, so it is forced into 1 to 5.
    // Colour 3 gives text 601 and RGB[2]; a 0 is treated as 1 and gives text 599 and RGB[0].
    const int c = std::clamp(BossRushManager::instance()->getColor(), 1, 5);
    text->setString(languageText(TEXT_COLOUR_BASE + c));
    text->setTextColor(Consts::RGB[c - 1]);
}

void PowerTrialPanel::updateLv() {
    if (auto* text = eng::ui::findByName<eng::ui::Text>(root_, "TxtLevelNum"))
        text->setString(std::to_string(BossRushManager::instance()->getLv()));
}

void PowerTrialPanel::updateRefreshTimes() {
    if (auto* text = eng::ui::findByName<eng::ui::Text>(root_, "TxtNum")) {
        // Anchored at its right edge, the number grows to the left when it gains a digit.
        text->setAnchorPoint({1.0f, 0.0f});
        text->setString(std::to_string(BossRushManager::instance()->getRefreshTimes()));
    }
}

void PowerTrialPanel::updateRewardNum() {
    if (auto* text = eng::ui::findByName<eng::ui::Text>(root_, "TxtRewardNum"))
        text->setString(std::to_string(BossRushManager::instance()->getCyrsNum()));
    if (auto* text = eng::ui::findByName<eng::ui::Text>(root_, "TxtCysNum"))
        text->setString(
            std::to_string(GameContext::globalInfo ? GameContext::globalInfo->getCryStal() : 0));
}

// Can be called at any time after init to bring the whole screen in line with the manager; it
// changes no progress itself.
void PowerTrialPanel::updateInfo() {
    updateDifficulty();
    updateLv();
    updateRefreshTimes();
    updateRewardNum();
    if (!root_) return;
    BossRushManager* rush = BossRushManager::instance();
    ResourceManager& store = ResourceManager::instance();
    // The bosses: each scene's first wave, scene by scene.
    std::vector<int> bosses;
    // Scenes with first waves {11} and {12, 13} give the list 11, 12, 13, whatever their later
    // waves hold. Without level data the list stays empty and the views below are just cleared.
    if (const LevelData* level = store.getLevelData(rush->getLevelId()))
        for (const auto& [id, scene] : level->scenes)
            if (!scene.waves.empty())
                for (const SpawnMob& mob : scene.waves.front()) bosses.push_back(mob.mobId);
    for (int k = 1; k <= BOSS_VIEWS; ++k) {
        auto* view = eng::ui::findByName(root_, "GrpView" + std::to_string(k));
        if (!view) continue;
        // Cleared before the tests that may skip this view, so that a level with one boss does not
        // keep the former level's pictures in views 2 and 3.
        view->removeAllChildren();
        // Only three places: a fourth boss is not shown.
        if (static_cast<size_t>(k) > bosses.size()) continue;
        // Views count from 1, the list from 0.
        const MobData* mob = store.getMobData(bosses[static_cast<size_t>(k - 1)]);
        if (!mob) continue;
        const std::string frame = "Trial/" + mob->iconName + "_view.png";
        // The views live in the "Trial" sheet.
        if (!eng::Engine::get().frames().find(frame))
            PackageLoader::instance()->genUIPackage("Trial");
        if (auto* picture = eng::Sprite::createWithSpriteFrameName(frame)) {
            picture->setAnchorPoint({0.0f, 0.0f});
            view->addChild(picture);
        }
    }
    const bool finished = rush->isEveryDayChallengeEnd();
    const int n = rush->getLevelNum();
    // not built yet: the marker's "jian" animation, the pillars' "saoguang"
    // sweep and the effect "ci" (no such skeletons in the content); the
    // marker is a picture.
    eng::Node* marker = eng::ui::findByName(root_, "ImgMarker");
    // On level 3 the pillars 1 and 2 show, 4 and 5 are hidden, and so is 3, whose position the
    // marker takes. Once the day is finished all five show and the marker goes.
    for (int i = 1; i <= PILLARS; ++i) {
        eng::Node* pillar = eng::ui::findByName(root_, "ImgZhuzi" + std::to_string(i));
        if (!pillar) continue;
        pillar->setVisible(finished || i < n);
        if (!finished && i == n && marker) marker->setPosition(pillar->position());
    }
    if (marker) marker->setVisible(!finished);
    if (eng::Node* buttons = eng::ui::findByName(root_, "GrpBtn")) buttons->setVisible(!finished);
    for (const char* name : {"TxtFinish", "TxtFinish_1"})
        if (eng::Node* t = eng::ui::findByName(root_, name)) t->setVisible(finished);
}

// Takes no payment: the caller must have used up a free refresh or charged the cash first. Only
// the current level is refreshed.
void PowerTrialPanel::_addRefreshTimes() {
    BossRushManager* rush = BossRushManager::instance();
    rush->refreshLevel(rush->getLevelNum());
    updateInfo();
}

void PowerTrialPanel::addRefreshTimes() {
    BossRushManager* rush = BossRushManager::instance();
    // Free refreshes go first and without a question. With none left nothing happens until the
    // alert is confirmed, which leads to handleBuyRefreshTimes.
    if (rush->getRefreshTimes() > 0) {
        rush->reduceRefreshTimes();
        _addRefreshTimes();
        return;
    }
    ActionCaster::instance()->showAlert(
        this, languageText(TEXT_BUY_REFRESH, {{"num", std::to_string(REFRESH_PRICE)}}),
        [this] { handleBuyRefreshTimes(); }, {});
}

void PowerTrialPanel::handleBuyRefreshTimes() {
    GlobalInfo* account = GameContext::globalInfo;
    // One purchase per confirmation.
    if (buying_ || !account) return;
    buying_ = true;
    // Both calls must succeed, in this order: a failed check charges nothing, and a failed charge
    // brings no refresh. buying_ is cleared on either outcome, so a later confirmation can try
    // again.
    if (account->checkCashEnough(REFRESH_PRICE, true) &&
        account->addCash(-REFRESH_PRICE, CASH_REASON, true)) {
        ENG_LOGI("powertrial", "a refresh bought for %d cash", REFRESH_PRICE);
        _addRefreshTimes();
    }
    buying_ = false;
}

void PowerTrialPanel::enter() {
    GameScene* world = GameContext::gameScene;
    Unit* hero = world ? world->heroUnit() : nullptr;
    // Without a hero in a battle there is no place to come back to.
    if (hero && GameContext::charInfo) {
        // Saved before the challenge starts, since the position and level id describe the battle
        // about to be left. Without a hero or character info the memento is skipped, but the
        // challenge still starts.
        CharMemento memento;
        memento.x = hero->getPositionX();
        memento.y = hero->getPositionY();
        memento.levelId = LevelManager::instance()->getCurrentLevelID();
        memento.panelId = MEMENTO_KIND;
        GameContext::charInfo->saveMemento(memento);
    }
    BossRushManager::instance()->challenge();
}

void PowerTrialPanel::battleHandle() {
    if (GameContext::isLoadingView) return;
    Audio::playEffect("BtnClick");
    // The server time may still bring a new day that resets the progress, so no battle starts from
    // the old one.
    if (waiting_) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_WAIT));
        return;
    }
    enter();
}

void PowerTrialPanel::flushHandle() {
    Audio::playEffect("BtnClick");
    // Held back for the same reason: a refresh must not be spent on progress that the new day may
    // be about to replace.
    if (waiting_) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_WAIT));
        return;
    }
    addRefreshTimes();
}

}  // namespace zib
