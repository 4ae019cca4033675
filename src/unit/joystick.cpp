/*
 * Turns key presses and releases into two kinds of state: flags that last until the key is let go,
 * and an event list that lasts until it is cleared. pressButton and releaseButton update the held
 * state first and then append an event, so a reader of the event finds the flag already matching.
 * Presses also feed a matcher that compares them with a fixed sequence while a trial level runs.
 */
#include "unit/joystick.h"

#include "hero/achievement_manager.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

// The achievement a key code played in a trial advances.
constexpr int kCodeAchievement = 22;

// The sequence itself stays out of every log and message.
constexpr std::array<int, Joystick::CODE_LENGTH> kCode = {
    Joystick::UP,   Joystick::UP,     Joystick::DOWN, Joystick::DOWN,
    Joystick::LEFT, Joystick::RIGHT,  Joystick::LEFT, Joystick::RIGHT,
    Joystick::JUMP, Joystick::ATTACK, Joystick::JUMP, Joystick::ATTACK};

}  // namespace

Joystick* Joystick::instance() {
    static Joystick joystick;
    return &joystick;
}

Joystick::Joystick() = default;

bool Joystick::isKnown(int key) {
    return (key >= UP && key <= KEY_10) || (key >= SKILL1 && key <= SKILL8) ||
           (key >= WEAPON_SKILL1 && key <= WEAPON_SKILL30);
}

// The one mapping from key to public flag, shared by press, release and isHeld. Keys without a
// flag give null, which callers check.
bool* Joystick::heldFlag(int key) {
    switch (key) {
        case UP:
            return &Up;
        case DOWN:
            return &Down;
        case LEFT:
            return &Left;
        case RIGHT:
            return &Right;
        case BUTTON1:
            return &Button1;
        case BUTTON2:
            return &Button2;
        case BUTTON3:
            return &Button3;
        case BUTTON4:
            return &Button4;
        case BUTTON5:
            return &Button5;
        case BUTTON6:
            return &Button6;
        default:
            return nullptr;
    }
}

bool Joystick::isHeld(int key) const {
    const bool* held = const_cast<Joystick*>(this)->heldFlag(key);
    return held && *held;
}

const std::array<int, Joystick::CODE_LENGTH>& Joystick::keyCode() {
    return kCode;
}

bool Joystick::isSkillHeld(int key) const {
    // Key 13 is tested as bit 2. The range check comes first, so the shift stays within 0 to 7.
    return key >= SKILL1 && key <= SKILL8 && (skillsHeld_ >> (key - SKILL1)) & 1u;
}

void Joystick::pressButton(int key) {
    if (bool* held = heldFlag(key)) *held = true;
    if (key >= SKILL1 && key <= SKILL8) skillsHeld_ |= 1u << (key - SKILL1);
    // An unknown key still leaves an event, so pressed() turns true for it as well.
    events_.push_back(isKnown(key) ? Event{key, true} : Event{NONE, false});
    countKeyCode(key);
}

void Joystick::releaseButton(int key) {
    if (bool* held = heldFlag(key)) *held = false;
    if (key >= SKILL1 && key <= SKILL8) skillsHeld_ &= ~(1u << (key - SKILL1));
    events_.push_back(isKnown(key) ? Event{key, false} : Event{NONE, false});
}

void Joystick::clear() {
    events_.clear();
    skillsHeld_ = 0;
    Left = Right = Up = Down = false;
    Button1 = Button2 = Button3 = Button4 = Button5 = Button6 = false;
}

void Joystick::countKeyCode(int key) {
    const Level* level = LevelManager::instance()->getLevel();
    if (!level || level->getType() != Level::TRIAL) return;
    AchievementManager& achievements = AchievementManager::instance();
    // Once the achievement is reached, presses are no longer collected.
    if (achievements.isReachOption(kCodeAchievement)) return;
    history_.push_back(key);
    const size_t at = history_.size() - 1;
    // history_ is empty or a matching start of the sequence, so only the newest key needs
    // comparing. A wrong key is dropped with the rest, and the next press is compared with the
    // first entry.
    if (at >= kCode.size() || history_[at] != kCode[at]) {
        history_.clear();
        return;
    }
    if (history_.size() == kCode.size()) {
        achievements.update(kCodeAchievement, 1);
        history_.clear();
    }
}

}  // namespace zib
