#pragma once
// What a non-player character does for the player, by its record's
// "interaction": the NPC owns one behaviour for its whole life and hands it
// its triggers (toDo, after the entry condition passed), its frames, the
// hero entering and leaving its range, the question whether it may be hit
// and its display's animation events. Each kind reads its own parameters
// from "interactionParams" ("|" between fields). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "unit/unit.h"
#include "world/event.h"

namespace zib {

class Npc;
class NpcOpLayer;
class NpcTouchBtnUI;
class Skill;
struct Reward;
struct SpriteEvent;

class NpcBehavior {
public:
    // The panel registry's ids.
    static constexpr int kFirstPanel = 1;
    static constexpr int kLastPanel = 48;

    explicit NpcBehavior(Npc* npc);
    virtual ~NpcBehavior();
    NpcBehavior(const NpcBehavior&) = delete;
    NpcBehavior& operator=(const NpcBehavior&) = delete;

    // The kind of the interaction number (the do-nothing base for any
    // number without one).
    static std::unique_ptr<NpcBehavior> create(int interaction, Npc* npc);

    virtual void toDo() {}
    virtual void update(float /*dt*/) {}
    virtual void handleBodyEnter() {}
    virtual void handleBodyOut() {}
    virtual bool canBeAttack() const { return false; }
    virtual void handleAnimationEvent(const SpriteEvent& /*event*/) {}

    Npc* getNpc() const { return npc_; }
    // The "|" fields of the record's "interactionParams".
    const std::vector<std::string>& params() const { return params_; }

protected:
    // Field i; "" past the end.
    std::string param(size_t i) const;
    // Opens the panel of the id text with arg through the registry; an id
    // that names no panel is logged and opens nothing.
    void openPanel(const std::string& id, const std::string& arg) const;
    // The hero of the NPC's world; null outside one.
    Unit* hero() const;

    Npc* npc_;
    std::vector<std::string> params_;
};

// 1: opens panel p0 with p1 ("" when the params have one field).
class NpcBehaviorOpenPanel : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    void toDo() override;
};

// 2: says its lines (p2, p3, ...) in the NPC operation layer's talk dialog,
// one per screen touch once the dialog has written the last, then opens
// panel p0 with p1.
class NpcBehaviorTouch : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    ~NpcBehaviorTouch() override;
    void toDo() override;
    // A screen touch while the dialog shows: the next line, or after the
    // last the dialog goes and the panel opens.
    void handleNpcOpTouch();
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void showLine();
    void stopListening();

    std::vector<std::string> lines_;
    bool listening_ = false;
    // The layer the talk shows in, held while it does (the NPC may go with
    // its scene, after the scene let go of the layer).
    eng::RefPtr<NpcOpLayer> layer_;
};

// 3: plays plot chapter p0, then opens panel p1 with p2 when the params
// name one (at once when the plot system does not start the chapter).
class NpcBehaviorPlot : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    ~NpcBehaviorPlot() override;
    void toDo() override;
    void plotEndCallback();

private:
    // The end callback the plot manager keeps holds this weakly: a plot
    // ending after the NPC has gone calls nothing, and nothing of the plot
    // manager's own is cleared.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// 4: the button panel of layout p0 beside the NPC: panel p1 with p2, p3
// with p4 and, with seven fields, p5 with p6.
class NpcBehaviorTouchBtn : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    ~NpcBehaviorTouchBtn() override;
    void toDo() override;
    void handleBodyOut() override;
    NpcTouchBtnUI* getButtonPanel() const { return buttonPanel_.get(); }

private:
    eng::RefPtr<NpcTouchBtnUI> buttonPanel_;
};

// 6 and 7: the hero collects (state 28); when the collect finishes he gets
// lotto p0, the rewards are prompted and the NPC goes. A collect broken off
// may start again; a finished one gives once.
class NpcBehaviorCollection : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    ~NpcBehaviorCollection() override;
    void toDo() override;
    bool isCollecting() const { return collecting_; }
    bool isFinished() const { return finished_; }
    bool getShowPrompt() const { return showPrompt_; }

protected:
    // What a finished collect gives.
    virtual void _toDo();
    // Draws the lotto and credits every reward to the hero; each one's
    // prompt line (types 13 and 14 silence the prompt for good).
    void collection(int lottoId);
    void popPrompt();

    std::vector<std::string> promptLines_;
    bool showPrompt_ = true;

private:
    void onFinished();
    void onBroken();
    void unlisten();

    EventListener finishListener_{[this](Event&) { onFinished(); }};
    EventListener cancelListener_{[this](Event&) { onBroken(); }};
    // The hero the listeners are on, while they are.
    UnitRef listenedHero_;
    bool collecting_ = false;
    bool finished_ = false;
};

// 5: a collect that gives every lotto of its params, in order.
class NpcBehaviorCollection2 : public NpcBehaviorCollection {
public:
    using NpcBehaviorCollection::NpcBehaviorCollection;

protected:
    void _toDo() override;
};

// 8: hit by skills of target type p1, plays "die", then drops lotto p0 at
// the NPC and goes.
class NpcBehaviorBeAttack : public NpcBehavior {
public:
    explicit NpcBehaviorBeAttack(Npc* npc);
    void toDo() override;
    bool canBeAttack() const override;
    void handleAnimationEvent(const SpriteEvent& event) override;

private:
    int lottoId_;
    int skillTarget_;
    bool dropped_ = false;
};

// 9: the fishing buttons work while the hero is in range.
class NpcBehaviorHitFishing : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    void handleBodyEnter() override;
    void handleBodyOut() override;
};

// 10: fights the hero with skill p0 on the mobs' side, one hit per attack
// sequence, then (with an interval p1) none for that many seconds.
class NpcBehaviorAttack : public NpcBehavior {
public:
    explicit NpcBehaviorAttack(Npc* npc);
    ~NpcBehaviorAttack() override;
    void update(float dt) override;
    void handleAnimationEvent(const SpriteEvent& event) override;
    Skill* getSkill() const { return skill_.get(); }
    float getInterval() const { return interval_; }
    float getCooldown() const { return cooldown_; }
    // It has a skill and is between its display's attack begin and end.
    bool isAttacking() const;

private:
    std::unique_ptr<Skill> skill_;
    float interval_ = -1.0f;
    float cooldown_ = 0.0f;
};

// 11: gives lotto p0 to the hero on his first entry and fades away.
class NpcBehaviorLotto : public NpcBehavior {
public:
    explicit NpcBehaviorLotto(Npc* npc);
    void handleBodyEnter() override;
    void handleAnimationEvent(const SpriteEvent& event) override;
    bool hasGiven() const { return given_; }

private:
    int lottoId_;
    bool given_ = false;
};

// 12: the hero's revive point, 70 to the NPC's left; it lights up
// ("stand_2", then "stand_3" looped).
class NpcRevivePointBehavior : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    void handleBodyEnter() override;
    void handleAnimationEvent(const SpriteEvent& event) override;
};

// 13: gives one magic item p0, tells the HUD ("TrialMagicItemUpdate") and
// goes after its idle animation's "_destory".
class NpcBehaviorMagicItem : public NpcBehavior {
public:
    static constexpr const char* kUpdateEvent = "TrialMagicItemUpdate";
    explicit NpcBehaviorMagicItem(Npc* npc);
    void handleBodyEnter() override;
    void handleAnimationEvent(const SpriteEvent& event) override;
    bool isDestroying() const { return destroying_; }

private:
    int itemId_;
    bool destroying_ = false;
};

// 14: starts guide p0.
class NpcBehaviorTriggerGuide : public NpcBehavior {
public:
    using NpcBehavior::NpcBehavior;
    void toDo() override;
};

// 15: a reward once per server day: guide p0 on a new day (its end gives
// lotto p2), guide p1 on the same day.
class NpcBehaviorActivityReward : public NpcBehavior {
public:
    static constexpr const char* kTable = "ActivityReward";
    static constexpr const char* kRecord = "rewardEveryDayTime";
    explicit NpcBehaviorActivityReward(Npc* npc);
    ~NpcBehaviorActivityReward() override;
    void toDo() override;
    // Both after the server time is known.
    void _getRewardEveryDay();
    void guideEndCallback();

private:
    void getRewardEveryDay();

    int newDayGuide_;
    int sameDayGuide_;
    int lottoId_;
    uint64_t ticket_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace zib
