#pragma once
// A picture stretched to a content size by nine parts: the corners keep
// their size, the edges stretch along one axis and the centre along both.
// Cap insets are the centre part in frame pixels (from the frame's top-left,
// as the picture is stored); empty insets take the middle third. Emits nine
// quads in one command. The grey state draws with the engine's grey program.
// A missing frame or file gives an empty node and one log line. Main thread
// only.
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/render/commands.h"
#include "engine/render/frame_store.h"

namespace eng {

class NineSlice : public Node {
public:
    enum class State { Normal, Grey };

    static NineSlice* create();
    static NineSlice* createWithSpriteFrameName(const std::string& name,
                                                const Rect& capInsets = {});
    static NineSlice* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static NineSlice* create(const std::string& file, const Rect& capInsets = {});
    bool init() override;

    // Null clears the picture.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& insets) { insets_ = insets; }
    const Rect& capInsets() const { return insets_; }
    // The frame's original size, when no content size was set.
    Size originalSize() const { return frame_ ? frame_->originalSize() : Size{}; }

    void setState(State state) { state_ = state; }
    State state() const { return state_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }

    // The nine quads in node space (empty without a frame).
    std::vector<Vertex> quads() const;

    void draw(Renderer& renderer, const Affine& transform) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect insets_;
    State state_ = State::Normal;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};
using Scale9Sprite = NineSlice;

}  // namespace eng
