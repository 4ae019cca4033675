/*
 * Builds textured quads for sprites and hands them to the renderer. The setters store a texture,
 * rect, rotation, offset and flips, then updateQuad turns that state into four corner vertices in
 * node space, which draw copies into a command. Setting a new picture also goes through
 * followTextureBlend, so the blend matches the texture until one is set explicitly. Store lookups
 * go through the current engine; without one they count as a missing picture or frame.
 */
#include "engine/nodes/sprite.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_store.h"

namespace eng {

// Bilinear blend of the corner coordinates: first along the bottom and top edges by fx, then
// between the two results by fy. With bottom corners at u 0.2 and 0.6, fx 0.5 and fy 0 give u 0.4.
Vec2 quadTexCoordAt(const Quad& q, float fx, float fy) {
    Vec2 bottom = Vec2::lerp(q[0].texCoord, q[1].texCoord, fx);
    Vec2 top = Vec2::lerp(q[2].texCoord, q[3].texCoord, fx);
    return Vec2::lerp(bottom, top, fy);
}

// Texture coordinates are pixels divided by the texture size, with v growing downwards, so the
// quad's bottom corners take the larger v when the rect is not rotated.
Quad quadForTextureRect(const Texture& texture, const Rect& rect, bool rotated) {
    Quad q{};
    float W = static_cast<float>(texture.width()), H = static_cast<float>(texture.height());
    Vec2 bl, br, tl, tr;
    if (!rotated) {
        float l = rect.minX() / W, r = (rect.minX() + rect.size.width) / W;
        float t = rect.minY() / H, b = (rect.minY() + rect.size.height) / H;
        bl = {l, b};
        br = {r, b};
        tl = {l, t};
        tr = {r, t};
    } else {
        // Stored turned 90 degrees clockwise: the picture's top-left corner
        // sits at the region's top-right.
        float l = rect.minX() / W, r = (rect.minX() + rect.size.height) / W;
        // rect.size is the upright size, so the stored region is size.height wide and size.width
        // tall. A rotated 30x40 rect at (10, 20) in a 100x100 texture covers u 0.1 to 0.5 and v
        // 0.2 to 0.5; the picture's top-left is then (0.5, 0.2).
        float t = rect.minY() / H, b = (rect.minY() + rect.size.width) / H;
        bl = {l, t};
        br = {l, b};
        tl = {r, t};
        tr = {r, b};
    }
    q[0] = {{0, 0}, bl, {}};
    q[1] = {{rect.size.width, 0}, br, {}};
    q[2] = {{0, rect.size.height}, tl, {}};
    q[3] = {{rect.size.width, rect.size.height}, tr, {}};
    return q;
}

Sprite* Sprite::create() {
    return createAuto<Sprite>();
}

// The sprite is autoreleased only after init succeeds; a failed one is still owned here and is
// deleted directly. Deleting null after a failed allocation does nothing.
Sprite* Sprite::create(const std::string& file) {
    auto* s = new (std::nothrow) Sprite();
    if (s && s->initWithFile(file)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Engine* e = Engine::current();
    Texture* t = e ? e->textures().addImage(file) : nullptr;
    if (!t) return nullptr;  // the store logged it
    return createWithTexture(t, rect, false);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) {
        ENG_LOGW("sprite", "sprite made without a texture is empty");
        return create();
    }
    return createWithTexture(texture,
                             {0, 0, texture->contentSize().width, texture->contentSize().height});
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        ENG_LOGW("sprite", "sprite made without a texture is empty");
        return create();
    }
    auto* s = new (std::nothrow) Sprite();
    if (s && s->initWithTexture(texture, rect, rotated))
        return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENG_LOGW("sprite", "sprite made without a frame is empty");
        return create();
    }
    auto* s = new (std::nothrow) Sprite();
    if (s && s->initWithSpriteFrame(frame)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

// Without a current engine the lookup also counts as a missing frame, so the caller gets an empty
// sprite.
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Engine* e = Engine::current();
    SpriteFrame* frame = e ? e->frames().find(name) : nullptr;
    if (!frame) {
        ENG_LOGW("sprite", "sprite frame %s missing: the sprite is empty", name.c_str());
        return create();
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Engine* e = Engine::current();
    Texture* t = e ? e->textures().addImage(file) : nullptr;
    if (!t) return false;
    return initWithTexture(t, {0, 0, t->contentSize().width, t->contentSize().height}, false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    texture_ = texture;
    followTextureBlend();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// A null frame does not fail the init: setSpriteFrame refuses it and the sprite stays empty.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

// Copies the derived quad_ and quadRect_ along with their inputs, so the copy needs no updateQuad
// here. A new member that affects the picture must be added to this list.
Node* Sprite::createCloneNode() const {
    Sprite* copy = Sprite::create();
    if (!copy) return nullptr;
    copy->texture_ = texture_;
    copy->frame_ = frame_;
    copy->rect_ = rect_;
    copy->rotated_ = rotated_;
    copy->offset_ = offset_;
    copy->flipX_ = flipX_;
    copy->flipY_ = flipY_;
    copy->blend_ = blend_;
    copy->blendSet_ = blendSet_;
    copy->quad_ = quad_;
    copy->quadRect_ = quadRect_;
    return copy;
}

// An explicit blend wins over every later texture change. No texture counts as premultiplied, the
// same as the member's default.
void Sprite::followTextureBlend() {
    if (blendSet_) return;
    blend_ = !texture_ || texture_->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                            : BlendFunc::alphaNonPremultiplied();
}

void Sprite::setTexture(Texture* texture) {
    // Cleared first so that setTextureRect sees no frame and resets the offset, which belonged to
    // the old frame's trimming.
    frame_ = nullptr;
    texture_ = texture;
    followTextureBlend();
    if (!texture) {
        setTextureRect({}, false, {});
        return;
    }
    setTextureRect({0, 0, texture->contentSize().width, texture->contentSize().height}, false);
}

void Sprite::setTexture(const std::string& file) {
    Engine* e = Engine::current();
    Texture* t = e ? e->textures().addImage(file) : nullptr;
    if (!t) return;  // the store logged it
    setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmed) {
    rect_ = rect;
    rotated_ = rotated;
    // The frame and its offset survive only while they still describe the same rect and rotation.
    // Otherwise the frame is dropped, and spriteFrame() makes a new one on request.
    if (!frame_ || frame_->rect() != rect || frame_->isRotated() != rotated) {
        frame_ = nullptr;
        offset_ = {};
    }
    // One positive dimension is enough for the untrimmed size to be used as given; the rect's size
    // stands in only when neither is positive.
    setContentSize(untrimmed.width > 0 || untrimmed.height > 0 ? untrimmed : rect.size);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENG_LOGW("sprite", "refused a null sprite frame");
        return;
    }
    // Holds the frame while the members are replaced, since the pointer may be the one that this
    // sprite's own frame_ keeps.
    RefPtr<SpriteFrame> keep = frame;
    texture_ = frame->texture();
    followTextureBlend();
    frame_ = frame;
    rect_ = frame->rect();
    rotated_ = frame->isRotated();
    offset_ = frame->offset();
    setContentSize(frame->originalSize());
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& name) {
    Engine* e = Engine::current();
    SpriteFrame* frame = e ? e->frames().find(name) : nullptr;
    if (!frame) {
        ENG_LOGW("sprite", "sprite frame %s missing: the sprite keeps its picture", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Builds the frame from the current rect, offset and content size and caches it in the mutable
// frame_, so later calls return the same object until the picture changes.
SpriteFrame* Sprite::spriteFrame() const {
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, contentSize());
    }
    return frame_.get();
}

// A different frame object still matches when texture, rect, rotation and offset are equal. The
// original size is not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || !texture_) return false;
    if (frame_.get() == frame) return true;
    return frame->texture() == texture_.get() && frame->rect() == rect_ &&
           frame->isRotated() == rotated_ && frame->offset() == offset_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flipX_ == flipped) return;
    flipX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipY_ == flipped) return;
    flipY_ = flipped;
    updateQuad();
}

void Sprite::updateQuad() {
    const Size& cs = contentSize();
    // A flip mirrors the whole untrimmed area, so the trim offset changes sign too. With content
    // 100x80, rect 60x40 and offset (10, 5), the quad starts at (30, 25); flipped in x it starts
    // at (10, 25), the mirror of its old right edge at 90.
    Vec2 off{flipX_ ? -offset_.x : offset_.x, flipY_ ? -offset_.y : offset_.y};
    float x0 = (cs.width - rect_.size.width) / 2 + off.x;
    float y0 = (cs.height - rect_.size.height) / 2 + off.y;
    quadRect_ = {x0, y0, rect_.size.width, rect_.size.height};
    float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    quad_[0].position = {x0, y0};
    quad_[1].position = {x1, y0};
    quad_[2].position = {x0, y1};
    quad_[3].position = {x1, y1};
    for (auto& v : quad_) v.color = Color4B{};
    if (!texture_) {
        for (auto& v : quad_) v.texCoord = {};
        return;
    }
    Quad base = quadForTextureRect(*texture_, rect_, rotated_);
    Vec2 bl = base[0].texCoord, br = base[1].texCoord, tl = base[2].texCoord, tr = base[3].texCoord;
    // Flips swap texture coordinates and leave the corner positions in order. Swapping whole
    // corners works for rotated rects as well, because each corner carries its own u and v.
    if (flipX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flipY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    quad_[0].texCoord = bl;
    quad_[1].texCoord = br;
    quad_[2].texCoord = tl;
    quad_[3].texCoord = tr;
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    if (!texture_) return;
    RenderCommand c;
    fillCommand(c, CommandKind::QuadList, transform);
    c.rect = quadRect_;
    c.blend = blend_;
    c.textureId = texture_->id();
    c.textureRect = rect_;
    c.textureFlippedY = texture_->flippedY();
    c.textureRotated = rotated_;
    c.flipX = flipX_;
    c.flipY = flipY_;
    if (frame_) c.frameName = frame_->name();
    c.vertices.assign(quad_.begin(), quad_.end());
    // quad_ stays white; the command's colour is applied only to the copied vertices, so a colour
    // change needs no quad rebuild.
    for (auto& v : c.vertices) v.color = c.color;
    renderer.emit(std::move(c));
}

}  // namespace eng
