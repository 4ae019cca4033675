/*
 * Drives the battle HUD: it builds the layout once, keeps the widgets it finds there, and turns
 * later calls into changes of bars, icons, texts and buttons. init() sets the scheduler first,
 * then looks up the widgets block by block, and near the end lets the kind of level decide what
 * shows. Missing widgets stay null and the methods test for that. Boss damage goes through a
 * queue: setBossHp() records a hurt and reduceHpAnimation() plays one at a time. Buff icons carry
 * the buff id as their tag and refresh on a countdown that update() runs down.
 */
#include "gui/battle_ui_layer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/buff_data.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "engine/ui/bar.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/buff_sprite.h"
#include "gui/mini_map.h"
#include "hero/award_rec_manager.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/item.h"
#include "meta/guide_manager.h"
#include "meta/trial_manager.h"
#include "platform/card_gift_manager.h"
#include "skeleton/skeleton_node.h"
#include "unit/buff.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/player.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

// Used as a ring: barIndex_ picks the front picture and (barIndex_ + 1) % 6 the one behind it, so
// after index 5 the front returns to index 0.
const std::array<std::string, 6> BattleUILayer::hpBarImageList = {
    "Battle/xian3.png", "Battle/hp1.png", "Battle/hp2.png",
    "Battle/hp3.png",   "Battle/hp4.png", "Battle/hp5.png"};

namespace {

constexpr const char* kTag = "BattleUILayer";
constexpr int kLayoutZ = 10;

// Panels the HUD opens.
constexpr int PANEL_HERO = 1;
constexpr int PANEL_PAUSE = 23;
constexpr int PANEL_DAILY_GIFT = 28;
constexpr int PANEL_MONTH_CARD = 32;
constexpr int PANEL_FIRST_REWARD = 39;
constexpr int PANEL_SAIL_REWARD = 40;
constexpr int PANEL_GROW_FUND = 41;
constexpr int PANEL_ADS = 48;

constexpr const char* kBadge = "Common/gantanhao.png";
const eng::Vec2 kBadgeOffset{18.0f, 12.0f};
constexpr int kGiftBadgeZ = 98;
constexpr int kCardBadgeZ = 99;
// The portrait answers only inside this part of its button.
const eng::Rect kHeroHitRect{15.0f, 25.0f, 60.0f, 65.0f};
const eng::Vec2 kBuffRowOffset{-117.0f, -55.0f};

constexpr const char* kPipLit = "Battle/thing1.png";
constexpr const char* kPipDark = "Battle/back7.png";
constexpr const char* kIronPicture = "Battle/back8.png";
constexpr const char* kIronSkeleton = "iron_quan";
constexpr float kIronScale = 1.2f;
constexpr float kIronStep = 0.15f;

constexpr int kFlashZ = 99;
constexpr uint8_t kFlashOpacity = 150;
constexpr float kMeterWarnFrom = 10.0f;
constexpr int kLevelUpZ = 60;
constexpr const char* kLevelUp = "shengji";
constexpr int TEXT_WAVE_TITLE = 277;
constexpr int TEXT_LOG_MARK = 292;
constexpr const char* kTitleFont = "STXINGKA.TTF";
constexpr int kTitleZ = 100;
constexpr int kMaxTrialLevelType = Level::TRIAL;
// Counted in calls of updatePlayerBuffCD(), which update() makes once each time it runs.
constexpr int kBuffRefreshFrames = 10;
constexpr size_t kBuffStringCap = 200;

constexpr const char* kRefreshEvent = "REFRESH_BATTLEUI_LAYER";
constexpr const char* kTrialItemsEvent = "TrialMagicItemUpdate";
constexpr const char* kTrialNumsEvent = "TrialNumsUpdate";

const eng::Color4B kBlack{0, 0, 0, 255};

eng::SpriteFrame* frameOf(const std::string& name) {
    return eng::Engine::get().frames().find(name);
}

const Level* currentLevel() {
    return LevelManager::instance()->getLevel();
}

int currentLevelType() {
    const Level* level = currentLevel();
    // -1 marks the absence of a level, so the callers need no null test of their own.
    return level ? level->getType() : -1;
}

bool isFishingLevel() {
    const Level* level = currentLevel();
    return level && level->isFishing();
}

GameScene* world() {
    return GameContext::gameScene;
}

bool battleComplete() {
    GameScene* w = world();
    // Without a world the battle counts as still going on, so the pause panel can be opened.
    return w && w->isBattleComplete();
}

void openPanel(int id) {
    GameContext::openPanel(id, "", -1, nullptr, true);
}

// ceil(a / b) in floating point, as the bar count is defined.
int ceilDiv(int a, int b) {
    // The divisor comes from hpPerBar(), which gives at least 1. A started bar counts as a whole
    // one: 25000 over 10000 gives 3, 20000 gives 2 and 0 gives 0.
    return static_cast<int>(std::ceil(static_cast<float>(a) / static_cast<float>(b)));
}

std::string barCountText(int bars) {
    return bars == 0 ? std::string() : "x" + std::to_string(bars);
}

// Rebuilds the spare icons' list so it can be put aside while walking.
std::vector<BuffSprite*> buffIcons(eng::Node* row) {
    std::vector<BuffSprite*> icons;
    if (!row) return icons;
    for (eng::Node* child : row->children())
        if (auto* icon = dynamic_cast<BuffSprite*>(child)) icons.push_back(icon);
    return icons;
}

// The level-up effect on the battle scene: the shader switch is off while
// it plays, and comes back however it leaves (its end, or the scene going
// first).
class LevelUpEffect : public eng::Node {
public:
    static LevelUpEffect* create(skel::SkeletonNode* skeleton) {
        return eng::createAuto<LevelUpEffect>(skeleton);
    }
    bool init(skel::SkeletonNode* skeleton) {
        if (!eng::Node::init() || !skeleton) return false;
        skeleton_ = skeleton;
        addChild(skeleton);
        return true;
    }
    using eng::Node::init;
    // To be called once the node is in the scene: if the scene goes before the animation ends,
    // onExit() is what turns the shader switch back on.
    void play() {
        GameContext::enableShader = false;
        holding_ = true;
        // Without the animation no completion would come, so the effect ends itself at once
        // instead of holding the switch.
        if (!skeleton_->setAnimation(0, kLevelUp, false)) {
            ENG_LOGW(kTag, "the skeleton \"%s\" has no animation \"%s\"", kLevelUp, kLevelUp);
            finish();
            return;
        }
        skeleton_->setCompleteListener([this](int, int) { finish(); });
    }
    void onExit() override {
        release();
        eng::Node::onExit();
    }

private:
    void release() {
        // Both finish() and the later onExit() come through here; holding_ lets the first one
        // restore the switch and makes the second do nothing.
        if (!holding_) return;
        holding_ = false;
        GameContext::enableShader = true;
    }
    void finish() {
        release();
        skeleton_->setCompleteListener(nullptr);
        // Not inside the skeleton's own completion: the next frame.
        runAction(eng::RemoveSelf::create());
    }

    skel::SkeletonNode* skeleton_ = nullptr;
    bool holding_ = false;
};

}  // namespace

// ---- Making it ---------------------------------------------------------------------------

template <typename T>
T* BattleUILayer::widget(eng::Node* parent, const char* name, bool optional) const {
    // A null parent gives a null result, so lookups can be chained: when a group is missing its
    // children are missing too, each with its own warning unless it is optional.
    T* found = parent ? eng::ui::findByName<T>(parent, name) : nullptr;
    if (!found && !optional && root_)
        ENG_LOGW(kTag, "%s has no widget \"%s\" of its kind; the HUD goes without it", kLayout,
                 name);
    return found;
}

// For nodes that go under a layout widget and so bypass this class's addChild(): they get the
// layer's scheduler here and run on the same one as the layer.
void BattleUILayer::adopt(eng::Node* node) const {
    if (node && scheduler()) node->setScheduler(scheduler());
}

// Hands the layer's scheduler to the child before it is attached. A null child, or one that
// already has a parent, goes to the base class untouched.
void BattleUILayer::addChild(eng::Node* child, int localZ, int tag) {
    if (child && !child->parent() && scheduler()) child->setSchedulerFromParent(scheduler());
    eng::Layer::addChild(child, localZ, tag);
}

void BattleUILayer::addChild(eng::Node* child, int localZ, const std::string& name) {
    if (child && !child->parent() && scheduler()) child->setSchedulerFromParent(scheduler());
    eng::Layer::addChild(child, localZ, name);
}

bool BattleUILayer::init() {
    if (!eng::Layer::init()) return false;
    setName("BattleUILayer");
    // Set before anything is added, since addChild() and adopt() pass on whatever scheduler the
    // layer has at that moment.
    if (GameContext::gameScheduler) setScheduler(GameContext::gameScheduler);
    root_ = zccs::getCCSUICfg(kLayout);
    // A missing layout does not fail init(): the layer still exists, but without widgets or event
    // listeners.
    if (!root_) {
        ENG_LOGW(kTag, "the layout %s cannot be built; the battle has no HUD", kLayout);
        return true;
    }
    root_->setContentSize(VisibleRect::getLayerSize());
    addChild(root_, kLayoutZ);

    const int type = currentLevelType();
    initHeroBlock(type, isFishingLevel());
    initButtons();
    initBossBlock();

    grpCenterTop_ = widget(root_, "GrpCenterTop");
    grpCenterTxt_ = widget(grpCenterTop_, "GrpCenterTxt");
    txtTime_ = widget<eng::ui::Text>(grpCenterTxt_, "TxtTime");
    if (txtTime_) {
        txtTime_->enableOutline(kBlack, 1);
        adopt(txtTime_);
    }
    if (grpCenterTop_) grpCenterTop_->setVisible(false);
    if (grpCenterTxt_) grpCenterTxt_->setVisible(false);
    if (eng::Node* group = widget(root_, "GrpMiniMap")) imgMiniMap_ = widget(group, "ImgMiniMap");
    if (imgMiniMap_) imgMiniMap_->setVisible(false);
    btnStop_ = widget(grpCenterTop_, "BtnStop");
    if (btnStop_)
        btnStop_->addClickEventListener([](eng::Ref*) {
            if (!battleComplete()) openPanel(PANEL_PAUSE);
        });
    if (GameContext::channelDes == "brindo") setBackKeyNavigate();

    initIronBlock();
    if (option::visualbox) initDiagnostics();

    // Comes after the lookups because it shows and moves the widgets found above.
    // changeVisibleInGuide() has to follow it, to hide the stop button inside a group that may
    // just have been shown.
    initLevelType();
    changeVisibleInGuide();
    // The callback captures this; the owner passed last is what the destructor uses to remove it.
    eng::Engine::get().eventHub().addCustom(
        kRefreshEvent, [this](eng::EventCustom*) { updateDailyButtonShowState(); }, this);
    return true;
}

// The listeners capture this, so they must not outlive the layer. The trial pair is removed if
// initHeroBlock() added it, and backKeys_ is null unless its registration succeeded.
BattleUILayer::~BattleUILayer() {
    eng::EventHub& hub = eng::Engine::get().eventHub();
    hub.removeCustom(kRefreshEvent, this);
    if (trialListeners_) {
        hub.removeCustom(kTrialItemsEvent, this);
        hub.removeCustom(kTrialNumsEvent, this);
    }
    if (backKeys_) hub.remove(backKeys_);
}

// Chooses between two hero groups: the ordinary one, hidden in trial and fishing levels, and the
// trial's own. It also places the buff row and collects the sp pips for setHeroSp().
void BattleUILayer::initHeroBlock(int levelType, bool fishing) {
    const bool trial = levelType == kMaxTrialLevelType;
    grpHero_ = widget(root_, "GrpHero");
    if (grpHero_) grpHero_->setVisible(!fishing && !trial);
    grpHeroTrial_ = widget(root_, "GrpHero_1");
    if (grpHeroTrial_) grpHeroTrial_->setVisible(trial);
    txtLife_ = widget<eng::ui::Text>(grpHeroTrial_, "TxtLife");
    if (txtLife_) txtLife_->enableOutline(kBlack, 1);
    grpTrialClock_ = widget(root_, "GrpCenterTxt_1");
    txtTrialTime_ = widget<eng::ui::Text>(grpTrialClock_, "TxtTime");
    if (txtTrialTime_) txtTrialTime_->enableOutline(kBlack, 1);
    grpSegment_ = widget(root_, "GrpSegment");
    if (grpSegment_) grpSegment_->setVisible(trial);
    // The two updates run once directly to fill the display, then again on their events. They
    // write to txtLife_ and grpSegment_, so those lookups have to come first.
    if (trial) {
        if (grpTrialClock_) grpTrialClock_->setVisible(true);
        updateTrialMagicItems();
        updateTrialNums();
        eng::EventHub& hub = eng::Engine::get().eventHub();
        hub.addCustom(
            kTrialItemsEvent, [this](eng::EventCustom*) { updateTrialMagicItems(); }, this);
        hub.addCustom(
            kTrialNumsEvent, [this](eng::EventCustom*) { updateTrialNums(); }, this);
        trialListeners_ = true;
    }

    txtLevel_ = widget<eng::ui::Text>(grpHero_, "TxtLevel");
    const Unit* hero = world() ? world()->heroUnit() : nullptr;
    // A hero that is not a Player, or no hero, leaves the layout's own text in place.
    if (const auto* player = dynamic_cast<const Player*>(hero); txtLevel_ && player)
        txtLevel_->setString(std::to_string(player->level()));

    barHeroHp_ = widget(grpHero_, "BarHeroHp");
    if (auto* bar = dynamic_cast<eng::ui::Bar*>(barHeroHp_)) bar->setPercent(100.0f);
    buffRow_ = eng::Node::create();
    buffRow_->setName("BuffRow");
    // The row is a sibling of the bar, placed by an offset from it. Without the bar it goes on the
    // layer itself, so the icons have a parent in either case.
    if (barHeroHp_ && barHeroHp_->parent()) {
        buffRow_->setPosition(barHeroHp_->position() + kBuffRowOffset);
        adopt(buffRow_);
        barHeroHp_->parent()->addChild(buffRow_);
    } else {
        addChild(buffRow_);
    }

    // The pips the hero can fill; the others leave the layout.
    const int maxSp = hero ? hero->maxSp() : 0;
    // Pips are numbered from 1 and the search ends at the first missing name. With a maximum of 3
    // and five pips in the layout, ImgSp4 and ImgSp5 are removed and pips_ keeps three; without a
    // hero the maximum is 0 and none stay.
    for (int i = 1; grpHero_; ++i) {
        auto* pip = eng::ui::findByName<eng::ui::Image>(grpHero_, "ImgSp" + std::to_string(i));
        if (!pip) break;
        if (i > maxSp)
            pip->removeFromParent();
        else
            pips_.push_back(pip);
    }
}

void BattleUILayer::initButtons() {
    struct Gift {
        eng::ui::Widget** slot;
        const char* name;
        int panel;
    };
    // Ties a member to its widget name and panel. The buttons start hidden, so a new row also
    // needs code that shows its button.
    const Gift gifts[] = {{&btnGift_, "BtnGift", PANEL_DAILY_GIFT},
                          {&btnCard_, "BtnCard", PANEL_MONTH_CARD},
                          {&btnFirstGift_, "BtnFirstGift", PANEL_FIRST_REWARD},
                          {&btnSailGift_, "BtnSailGift", PANEL_SAIL_REWARD},
                          {&btnGrowGift_, "BtnGrowGift", PANEL_GROW_FUND}};
    for (const Gift& g : gifts) {
        *g.slot = widget(root_, g.name);
        if (!*g.slot) continue;
        // Copied, because the click handler outlives this local table.
        const int panel = g.panel;
        (*g.slot)->addClickEventListener([panel](eng::Ref*) { openPanel(panel); });
        (*g.slot)->setVisible(false);
    }
    // The badge is added beside the button, not inside it, so it neither hides nor moves with it.
    // Code that shows or moves a button has to take care of its badge as well.
    auto makeBadge = [](eng::ui::Widget* button, int z) -> eng::Node* {
        if (!button || !button->parent()) return nullptr;
        eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName(kBadge);
        if (!badge) return nullptr;
        badge->setPosition(button->position() + kBadgeOffset);
        badge->setVisible(false);
        button->parent()->addChild(badge, z);
        return badge;
    };
    giftBadge_ = makeBadge(btnGift_, kGiftBadgeZ);
    cardBadge_ = makeBadge(btnCard_, kCardBadgeZ);
    // Looked up as optional: a layout without this button causes no warning.
    btnAds_ = widget(root_, "BtnAds", true);
    if (btnAds_) {
        btnAds_->setVisible(false);
        if (GameContext::channelDes == "brindo")
            btnAds_->addClickEventListener([](eng::Ref*) { openPanel(PANEL_ADS); });
    }

    btnHero_ = widget(root_, "BtnHero");
    if (btnHero_) {
        btnHero_->setHitRect(kHeroHitRect);
        // Acts when the touch ends, and opens the hero panel at home or in a safe level; during
        // other levels a tap on the portrait does nothing.
        btnHero_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            if (atHomeOrSafe()) openPanel(PANEL_HERO);
        });
    }
}

// Builds the boss bar from two layers: the layout's image behind, showing the next picture, and a
// progress node in front that replaces the layout's "BarBoss".
void BattleUILayer::initBossBlock() {
    grpBoss_ = widget(root_, "GrpBoss");
    barBossBack_ = widget<eng::ui::Image>(grpBoss_, "BarBossBack");
    if (barBossBack_) {
        barBossBack_->loadTexture(hpBarImageList[1], eng::ui::ResType::Frame);
        barBossBack_->setOpacity(255);
        // Taking the absolute value first makes the image end up flipped whatever sign the layout
        // gave its scale.
        barBossBack_->setScaleY(-std::abs(barBossBack_->scaleY()));
    }
    imgBossIcon_ = widget<eng::ui::Image>(grpBoss_, "ImgBossIcon");
    txtBossName_ = BasePanel::getUIText(grpBoss_, "TxtBossName", true, 2);
    txtBarNum_ = BasePanel::getUIText(grpBoss_, "TxtBarNum", true, 2);
    // The result is dropped: this second lookup is made for the warning that widget() logs.
    if (!txtBossName_) widget<eng::ui::Text>(grpBoss_, "TxtBossName");
    if (!txtBarNum_) widget<eng::ui::Text>(grpBoss_, "TxtBarNum");
    if (grpBoss_) grpBoss_->setVisible(false);
    if (eng::Node* placeholder = widget<eng::Node>(grpBoss_, "BarBoss"))
        placeholder->removeFromParent();
    if (!grpBoss_) return;
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(hpBarImageList[0]);
    if (!picture) {
        ENG_LOGW(kTag, "no boss bar picture \"%s\"", hpBarImageList[0].c_str());
        return;
    }
    bossBar_ = eng::ProgressNode::create(picture);
    if (!bossBar_) return;
    bossBar_->setName("BossBar");
    bossBar_->setType(eng::ProgressType::Bar);
    // Mirrored, so the picture's own end is at the left where the bar keeps it.
    picture->setFlippedX(true);
    // A rate of 1 across and 0 upwards means the percentage trims the width while the height stays
    // full.
    bossBar_->setBarChangeRate({1.0f, 0.0f});
    bossBar_->setMidpoint({1.0f, 0.0f});
    bossBar_->setPercentage(100.0f);
    // Takes the back image's position, so the next picture shows through where the front bar has
    // been emptied.
    if (barBossBack_) bossBar_->setPosition(barBossBack_->position());
    bossBar_->setContentSize(picture->contentSize());
    bossBar_->setAnchorPoint({0.5f, 0.5f});
    adopt(bossBar_);
    grpBoss_->addChild(bossBar_, 1);
}

// The ring, the gauge and the dot share one group, so showing or hiding the group covers all
// three. Any of them may be missing without stopping the others.
void BattleUILayer::initIronBlock() {
    grpIron_ = widget(root_, "GrpIron");
    if (!grpIron_) return;
    grpIron_->setAnchorPoint({0.0f, 0.0f});
    grpIron_->setVisible(false);
    ResourceManager& store = ResourceManager::instance();
    skel::SkeletonNode* ring = store.makeSkeletonAnimation(kIronSkeleton, 0);
    if (ring) {
        adopt(ring);
        ring->setAnimation(0, "quan", true);
        grpIron_->addChild(ring);
    }
    if (eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(kIronPicture)) {
        ironGauge_ = eng::ProgressNode::create(picture);
        if (ironGauge_) {
            ironGauge_->setName("IronGauge");
            ironGauge_->setType(eng::ProgressType::Radial);
            ironGauge_->setPercentage(0.0f);
            ironGauge_->setScale(kIronScale);
            ironGauge_->setContentSize(picture->contentSize());
            ironGauge_->setAnchorPoint({0.5f, 0.5f});
            adopt(ironGauge_);
            grpIron_->addChild(ironGauge_);
        }
    } else {
        ENG_LOGW(kTag, "no iron gauge picture \"%s\"", kIronPicture);
    }
    ironDot_ = store.makeSkeletonAnimation(kIronSkeleton, 0);
    if (ironDot_) {
        adopt(ironDot_);
        ironDot_->setAnimation(0, "dian", true);
        grpIron_->addChild(ironDot_);
    }
    ironPercent_ = 100.0f;
}

void BattleUILayer::initDiagnostics() {
    auto text = [this](float x, float y, float w, float h) {
        eng::ui::Text* t = eng::ui::Text::create();
        // A single space stands for an empty line; setEquipGetString() compares against it.
        t->setString(" ");
        t->setFontName(kTitleFont);
        t->setFontSize(12);
        t->enableOutline(kBlack, 1);
        // Must be off for the fixed size set below to hold; otherwise the size would follow the
        // text.
        t->ignoreContentAdaptWithSize(false);
        t->setContentSize({w, h});
        t->setTextAreaSize({w, h});
        t->setAnchorPoint({0.0f, 0.0f});
        t->setPosition(x, y);
        addChild(t, 2);
        return t;
    };
    buffText_ = text(10, 110, 100, 100);
    for (size_t i = 0; i < logText_.size(); ++i) {
        // Rows go upwards from y = 180 to 195, 210 and so on, with the newest line in row 0 at the
        // bottom.
        const float y = 180.0f + 15.0f * static_cast<float>(i);
        logText_[i] = text(77, y, 70, 15);
        logMark_[i] = text(20, y, 30, 15);
        logMark_[i]->setTextColor({255, 255, 255, 255});
    }
}

bool BattleUILayer::atHomeOrSafe() const {
    // Home is asked first, so it counts even when there is no level object.
    if (LevelManager::instance()->isHome()) return true;
    const Level* level = currentLevel();
    return level && level->isSafe();
}

// ---- The frame ---------------------------------------------------------------------------

void BattleUILayer::update(float dt) {
    // Counts calls, not seconds, so dt goes to the mini-map alone.
    updatePlayerBuffCD();
    if (miniMap_) miniMap_->update(dt);
}

// ---- The hero ----------------------------------------------------------------------------

void BattleUILayer::setHeroHp(float /*oldPercent*/, float newPercent) {
    // The bar is kept as a plain widget because its position and parent are needed too, hence the
    // cast. The percentage is on a scale of 0 to 100.
    if (auto* bar = dynamic_cast<eng::ui::Bar*>(barHeroHp_)) bar->setPercent(newPercent);
}

void BattleUILayer::setHeroSp(int /*ignored*/, int sp) {
    // Pip index i stands for point i + 1: with sp = 2, indexes 0 and 1 are lit and the rest dark.
    for (size_t i = 0; i < pips_.size(); ++i)
        pips_[i]->loadTexture(static_cast<int>(i) + 1 <= sp ? kPipLit : kPipDark,
                              eng::ui::ResType::Frame);
}

// The sound plays whatever the flag says. The number comes from charInfo, while initHeroBlock()
// took it from the player unit.
void BattleUILayer::updateHeroLv(bool withEffect) {
    Audio::playEffect("role_levelup", false, 1.0f, 0.0f, 1.0f);
    if (txtLevel_ && GameContext::charInfo)
        txtLevel_->setString(std::to_string(GameContext::charInfo->getLevel()));
    if (!withEffect || !GameContext::battleScene) return;
    skel::SkeletonNode* skeleton = ResourceManager::instance().makeSkeletonAnimation(kLevelUp, 0);
    LevelUpEffect* effect = skeleton ? LevelUpEffect::create(skeleton) : nullptr;
    if (!effect) {
        ENG_LOGW(kTag, "no level-up skeleton \"%s\"", kLevelUp);
        return;
    }
    effect->setPosition(eng::Engine::get().view().windowSize().width * 0.5f,
                        eng::Engine::get().view().windowSize().height * 0.5f);
    // Added before play(), so that leaving the scene is sure to reach the effect's onExit().
    GameContext::battleScene->addChild(effect, kLevelUpZ);
    effect->play();
}

// ---- Buff icons --------------------------------------------------------------------------

void BattleUILayer::updatePlayerBuff() {
    // Compares buff ids with icon tags. Icons whose buff is no longer wanted are given to new
    // buffs first, and further icons are made when those run out. A spare that finds no use stays
    // in the row until updatePlayerBuffCD() finds its buff gone.
    const Unit* hero = world() ? world()->heroUnit() : nullptr;
    if (!buffRow_) return;
    if (!hero || hero->getBuffs().empty()) {
        buffRow_->removeAllChildren();
        // Zero stops the periodic refresh until the row changes again.
        buffCountdown_ = 0;
        return;
    }
    // Wanted: buff id -> icon picture, for the buffs that have one.
    std::map<int, std::string> wanted;
    const ResourceManager& store = ResourceManager::instance();
    for (const auto& [id, buff] : hero->getBuffs()) {
        // The buff's own data comes first and the stored data for its id is the fallback. A buff
        // without an icon name in either case gets no icon.
        const BuffData* data = buff ? buff->getData() : store.getBuffData(id);
        if (!data) data = store.getBuffData(id);
        if (data && data->icon1 && !data->icon1->empty()) wanted[id] = *data->icon1;
    }
    std::set<int> present;
    std::vector<BuffSprite*> spare;
    for (BuffSprite* icon : buffIcons(buffRow_)) {
        if (wanted.count(icon->tag()) == 0) {
            spare.push_back(icon);
            // A countdown of 1 runs out at the next updatePlayerBuffCD(), so a change in the row
            // is dealt with without waiting the full ten calls.
            buffCountdown_ = 1;
        } else {
            present.insert(icon->tag());
        }
    }
    bool grown = false;
    for (const auto& [id, picture] : wanted) {
        if (present.count(id)) continue;
        if (!spare.empty()) {
            BuffSprite* icon = spare.back();
            spare.pop_back();
            icon->loadTexture(picture, eng::ui::ResType::Frame);
            icon->setTag(id);
            // Clears the progress left by the icon's former buff.
            icon->setProgress(0.0f);
            continue;
        }
        BuffSprite* icon = BuffSprite::createWithSpriteFrameName(picture);
        if (!icon) {
            ENG_LOGW(kTag, "buff %d: no icon picture \"%s\"", id, picture.c_str());
            continue;
        }
        buffRow_->addChild(icon, 1, id);
        buffCountdown_ = 1;
        grown = true;
    }
    // A new icon has no place in the row yet. Making one sets the countdown to 1, which fails the
    // first test, so grown is what brings the sort in that case.
    if (buffCountdown_ > 1 || grown) sortPlayerBuffs();
}

void BattleUILayer::updatePlayerBuffCD() {
    if (buffCountdown_ <= 0) return;
    // From 10, nine calls return here and the tenth refreshes the icons.
    if (--buffCountdown_ > 0) return;
    buffCountdown_ = kBuffRefreshFrames;
    const Unit* hero = world() ? world()->heroUnit() : nullptr;
    std::vector<BuffSprite*> aside;
    for (BuffSprite* icon : buffIcons(buffRow_)) {
        const Buff* buff = hero ? hero->hasBuff(icon->tag()) : nullptr;
        if (!buff) {
            aside.push_back(icon);
            continue;
        }
        // A lifetime of 0 or less would make no sense as a divisor, so such a buff keeps its
        // progress as it is. With 3 of 12 elapsed the progress is 0.25.
        if (buff->getLifeTime() > 0.0f) icon->setProgress(buff->getElapsed() / buff->getLifeTime());
        if (buff->showLevel) icon->setText(std::to_string(buff->getLevel()));
        if (!buff->tipText.empty()) icon->setTip(buff->tipText);
    }
    for (BuffSprite* icon : aside) icon->removeFromParent();
    // Closes the gaps left by the removed icons. If none are left, the sort sets the countdown to
    // 0 and the refresh ends.
    if (!aside.empty()) sortPlayerBuffs();
}

void BattleUILayer::sortPlayerBuffs() {
    std::vector<BuffSprite*> icons = buffIcons(buffRow_);
    if (icons.empty()) {
        buffCountdown_ = 0;
        return;
    }
    // Icons stand 30 apart in child order: x = 0, 30, 60.
    for (size_t k = 0; k < icons.size(); ++k)
        icons[k]->setPosition(30.0f * static_cast<float>(k), 0.0f);
}

eng::Vec2 BattleUILayer::getHeadScreenPos() const {
    if (!btnHero_ || !btnHero_->parent()) return {};
    // The button's position is in its parent's coordinates, so the parent does the conversion.
    return btnHero_->parent()->convertToWorldSpace(btnHero_->position());
}

// ---- The boss bar ------------------------------------------------------------------------

int BattleUILayer::hpPerBar(int maximum, bool perBar) const {
    // Up to 9999 points fit one bar, whatever perBar says. Above that, perBar cuts the total into
    // bars of 10000, so 25000 makes three bars with the top one half full. The floor of 1 keeps
    // the result usable as a divisor.
    if (maximum <= 9999) return std::max(maximum, 1);
    return perBar ? 10000 : maximum;
}

void BattleUILayer::showBarCount(int bars) {
    if (txtBarNum_) txtBarNum_->setString(barCountText(bars));
}

// The records and the actions have to go together: the callback that empties runningHurt_ is
// stopped here, and a step left in it would keep reduceHpAnimation() from starting another.
void BattleUILayer::clearHurts() {
    hurtQueue_.clear();
    runningHurt_.clear();
    stopAllActions();
    if (bossBar_) bossBar_->stopAllActions();
}

// Shows the new values at once, unless the boss lost points. A loss is queued instead, and the bar
// and the count stay as they are until reduceHpAnimation() plays it.
void BattleUILayer::setBossHp(int oldHp, int newHp, int maxHp, const std::string& name,
                              const std::string& icon, bool perBar) {
    if (maxHp <= 0) {
        ENG_LOGW(kTag, "boss \"%s\" with a maximum of %d hit points: the bar is left as it is",
                 name.c_str(), maxHp);
        return;
    }
    // With both values inside 0 to maxHp, the bar counts below cannot go negative or pass the full
    // number of bars.
    oldHp = std::clamp(oldHp, 0, maxHp);
    newHp = std::clamp(newHp, 0, maxHp);
    bossMax_ = maxHp;
    bossPerBar_ = perBar;
    if (txtBossName_) txtBossName_->setString(name);
    if (imgBossIcon_ && !icon.empty()) imgBossIcon_->loadTexture(icon, eng::ui::ResType::Frame);
    const int per = hpPerBar(maxHp, perBar);
    const int bars = ceilDiv(newHp, per);
    if (newHp < oldHp) {
        // The first value is the number of bars crossed: from 25000 to 8000 with bars of 10000 it
        // is 3 - 1 = 2. A new value of 0 is counted as 1, so a hit that kills from within the last
        // bar crosses none and simply empties it.
        hurtQueue_.push_back(
            {ceilDiv(oldHp, per) - ceilDiv(std::max(newHp, 1), per), newHp, oldHp});
        return;
    }
    // With one bar left there is no next bar to show behind it.
    if (barBossBack_) barBossBack_->setVisible(bars > 1);
    showBarCount(bars);
    // Shows what the top bar still holds: 25000 - 2 x 10000 = 5000 gives 50 percent. At exactly
    // 20000 there are two bars and the top one is full; at 0 the inner maximum keeps the result at
    // 0.
    if (bossBar_)
        bossBar_->setPercentage(static_cast<float>(newHp - per * std::max(bars - 1, 0)) * 100.0f /
                                static_cast<float>(per));
    // Healing drops the waiting hurts, whose values no longer match the bar. Equal values leave
    // the queue and the picture alone.
    if (oldHp < newHp) {
        clearHurts();
        // The picture follows the number of bars lost: with 45000 at most and 25000 now, 5 - 3 =
        // 2. The added 6 keeps the index within 0 to 5.
        barIndex_ = ((ceilDiv(maxHp, per) - bars) % 6 + 6) % 6;
        if (bossBar_)
            if (eng::SpriteFrame* frame = frameOf(hpBarImageList[barIndex_]))
                bossBar_->sprite()->setSpriteFrame(frame);
    }
}

void BattleUILayer::reduceHpAnimation() {
    // Starts at most one hurt per call. runningHurt_ serves as the lock: it is filled here and
    // emptied by the callback that ends the step, or by clearHurts().
    if (hurtQueue_.empty() || !runningHurt_.empty()) return;
    runningHurt_.push_back(hurtQueue_.front());
    hurtQueue_.pop_front();
    const HurtList step = runningHurt_.front();
    const int n = step.crossed;
    const int p = static_cast<int>(hurtQueue_.size());
    const int per = hpPerBar(bossMax_, bossPerBar_);
    // Taking 1 off before the modulo and adding it back makes an exact multiple read as a full
    // bar: with bars of 10000, 20000 gives 100, 25000 gives 50 and 0 gives 0.
    int from = ((step.oldHp - 1) % per + 1) * 100 / per;
    const int to = ((step.newHp - 1) % per + 1) * 100 / per;
    // Steps get shorter as more hurts wait or more bars are crossed, in whole-number division. Two
    // bars and an empty queue give (0 + 1) / 2 + 1 = 1, so 0.2 seconds; no bar crossed and three
    // waiting give 6 / 2 + 1 = 4, so 0.05.
    float d = 0.2f / static_cast<float>((2 * p + n / 2) / 2 + 1);
    auto showFrame = [](eng::Node* target, const std::string& name) {
        eng::SpriteFrame* frame = frameOf(name);
        if (!frame) return;
        if (auto* bar = dynamic_cast<eng::ProgressNode*>(target))
            bar->sprite()->setSpriteFrame(frame);
        else if (auto* image = dynamic_cast<eng::ui::Image*>(target))
            image->loadTexture(name, eng::ui::ResType::Frame);
    };
    showFrame(barBossBack_, hpBarImageList[(barIndex_ + 1) % 6]);
    if (!bossBar_) {
        // Without the bar no callback would release the lock, so the step is dropped here and the
        // next one can follow.
        runningHurt_.clear();
        return;
    }
    // The hurt stays within one bar: a single slide, then a hold of the same length. The last hurt
    // in the queue gets a slower 0.5 seconds.
    if (n <= 0) {
        if (barBossBack_) barBossBack_->setVisible(per < step.newHp);
        showBarCount(ceilDiv(step.newHp, per));
        if (hurtQueue_.empty()) d = 0.5f;
        lastStepTime_ = d;
        bossBar_->runAction(eng::Sequence::create(
            eng::ProgressFromTo::create(d, static_cast<float>(from), static_cast<float>(to)),
            eng::DelayTime::create(d), eng::CallFunc::create([this] { runningHurt_.clear(); })));
        return;
    }
    lastStepTime_ = d;
    if (barBossBack_) barBossBack_->setVisible(true);
    // The actions are started together on the bar and kept apart by their delays of d, 2d, 3d and
    // so on. From 25000 to 8000, with n = 2, they run 50 to 0, 100 to 0 and then 100 to 80.
    for (int i = n; i >= 0; --i) {
        const float target = i == 0 ? static_cast<float>(to) : 0.0f;
        eng::CallFunc* barStep;
        if (i > 0) {
            // The count shown once this bar is empty: for 8000 and n = 2 it is 0 + 2 = 2, then 0 +
            // 1 = 1.
            const int count = step.newHp / per + i;
            barStep = eng::CallFunc::create([this, count, showFrame] {
                // The front takes the picture that was behind it, and the back moves on to the one
                // after, so the change is not seen as a jump.
                barIndex_ = (barIndex_ + 1) % 6;
                showFrame(bossBar_, hpBarImageList[barIndex_]);
                showFrame(barBossBack_, hpBarImageList[(barIndex_ + 1) % 6]);
                showBarCount(count);
                if (barBossBack_) barBossBack_->setVisible(count > 1);
            });
        } else {
            const int bars = ceilDiv(step.newHp, per);
            barStep = eng::CallFunc::create([this, bars] {
                showBarCount(bars);
                // The last step releases the lock for the next hurt.
                runningHurt_.clear();
            });
        }
        bossBar_->runAction(eng::Sequence::create(
            eng::DelayTime::create(static_cast<float>(n - i + 1) * d),
            eng::ProgressFromTo::create(d, static_cast<float>(from), target), barStep));
        // The steps after the first begin with a fresh, full bar.
        from = 100;
    }
}

void BattleUILayer::setBossHpVisible(bool visible) {
    if (grpBoss_) {
        // Showing and hiding both reset the bar to full, with the first two pictures and no
        // waiting hurts. setBossHp() therefore belongs after this call, or its percentage is
        // overwritten.
        barIndex_ = 0;
        clearHurts();
        grpBoss_->setVisible(visible);
        if (bossBar_) {
            bossBar_->setPercentage(100.0f);
            if (eng::SpriteFrame* frame = frameOf(hpBarImageList[0]))
                bossBar_->sprite()->setSpriteFrame(frame);
        }
        if (barBossBack_) barBossBack_->loadTexture(hpBarImageList[1], eng::ui::ResType::Frame);
    }
    // The mini-map and the boss group take turns, whether or not the group was found.
    if (miniMap_) miniMap_->setVisible(!visible);
}

void BattleUILayer::changeTrialNumsVisible(bool visible) {
    // In a trial, either the weapon pieces show, or the hero and boss groups do. In other levels
    // the call changes nothing.
    if (currentLevelType() != Level::TRIAL) return;
    if (grpSegment_) grpSegment_->setVisible(visible);
    if (grpHero_) grpHero_->setVisible(!visible);
    setBossHpVisible(!visible);
}

void BattleUILayer::showIronBodyValueGrp() {
    if (grpIron_) grpIron_->setVisible(true);
}

void BattleUILayer::hideIronBodyValueGrp() {
    if (grpIron_) grpIron_->setVisible(false);
}

void BattleUILayer::updateIronBodyPer(float value) {
    // The gauge shows what remains of 100: a value of 30 gives 70 percent, and the dot turns to 70
    // x 360 / 100 = 252 degrees.
    ironPercent_ = 100.0f - value;
    if (ironGauge_) {
        // Ends the previous move first, so that updates in quick succession do not pull the gauge
        // two ways.
        ironGauge_->stopAllActions();
        ironGauge_->runAction(eng::ProgressTo::create(kIronStep, ironPercent_));
    }
    if (ironDot_) {
        ironDot_->stopAllActions();
        ironDot_->runAction(eng::RotateTo::create(kIronStep, ironPercent_ * 360.0f / 100.0f));
    }
}

// ---- Effects and clocks ------------------------------------------------------------------

void BattleUILayer::playFadeEffect(eng::Color3B colour, float duration) {
    // Made on the first flash and kept for later ones; between flashes it stays hidden.
    if (!flash_) {
        const eng::Size& size = VisibleRect::getLayerSize();
        flash_ = eng::ColorLayer::create(eng::Color4B(colour.r, colour.g, colour.b, 0), size.width,
                                         size.height);
        flash_->setName("FlashLayer");
        addChild(flash_, kFlashZ);
    }
    // Each flash in its own colour (a break is white, another call may not be).
    flash_->setColor(colour);
    // Cuts short a flash still running, whose final callback would otherwise hide the new one.
    flash_->stopAllActions();
    flash_->setOpacity(0);
    flash_->setVisible(true);
    eng::ColorLayer* layer = flash_;
    // Rises to 150 of 255 and fades for the same time again, so a flash lasts twice the duration.
    flash_->runAction(eng::Sequence::create(eng::FadeTo::create(duration, kFlashOpacity),
                                            eng::FadeOut::create(duration),
                                            eng::CallFunc::create([layer] {
                                                layer->setOpacity(0);
                                                layer->setVisible(false);
                                            })));
}

void BattleUILayer::updateTimeMeter(float remaining) {
    if (!txtTime_) return;
    txtTime_->setString(makeTimeMilStr(remaining));
    // blinking_ makes each change happen once, at the crossing. Without it, every call at or below
    // 10 would add another endless blink.
    if (remaining <= kMeterWarnFrom && !blinking_) {
        txtTime_->setTextColor({255, 0, 0, 255});
        txtTime_->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeTo::create(0.5f, 0), eng::FadeTo::create(0.2f, 255))));
        blinking_ = true;
    } else if (remaining > kMeterWarnFrom && blinking_) {
        // When the time rises above 10 again, the opacity is put back too, since the blink may
        // have been stopped half faded.
        txtTime_->setTextColor({255, 255, 255, 255});
        txtTime_->setOpacity(255);
        txtTime_->stopAllActions();
        blinking_ = false;
    }
}

void BattleUILayer::updateTrialTime(float seconds) {
    if (txtTrialTime_) txtTrialTime_->setString(makeTimeMilStr(seconds));
}

void BattleUILayer::updateTrialNums() {
    if (txtLife_ && GameContext::globalInfo)
        txtLife_->setString(std::to_string(GameContext::globalInfo->getTrialTimes()));
}

void BattleUILayer::updateTrialMagicItems() {
    if (!grpSegment_) return;
    // Rebuilt from nothing on each call; without a weapon the group is left empty.
    grpSegment_->removeAllChildren();
    const int weapon = TrialManager::instance()->getWeaponId();
    if (weapon <= 0) return;
    const std::vector<int> pieces = MagicWeapon::getWeaponItemPieces(weapon, nullptr);
    int i = 0;
    // Walks from the last piece to the first while x goes down: the last stands at 160, the one
    // before at 110, then 60. The counter moves on before the picture is tested, so a missing
    // picture leaves a gap and does not shift the others.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        ++i;
        eng::Node* picture = nullptr;
        // A piece already owned shows its item icon, one still to be found the "Icon/p" picture of
        // the same icon number.
        if (MagicWeaponManager::instance()->hasMagicWeaponPiece(*it)) {
            picture = Item::getIcon(*it);
        } else {
            const eng::ValueMap& row = Item::getData(*it);
            picture = eng::Sprite::createWithSpriteFrameName("Icon/p" + row.at("icon").asString() +
                                                             ".png");
        }
        if (!picture) continue;
        picture->setPosition(210.0f - 50.0f * static_cast<float>(i), 20.0f);
        grpSegment_->addChild(picture);
    }
}

void BattleUILayer::setTitleNum(int number) {
    std::string text = languageText(TEXT_WAVE_TITLE);
    // The mark is three characters long, which is the length replaced. A text without it is shown
    // unchanged.
    const size_t at = text.find("|0|");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
    eng::Label* label = eng::Label::createWithTTF(text, kTitleFont, 30);
    if (!label) return;
    label->setName("WaveTitle");
    label->enableOutline(kBlack, 1);
    label->setPosition(400.0f, 240.0f);
    addChild(label, kTitleZ);
    // Two sequences run side by side. This one waits 1 second and moves the title up in 0.5; the
    // other starts at 1.5 seconds, as the move ends, with the camera shake, then fades and removes
    // the label at 2 seconds.
    label->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0f),
        eng::ExponentialIn::create(eng::MoveTo::create(0.5f, {400.0f, 455.0f}))));
    label->runAction(eng::Sequence::create(eng::DelayTime::create(1.5f), eng::CallFunc::create([] {
                                               if (GameScene* w = world())
                                                   if (Camera* camera = w->getCamera())
                                                       camera->shake(0, 0.5f, false);
                                           }),
                                           eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
}

void BattleUILayer::updateLevelMSG(int /*value*/) {
    // No step makes the level message label, so there is nothing to write.
}

// ---- Buttons -----------------------------------------------------------------------------

void BattleUILayer::updateDailyButtonShowState() {
    // The refresh event can call this in any level, so the guard keeps the button hidden outside
    // home and safe levels.
    if (!atHomeOrSafe() || !btnGift_) return;
    const CharInfo* info = GameContext::charInfo;
    const CharRecords* records = info ? info->getRecords() : nullptr;
    AwardRecManager& awards = AwardRecManager::instance();
    const bool shown =
        (records && (records->isCodeGiftOpen() ||
                     records->getDailyGiftGotNum() < CharRecords::DAILY_GIFT_DAYS)) ||
        awards.isConsumeAwardOpen();
    btnGift_->setVisible(shown);
    if (giftBadge_) {
        // The badge means something can be collected now. It also depends on shown, because it
        // would not disappear with the button by itself.
        const bool waiting =
            awards.hasConsumeAwardToGet(ConsumeManager::instance()->getConsumeTotal()) ||
            (records && records->canGetDailyGift());
        giftBadge_->setVisible(shown && waiting);
    }
}

void BattleUILayer::updateCardButtonShowState() {
    if (!atHomeOrSafe() || !btnCard_) return;
    btnCard_->setVisible(true);
    if (cardBadge_) cardBadge_->setVisible(CardGiftManager::getInstance()->getCardState());
}

void BattleUILayer::updateRewardButtonShowState() {
    if (!atHomeOrSafe()) return;
    AwardRecManager& awards = AwardRecManager::instance();
    if (btnFirstGift_) btnFirstGift_->setVisible(!awards.checkAwardRec("other", "firstAward"));
    // Without the purchase record the button keeps its state, which is hidden since initButtons().
    if (btnGrowGift_ && ConsumeManager::instance()->checkIAPRecorder(ConsumeManager::GROW_AWARD_ID))
        btnGrowGift_->setVisible(awards.isGrowAwardOpen());
    // Each move reads the places as they are by then.
    auto moveTo = [](eng::Node* what, const eng::Node* where) {
        if (what && where) what->setPosition(where->position());
    };
    // Closes the gaps left by hidden buttons. Each place is read before its own button moves, so
    // the order matters. With the grow and sail buttons hidden, the first gift goes to the sail
    // place and then to the grow place, and the ads button follows one place behind.
    if (btnGrowGift_ && !btnGrowGift_->isVisible()) {
        moveTo(btnAds_, btnFirstGift_);
        moveTo(btnFirstGift_, btnSailGift_);
        moveTo(btnSailGift_, btnGrowGift_);
    }
    if (btnSailGift_ && !btnSailGift_->isVisible()) {
        moveTo(btnAds_, btnFirstGift_);
        moveTo(btnFirstGift_, btnSailGift_);
    }
    if (btnFirstGift_ && !btnFirstGift_->isVisible()) moveTo(btnAds_, btnFirstGift_);
    // On this channel the card button gives up its place to the gift button, which gives its own
    // to the first gift. The badge is not the button's child, so it is moved separately.
    if (GameContext::channelDes == "channel_zell") {
        if (btnCard_) btnCard_->setVisible(false);
        moveTo(btnFirstGift_, btnGift_);
        moveTo(btnGift_, btnCard_);
        if (giftBadge_ && btnGift_) giftBadge_->setPosition(btnGift_->position() + kBadgeOffset);
    }
}

void BattleUILayer::initLevelType() {
    // Home and safe levels show the gift buttons and stop here. Fishing levels show neither those
    // nor the battle group. The rest get the centre group, with a mini-map unless it is a trial.
    if (atHomeOrSafe()) {
        updateDailyButtonShowState();
        updateCardButtonShowState();
        updateRewardButtonShowState();
        ConsumeManager::instance()->checkIAPOrder();
        if (GameContext::channelDes == "brindo" && btnAds_) btnAds_->setVisible(true);
        return;
    }
    if (isFishingLevel()) return;
    if (grpCenterTop_) grpCenterTop_->setVisible(true);
    if (currentLevelType() != Level::TRIAL && !miniMap_ && imgMiniMap_ && imgMiniMap_->parent()) {
        miniMap_ = MiniMap::create(imgMiniMap_);
        if (miniMap_) imgMiniMap_->parent()->addChild(miniMap_);
    }
    GameScene* w = world();
    // A time limit of 0 means the level has none, so the clock stays hidden.
    if (w && w->getTimeLimit() != 0.0f && grpCenterTxt_) grpCenterTxt_->setVisible(true);
}

void BattleUILayer::changeVisibleInGuide() {
    // This step can hide the stop button but does not bring it back.
    if (!btnStop_) return;
    if (LevelManager::instance()->isGuideLevel() || isFishingLevel() ||
        currentLevelType() == Level::TRIAL)
        btnStop_->setVisible(false);
}

void BattleUILayer::setBackKeyNavigate() {
    LevelManager* levels = LevelManager::instance();
    const Level* level = currentLevel();
    // The back key stays unbound where pausing is not wanted: in guides, plots, fishing and safe
    // levels. The last test prevents a second listener.
    if (levels->isGuideLevel() || GuideManager::instance()->isRunning() || GameContext::isPloting ||
        (level && (level->isFishing() || level->isSafe())) || backKeys_)
        return;
    backKeys_ = eng::KeyListener::create();
    backKeys_->onKeyReleased = [this](eng::Key key, eng::Event* event) {
        onBackKeyNavigate(key, event);
    };
    // Null after a refusal, so the destructor has nothing to remove and a later call may try
    // again.
    if (!eng::Engine::get().eventHub().addWithNodePriority(backKeys_, this)) backKeys_ = nullptr;
}

void BattleUILayer::onBackKeyNavigate(eng::Key key, eng::Event* event) {
    if (key != eng::Key::Back && key != eng::Key::Backspace) return;
    // The key is consumed even when the battle is over and no panel opens.
    if (event) event->stopPropagation();
    if (!battleComplete()) openPanel(PANEL_PAUSE);
}

// ---- The diagnostic log ------------------------------------------------------------------

void BattleUILayer::setEquipGetString(const std::string& text, eng::Color3B colour) {
    // initDiagnostics() makes the rows together, so testing the first one is enough.
    if (!option::visualbox || !logText_[0]) return;
    const std::string mark = languageText(TEXT_LOG_MARK);
    // Goes from the top row down, so that each line is copied upwards before it is overwritten.
    // The oldest line drops out.
    for (size_t i = logText_.size() - 1; i > 0; --i) {
        eng::ui::Text* above = logText_[i];
        eng::ui::Text* below = logText_[i - 1];
        above->setString(below->string());
        above->setTextColor(below->textColor());
        logMark_[i]->setString(below->string() != " " ? mark : " ");
    }
    logText_[0]->setString(text);
    logText_[0]->setTextColor({colour.r, colour.g, colour.b, 255});
    logMark_[0]->setString(text != " " ? mark : " ");
    framesSinceLog_ = 0;
}

void BattleUILayer::setBuffString(const std::string& text) {
    if (!option::visualbox || !buffText_) return;
    std::string shown = buffText_->string();
    // The length is tested before the new text is added, so it can pass 200 once: 195 plus 10
    // characters gives 205, and the next call starts from empty.
    if (shown.size() >= kBuffStringCap) shown.clear();
    buffText_->setString(shown + text);
}

int BattleUILayer::updateShowTime() {
    if (!option::visualbox) return 0;
    // Returns the number of calls since the last log line or reset, this one included.
    return ++framesSinceLog_;
}

void BattleUILayer::resetEquText() {
    if (!option::visualbox) return;
    for (size_t i = 0; i < logText_.size(); ++i) {
        // A space and not an empty text, to match the test in setEquipGetString(). The colours
        // stay until the next line is written.
        if (logText_[i]) logText_[i]->setString(" ");
        if (logMark_[i]) logMark_[i]->setString(" ");
    }
    framesSinceLog_ = 0;
}

}  // namespace zib
