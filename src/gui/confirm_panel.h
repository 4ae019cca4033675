#pragma once
// A two-button question drawn in code: a 360 x 150 frame over a dark plate,
// the text in gold and two buttons below it. The payment confirmations keep
// one each and store their argument in it. Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"
#include "gui/button.h"

namespace zib {

class ConfirmPanel : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static ConfirmPanel* create(const std::string& text, const std::string& leftLabel,
                                const std::string& rightLabel);
    bool init(const std::string& text, const std::string& leftLabel, const std::string& rightLabel);

    // Nothing when that button was not made.
    void setLeftEndListener(Button::TouchEndListener listener);
    void setRightEndListener(Button::TouchEndListener listener);
    void setLeftColor(const eng::Color3B& color);
    void setRightColor(const eng::Color3B& color);

    // Set and read by the owner.
    int value = -1;
    Button* leftButton() const { return left_; }
    Button* rightButton() const { return right_; }

private:
    using eng::Node::init;
    Button* left_ = nullptr;   // a child
    Button* right_ = nullptr;  // a child
};

}  // namespace zib
