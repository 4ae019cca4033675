#pragma once
// The battle camera: which part of the map is on screen. It follows a focus
// unit (normally the hero) with a damped pull and a look-ahead offset, or,
// while the game has locked it (plots, automatic fishing), goes to a point at
// a fixed speed; shakes add a decaying jitter on top. The position is the
// lower-left corner of the view in map points times the scene scale.
//
// Owned by the battle world, which calls update once per battle frame and
// then scrolls its planes by the result (GameScene::updateCamera). Main
// thread only.
#include "unit/unit.h"

namespace zib {

class GameScene;

// A shake's kind: strength = type / 3 (0 light, 1 medium, 2 heavy: 1, 4 or 7
// points), axes = type % 3 (0 both, 1 horizontal only, 2 vertical only).
enum ShakeType : int {
    SHAKE_LIGHT = 0,
    SHAKE_LIGHT_X = 1,
    SHAKE_LIGHT_Y = 2,
    SHAKE_MEDIUM = 3,
    SHAKE_MEDIUM_X = 4,
    SHAKE_MEDIUM_Y = 5,
    SHAKE_HEAVY = 6,
    SHAKE_HEAVY_X = 7,
    SHAKE_HEAVY_Y = 8,
};

class Camera {
public:
    // The follow: the pull's gain (8, or 10 when the focus runs faster than
    // FAST_FOCUS), the band inside which the pull grows with the distance
    // (outside it the camera comes at BAND points a second), the look-ahead
    // target's decay.
    static constexpr float SPAN_SPEED = 10.0f;
    static constexpr float GAIN = 3.0f;
    static constexpr float GAIN_NEAR = 8.0f;
    static constexpr float GAIN_FAST = 10.0f;
    static constexpr float FAST_FOCUS = 400.0f;
    static constexpr float LEAD_SPEED = 780.5f;
    static constexpr float LEAD_THRESHOLD = 0.1f;
    static constexpr float BAND = 500.0f;
    static constexpr float SMOOTH_TIME = 0.1f;
    // The design view, stretched by the screen's logic ratio.
    static constexpr float DESIGN_WIDTH = 800.0f;
    static constexpr float DESIGN_HEIGHT = 480.0f;

    // The view's size from the screen's logic ratio; (0, 0), no focus.
    explicit Camera(GameScene* world);
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The unit to follow (null: none; the camera stands). A unit that goes
    // is no longer followed.
    void setFocus(Unit* unit) { focus_ = UnitRef(unit); }
    Unit* getFocus() const { return focus_.get(); }
    // With a focus unit, jumps onto it at once (no clamping) and notes its
    // focus point for the look-ahead.
    void relocate();

    // One battle frame: nothing while held; the follow step (unlocked) or
    // the locked move, then the shake.
    void update(float dt);

    // Types 0-8 start a shake of that kind (see ShakeType); other types are
    // ignored. The flag is not used.
    void shake(int type, float duration, bool flag);
    // A shake of these amplitudes. While the camera is locked the position
    // it has now is where the shake ends (unless one is noted already).
    void shake(int type, float amplitudeX, float amplitudeY, float duration, bool flag);
    bool isShaking() const { return shaking_; }
    float getShakeAmplitudeX() const { return shakeX_; }
    float getShakeAmplitudeY() const { return shakeY_; }
    float getShakeDuration() const { return shakeDuration_; }

    // A locked move to (x, y) at speed points a second (it runs only while
    // the game locks the camera).
    void move(float x, float y, float speed);
    void setPos(float x, float y) {
        x_ = x;
        y_ = y;
    }
    // Nothing to do: the locked move gets there by itself.
    bool moveToPoint(float /*x*/, float /*y*/) { return true; }
    // Forgets the position a locked shake returns to.
    void resume() {
        lockX_ = -1.0f;
        lockY_ = -1.0f;
    }
    float getLockX() const { return lockX_; }
    float getLockY() const { return lockY_; }
    // While held the camera does not update at all.
    void setHold(bool hold) { hold_ = hold; }
    bool isHold() const { return hold_; }

    // The camera position that puts the focus unit where it should stand:
    // its x times the scene scale, less half the view, plus the look-ahead
    // offset; its height above the focus base (the configured camera focus
    // y, or, when that is -1, the map's ground spawn point) times the scale.
    // 0 without a focus unit.
    float getFocusX() const;
    float getFocusY() const;
    // The horizontal range the view may show: the world's left edge to its
    // right edge times the scene scale.
    void updateViewport();
    float getViewportMinX() const { return viewportMinX_; }
    float getViewportMaxX() const { return viewportMaxX_; }
    // The centre of the view on the ground: horizontal position and the
    // middle of the world's depth range.
    void getViewportGroundCenter(float& x, float& z) const;

    float getX() const { return x_; }
    float getY() const { return y_; }
    float getViewWidth() const { return viewWidth_; }
    float getViewHeight() const { return viewHeight_; }
    float getFollowGain() const { return gain_; }

    float getSpanSpeed() const { return spanSpeed_; }
    // The follow speed's change while a fast step slides (factor and the
    // step's travel), and back (0).
    void setSpanSpeedChanged(float factor, float value) {
        spanFactor_ = factor;
        spanSpeedChanged_ = value;
    }
    float getSpanSpeedChanged() const { return spanSpeedChanged_; }
    float getSpanFactor() const { return spanFactor_; }
    void resetSpanSpeedChanged() {
        spanFactor_ = 1.0f;
        spanSpeedChanged_ = 0.0f;
    }
    // Added to the configured look-ahead offset.
    void setFocusOffXChange(float value) { focusOffXChange_ = value; }
    float getFocusOffXChange() const { return focusOffXChange_; }
    void setFocusOffX(float value) {
        if (value != focusOffX_) focusOffX_ = value;
    }
    float getFocusOffX() const { return focusOffX_; }
    void setMoveUpYChanged(float value) { moveUpYChanged_ = value; }
    float getMoveUpYChanged() const { return moveUpYChanged_; }

private:
    void follow(float dt);
    void lockedMove(float dt);
    void updateShake(float dt, float& x, float& y);
    float sceneScale() const;

    GameScene* world_;  // the owner
    UnitRef focus_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float viewWidth_ = DESIGN_WIDTH;
    float viewHeight_ = DESIGN_HEIGHT;
    float halfViewWidth_ = DESIGN_WIDTH * 0.5f;
    float focusOffX_ = 0.0f;
    float focusOffXChange_ = 0.0f;
    float viewportMinX_ = 0.0f;
    float viewportMaxX_ = 0.0f;

    bool shaking_ = false;
    float shakeX_ = 0.0f;
    float shakeY_ = 0.0f;
    float shakeDuration_ = 0.0f;
    float shakeElapsed_ = 0.0f;

    float moveX_ = 0.0f;
    float moveRemainX_ = 0.0f;
    float moveY_ = 0.0f;
    float moveRemainY_ = 0.0f;
    float moveSpeed_ = 0.0f;

    float spanSpeed_ = SPAN_SPEED;
    float spanSpeedChanged_ = 0.0f;
    float spanFactor_ = 1.0f;
    bool hold_ = false;
    float lockX_ = -1.0f;
    float lockY_ = -1.0f;
    float gain_ = GAIN;
    float prevFocusX_ = 0.0f;
    float prevFocusY_ = 0.0f;
    float moveUpYChanged_ = 1.0f;
    // Whether the follow moved the view in its last step, and where that
    // scroll began.
    bool scrolling_ = false;
    float scrollFrom_ = 0.0f;
};

}  // namespace zib
