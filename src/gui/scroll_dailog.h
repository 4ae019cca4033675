#pragma once
// Dialogue text of up to seven lines, each revealed by its own left-to-right
// wipe, one after the other from the top; one callback once the last line
// is shown. Lines are split at newlines (a stored backslash-n counts as
// one); a text of more than seven lines shows the first seven and says so
// in the log. Main thread only.
#include <array>
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/nodes/label.h"

namespace zib {

class LabelClippingNode;

class ScrollDailog : public eng::Node {
public:
    using Callback = std::function<void()>;
    static constexpr int LINES = 7;
    static constexpr float LINE_WIDTH = 700;

    // Lines step apart downwards. Autoreleased; null when init fails.
    static ScrollDailog* createWithParam(const eng::TtfConfig& config, float step);
    bool init(const eng::TtfConfig& config, float step);

    // Idle, every line cleared.
    void resetDailog();
    // secondsPerLine 0: a second for a full line.
    void setContent(const std::string& text, float secondsPerLine, float fontSize);
    void startDailog();
    void setCallBackFunc(Callback callback) { callback_ = std::move(callback); }
    // Every line shown at once; the callback is not called.
    void endDailog();
    void fadeOutAll(float seconds);

    bool isRunning() const { return running_; }
    int lineCount() const { return lineCount_; }
    int currentLine() const { return index_; }
    LabelClippingNode* line(int index) const;

    void update(float dt) override;

private:
    using eng::Node::init;
    void end();

    std::array<eng::RefPtr<LabelClippingNode>, LINES> lines_;
    Callback callback_;
    int index_ = 0;
    int lineCount_ = 0;
    bool running_ = false;
};

}  // namespace zib
