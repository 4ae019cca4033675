#pragma once
// Stock actions that change a node: position, jumps, scale, rotation,
// opacity and visibility, and the instant ones. Run on a target that is not
// a Node they do nothing (one log line at start).
//
// Relative actions (MoveBy, JumpBy, ScaleBy, RotateBy) have a reverse; so do
// the pairs FadeIn/FadeOut and Show/Hide, and Blink (its own mirror). The
// absolute ones (MoveTo, ScaleTo, RotateTo, FadeTo, Place) and RemoveSelf
// answer null.
//
// Moves are additive: a MoveBy or JumpBy adds its own offset to whatever
// else moved the node meanwhile, so two moves (or a move and a shake) run
// together add up.
#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/sched/action.h"

namespace eng {

class Node;

// ---- Movement ------------------------------------------------------------

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(double duration, Vec2 delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

    bool init(double duration, Vec2 delta);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

    Vec2 delta() const { return delta_; }

protected:
    Node* node_ = nullptr;
    Vec2 delta_;
    Vec2 start_;     // where the move started, shifted by outside moves
    Vec2 previous_;  // where this action last put the node
};

// Moves to an absolute position: the delta is taken at start.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(double duration, Vec2 position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;

    bool init(double duration, Vec2 position);
    void startWithTarget(Ref* target) override;

private:
    Vec2 end_;
};

// Moves by delta while jumping `jumps` times, each arc `height` high.
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(double duration, Vec2 delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

    bool init(double duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

private:
    Node* node_ = nullptr;
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

// ---- Scale and rotation --------------------------------------------------

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(double duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;

    bool init(double duration, float scaleX, float scaleY);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

protected:
    Node* node_ = nullptr;
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(double duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // Divides by the factors; null for a factor of 0.
    ScaleBy* reverse() const override;

    bool init(double duration, float factorX, float factorY);
    void startWithTarget(Ref* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns to an absolute angle (clockwise degrees) the short way round, and
// ends exactly on it.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(double duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;

    bool init(double duration, float degrees);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

private:
    Node* node_ = nullptr;
    float end_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(double duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

    bool init(double duration, float degrees);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

private:
    Node* node_ = nullptr;
    float delta_ = 0;
    float start_ = 0;
};

// ---- Opacity and visibility ----------------------------------------------

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;

    bool init(double duration, uint8_t opacity);
    void startWithTarget(Ref* target) override;
    void update(double t) override;

protected:
    Node* node_ = nullptr;
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// To 255; its reverse is a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// To 0; its reverse is a FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Toggles visibility `times` times over the duration (hidden in the first
// half of each slice) and restores the visibility it found when it ends or
// is stopped.
class Blink : public IntervalAction {
public:
    static Blink* create(double duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;

    bool init(double duration, int times);
    void startWithTarget(Ref* target) override;
    void stop() override;
    void update(double t) override;

private:
    Node* node_ = nullptr;
    int times_ = 1;
    bool originalVisible_ = true;
};

// ---- Instant ---------------------------------------------------------------

class Show : public InstantAction {
public:
    static Show* create();
    Show* clone() const override;
    InstantAction* reverse() const override;  // a Hide
    bool init() { return true; }
    void update(double t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    Hide* clone() const override;
    InstantAction* reverse() const override;  // a Show
    bool init() { return true; }
    void update(double t) override;
};

// Removes the node from its parent (with cleanup by default, which stops
// this action too). The node stays alive until the step returns.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    void update(double t) override;

private:
    bool cleanup_ = true;
};

class Place : public InstantAction {
public:
    static Place* create(Vec2 position);
    Place* clone() const override;
    bool init(Vec2 position) {
        position_ = position;
        return true;
    }
    void update(double t) override;

private:
    Vec2 position_;
};

}  // namespace eng
