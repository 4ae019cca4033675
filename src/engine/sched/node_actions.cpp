/*
 * Drives a node's position, scale, rotation, opacity and visibility from an action's progress t.
 * Interval actions take the node and its current state in startWithTarget, and update(t) then
 * works out a value from that snapshot, so an update before any start finds a null node_ and does
 * nothing. Instant actions keep no node and look it up from target_ in update. Clones are rebuilt
 * through create from the configured values, not from state captured while running, and pass
 * through withTagOf; reverses do not.
 */
#include "engine/sched/node_actions.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/node.h"

namespace eng {
namespace {

// A null target gives null without a log line; only a non-null target of another type is reported.
// Callers must check the result.
Node* asNode(Ref* target) {
    auto* node = dynamic_cast<Node*>(target);
    if (target && !node)
        ENG_LOGW("actions", "a node action was run on a target that is not a node");
    return node;
}

// Does not clamp t, so an overshooting ease extrapolates: from 1 to 2 at t = 1.1 gives 2.1.
float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}

}  // namespace

// ---- MoveBy / MoveTo -------------------------------------------------------

MoveBy* MoveBy::create(double duration, Vec2 delta) {
    return createAuto<MoveBy>(duration, delta);
}

bool MoveBy::init(double duration, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return withTagOf(MoveBy::create(duration_, delta_));
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(duration_, -delta_);
}

void MoveBy::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    // previous_ starts equal to start_, so the first update sees only movement made after this
    // point as coming from outside.
    if (node_) start_ = previous_ = node_->position();
}

void MoveBy::update(double t) {
    if (!node_) return;
    // Whatever moved the node since our last step shifts our path with it.
    Vec2 now = node_->position();
    // Example: with delta 100 from 0, this action put the node at 50 and something else moved it
    // to 57. start_ becomes 7, and t = 0.6 gives 67 instead of 60.
    start_ += now - previous_;
    Vec2 p{static_cast<float>(start_.x + delta_.x * t),
           static_cast<float>(start_.y + delta_.y * t)};
    node_->setPosition(p);
    // Must be exactly what this step wrote: the next update takes any difference from it as
    // outside movement. This is how two moves on one node each see the other's step and add up.
    previous_ = p;
}

MoveTo* MoveTo::create(double duration, Vec2 position) {
    return createAuto<MoveTo>(duration, position);
}

bool MoveTo::init(double duration, Vec2 position) {
    end_ = position;
    // The zero delta is a placeholder until startWithTarget knows where the node stands.
    return MoveBy::init(duration, Vec2{});
}

MoveTo* MoveTo::clone() const {
    return withTagOf(MoveTo::create(duration_, end_));
}

// Overridden because the inherited reverse would return a MoveBy built from delta_, which is zero
// before the first start.
MoveTo* MoveTo::reverse() const {
    ENG_LOGW("actions", "MoveTo has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Ref* target) {
    MoveBy::startWithTarget(target);
    // Runs after the base start, which sets node_. Taken anew at each start: an end of 100 with
    // the node at 30 gives a delta of 70. Outside movement during the run shifts the end point
    // too, as in MoveBy.
    if (node_) delta_ = end_ - node_->position();
}

// ---- JumpBy ------------------------------------------------------------------

JumpBy* JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return createAuto<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(double duration, Vec2 delta, float height, int jumps) {
    // With 0 jumps the arc term in update would stay at 0 and the node would only slide.
    if (jumps < 1) {
        ENG_LOGW("actions", "JumpBy with %d jumps counts as 1", jumps);
        jumps = 1;
    }
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const {
    return withTagOf(JumpBy::create(duration_, delta_, height_, jumps_));
}

// Only the offset is negated; the height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const {
    return JumpBy::create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    if (node_) start_ = previous_ = node_->position();
}

void JumpBy::update(double t) {
    if (!node_) return;
    Vec2 now = node_->position();
    start_ += now - previous_;
    // Each jump is a parabola over its share of the time; every arc lands.
    double frac = t >= 1 ? 0.0 : std::fmod(t * jumps_, 1.0);
    // 4f(1 - f) is 0 at both ends of an arc and 1 in the middle. With 2 jumps, t = 0.25 gives frac
    // 0.5 and the full height, and t = 0.5 gives frac 0, a landing. From t = 1 on frac is held at
    // 0, so an overshooting ease adds no extra hop.
    double y = height_ * 4.0 * frac * (1.0 - frac) + delta_.y * t;
    double x = delta_.x * t;
    Vec2 p{static_cast<float>(start_.x + x), static_cast<float>(start_.y + y)};
    node_->setPosition(p);
    previous_ = p;
}

// ---- ScaleTo / ScaleBy -------------------------------------------------------

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return createAuto<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(double duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return withTagOf(ScaleTo::create(duration_, endX_, endY_));
}

ScaleTo* ScaleTo::reverse() const {
    ENG_LOGW("actions", "ScaleTo has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    if (node_) {
        startX_ = node_->scaleX();
        startY_ = node_->scaleY();
    }
}

void ScaleTo::update(double t) {
    if (!node_) return;
    // Computed from the scale at start, so unlike the moves this overwrites scale changes made by
    // others during the run.
    node_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
    return createAuto<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(double duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The factors stand in as end values only until startWithTarget replaces them.
    return ScaleTo::init(duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const {
    return withTagOf(ScaleBy::create(duration_, factorX_, factorY_));
}

ScaleBy* ScaleBy::reverse() const {
    // The reverse uses 1/factor, which has no finite value for 0. A factor of 4 reverses to 0.25.
    if (factorX_ == 0 || factorY_ == 0) {
        ENG_LOGW("actions", "ScaleBy with a factor of 0 has no reverse");
        return nullptr;
    }
    return ScaleBy::create(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

void ScaleBy::startWithTarget(Ref* target) {
    ScaleTo::startWithTarget(target);
    // Needs startX_ and startY_ from the base start. The factors stay separate from the end values
    // so that each start multiplies afresh: scale 2 with factor 1.5 ends at 3, and a second run
    // from there at 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy -----------------------------------------------------

RotateTo* RotateTo::create(double duration, float degrees) {
    return createAuto<RotateTo>(duration, degrees);
}

bool RotateTo::init(double duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return withTagOf(RotateTo::create(duration_, end_));
}

RotateTo* RotateTo::reverse() const {
    ENG_LOGW("actions", "RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    if (!node_) return;
    start_ = node_->rotation();
    // The short way round: the difference folded into [-180, 180].
    double diff = std::fmod(static_cast<double>(end_) - start_, 360.0);
    // From 350 to 10 the raw difference is -340, which folds to +20. A difference of exactly 180
    // or -180 keeps its sign.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = static_cast<float>(diff);
}

void RotateTo::update(double t) {
    if (!node_) return;
    // start_ + diff_ may be a full turn away from end_ (350 + 20 = 370 for an end of 10), so the
    // last step writes end_ itself. An ease that overshoots past 1 is held there as well.
    node_->setRotation(t >= 1 ? end_ : static_cast<float>(start_ + diff_ * t));
}

RotateBy* RotateBy::create(double duration, float degrees) {
    return createAuto<RotateBy>(duration, degrees);
}

bool RotateBy::init(double duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return withTagOf(RotateBy::create(duration_, delta_));
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(duration_, -delta_);
}

void RotateBy::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    if (node_) start_ = node_->rotation();
}

void RotateBy::update(double t) {
    // No folding here: a delta of 720 makes two full turns.
    if (node_) node_->setRotation(static_cast<float>(start_ + delta_ * t));
}

// ---- Fades -----------------------------------------------------------------

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    return createAuto<FadeTo>(duration, opacity);
}

bool FadeTo::init(double duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return withTagOf(FadeTo::create(duration_, end_));
}

FadeTo* FadeTo::reverse() const {
    ENG_LOGW("actions", "FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    if (node_) start_ = node_->opacity();
}

void FadeTo::update(double t) {
    if (!node_) return;
    // The clamp keeps an overshooting ease within the byte range: 0 to 255 at t = 1.1 would give
    // about 281, which the cast below would wrap to a low opacity. Rounding makes the halfway
    // value 128.
    long v = std::lround(start_ + (static_cast<double>(end_) - start_) * std::clamp(t, 0.0, 1.0));
    node_->setOpacity(static_cast<uint8_t>(v));
}

FadeIn* FadeIn::create(double duration) {
    auto* a = new (std::nothrow) FadeIn();
    // Starts from whatever opacity the node has, not from 0, so on a node already at 255 nothing
    // changes. If init fails the object is deleted and the result is null.
    if (a && a->init(duration, 255)) return static_cast<FadeIn*>(a->autorelease());
    delete a;
    return nullptr;
}

FadeIn* FadeIn::clone() const {
    return withTagOf(FadeIn::create(duration_));
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(double duration) {
    auto* a = new (std::nothrow) FadeOut();
    if (a && a->init(duration, 0)) return static_cast<FadeOut*>(a->autorelease());
    delete a;
    return nullptr;
}

FadeOut* FadeOut::clone() const {
    return withTagOf(FadeOut::create(duration_));
}

// The reverse fades to 255, not back to the opacity found before the fade out.
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- Blink -----------------------------------------------------------------

Blink* Blink::create(double duration, int times) {
    return createAuto<Blink>(duration, times);
}

bool Blink::init(double duration, int times) {
    // update divides by times_, so it must be at least 1.
    if (times < 1) {
        ENG_LOGW("actions", "Blink with %d times counts as 1", times);
        times = 1;
    }
    times_ = times;
    return initWithDuration(duration);
}

Blink* Blink::clone() const {
    return withTagOf(Blink::create(duration_, times_));
}

Blink* Blink::reverse() const {
    return Blink::create(duration_, times_);
}

void Blink::startWithTarget(Ref* target) {
    IntervalAction::startWithTarget(target);
    node_ = asNode(target);
    if (node_) originalVisible_ = node_->isVisible();
}

void Blink::stop() {
    // Restore before node_ is dropped. Clearing it makes a second stop leave the visibility alone.
    if (node_) node_->setVisible(originalVisible_);
    node_ = nullptr;
    IntervalAction::stop();
}

void Blink::update(double t) {
    // Leaves the end to stop(): at t = 1 the remainder would be about 0 and hide the node once
    // more.
    if (!node_ || t >= 1) return;
    const double slice = 1.0 / times_;
    const double m = std::fmod(std::max(t, 0.0), slice);
    // With 2 times a slice is 0.5: t = 0.1 is in the first half and hides the node, t = 0.3 shows
    // it.
    node_->setVisible(m >= slice / 2);
}

// ---- Instant ---------------------------------------------------------------

Show* Show::create() {
    return createAuto<Show>();
}
Show* Show::clone() const {
    return withTagOf(Show::create());
}
// A Hide whatever the visibility was before; the earlier state is not recorded.
InstantAction* Show::reverse() const {
    return Hide::create();
}
void Show::update(double) {
    if (Node* n = asNode(target_)) n->setVisible(true);
}

Hide* Hide::create() {
    return createAuto<Hide>();
}
Hide* Hide::clone() const {
    return withTagOf(Hide::create());
}
InstantAction* Hide::reverse() const {
    return Show::create();
}
void Hide::update(double) {
    if (Node* n = asNode(target_)) n->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAuto<RemoveSelf>(cleanup);
}
RemoveSelf* RemoveSelf::clone() const {
    return withTagOf(RemoveSelf::create(cleanup_));
}
void RemoveSelf::update(double) {
    Node* n = asNode(target_);
    if (!n) return;
    // The manager retains the node for this step; keep it for our own frame
    // too, since cleanup stops this action and forgets the target.
    RefPtr<Node> keep(n);
    n->removeFromParent(cleanup_);
}

Place* Place::create(Vec2 position) {
    return createAuto<Place>(position);
}
Place* Place::clone() const {
    return withTagOf(Place::create(position_));
}
void Place::update(double) {
    // A MoveBy or JumpBy running on the same node takes this as outside movement and carries on
    // from the new place.
    if (Node* n = asNode(target_)) n->setPosition(position_);
}

}  // namespace eng
