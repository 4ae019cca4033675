#pragma once
// A node showing a texture rect or a sprite frame as one quad. An empty
// sprite (no texture) draws nothing and serves as a container. Main thread
// only.
#include <array>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/render/commands.h"
#include "engine/render/frame_store.h"
#include "engine/render/texture.h"

namespace eng {

// The four corners of a quad: bottom-left, bottom-right, top-left, top-right.
using Quad = std::array<Vertex, 4>;

// The texture coordinate at the fractions (fx, fy) of a quad, y up: corners
// carry their own coordinates, so rotated and flipped quads map right.
Vec2 quadTexCoordAt(const Quad& quad, float fx, float fy);

// The quad showing a texture rect upright at (0, 0)-(rect size), with the
// corners' texture coordinates (a rotated rect is stored turned clockwise).
Quad quadForTextureRect(const Texture& texture, const Rect& rect, bool rotated);

class Sprite : public Node {
public:
    // An empty sprite.
    static Sprite* create();
    // Null (one log line) when the picture is missing or undecodable.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // A null texture gives an empty sprite with one log line.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // A null frame gives an empty sprite with one log line.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame missing from the engine's frame store gives an empty sprite
    // and one log line, never null.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The whole texture; null makes the sprite empty.
    virtual void setTexture(Texture* texture);
    // Through the texture store; a missing file leaves the sprite as it was
    // (one log line).
    void setTexture(const std::string& file);
    Texture* texture() const { return texture_.get(); }

    // The part of the texture shown, in texture pixels; the content size
    // becomes the untrimmed size (the rect's size when none is given).
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmed = {});
    const Rect& textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Moves the trimmed picture from the centre of the untrimmed size.
    Vec2 offsetPosition() const { return offset_; }

    // Shows the frame: its texture, rect, rotation, offset and original size.
    // Null is refused with one log line.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // By name from the frame store; a missing name leaves the sprite as it
    // was (one log line).
    void setSpriteFrame(const std::string& name);
    // The frame shown; for a sprite set up from a texture, a frame of its
    // texture rect. Null for an empty sprite.
    SpriteFrame* spriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Follows the texture (premultiplied or not) until set explicitly.
    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    const BlendFunc& blendFunc() const { return blend_; }

    // The quad in node space, colours white.
    const Quad& quad() const { return quad_; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    // The same picture, flips and blend.
    Node* createCloneNode() const override;

private:
    void updateQuad();
    void followTextureBlend();

    RefPtr<Texture> texture_;
    mutable RefPtr<SpriteFrame> frame_;  // made on request for texture rects
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    bool blendSet_ = false;
    Quad quad_{};
    Rect quadRect_;  // the quad's bounds in node space
};

}  // namespace eng
