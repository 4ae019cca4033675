#pragma once
// The game's own touch button: a light node that reports a press and a
// release to its listeners together with a joystick key. A press counts
// only inside the touch rectangle (the picture's size shrunk by positive
// insets, grown by negative ones); the release follows whether or not the
// finger is still on the button, and a cancelled touch releases it too.
// In mode 0 the pressed image shows while a touch is held. A disabled
// button refuses touches and is tinted red. Main thread only.
//
// SkillButton adds a skill's cooldown: a dark shade that shrinks as the
// cooldown runs, the whole seconds left, and a "slash" flash when the skill
// is ready again; it refuses touches while the shade shows.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/nodes/label.h"

namespace eng {
class Event;
class ProgressNode;
class RenderTarget;
class ShapeNode;
class Sprite;
class Touch;
class TouchListener;
}  // namespace eng

namespace zib {

struct Cooldown;

class Button : public eng::Node {
public:
    // A key of the joystick key state; -1 for none.
    using Key = int;
    using TouchBeganListener = std::function<bool(eng::Touch*, eng::Event*, Key)>;
    using TouchEndListener = std::function<void(eng::Touch*, eng::Event*, Key)>;
    // 0: the pressed image replaces the normal one while a touch is held;
    // any other value: the pictures stay.
    enum BUTTON_MODE { MODE_PRESS_IMAGE = 0, MODE_STILL = 1 };

    // Insets in the order left, bottom, right, top. Autoreleased; null when
    // init fails.
    static Button* create(const std::string& picture, int mode, float left, float bottom,
                          float right, float top, bool highlight);
    bool initButton(const std::string& picture, int mode, float left, float top, float right,
                    float bottom, bool highlight);
    // A text button of the given size, centred on the node.
    static Button* createWithLabel(const eng::TtfConfig& config, const std::string& text,
                                   float width, float height, int mode);
    bool initLabelButton(const eng::TtfConfig& config, const std::string& text, float width,
                         float height, int mode);

    // White when enabled, red when not; a change only.
    void setIsEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Replaces the label's text, or makes the label (gold, black outline,
    // z 3).
    void setLabel(const std::string& text, const eng::TtfConfig& config);
    // Replaces the extra picture (z 10 at x, y).
    void setLabel(const std::string& frameName, float x, float y);
    void setLabelColor(const eng::Color4B& text, const eng::Color4B& outline);
    // Opacity = value & 255.
    void setLight(int value);
    void tuneSpriteScale(float sx, float sy);
    void setTouchBeganListener(TouchBeganListener listener) { began_ = std::move(listener); }
    void setTouchEndListener(TouchEndListener listener) { ended_ = std::move(listener); }
    void setKey(Key key) { key_ = key; }
    Key key() const { return key_; }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void onEnter() override;
    void onExit() override;

    int mode() const { return mode_; }
    bool isPressed() const { return pressed_; }
    bool isHighlight() const { return highlight_; }
    const eng::Rect& touchRect() const { return touchRect_; }
    eng::Node* normalImage() const { return normal_.get(); }
    eng::Node* pressedImage() const { return pressedImage_.get(); }
    eng::Label* label() const { return label_; }
    eng::Sprite* labelIcon() const { return labelIcon_; }

protected:
    // Both images of the picture (the pressed one brightened when
    // highlighting), normal shown.
    void makeImages(const std::string& picture);
    void setTouchRect(const eng::Rect& rect) { touchRect_ = rect; }
    // Whether the button and every ancestor are visible.
    bool isShown() const;

private:
    eng::TouchListener* listener_ = nullptr;  // held by the event hub while registered
    TouchBeganListener began_;
    TouchEndListener ended_;
    bool highlight_ = false;
    bool pressed_ = false;
    bool enabled_ = true;
    int mode_ = MODE_PRESS_IMAGE;
    eng::Rect touchRect_;
    eng::RefPtr<eng::Node> normal_;
    eng::RefPtr<eng::Node> pressedImage_;
    eng::Label* label_ = nullptr;       // a child
    eng::Sprite* labelIcon_ = nullptr;  // a child
    Key key_ = -1;
};

class SkillButton : public Button {
public:
    // A round shade of the radius. Insets in the order left, top, right,
    // bottom. Autoreleased; null when init fails.
    static SkillButton* create(const std::string& icon, const std::string& frame, float radius,
                               float left, float top, float right, float bottom);
    // A rectangular shade of width x height that empties downward, with a
    // red counter.
    static SkillButton* create(const std::string& icon, const std::string& frame, float width,
                               float height, int kind, float left, float top, float right,
                               float bottom);
    bool initRound(const std::string& icon, const std::string& frame, float radius, float left,
                   float top, float right, float bottom);
    bool initRect(const std::string& icon, const std::string& frame, float width, float height,
                  float left, float top, float right, float bottom);

    // Refused while the shade shows (cooling).
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // Every battle frame: the shade and the whole seconds left, refreshed
    // at most every 0.1 s of battle time while cooling; the flash when the
    // cooldown has just finished.
    void updateCooldown(const Cooldown* cooldown, float dt);
    // Hides the counter and the shade; with a cooldown still cooling, the
    // flash too.
    void resetCool(const Cooldown* cooldown);
    void playSlash();
    // The shade runs from 100 % to 0 % over the seconds.
    void enterCD(float seconds);
    void changeIconRes(const std::string& icon);
    void tuneFramePos(float x, float y);
    void tuneShieldPos(float x, float y);
    void tuneLabelPos(float x, float y);
    void tuneEffPos(float x, float y) { effectPos_ = eng::Vec2(x, y); }

    eng::ProgressNode* shade() const { return shade_; }
    eng::Label* secondsLabel() const { return seconds_; }
    eng::Sprite* frameSprite() const { return frame_; }
    const eng::Vec2& effectPos() const { return effectPos_; }

private:
    bool initCommon(const std::string& icon, const std::string& frame, float left, float top,
                    float right, float bottom);
    // The shade over the drawn shape's picture, z 2, hidden.
    void addShade(eng::Sprite* picture, bool radial);

    eng::RefPtr<eng::ShapeNode> shadeShape_;
    eng::RefPtr<eng::RenderTarget> shadeTexture_;
    eng::Sprite* frame_ = nullptr;        // a child
    eng::ProgressNode* shade_ = nullptr;  // a child
    eng::Label* seconds_ = nullptr;       // a child
    eng::Vec2 effectPos_;
    float refresh_ = 0;
};

}  // namespace zib
