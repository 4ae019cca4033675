/*
 * Builds the on-screen controls of a level and turns touches into Joystick key presses, or into
 * calls of the fishing manager. init chooses the set by level; the buttons must exist before
 * updateView lays them out and before the visibility checks run. Action buttons go through
 * pressKey and releaseKey, which share held_ so that hiding or leaving the layer can let go
 * whatever is down. The skill maps link a button to its key and cost and a key to its skill id,
 * and the cooldown and cost updates read them.
 */
#include "gui/input_layer.h"

#include <string>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/guide_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "gui/action_caster.h"
#include "gui/button.h"
#include "gui/joystick_pad.h"
#include "gui/magic_item_layer.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/slot.h"
#include "meta/fishing_manager.h"
#include "meta/guide_manager.h"
#include "skeleton/skeleton_node.h"
#include "unit/joystick.h"
#include "unit/magic_weapon_manager.h"
#include "unit/player.h"
#include "unit/state.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "controls";
// Names the repeat job in the scheduler, so the press, the release and isAttackRepeating all mean
// the same one.
constexpr const char* kRepeatKey = "attackInput";
// The first three digits fill the layout slots in turn, 1 for attack, 2 for jump and 3 for dash; a
// last digit other than 5 gives the fixed joystick.
constexpr const char* kConfigDefault = "1234";

// Layout slot k of "JPCfg" (from the right-hand corner) and its scale.
constexpr float kSlotScales[3] = {1.0f, 0.8f, 0.8f};
constexpr int kHomeSlot = 1;  // the jump button's slot at home (slot 2)
// The floating pad kind's digit.
constexpr char kFloatingDigit = '5';
constexpr eng::Vec2 kFixedPad{155, 105};
constexpr eng::Vec2 kFloatingPad{125, 105};
constexpr float kNotchPadShift = 15;
constexpr eng::Vec2 kNotchShift{-44, 18};

constexpr float kSkillRadius = 48;
constexpr float kSkillInset = -8;
constexpr float kSkillScale = 0.67f;
// Skill buttons' places from the right-hand edge (x) and the bottom (y).
constexpr eng::Vec2 kSkillPlaces[InputLayer::SKILL_BUTTONS] = {
    {270, 35}, {243, 117}, {161, 152}, {360, 35}};
constexpr int kWeaponSkillButton = 3;
// The keys the joystick key state records for skills.
constexpr int kSkillKeys[2][2] = {{Joystick::SKILL1, Joystick::SKILL8},
                                  {Joystick::WEAPON_SKILL1, Joystick::WEAPON_SKILL30}};

constexpr const char* kFishPictures[InputLayer::FISHING_BUTTONS] = {
    "Input/fish1.png", "Input/fish2.png", "Input/fish3.png", "Input/fish4.png", "Input/fish5.png"};
// Distances from the right-hand edge and the bottom. The first three buttons share the low place
// and the other two the high one, so visibility decides which of them is seen.
constexpr eng::Vec2 kFishLow{60, 65};
constexpr eng::Vec2 kFishHigh{60, 175};
constexpr eng::Vec2 kBaitOffset{27, -42};
constexpr const char* kBaitFont = "STXINGKA.TTF";
constexpr float kBaitFontSize = 26;
constexpr const char* kAutoFishingEnd = "EndAutoFishing";

// The scene whose current guide level hides the action buttons.
constexpr int kHiddenGuideScene = 90001;

// Null without a game scene or when its hero is not a Player, so callers test the result before
// use.
Player* hero() {
    GameScene* world = GameContext::gameScene;
    return world ? dynamic_cast<Player*>(world->heroUnit()) : nullptr;
}

// Both ends of each range count. initSkillBtns asks this before it makes a button for a key.
bool recordsKey(int key) {
    for (const auto& range : kSkillKeys)
        if (key >= range[0] && key <= range[1]) return true;
    return false;
}

// "JPCfg" as the controls read it (the store's reader keeps it well formed).
std::string layoutConfig() {
    // Any length but four falls back to the default, because updateButtonView reads characters 0
    // to 3 without a check of its own.
    const std::string config = GameContext::getInputUIConfig();
    return config.size() == 4 ? config : kConfigDefault;
}

}  // namespace

InputLayer* InputLayer::create() {
    return eng::createAuto<InputLayer>();
}

InputLayer::~InputLayer() {
    // The two custom listeners capture this layer, so they must leave the hub before it is gone.
    // When there is no current engine there is no hub to take them from.
    if (eng::Engine* engine = eng::Engine::current()) {
        for (eng::CustomListener* l : {baitListener_, autoEndListener_})
            if (l) engine->eventHub().remove(l);
    }
    GuideManager::instance()->reset();
}

const std::array<eng::Vec2, 3>& InputLayer::slotPositions() {
    // Taken at the first layout of the process, from the visible size then.
    static const std::array<eng::Vec2, 3> slots = [] {
        // On a layer 1000 wide the slots stand at (830, 55), (947, 45) and (947, 145). A later
        // change of the size does not move them.
        const float w = VisibleRect::getLayerSize().width;
        return std::array<eng::Vec2, 3>{eng::Vec2{w - 170, 55}, eng::Vec2{w - 53, 45},
                                        eng::Vec2{w - 53, 145}};
    }();
    return slots;
}

eng::Vec2 InputLayer::notch() const {
    return GameContext::isIphoneX_ ? kNotchShift : eng::Vec2{0, 0};
}

bool InputLayer::init() {
    if (!eng::Layer::init()) return false;
    setName(kName);
    // pad_ holds the pad as well as its parent does, so a pad that is not added yet can still be
    // placed by updateButtonView and added later by enterInputGuide.
    pad_ = JoystickPad::create();
    LevelManager* levels = LevelManager::instance();
    // In the tutorial the joystick's own guide step brings the pad in.
    if (pad_ && !levels->isGuideLevel()) addChild(pad_.get(), Z_PAD);
    const Level* level = levels->getLevel();
    const bool fishing = level && level->isFishing();
    if (fishing) buildFishing();
    // A safe or fishing level gets no action, skill or magic-item controls, so the layout is done
    // here and the rest is skipped.
    if ((level && level->isSafe()) || fishing) {
        updateView();
        return true;
    }
    const bool home = levels->isHome();
    if (!home)
        buildAction({"Input/light.png", Joystick::ATTACK, GUIDE_ATTACK}, attack_, attackEffect_);
    buildAction({"Input/jump.png", Joystick::JUMP, GUIDE_JUMP}, jump_, jumpEffect_);
    if (!home) buildAction({"Input/dash.png", Joystick::DASH, GUIDE_DASH}, dash_, dashEffect_);
    updateView();
    if (!home) {
        // initSkillBtns makes nothing without the attack button, so it has to follow buildAction.
        // The two visibility passes come last because they touch only controls that exist by then.
        initSkillBtns();
        initMagicItemLayer();
        changeVisibleInGuide();
        checkVisibleSkillBtnsAndItemBtn();
    }
    return true;
}

// When the button cannot be made, slot and effect are left untouched and the layer goes on without
// that control.
void InputLayer::buildAction(const Action& action, eng::RefPtr<Button>& slot,
                             skel::SkeletonNode*& effect) {
    Button* button = Button::create(action.picture, Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, true);
    if (!button) {
        ENG_LOGW(kTag, "the button %s cannot be made", action.picture);
        return;
    }
    button->setKey(action.key);
    button->setName(action.key == Joystick::ATTACK
                        ? "BtnAttack"
                        : (action.key == Joystick::JUMP ? "BtnJump" : "BtnDash"));
    effect = ResourceManager::instance().makeSkeletonAnimation("guide_hand", 0);
    skel::SkeletonNode* press = effect;
    // The effect is optional. It stays hidden until a press, plays once and hides itself at the
    // end; a new press clears its tracks and starts it afresh.
    if (press) {
        press->setVisible(false);
        press->setCompleteListener([press](int, int) { press->setVisible(false); });
    }
    const int guide = action.guide;
    button->setTouchBeganListener(
        [this, button, press, guide](eng::Touch*, eng::Event*, Button::Key key) {
            // A hidden button refuses the touch, so no key goes down and no release is owed.
            if (!button->isVisible()) return false;
            if (press) {
                press->clearTracks();
                press->setVisible(true);
                press->setAnimation(0, "idle_3", false);
            }
            pressKey(key);
            GuideManager::instance()->guideCanel(guide);
            // Holding attack presses the key again at every ATTACK_REPEAT. The test keeps a second
            // touch from scheduling the job twice.
            if (key == Joystick::ATTACK && !isScheduled(kRepeatKey))
                schedule([this](float dt) { attackInput(dt); }, ATTACK_REPEAT, kRepeatKey);
            return true;
        });
    button->setTouchEndListener([this](eng::Touch*, eng::Event*, Button::Key key) {
        releaseKey(key);
        if (key == Joystick::ATTACK) unschedule(kRepeatKey);
    });
    slot = button;
    addChild(button);
    if (press) addChild(press);
}

// held_ is a set, so however often a key is pressed, one release clears it.
void InputLayer::pressKey(int key) {
    held_.insert(key);
    Joystick::instance()->pressButton(key);
}

void InputLayer::releaseKey(int key) {
    // A key the layer already let go (hidden, paused) is not let go twice.
    if (held_.erase(key) == 0) return;
    Joystick::instance()->releaseButton(key);
}

void InputLayer::attackInput(float /*dt*/) {
    // A tick that comes after the key was let go presses nothing. The joystick is called directly
    // because held_ already has the key.
    if (held_.count(Joystick::ATTACK)) Joystick::instance()->pressButton(Joystick::ATTACK);
}

bool InputLayer::isAttackRepeating() const {
    return isScheduled(kRepeatKey);
}

// setVisible and onExit call this so that a key whose finger is still on the screen does not stay
// down once the controls are gone.
void InputLayer::releaseHeldKeys() {
    unschedule(kRepeatKey);
    // The loop walks a copy, since releaseKey erases from held_ and would invalidate the iterator
    // of a loop over the set itself.
    const std::set<int> keys = held_;
    for (int key : keys) releaseKey(key);
    if (pad_) pad_->releaseKey();
}

void InputLayer::setVisible(bool visible) {
    // Tested before the base call, which changes the state being compared. Hiding a layer that is
    // already hidden releases nothing.
    if (!visible && isVisible()) releaseHeldKeys();
    eng::Layer::setVisible(visible);
}

void InputLayer::onExit() {
    releaseHeldKeys();
    eng::Layer::onExit();
}

// Takes a digit of the layout: '2' arrives as 2 and gives the jump button. The result is null for
// another digit or a button that was not built, and updateButtonView then leaves the slot empty.
Button* InputLayer::actionButton(int value) const {
    switch (value) {
        case 1:
            return attack_.get();
        case 2:
            return jump_.get();
        case 3:
            return dash_.get();
        default:
            return nullptr;
    }
}

skel::SkeletonNode* InputLayer::effectOf(Button* button) const {
    // This test must come first: a null argument would otherwise equal the empty pointer of an
    // unbuilt button and match it.
    if (!button) return nullptr;
    if (button == attack_.get()) return attackEffect_;
    if (button == jump_.get()) return jumpEffect_;
    if (button == dash_.get()) return dashEffect_;
    return nullptr;
}

// ---- Layout ---------------------------------------------------------------------------

void InputLayer::updateView() {
    updateButtonView();
}

void InputLayer::updateButtonView() {
    const std::array<eng::Vec2, 3>& slots = slotPositions();
    const std::string config = layoutConfig();
    const bool home = LevelManager::instance()->isHome();
    const eng::Vec2 shift = notch();
    for (int k = 0; k < 3; ++k) {
        // The digit at k names the action for slot k: with "3124" dash takes slot 0 at full scale,
        // while attack and jump take slots 1 and 2 at 0.8.
        Button* button = actionButton(config[k] - '0');
        if (!button) continue;
        // At home jump is the one action built, so it takes slot 1 whichever digit place it holds.
        const int slot = home ? kHomeSlot : k;
        button->setPosition(slots[slot] + shift);
        button->setScale(kSlotScales[slot]);
        if (skel::SkeletonNode* press = effectOf(button)) {
            press->setPosition(button->position());
            press->setScale(kSlotScales[slot]);
        }
    }
    if (!pad_) return;
    const bool floating = config[3] == kFloatingDigit;
    eng::Vec2 at = floating ? kFloatingPad : kFixedPad;
    // The notch moves the pad before it takes its home, so the floating pad
    // comes back to where it stands.
    if (GameContext::isIphoneX_) at.x += kNotchPadShift;
    pad_->setPosition(at);
    pad_->setPadMode(floating);
    pad_->takeHome();
    ENG_LOGI(kTag, "layout \"%s\": the %s at (%.0f, %.0f)", config.c_str(),
             floating ? "floating pad" : "fixed joystick", at.x, at.y);
}

// ---- Skill buttons ----------------------------------------------------------------------

int InputLayer::getJoystickKeyBySkillId(int skillId) {
    // Each id range maps to keys by a fixed shift: 10014 to 10029 give 11 to 26, and 90301 to
    // 90350 give 51 to 100. Any other id gives -1. The shifts must stay in step with the key
    // ranges that recordsKey tests.
    if (skillId >= 10014 && skillId <= 10029) return skillId - 10003;
    if (skillId >= 90301 && skillId <= 90350) return skillId - 90250;
    return -1;
}

void InputLayer::initSkillBtns() {
    if (!attack_) return;
    // The cooldown and cost maps are keyed by button, so they are emptied before the loop removes
    // the old buttons. This lets the method run again after the skills change.
    keySkills_.clear();
    cooldownKeys_.clear();
    spCosts_.clear();
    std::array<int, SKILL_BUTTONS> ids = {};
    // The first three ids come from the equipped skills and the last from the weapon. An id whose
    // source is missing stays 0, and the loop makes no button for it.
    if (const CharInfo* info = GameContext::charInfo)
        for (int i = 0; i < 3; ++i) ids[i] = info->getSkillJobId(info->getEquipSkillId(i));
    if (const Player* player = hero()) ids[kWeaponSkillButton] = player->getWeaponSkillId();
    const eng::Vec2 shift = notch();
    const float w = VisibleRect::getLayerSize().width;
    for (int i = 0; i < SKILL_BUTTONS; ++i) {
        const std::string name = "skillButton" + std::to_string(i);
        removeChildByName(name, true);
        // Cleared before the checks below, so a place whose skill is gone or has no usable key
        // does not keep the removed button.
        skills_[i] = nullptr;
        const int id = ids[i];
        const SkillData* skill = id > 0 ? ResourceManager::instance().getSkillData(id) : nullptr;
        if (!skill) continue;
        const int key = getJoystickKeyBySkillId(id);
        if (!recordsKey(key)) {
            // The key state would record nothing for it: a button that does
            // nothing is left out.
            ENG_LOGW(kTag, "skill %d (%s) has no key the joystick records (%d): no button", id,
                     skill->name.c_str(), key);
            continue;
        }
        SkillButton* button = SkillButton::create(skill->icon, "", kSkillRadius, kSkillInset,
                                                  kSkillInset, kSkillInset, kSkillInset);
        if (!button) continue;
        // On a layer 1000 wide button 0 stands at (730, 35), or at (686, 53) with the notch shift.
        button->setPosition(eng::Vec2{w - kSkillPlaces[i].x, kSkillPlaces[i].y} + shift);
        button->setName(name);
        button->setScale(kSkillScale);
        addChild(button);
        auto* ring = eng::Sprite::createWithSpriteFrameName(
            i == kWeaponSkillButton ? "Input/base_heavy.png" : "Input/base_btnAttack.png");
        // A child inherits its parent's scale, so the ring cancels it: 0.67 times 1 / 0.67 is 1.
        ring->setScale(1 / kSkillScale);
        button->addChild(ring, 5);
        skills_[i] = button;
        // Only skills with a cooldown or a cost enter these two maps, so the update methods pass
        // over the other buttons.
        if (skill->cooldown > 0) cooldownKeys_[button] = key;
        if (skill->conSp != 0) spCosts_[button] = skill->conSp;
        keySkills_[key] = id;
        button->setKey(key);
        // The weapon skill needs the hero on the ground: in the air, or without a hero, the touch
        // is refused with a tip and no key is pressed. The other buttons press their key at once.
        if (i == kWeaponSkillButton) {
            button->setTouchBeganListener([](eng::Touch*, eng::Event*, Button::Key k) {
                Player* player = hero();
                if (!player || !player->onGround) {
                    ActionCaster::instance()->castPromptTips(languageText(TEXT_NOT_ON_GROUND));
                    return false;
                }
                Joystick::instance()->pressButton(k);
                return true;
            });
        } else {
            button->setTouchBeganListener([](eng::Touch*, eng::Event*, Button::Key k) {
                Joystick::instance()->pressButton(k);
                return true;
            });
        }
    }
}

void InputLayer::updateSpView(int sp) {
    if (!hero()) return;
    const bool saving = MagicWeaponManager::instance()->exec(6, 2).asInt() == 1;
    // With a cost of 30, 30 points enable the button and 29 disable it; saving enables each listed
    // button whatever sp is. A skill without a cost is not listed and keeps its state.
    for (auto& [button, cost] : spCosts_) button->setIsEnabled(saving || sp >= cost);
}

void InputLayer::updateCooldown(Unit* unit, float dt) {
    // Every skill button with a cooldown shows it, a weapon skill or not.
    auto* player = dynamic_cast<Player*>(unit);
    if (player) {
        for (auto& [button, key] : cooldownKeys_) {
            // The way goes from button to key, from key to skill id and from there to the player's
            // record. A missing link leaves the button as it was.
            auto it = keySkills_.find(key);
            if (it == keySkills_.end()) continue;
            if (const Cooldown* rec = player->getSkillCooldown(it->second))
                button->updateCooldown(rec, dt);
        }
    }
    // Stands outside the player test, so a visible bar is refreshed whichever unit is passed.
    if (magicBar_ && magicBar_->isVisible()) magicBar_->updateState();
}

// Follows the same maps as updateCooldown, but resets the buttons; a unit that is not a Player
// changes nothing.
void InputLayer::resetCooling(Unit* unit) {
    auto* player = dynamic_cast<Player*>(unit);
    if (!player) return;
    for (auto& [button, key] : cooldownKeys_) {
        auto it = keySkills_.find(key);
        if (it == keySkills_.end()) continue;
        if (const Cooldown* rec = player->getSkillCooldown(it->second)) button->resetCool(rec);
    }
}

// ---- Magic-item bar, guides, visibility ---------------------------------------------

void InputLayer::initMagicItemLayer() {
    // The bar is made once, and only when some slot holds an item. updateMagicSlots comes here
    // again, so a bar left out at init can appear after an item is gained.
    if (magicBar_) return;
    bool holds = false;
    for (MagicSlot* slot : BagMgr::instance()->getMagicSlots())
        holds = holds || (slot && slot->getItem());
    if (!holds) return;
    magicBar_ = MagicItemLayer::create();
    if (magicBar_) addChild(magicBar_, Z_MAGIC_BAR);
}

void InputLayer::updateMagicSlots() {
    initMagicItemLayer();
    if (magicBar_) magicBar_->updateSlots(true);
}

void InputLayer::changeVisibleInGuide() {
    LevelManager* levels = LevelManager::instance();
    if (!levels->isGuideLevel()) return;
    // In a guide level the current scene decides for all three buttons at once. A hidden one also
    // stops taking touches, through the test in its began listener.
    const bool shown = levels->getCurrentCutSceneID() != kHiddenGuideScene;
    for (Button* b : {attack_.get(), jump_.get(), dash_.get()})
        if (b) b->setVisible(shown);
}

void InputLayer::checkVisibleSkillBtnsAndItemBtn() {
    // The flag is read at the moment of the call, so a change of it has no effect here until this
    // runs again.
    const bool shown = !GameContext::isHideSkillBtns_;
    for (SkillButton* b : skills_)
        if (b) b->setVisible(shown);
    if (magicBar_) magicBar_->setVisible(shown);
}

void InputLayer::enterInputGuide(int guideId) {
    const eng::Vec2 origin = VisibleRect::getLayerOrigin();
    // Button positions are relative to this layer while the hand is given to the battle scene, so
    // the layer's origin is added.
    eng::Vec2 offset = origin;
    const GuideData* guide = ResourceManager::instance().getGuideData(guideId);
    eng::Node* scene = GameContext::battleScene;
    if (guideId == GUIDE_JOYSTICK) {
        const eng::Vec2 target =
            VisibleRect::getVisibleRect().origin +
            (GameContext::isIphoneX_ ? eng::Vec2{170, 80} : eng::Vec2{155, 80});
        offset.x += 25;
        if (!pad_) return;
        // A pad that init left out enters here, in the middle of the visible area at three times
        // its size. The actions below shrink it and move it to its place; a pad already added
        // starts from where it stands.
        if (!pad_->parent()) {
            addChild(pad_.get(), 0);
            const eng::Rect visible = VisibleRect::getVisibleRect();
            pad_->setPosition(visible.origin.x + visible.size.width / 2,
                              visible.origin.y + visible.size.height / 2);
            pad_->setScale(3);
        }
        const int hand = guide ? guide->handType : -1;
        // The callback runs after 0.1 + 0.5 + 0.3 seconds, and keep holds the layer for as long as
        // the callback exists. With both origins at zero and no notch the hand goes to x 155 + 50
        // + 25 = 230 and y 80.
        eng::RefPtr<InputLayer> keep(this);
        auto* then = eng::CallFunc::create([keep, hand, target, offset, scene] {
            if (hand != -1)
                ActionCaster::instance()->castGuideHand(GUIDE_JOYSTICK, hand,
                                                        target + eng::Vec2{50, 0} + offset, scene);
        });
        pad_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1),
                                              eng::DelayTime::create(0.5f),
                                              eng::MoveTo::create(0.3f, target), then));
        return;
    }
    // Another guide id, or a button that was not built, leaves (0, 0), so the hand goes to the
    // layer's origin. Without guide data, or with hand type -1, no hand is cast.
    eng::Vec2 at{0, 0};
    if (guideId == GUIDE_ATTACK && attack_) at = attack_->position();
    if (guideId == GUIDE_JUMP && jump_) at = jump_->position();
    if (guideId == GUIDE_DASH && dash_) at = dash_->position();
    if (guide && guide->handType != -1)
        ActionCaster::instance()->castGuideHand(guideId, guide->handType, at + offset, scene);
}

// ---- Fishing ------------------------------------------------------------------------------

void InputLayer::buildFishing() {
    const float w = VisibleRect::getLayerSize().width;
    for (int i = 0; i < FISHING_BUTTONS; ++i) {
        eng::ui::Button* button =
            eng::ui::Button::create(kFishPictures[i], {}, {}, eng::ui::ResType::Frame);
        if (!button) continue;
        button->setName("FishBtn" + std::to_string(i + 1));
        const eng::Vec2 at = i < 3 ? kFishLow : kFishHigh;
        button->setPosition(w - at.x, at.y);
        button->setVisible(i == 0);
        button->addTouchEventListener([this, i](eng::Ref*, eng::ui::TouchKind kind) {
            // The action happens when the finger goes down; later kinds of the same touch are
            // ignored.
            if (kind != eng::ui::TouchKind::Began) return;
            FishingMananger& fishing = *FishingMananger::instance();
            switch (i) {
                case 0:
                    fishing.startFish();
                    break;
                case 1:
                    fishing.catchFish();
                    break;
                case 2:
                    fishing.takeUp();
                    break;
                case 3:
                    // The buttons change places only when the manager agrees to start. The way
                    // back is the "EndAutoFishing" listener below, so the fifth button swaps
                    // nothing itself.
                    if (fishing.startAutoFishing()) {
                        fishing_[3]->setVisible(false);
                        fishing_[4]->setVisible(true);
                    }
                    break;
                default:
                    fishing.endAutoFishing();
                    break;
            }
        });
        fishing_[i] = button;
        addChild(button);
    }
    if (fishing_[3] && FishingMananger::instance()->canAutoFishing()) fishing_[3]->setVisible(true);
    // Both starting buttons begin disabled and wait for a call with true.
    setFishBtnIsEnabled(false);
    eng::TtfConfig font;
    font.fontFilePath = kBaitFont;
    font.fontSize = kBaitFontSize;
    auto* counter = eng::Label::createWithTTF(font, "");
    if (counter) {
        counter->enableOutline(eng::Color4B{0, 0, 0, 255}, 2);
        counter->setName("TxtBait");
        // Relative to the first button this is 60 - 27 = 33 from the right-hand edge and 65 - 42 =
        // 23 from the bottom.
        if (fishing_[0]) counter->setPosition(fishing_[0]->position() + kBaitOffset);
        addChild(counter);
        baitCounter_ = counter;
    }
    updateFishingBaitNum();
    eng::EventHub& hub = eng::Engine::get().eventHub();
    baitListener_ = eng::CustomListener::create(
        FishingMananger::UPDATE_BAIT_EVENT, [this](eng::EventCustom*) { updateFishingBaitNum(); });
    // A listener the hub refuses is forgotten, so the destructor does not try to remove it.
    if (!hub.addWithFixedPriority(baitListener_, 1, this)) baitListener_ = nullptr;
    autoEndListener_ = eng::CustomListener::create(kAutoFishingEnd, [this](eng::EventCustom*) {
        if (fishing_[3]) fishing_[3]->setVisible(true);
        if (fishing_[4]) fishing_[4]->setVisible(false);
        if (Player* player = hero()) player->changeState(STATE_IDLE);
    });
    if (!hub.addWithFixedPriority(autoEndListener_, 1, this)) autoEndListener_ = nullptr;
}

void InputLayer::setFishBtnIsEnabled(bool enabled) {
    // Only the manual start and the auto start are switched; the buttons that catch, take up and
    // end keep their state.
    for (int i : {0, 3}) {
        if (!fishing_[i]) continue;
        fishing_[i]->setEnabled(enabled);
        fishing_[i]->setBright(enabled);
    }
}

void InputLayer::updateFishingBaitNum() {
    // The cast gives null when no counter label was made, and then nothing is written.
    if (auto* label = dynamic_cast<eng::Label*>(baitCounter_))
        label->setString(std::to_string(FishingMananger::instance()->getBaitNum()));
}

eng::Node* InputLayer::getFishingButton(int index) const {
    // Null for an index outside the array, and also for a button that could not be made.
    if (index < 0 || index >= FISHING_BUTTONS) return nullptr;
    return fishing_[index].get();
}

}  // namespace zib
