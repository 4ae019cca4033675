#pragma once
// One line of dialogue text revealed left to right: a markup text behind a
// mask that hides it where it stands and uncovers it as it moves right.
// Colour codes in the text: "#r" red, "#g" green, "#b" light blue, "#"
// back to white; every line is drawn at its size with a 1-pixel outline.
// Main thread only.
#include <string>

#include "engine/core/node.h"
#include "engine/nodes/label.h"

namespace eng {
class ClipNode;
class ShapeNode;
}  // namespace eng

namespace zib {

class MarkupText;

class LabelClippingNode : public eng::Node {
public:
    // The line's states.
    enum State { CLEARED = -2, READY = -1, REVEALING = 0, SHOWN = 1 };

    // Autoreleased; null when init fails.
    static LabelClippingNode* createWithTTF(const eng::TtfConfig& config, float lineWidth);
    bool init(const eng::TtfConfig& config, float lineWidth);

    // The markup a dialogue text stands for.
    static std::string parse(const std::string& text, int size);

    // The text, hidden and ready; the wipe takes a second for the line's
    // width unless duration is not 0.
    void setContent(const std::string& text, float duration, int size);
    void startReading();
    // The whole line shown at once.
    void endReading();
    void resetReading();
    void clearContent();

    int state() const { return state_; }
    float duration() const { return duration_; }
    float revealWidth() const { return revealWidth_; }
    float lineWidth() const { return lineWidth_; }
    MarkupText* markup() const { return markup_; }
    eng::ShapeNode* mask() const { return mask_; }

private:
    using eng::Node::init;

    MarkupText* markup_ = nullptr;
    eng::ShapeNode* mask_ = nullptr;
    eng::ClipNode* clip_ = nullptr;
    int fontSize_ = 0;
    float lineWidth_ = 0;
    float revealWidth_ = 0;
    float duration_ = 0;
    int state_ = CLEARED;
};

}  // namespace zib
