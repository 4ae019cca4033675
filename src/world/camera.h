#pragma once
// The battle camera as the units drive it: shakes, locked moves, the unit it
// follows and the centre of the view on the ground.
#include <vector>

namespace zib {

class Unit;

// not built yet: following, parallax, the view scale and the shake itself;
// this camera records what it is asked, for the units' tests and the
// world's placeholder.
class Camera {
public:
    struct Shake {
        int level = 0;
        float duration = 0.0f;
        bool flag = false;
    };

    // Levels above 8 are ignored.
    void shake(int level, float duration, bool flag);
    void move(float x, float y, float speed);
    void setFocus(Unit* unit) { focus_ = unit; }
    Unit* getFocus() const { return focus_; }
    // The centre of the view on the ground: horizontal position and depth.
    void getViewportGroundCenter(float& x, float& z) const;
    void setViewportGroundCenter(float x, float z) {
        centerX_ = x;
        centerZ_ = z;
    }
    // The follow speed changed while a fast step slides, and back.
    void setSpanSpeedChanged(float factor, float value) {
        spanFactor_ = factor;
        spanValue_ = value;
    }
    void resetSpanSpeedChanged() {
        spanFactor_ = 1.0f;
        spanValue_ = 0.0f;
    }
    // The change of the focus offset (0 none).
    void setFocusOffXChange(float value) { focusOffXChange_ = value; }
    float getFocusOffXChange() const { return focusOffXChange_; }
    float getSpanFactor() const { return spanFactor_; }
    float getSpanValue() const { return spanValue_; }
    float getX() const { return x_; }
    float getY() const { return y_; }

    const std::vector<Shake>& shakes() const { return shakes_; }

private:
    std::vector<Shake> shakes_;
    Unit* focus_ = nullptr;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float centerX_ = 400.0f;
    float centerZ_ = 0.0f;
    float spanFactor_ = 1.0f;
    float spanValue_ = 0.0f;
    float focusOffXChange_ = 0.0f;
};

}  // namespace zib
