/*
 * Reveals a line of marked-up text from left to right by sliding a mask off it. The clip is
 * inverted, so text under the mask is hidden and text outside it shows. setContent lays out the
 * text and covers it, startReading runs the slide, and endReading puts the mask at its final
 * place, either when the slide ends or when called early.
 */
#include "gui/label_clipping_node.h"

#include "engine/nodes/clip.h"
#include "engine/nodes/shape.h"
#include "engine/sched/actions.h"
#include "gui/markup_text.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kFont = "STXINGKA.TTF";

}  // namespace

LabelClippingNode* LabelClippingNode::createWithTTF(const eng::TtfConfig& config, float lineWidth) {
    return eng::createAuto<LabelClippingNode>(config, lineWidth);
}

bool LabelClippingNode::init(const eng::TtfConfig& config, float lineWidth) {
    if (!eng::Node::init()) return false;
    setName("LabelClippingNode");
    setAnchorPoint({0, 0.5f});
    setCascadeOpacityEnabled(true);
    fontSize_ = static_cast<int>(config.fontSize);
    lineWidth_ = lineWidth;
    const float size = static_cast<float>(fontSize_);
    markup_ = MarkupText::create("", kFont, size, {lineWidth, size});
    if (!markup_) return false;
    markup_->setAnchorPoint({0, 0.5f});
    markup_->setPosition(0, 0);
    mask_ = eng::ShapeNode::create();
    // For size 20 the mask spans y from -18 to 22 and covers the whole line width while it stands
    // at x = 0.
    mask_->drawPolygon({{0, 2 - size}, {lineWidth, 2 - size}, {lineWidth, size + 2}, {0, size + 2}},
                       eng::Color4F{0, 0, 1, 1}, 0, eng::Color4F{0, 0, 0, 0});
    clip_ = eng::ClipNode::create(mask_);
    clip_->setInverted(true);
    clip_->setCascadeOpacityEnabled(true);
    clip_->addChild(markup_);
    addChild(clip_);
    return true;
}

// "a#rb#" at size 20 becomes "<size=20><outline=1>a<color=0xFF000000>b</color></outline></size>".
std::string LabelClippingNode::parse(const std::string& text, int size) {
    std::string out = text;
    strreplace(out, "#r", "<color=0xFF000000>");
    strreplace(out, "#g", "<color=0x00FF0000>");
    strreplace(out, "#b", "<color=0x87B9FF00>");
    // Only the "#" the colour codes did not take: the inserted colours hold
    // none.
    strreplace(out, "#", "</color>");
    return "<size=" + std::to_string(size) + "><outline=1>" + out + "</outline></size>";
}

void LabelClippingNode::setContent(const std::string& text, float duration, int size) {
    markup_->setString(parse(text, size));
    resetReading();
    revealWidth_ = markup_->contentSize().width;
    // A full line takes one second and shorter text its share: 300 of 600 gives 0.5. A nonzero
    // duration replaces this below.
    duration_ = lineWidth_ > 0 ? revealWidth_ / lineWidth_ : 0;
    // Has to follow resetReading, which sets CLEARED.
    state_ = READY;
    if (duration != 0) duration_ = duration;
}

void LabelClippingNode::startReading() {
    mask_->stopAllActions();
    // The move is relative, so it relies on setContent having put the mask back at 0.
    mask_->runAction(eng::Sequence::create(eng::MoveBy::create(duration_, {revealWidth_, 0}),
                                           eng::CallFunc::create([this] { endReading(); })));
    state_ = REVEALING;
}

void LabelClippingNode::endReading() {
    mask_->stopAllActions();
    // Sets the end position outright, so stopping halfway also shows the whole text.
    mask_->setPositionX(revealWidth_);
    state_ = SHOWN;
}

void LabelClippingNode::resetReading() {
    mask_->stopAllActions();
    mask_->setPositionX(0);
    state_ = CLEARED;
}

void LabelClippingNode::clearContent() {
    markup_->setString("");
    resetReading();
}

}  // namespace zib
