#pragma once
// A non-player character of a scene: a unit of type 11 made from its
// "NpcData" record, numbered by the battle world. It watches the hero's
// range with its "bb" box and is triggered by walking in (touch mode 0), by
// its button (1) or by hits (2); an entry condition may stand in the way.
// What it then does is its behaviour (by "interaction"). Removing a unique
// NPC records its scene as a taken reward scene, which keeps the portals to
// that scene shut. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/ref_containers.h"
#include "unit/unit.h"

namespace eng::ui {
class Button;
class Widget;
}  // namespace eng::ui

namespace zib {

class NpcBehavior;
struct NpcData;

class Npc : public Unit {
public:
    // Trigger modes ("isTouch").
    static constexpr int TOUCH_WALK_IN = 0;
    static constexpr int TOUCH_BUTTON = 1;
    static constexpr int TOUCH_HIT = 2;
    // Entry conditions ("condition").
    static constexpr int CONDITION_LEVEL = 1;
    static constexpr int CONDITION_REINCARNATION = 2;
    static constexpr int CONDITION_DATES = 3;
    // The server-time request's waiting text.
    static constexpr int kNetTimeText = 563;

    // Type 11, no camp of its own, its own physics; number is the world's.
    Npc(int npcId, int number);
    ~Npc() override;

    // From the record of npcId: its display, its switches, its behaviour and
    // (touch mode 1) its hidden button. False (the caller deletes the NPC)
    // when the content store has no such record; a missing skeleton leaves
    // an NPC that shows nothing (logged).
    bool init();

    virtual const NpcData* getData() const { return data_; }
    virtual void setData(const NpcData* data) { data_ = data; }
    int getNpcId() const override { return npcId_; }

    // While the shared NPC switch is on: the button follows, the range test,
    // the behaviour's frame, then the unit's steps, the physics (unless the
    // record freezes it), the animation and the display.
    void update(float dt) override;
    bool canWalk() const override { return true; }

    // The display's "bb" box (mirrored when not facing right, scaled, moved
    // to the NPC); the unit's box when the display has none.
    Rect2D getBodyBox() const override;
    // The unit's attack box turned against the display's rotation about the
    // middle of its bottom edge.
    Rect2D getAttackBox() const override;
    // Touch mode 2: a hit triggers it (and hurts it no further).
    void handleBeAttacked(GameObject* attacker, int damage, float xforce, float yforce, int type,
                          float xoffset, float yoffset, int isBreak, bool reflectable,
                          bool secondFlag) override;
    // The hero's attack box and projectiles strike it as an object.
    void handleBeAttacked(GameObject* attacker) override;
    // What the behaviour answers.
    bool canBeAttacked() const override;
    void handleAnimationEvent(const SpriteEvent& event) override;

    // ---- The hero and the triggers -----------------------------------------
    // The world's hero; null outside a world.
    Unit* getInteractiveTarget() const;
    // The two body boxes overlap (strictly).
    bool isInteractiveTargetIn() const;
    // The behaviour's toDo, when the entry condition lets it.
    void trigger();
    // The button: only while the hero is in range.
    void handleBtnTouch();
    void handleBodyEnter();
    void handleBodyOut();
    // With prompt, an unmet condition 1 or 2 says why. Condition 3 asks the
    // server clock and answers false; getRequestTime goes on from there.
    bool checkCondition(bool prompt);
    void getRequestTime();
    // Month and day of each end: whether the UTC day of the time stamp lies
    // in the window (a start after the end spans the year's end). False
    // for ends that are not "M,D".
    static bool isInDateWindow(const std::string& start, const std::string& end, int64_t time);

    // Asks the world to remove the NPC; a unique one's scene becomes a taken
    // reward scene, saved at once.
    void destroy();

    // 0 out of range, 1 came in this frame, 2 in since an earlier frame.
    int getBodyState() const { return bodyState_; }
    int getTouchMode() const { return touchMode_; }
    int getInteraction() const { return interaction_; }
    NpcBehavior* getBehaviour() const { return behaviour_.get(); }
    eng::ui::Widget* getButtonHolder() const { return buttonHolder_.get(); }
    eng::ui::Button* getButton() const { return button_; }
    bool isDestroyed() const { return destroyed_; }

protected:
    // At the position (required), then the world takes it; logged.
    void onEnterScene(const float* position) override;

private:
    void makeButton();

    const NpcData* data_ = nullptr;
    int npcId_;
    int bodyState_ = 0;
    int touchMode_ = 0;
    int interaction_ = 0;
    eng::RefPtr<eng::ui::Widget> buttonHolder_;
    eng::ui::Button* button_ = nullptr;  // held by buttonHolder_
    std::unique_ptr<NpcBehavior> behaviour_;
    // The condition-3 request in flight, stopped if the NPC goes first.
    uint64_t timeTicket_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    bool destroyed_ = false;
    // The missing "bb" box is told once.
    mutable bool noBoxTold_ = false;
};

}  // namespace zib
