#pragma once
// A speech bubble over a unit: a frame picture and text typed into it one
// character at a time. A touch anywhere finishes the typing (the touch is
// claimed, not swallowed). Kept on the plot layer until its unit closes its
// bubbles. Main thread only.
#include <functional>
#include <string>

#include "engine/core/node.h"

namespace eng {
class TouchListener;
}

namespace zib {

class RollingLabel;

class TalkPop : public eng::Node {
public:
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static TalkPop* create(int fontSize);
    bool init(int fontSize);
    ~TalkPop() override;

    // The frame picture "Talk/" + frame + ".png" and the text typed one
    // character every secondsPerChar; callback 0.2 s after the last one.
    void talk(const std::string& text, float secondsPerChar, const std::string& frame,
              Callback callback);
    // A visible bubble still typing shows its whole text and ends.
    void end();

    bool isTalking() const { return talking_; }
    RollingLabel* label() const { return label_; }
    eng::Node* group() const { return group_; }
    float lineWidth() const { return lineWidth_; }

private:
    using eng::Node::init;

    eng::Node* group_ = nullptr;
    RollingLabel* label_ = nullptr;
    eng::TouchListener* listener_ = nullptr;
    float lineWidth_ = 0;
    bool talking_ = false;
};

}  // namespace zib
