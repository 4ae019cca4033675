#pragma once
// A button over a flash picture that blinks for ever while the button is on
// the stage (fading out and in over 1 s each, twice, then 0.2 s of rest).
// Main thread only.
#include <string>

#include "engine/core/node.h"
#include "gui/button.h"

namespace eng {
class Sprite;
}

namespace zib {

class FlashButton : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static FlashButton* create(const std::string& picture, const std::string& flashFrame,
                               float flashScale);
    bool init(const std::string& picture, const std::string& flashFrame, float flashScale);

    void setTouchBeganListener(Button::TouchBeganListener listener);
    void setTouchEndListener(Button::TouchEndListener listener);
    void setBtnColor(const eng::Color3B& color);
    // Stops the button's and the flash's actions; the flash shows fully.
    void stopInnerAction();
    void tuneBackPos(float x, float y);

    void onEnter() override;
    void onExit() override;

    Button* button() const { return button_; }
    eng::Sprite* flash() const { return flash_; }

private:
    using eng::Node::init;
    Button* button_ = nullptr;      // a child
    eng::Sprite* flash_ = nullptr;  // a child
};

}  // namespace zib
