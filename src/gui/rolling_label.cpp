/*
 * Types a text into a label by showing ever longer prefixes of it. setContent cuts the text into
 * character end offsets and starts a timer; update adds a character each time the timer runs out,
 * until end schedules the callback. Calling endDailog skips straight to the full text and takes
 * the same exit. A new setContent cancels a callback still waiting from the text before.
 */
#include "gui/rolling_label.h"

#include <algorithm>

#include "engine/base/ref_containers.h"
#include "engine/sched/actions.h"

namespace zib {

namespace {
// Names the delayed callback so that setContent can cancel it.
constexpr const char* kEndKey = "rollingEnd";
}

RollingLabel* RollingLabel::create(const eng::TtfConfig& config, float lineWidth) {
    return eng::createAuto<RollingLabel>(config, lineWidth);
}

bool RollingLabel::init(const eng::TtfConfig& config, float lineWidth) {
    if (!eng::Node::init()) return false;
    setName("RollingLabel");
    setCascadeOpacityEnabled(true);
    label_ = eng::Label::createWithTTF(config, "", eng::TextHAlignment::Left,
                                       static_cast<int>(lineWidth));
    if (config.outlineSize > 0) label_->enableOutline({0, 0, 0, 255}, config.outlineSize);
    label_->setAnchorPoint({0, 0.5f});
    addChild(label_);
    scheduleUpdate();
    return true;
}

std::vector<size_t> RollingLabel::characterEnds(const std::string& text) {
    std::vector<size_t> ends;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        else if (lead >= 0x80) {
            // A continuation byte without its lead.
            ++pos;
            // Stray bytes at the very start have no character to join, so they fall into the first
            // prefix. For the bytes 61 80 62 the ends are 2 and 3.
            if (!ends.empty()) ends.back() = pos;
            continue;
        }
        // A sequence cut off by the end of the text stops there: a three-byte lead as the last
        // byte counts as one character.
        pos = std::min(text.size(), pos + length);
        ends.push_back(pos);
    }
    return ends;
}

std::string RollingLabel::getContentByLength(int n) const {
    // Tested first, so the index n - 1 below is always inside ends_. With ends 1 and 3, n = 1
    // gives one byte and n = 2 the whole text.
    if (n >= total()) return text_;
    if (n <= 0) return std::string();
    return text_.substr(0, ends_[static_cast<size_t>(n) - 1]);
}

void RollingLabel::setContent(const std::string& text, float interval, float lineWidth,
                              Callback callback) {
    // Otherwise the old text's pending end would call the new callback too early.
    unschedule(kEndKey);
    label_->setMaxLineWidth(lineWidth);
    shown_ = 0;
    text_ = text;
    ends_ = characterEnds(text);
    started_ = true;
    interval_ = interval;
    timer_ = interval;
    callback_ = std::move(callback);
    label_->setString("");
    // No interval to type at: the text is there at once.
    if (interval <= 0) endDailog();
}

void RollingLabel::end() {
    started_ = false;
    stopAllActions();
    scheduleOnce(
        [this](float) {
            if (!callback_) return;
            // The callback may release this label or set a new content with another callback, so
            // both the node and the function are kept until it returns.
            eng::RefPtr<RollingLabel> hold(this);
            Callback callback = callback_;
            callback();
        },
        END_PAUSE, kEndKey);
}

void RollingLabel::endDailog() {
    shown_ = total();
    label_->setString(text_);
    end();
}

void RollingLabel::update(float dt) {
    if (!started_ || timer_ <= 0) return;
    timer_ -= dt;
    if (timer_ > 0) return;
    // Restarts in full without carrying over lost time, so a slow frame shows one character at
    // most.
    timer_ = interval_;
    ++shown_;
    label_->setString(getContentByLength(shown_));
    if (shown_ >= total()) end();
}

}  // namespace zib
