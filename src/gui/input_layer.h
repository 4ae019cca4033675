#pragma once
// The battle controls: the touch controls over a level that press and
// release keys of the joystick key state, which the hero's controller reads
// in the battle frame. The joystick pad (z 999), the attack, jump and dash
// buttons placed by the layout setting "JPCfg", up to four skill buttons
// with their cooldowns and SP, the magic-item bar once a magic slot holds
// an item, and in fishing levels the fishing buttons with the bait counter.
// The home town has the jump button alone, a safe level the pad alone.
//
// A held attack presses key 4 at once and again every 0.2 s, and releases it
// once. Every held key is let go, and the repeat stops, when its touch is
// cancelled, when the layer is hidden or leaves the stage, and when the
// battle pauses. Main thread only.
#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"

namespace eng {
class CustomListener;
}
namespace eng::ui {
class Button;
}
namespace skel {
class SkeletonNode;
}

namespace zib {

class Button;
class JoystickPad;
class MagicItemLayer;
class SkillButton;
class Unit;

class InputLayer : public eng::Layer {
public:
    static constexpr const char* kName = "InputLayer";
    static constexpr int Z_PAD = 999;
    static constexpr int Z_MAGIC_BAR = 100;
    static constexpr float ATTACK_REPEAT = 0.2f;
    // The prompt of a weapon skill pressed off the ground.
    static constexpr int TEXT_NOT_ON_GROUND = 96;
    // The action buttons' guide steps; 1 is the joystick's.
    static constexpr int GUIDE_JOYSTICK = 1;
    static constexpr int GUIDE_ATTACK = 2;
    static constexpr int GUIDE_JUMP = 11;
    static constexpr int GUIDE_DASH = 21;
    static constexpr int SKILL_BUTTONS = 4;
    static constexpr int FISHING_BUTTONS = 5;

    static InputLayer* create();
    bool init() override;
    ~InputLayer() override;

    // Places the controls again from "JPCfg".
    void updateView();
    void updateButtonView();
    // Rebuilds the skill buttons from the hero's three equipped skills and
    // its weapon's skill (the hero's skills changed).
    void initSkillBtns();
    // Makes the magic-item bar once any magic slot holds an item.
    void initMagicItemLayer();
    void updateMagicSlots();
    void changeVisibleInGuide();
    void checkVisibleSkillBtnsAndItemBtn();
    void setFishBtnIsEnabled(bool enabled);
    void updateFishingBaitNum();
    // Each skill button that costs SP is enabled while sp covers its cost
    // (all of them under the SP-saving weapon effect).
    void updateSpView(int sp);
    void updateSpCost() {}
    // Every battle frame: the skill buttons' cooldown shades, the bar's
    // state.
    void updateCooldown(Unit* hero, float dt);
    // After a revive: every shown cooldown afresh.
    void resetCooling(Unit* hero);
    // One step of the input tutorial: 1 the joystick, 2, 11 and 21 the
    // attack, jump and dash buttons.
    void enterInputGuide(int guideId);
    // 10014-10029 -> 11-26, 90301-90350 -> 51-100, else -1.
    static int getJoystickKeyBySkillId(int skillId);
    // The held attack's repeat.
    void attackInput(float dt);
    void setKeySkillMap(int key, int skillId) { keySkills_[key] = skillId; }
    void setAidBtn(bool) {}
    void setHpBtn(bool) {}
    void setPetBtn(void*) {}
    void updatePetBtn() {}

    // Lets go of every key the controls hold and stops the attack repeat.
    void releaseHeldKeys();

    // The fishing buttons the hero's fishing states show and hide: 0 cast,
    // 1 catch, 2 take-up (3 auto-fish, 4 stop-auto); null outside fishing
    // levels.
    eng::Node* getFishingButton(int index) const;

    void setVisible(bool visible) override;
    void onExit() override;

    JoystickPad* pad() const { return pad_.get(); }
    Button* attackButton() const { return attack_.get(); }
    Button* jumpButton() const { return jump_.get(); }
    Button* dashButton() const { return dash_.get(); }
    // The action button of "JPCfg" value 1 attack, 2 jump, 3 dash.
    Button* actionButton(int value) const;
    SkillButton* skillButton(int i) const { return skills_[i]; }
    const std::map<int, int>& keySkills() const { return keySkills_; }
    MagicItemLayer* magicItemLayer() const { return magicBar_; }
    eng::Node* baitCounter() const { return baitCounter_; }
    bool isAttackRepeating() const;
    const std::set<int>& heldKeys() const { return held_; }
    // The three layout slots' positions, taken once per process.
    static const std::array<eng::Vec2, 3>& slotPositions();

private:
    struct Action {
        const char* picture;
        int key;
        int guide;
    };
    void buildFishing();
    void buildAction(const Action& action, eng::RefPtr<Button>& slot, skel::SkeletonNode*& effect);
    skel::SkeletonNode* effectOf(Button* button) const;
    void pressKey(int key);
    void releaseKey(int key);
    eng::Vec2 notch() const;

    eng::RefPtr<JoystickPad> pad_;
    eng::RefPtr<Button> attack_;
    eng::RefPtr<Button> jump_;
    eng::RefPtr<Button> dash_;
    skel::SkeletonNode* attackEffect_ = nullptr;  // children
    skel::SkeletonNode* jumpEffect_ = nullptr;
    skel::SkeletonNode* dashEffect_ = nullptr;
    std::array<SkillButton*, SKILL_BUTTONS> skills_ = {};  // children
    std::map<int, int> keySkills_;
    std::map<SkillButton*, int> cooldownKeys_;
    std::map<SkillButton*, int> spCosts_;
    MagicItemLayer* magicBar_ = nullptr;  // a child
    std::array<eng::RefPtr<eng::ui::Button>, FISHING_BUTTONS> fishing_;
    eng::Node* baitCounter_ = nullptr;             // a child
    eng::CustomListener* baitListener_ = nullptr;  // held by the event hub
    eng::CustomListener* autoEndListener_ = nullptr;
    // The action keys the controls hold pressed.
    std::set<int> held_;
};

}  // namespace zib
