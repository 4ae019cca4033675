#pragma once
// The battle's key state: the touch controls press and release keys, the
// controllers read which keys are held and which key events happened in
// this frame; the battle world clears the events at the end of every
// battle frame. One per process. Main thread only.
#include <array>
#include <cstddef>
#include <vector>

namespace zib {

class Joystick {
public:
    // 0-3 the directions, 4-9 six buttons, 10 accepted without a held flag,
    // 11-18 skills, 51-80 weapon skills; -1 none.
    enum Key {
        NONE = -1,
        UP = 0,
        DOWN = 1,
        LEFT = 2,
        RIGHT = 3,
        BUTTON1 = 4,
        BUTTON2 = 5,
        BUTTON3 = 6,
        BUTTON4 = 7,
        BUTTON5 = 8,
        BUTTON6 = 9,
        KEY_10 = 10,
        SKILL1 = 11,
        SKILL8 = 18,
        WEAPON_SKILL1 = 51,
        WEAPON_SKILL30 = 80,
    };
    static constexpr int ATTACK = BUTTON1;
    static constexpr int JUMP = BUTTON3;
    static constexpr int DASH = BUTTON4;
    static constexpr std::size_t CODE_LENGTH = 12;

    struct Event {
        int key = NONE;
        bool down = false;
        bool operator==(const Event&) const = default;
    };

    static Joystick* instance();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;
    virtual ~Joystick() = default;

    // Whether any key event happened in this frame.
    virtual bool pressed() const { return !events_.empty(); }
    // Keys 0-9 become held; a known key records {key, true}, any other
    // {-1, false}. In trial levels the key also counts toward the key code.
    virtual void pressButton(int key);
    // Keys 0-9 are let go; a known key records {key, false}, any other
    // {-1, false}.
    virtual void releaseButton(int key);
    // This frame's events, in the order they happened.
    virtual const std::vector<Event>& getEvents() const { return events_; }

    // Keys 0-9 only.
    bool isHeld(int key) const;
    // Whether the skill button of key 11-18 is held (pressed and not yet
    // released).
    bool isSkillHeld(int key) const;
    // The end of a battle frame: the events go, held keys stay.
    void clearEvents() { events_.clear(); }
    // Everything let go and forgotten, without events (the pad entering the
    // stage, a plot starting).
    void clear();

    // The 12 keys that, played in a trial, advance achievement 22.
    static const std::array<int, CODE_LENGTH>& keyCode();

    // Held flags, read directly by the controllers.
    bool Left = false;
    bool Right = false;
    bool Up = false;
    bool Down = false;
    bool Button1 = false;
    bool Button2 = false;
    bool Button3 = false;
    bool Button4 = false;
    bool Button5 = false;
    bool Button6 = false;

private:
    Joystick();
    static bool isKnown(int key);
    bool* heldFlag(int key);
    void countKeyCode(int key);

    std::vector<int> history_;
    // Bit key - 11 of each skill key held.
    unsigned skillsHeld_ = 0;
    std::vector<Event> events_;
};

}  // namespace zib
