/*
 * Plays a text as a column of lines, each wiped into view after the one above it. The usual order
 * is resetDailog, setContent, startDailog; from then on update polls the current line's state and
 * moves index_ along. When index_ reaches lineCount_ the private end runs the callback, while
 * endDailog shows everything and skips it. The lines are made once in init and reused for later
 * texts.
 */
#include "gui/scroll_dailog.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/sched/actions.h"
#include "gui/label_clipping_node.h"
#include "gui/markup_text.h"
#include "util/utils.h"

namespace zib {

ScrollDailog* ScrollDailog::createWithParam(const eng::TtfConfig& config, float step) {
    return eng::createAuto<ScrollDailog>(config, step);
}

bool ScrollDailog::init(const eng::TtfConfig& config, float step) {
    if (!eng::Node::init()) return false;
    setName("ScrollDailog");
    setCascadeOpacityEnabled(true);
    for (int k = 0; k < LINES; ++k) {
        LabelClippingNode* line = LabelClippingNode::createWithTTF(config, LINE_WIDTH);
        if (!line) return false;
        // With a step of 30 the lines sit at 0, -30, -60 and so on. They are held by lines_ and
        // become children only when their turn comes.
        line->setPosition(0, -step * static_cast<float>(k));
        lines_[static_cast<size_t>(k)] = line;
    }
    scheduleUpdate();
    return true;
}

LabelClippingNode* ScrollDailog::line(int index) const {
    if (index < 0 || index >= LINES) return nullptr;
    return lines_[static_cast<size_t>(index)].get();
}

void ScrollDailog::resetDailog() {
    running_ = false;
    // setContent leaves index_ alone, so this is what sends a reused dialogue back to its first
    // line.
    index_ = 0;
    for (auto& line : lines_) line->clearContent();
}

void ScrollDailog::setContent(const std::string& text, float secondsPerLine, float fontSize) {
    // A new text starts from the default style: a colour one text left open
    // runs on over its own lines only.
    MarkupText::resetStyle();
    std::string lines = text;
    // Must come before the split, which knows only real newlines.
    strreplace(lines, "\\n", "\n");
    std::vector<std::string> parts;
    strsplit(lines, '\n', parts);
    if (parts.empty()) parts.emplace_back();
    if (parts.size() > static_cast<size_t>(LINES)) {
        ENG_LOGW("dialog", "a dialogue text of %zu lines shows its first %d", parts.size(), LINES);
        parts.resize(LINES);
    }
    for (size_t k = 0; k < parts.size(); ++k)
        lines_[k]->setContent(parts[k], secondsPerLine, static_cast<int>(fontSize));
    lineCount_ = static_cast<int>(parts.size());
}

void ScrollDailog::startDailog() {
    running_ = true;
}

void ScrollDailog::endDailog() {
    for (auto& line : lines_) {
        // Lines whose turn never came have no parent yet and would stay invisible.
        if (!line->parent()) addChild(line.get());
        line->endReading();
    }
    running_ = false;
}

void ScrollDailog::fadeOutAll(float seconds) {
    for (auto& line : lines_) line->markup()->runAction(eng::FadeOut::create(seconds));
}

void ScrollDailog::end() {
    // Cleared before the callback, so a startDailog() made inside it stays in force.
    running_ = false;
    if (callback_) {
        // The callback may replace itself or take this dialogue down.
        eng::RefPtr<ScrollDailog> hold(this);
        Callback callback = callback_;
        callback();
    }
}

void ScrollDailog::update(float) {
    if (!running_) return;
    // Reached one frame after the last line was seen as shown, because the step below only raises
    // index_.
    if (index_ >= lineCount_) {
        end();
        return;
    }
    LabelClippingNode* line = lines_[static_cast<size_t>(index_)].get();
    // Each call does one step: start a ready line or pass a shown one. In any other state the line
    // is still being revealed and is left alone.
    if (line->state() == LabelClippingNode::READY) {
        if (!line->parent()) addChild(line);
        line->startReading();
    } else if (line->state() == LabelClippingNode::SHOWN) {
        ++index_;
    }
}

}  // namespace zib
