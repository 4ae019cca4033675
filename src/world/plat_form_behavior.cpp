/*
 * Drives what a platform does beyond travelling: starting on a landing or a touch, fading out and
 * back on timers, or vanishing after a landing. The platform's update calls the behaviour's
 * update, which keeps the landing listener on the current hero; landings then arrive in
 * handleLand. The crushing and interaction kinds chain their phases through playOnce, whose
 * callback makes the next step, while active_ or busy_ holds off further steps until an animation
 * ends.
 */
#include "world/plat_form_behavior.h"

#include <vector>

#include "app/game_context.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/plat_form.h"

namespace zib {

namespace {

// Animations of the crushing and interaction skeletons.
constexpr const char* kIdle = "idle";
constexpr const char* kShow = "show";
constexpr const char* kFade = "fade";
constexpr const char* kInteractIdle = "idle_1";
constexpr const char* kVanish = "trans_1_2";
constexpr const char* kReturn = "trans_2_1";
constexpr const char* kAppearKey = "platformAppear";

}  // namespace

// ---- The plain behaviour ---------------------------------------------------------

PlatFormBehavior::PlatFormBehavior(PlatForm* platform) : platform_(platform) {}

// The hero was given a raw pointer to the listener, and this body runs before landListener_ is
// freed, so the listener has to be taken off here.
PlatFormBehavior::~PlatFormBehavior() {
    // A hero that went first took its listener list with it.
    if (Unit* hero = hero_.get(); hero && listenerAdded_)
        hero->removeEventListener(Event::LANDED, landListener_.get());
}

// Only makes the listener; followHero attaches it once there is a hero. The trigger mode must be
// set before this call.
bool PlatFormBehavior::init(const std::string& /*params*/) {
    if (platform_->triggerMode() == PlatForm::TRIGGER_LAND && !landListener_)
        landListener_ = std::make_unique<EventListener>([this](Event& e) { handleLand(e); });
    return true;
}

Unit* PlatFormBehavior::currentHero() {
    GameScene* world = GameContext::gameScene;
    return world ? world->heroUnit() : nullptr;
}

bool PlatFormBehavior::heroStandsHere() const {
    const Unit* hero = currentHero();
    return hero && hero->standPlatform == platform_;
}

void PlatFormBehavior::followHero() {
    if (!landListener_) return;
    Unit* hero = currentHero();
    Unit* listened = hero_.get();
    if (listenerAdded_ && listened == hero) return;
    if (listenerAdded_ && listened)
        listened->removeEventListener(Event::LANDED, landListener_.get());
    // Cleared before the null check, so that a world without a hero leaves no stale state and a
    // hero that appears later gets the listener.
    listenerAdded_ = false;
    hero_.reset();
    if (!hero) return;
    hero->addEventListener(Event::LANDED, landListener_.get());
    hero_ = UnitRef(hero);
    listenerAdded_ = true;
}

void PlatFormBehavior::update(float /*dt*/) {
    followHero();
    if (platform_->triggerMode() == PlatForm::TRIGGER_TOUCH) {
        const Unit* hero = currentHero();
        if (hero && hero->getBodyBox().intersects(platform_->getBodyBox())) trigger();
    }
}

void PlatFormBehavior::trigger() {
    platform_->setMoving(true);
}

void PlatFormBehavior::handleLand(Event& /*event*/) {
    if (heroStandsHere()) trigger();
}

// With nothing to play, done runs before this returns, so callers set their state before the call
// and let done overwrite it.
void PlatFormBehavior::playOnce(const std::string& animation, std::function<void()> done) {
    skel::SkeletonNode* skeleton = platform_->getSkeleton();
    if (!skeleton || !skeleton->hasAnimation(animation)) {
        if (done) done();
        return;
    }
    std::shared_ptr<skel::TrackEntry> entry = skeleton->setAnimation(0, animation, false);
    if (!entry) {
        if (done) done();
        return;
    }
    // The callback may fire after the behaviour is gone, and done reaches into the behaviour; the
    // expired token stops that call.
    std::weak_ptr<char> alive = alive_;
    entry->setCompleteListener([alive, done = std::move(done)](int, int) {
        if (alive.expired() || !done) return;
        done();
    });
}

void PlatFormBehavior::playLoop(const std::string& animation) {
    if (skel::SkeletonNode* skeleton = platform_->getSkeleton();
        skeleton && skeleton->hasAnimation(animation))
        skeleton->setAnimation(0, animation, true);
}

void PlatFormBehavior::setSkeletonVisible(bool on) {
    if (skel::SkeletonNode* skeleton = platform_->getSkeleton()) skeleton->setVisible(on);
}

// ---- Crushing -----------------------------------------------------------------------

bool CrushPlatFormBehavior::init(const std::string& params) {
    PlatFormBehavior::init(params);
    std::vector<std::string> fields;
    strsplit(params, '|', fields);
    showTime_ = fields.size() > 0 ? to_float(fields[0]) : 0.0f;
    hideTime_ = fields.size() > 1 ? to_float(fields[1]) : 0.0f;
    // The cycle steps itself when the platform does not travel.
    if (!platform_->isMove()) platform_->scheduleUpdate();
    if (fields.size() > 2 && fields[2] == "1") {
        setSkeletonVisible(false);
        platform_->setActive(false);
        hiddenLeft_ = hideTime_;
    } else {
        shownLeft_ = showTime_;
    }
    playLoop(kIdle);
    active_ = true;
    return fields.size() >= 2;
}

// One counter runs at a time, and neither while active_ is false, so animation time comes on top:
// "3|2" at 0.5 s a frame is shown for 6 updates, fades, is hidden for 4 and shows again. A time of
// 0 starts no counter, so the cycle rests in that phase.
void CrushPlatFormBehavior::update(float dt) {
    PlatFormBehavior::update(dt);
    if (!active_) return;
    if (shownLeft_ > 0.0f) {
        shownLeft_ -= dt;
        if (shownLeft_ <= 0.0f) {
            shownLeft_ = 0.0f;
            hide();
            hiddenLeft_ = hideTime_;
            // Leaving here keeps the hidden time just set from losing this frame's dt when the
            // fade ended at once.
            return;
        }
    }
    if (hiddenLeft_ > 0.0f) {
        hiddenLeft_ -= dt;
        if (hiddenLeft_ <= 0.0f) {
            hiddenLeft_ = 0.0f;
            show();
            shownLeft_ = showTime_;
        }
    }
}

// The platform stays active until the fade has ended, whereas show activates it before its
// animation starts.
void CrushPlatFormBehavior::hide() {
    active_ = false;
    playOnce(kFade, [this] {
        active_ = true;
        setSkeletonVisible(false);
        platform_->setActive(false);
    });
}

void CrushPlatFormBehavior::show() {
    active_ = false;
    setSkeletonVisible(true);
    platform_->setActive(true);
    playOnce(kShow, [this] {
        active_ = true;
        playLoop(kIdle);
    });
}

// ---- Interaction ---------------------------------------------------------------------

bool InteractionPlatFormBehavior::init(const std::string& params) {
    // Set before the base init, which makes a listener only for this mode; it overrides the
    // trigger given by the map.
    platform_->setTriggerMode(PlatForm::TRIGGER_LAND);
    PlatFormBehavior::init(params);
    delay_ = to_float(params);
    if (!platform_->isMove()) platform_->scheduleUpdate();
    playLoop(kInteractIdle);
    busy_ = false;
    return true;
}

void InteractionPlatFormBehavior::handleLand(Event& event) {
    if (heroStandsHere()) toDo();
    PlatFormBehavior::handleLand(event);
}

void InteractionPlatFormBehavior::toDo() {
    if (busy_) return;
    busy_ = true;
    skel::SkeletonNode* skeleton = platform_->getSkeleton();
    // Still coming back: it vanishes once it is whole again.
    if (skeleton && skeleton->currentAnimationName(0) == kReturn) {
        if (std::shared_ptr<skel::TrackEntry> entry = skeleton->current(0)) {
            std::weak_ptr<char> alive = aliveToken();
            // Takes the place of the listener playOnce put on this entry, so the vanishing follows
            // the return directly instead of the idle loop.
            entry->setCompleteListener([this, alive](int, int) {
                if (!alive.expired()) vanish();
            });
            return;
        }
    }
    vanish();
}

void InteractionPlatFormBehavior::vanish() {
    // The platform stays active while this plays, and the delay counts only from its end.
    playOnce(kVanish, [this] {
        busy_ = false;
        disappear();
    });
}

void InteractionPlatFormBehavior::disappear() {
    platform_->setActive(false);
    setSkeletonVisible(false);
    platform_->scheduleOnce([this](float) { appear(); }, delay_, kAppearKey);
}

void InteractionPlatFormBehavior::appear() {
    if (skel::SkeletonNode* skeleton = platform_->getSkeleton()) {
        // Clears what the vanishing left on the skeleton before it becomes visible again.
        skeleton->clearTracks();
        skeleton->setToSetupPose();
    }
    platform_->setActive(true);
    setSkeletonVisible(true);
    playOnce(kReturn, [this] { playLoop(kInteractIdle); });
}

}  // namespace zib
