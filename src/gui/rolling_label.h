#pragma once
// A label that types its text one character after another, one every
// interval, and calls back 0.2 s after the last one (or after it was ended
// early). Characters are whole UTF-8 sequences; an interval of 0 or less
// shows the whole text at once and ends. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/nodes/label.h"

namespace zib {

class RollingLabel : public eng::Node {
public:
    using Callback = std::function<void()>;
    static constexpr float END_PAUSE = 0.2f;

    // Autoreleased; null when init fails.
    static RollingLabel* create(const eng::TtfConfig& config, float lineWidth);
    bool init(const eng::TtfConfig& config, float lineWidth);

    void setContent(const std::string& text, float interval, float lineWidth, Callback callback);
    // Typing stops; the callback follows after the pause.
    void end();
    // The whole text, then end().
    void endDailog();
    bool isStarted() const { return started_; }
    // The first n characters (all of them when n reaches the count).
    std::string getContentByLength(int n) const;
    int total() const { return static_cast<int>(ends_.size()); }
    int shown() const { return shown_; }
    eng::Label* label() const { return label_; }

    // Byte offsets where each character of the text ends: lead bytes say
    // the length (1 to 4), stray continuation bytes go with the character
    // before them, and no character passes the end of the text.
    static std::vector<size_t> characterEnds(const std::string& text);

    void update(float dt) override;

private:
    using eng::Node::init;

    eng::Label* label_ = nullptr;
    std::string text_;
    std::vector<size_t> ends_;
    Callback callback_;
    int shown_ = 0;
    float interval_ = 0;
    float timer_ = 0;
    bool started_ = false;
};

}  // namespace zib
