#pragma once
// What a platform does besides standing and travelling: the plain
// behaviour starts a waiting platform when the hero lands on it or touches
// it; the crushing one fades the platform out and back on a timer; the
// interaction one makes it vanish for a while once the hero has landed on
// it. Each is owned by its platform and stepped by the platform's update.
//
// The hero is the current battle world's (GameContext::gameScene). A landing
// listener sits on that hero from the first update that finds one; it is
// moved when the world's hero changes and leaves the hero when the behaviour
// goes, unless the hero went first.
#include <functional>
#include <memory>
#include <string>

#include "unit/unit.h"
#include "world/event.h"

namespace zib {

class PlatForm;

class PlatFormBehavior {
public:
    explicit PlatFormBehavior(PlatForm* platform);
    PlatFormBehavior(const PlatFormBehavior&) = delete;
    PlatFormBehavior& operator=(const PlatFormBehavior&) = delete;
    virtual ~PlatFormBehavior();

    // Reads "behaviorParams"; with the landing trigger, prepares the
    // listener. True when the behaviour can run.
    virtual bool init(const std::string& params);
    // Before the platform's travel of the frame.
    virtual void update(float dt);
    // The platform starts moving.
    virtual void trigger();
    // The hero landed somewhere: on this platform it triggers it.
    virtual void handleLand(Event& event);

    PlatForm* getPlatform() const { return platform_; }
    // The hero the landing listener is on, or null.
    Unit* listeningTo() const { return hero_.get(); }

protected:
    // The current world's hero, or null.
    static Unit* currentHero();
    // Whether the hero now stands on this platform.
    bool heroStandsHere() const;
    // Plays an animation once on the platform's skeleton and calls done
    // when it has completed, or at once when the skeleton or the animation
    // is missing (so a cycle never waits for a picture it lacks). done is
    // not called once the behaviour is gone.
    void playOnce(const std::string& animation, std::function<void()> done);
    void playLoop(const std::string& animation);
    void setSkeletonVisible(bool on);
    std::weak_ptr<char> aliveToken() const { return alive_; }

    PlatForm* platform_;
    std::unique_ptr<EventListener> landListener_;
    bool listenerAdded_ = false;

private:
    void followHero();

    UnitRef hero_;
    // Expires with the behaviour: skeleton callbacks check it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// "show|hide[|1]": shown for show seconds, then "fade" and hidden for hide
// seconds, then "show" and shown again; "1" starts it hidden.
class CrushPlatFormBehavior : public PlatFormBehavior {
public:
    using PlatFormBehavior::PlatFormBehavior;
    bool init(const std::string& params) override;
    void update(float dt) override;

    float showTime() const { return showTime_; }
    float hideTime() const { return hideTime_; }
    float remainingShown() const { return shownLeft_; }
    float remainingHidden() const { return hiddenLeft_; }
    // False while an animation of the cycle plays.
    bool isCycling() const { return active_; }

private:
    void hide();
    void show();

    float showTime_ = 0.0f;
    float hideTime_ = 0.0f;
    float shownLeft_ = 0.0f;
    float hiddenLeft_ = 0.0f;
    bool active_ = false;
};

// "delay": after the hero lands on it, "trans_1_2" plays, the platform is
// gone for delay seconds, then it returns with "trans_2_1".
class InteractionPlatFormBehavior : public PlatFormBehavior {
public:
    using PlatFormBehavior::PlatFormBehavior;
    bool init(const std::string& params) override;
    void handleLand(Event& event) override;
    // Starts the vanishing unless it is under way.
    virtual void toDo();

    float disappearDelay() const { return delay_; }
    bool isBusy() const { return busy_; }

private:
    void vanish();
    void disappear();
    void appear();

    float delay_ = 0.0f;
    bool busy_ = false;
};

}  // namespace zib
