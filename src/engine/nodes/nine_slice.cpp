/*
 * Builds nodes that draw a sprite frame as a grid of three by three quads. The factories that look
 * up a frame or file pass it to createWithSpriteFrame(), or return an empty node that still holds
 * the insets, so a frame can be set later. quads() works out the geometry from frame, insets and
 * content size at each draw; nothing is cached, so setters need no update step.
 */
#include "engine/nodes/nine_slice.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture_store.h"

namespace eng {

NineSlice* NineSlice::create() {
    return createAuto<NineSlice>();
}

NineSlice* NineSlice::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    NineSlice* n = create();
    if (!n) return nullptr;
    if (!frame) ENG_LOGW("nineslice", "made without a frame: empty");
    n->setCapInsets(capInsets);
    n->setSpriteFrame(frame);
    return n;
}

NineSlice* NineSlice::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    Engine* e = Engine::current();
    SpriteFrame* frame = e ? e->frames().find(name) : nullptr;
    if (!frame) {
        ENG_LOGW("nineslice", "sprite frame %s missing: the picture is empty", name.c_str());
        // Made directly and not through createWithSpriteFrame(), which would log a second line for
        // the same missing frame.
        NineSlice* n = create();
        if (n) n->setCapInsets(capInsets);
        return n;
    }
    return createWithSpriteFrame(frame, capInsets);
}

NineSlice* NineSlice::create(const std::string& file, const Rect& capInsets) {
    Engine* e = Engine::current();
    Texture* t = e ? e->textures().addImage(file) : nullptr;
    if (!t) {
        NineSlice* n = create();  // the store logged the missing picture
        if (n) n->setCapInsets(capInsets);
        return n;
    }
    // The frame spans the whole texture, so the insets count in pixels of the full picture.
    return createWithSpriteFrame(SpriteFrame::create(t, {{0, 0}, t->contentSize()}), capInsets);
}

bool NineSlice::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// The first frame gives the node its size; later ones are stretched to it. After a 40 x 40 frame,
// an 80 x 80 one is still shown at 40 x 40. Null removes the picture but leaves the size.
void NineSlice::setSpriteFrame(SpriteFrame* frame) {
    bool sized = contentSize().width > 0 || contentSize().height > 0;
    frame_ = frame;
    if (frame && !sized) setContentSize(frame->originalSize());
}

std::vector<Vertex> NineSlice::quads() const {
    std::vector<Vertex> out;
    if (!frame_) return out;
    // The frame's own quad gives the texture coordinates of its corners,
    // rotation included; parts are interpolated inside it.
    const Quad q = quadForTextureRect(*frame_->texture(), frame_->rect(), frame_->isRotated());
    Size fs = frame_->rect().size;  // the picture's shown size
    // Insets that are empty or reach past the right or bottom edge are replaced as a whole by the
    // middle third: a 90 x 60 frame gets caps 30 wide and 20 high.
    Rect in = insets_;
    if (in.size.width <= 0 || in.size.height <= 0 || in.maxX() > fs.width || in.maxY() > fs.height)
        in = {fs.width / 3, fs.height / 3, fs.width / 3, fs.height / 3};
    // Fractions of the frame, y up (insets count from the top).
    float fx[4] = {0, in.minX() / fs.width, in.maxX() / fs.width, 1};
    // Turned over because insets count downwards. For a height of 60 and insets from 10 to 30 the
    // cuts are 0, 0.5, 0.83 and 1, so the bottom cap is 30 high and the top one 10.
    float fy[4] = {0, 1 - in.maxY() / fs.height, 1 - in.minY() / fs.height, 1};
    // Node-space edges: the caps keep their size, shrunk together when the
    // content is smaller than both caps.
    const Size& cs = contentSize();
    float left = in.minX(), right = fs.width - in.maxX();
    float bottom = fs.height - in.maxY(), top = in.minY();
    // Each axis shrinks on its own. Caps of 30 + 30 in a width of 40 scale by 2/3 to 20 each,
    // which leaves the middle column with no width.
    float sx = left + right > cs.width && left + right > 0 ? cs.width / (left + right) : 1;
    float sy = bottom + top > cs.height && bottom + top > 0 ? cs.height / (bottom + top) : 1;
    float px[4] = {0, left * sx, cs.width - right * sx, cs.width};
    float py[4] = {0, bottom * sy, cs.height - top * sy, cs.height};
    Color4B white;
    // Rows run from the bottom up, and each quad lists bottom left, bottom right, top left, top
    // right. Neighbours take their shared edge from the same array entry, so no gap can open.
    // Parts without area are emitted too, which keeps the count at 36 vertices.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            auto v = [&](int c, int r) {
                return Vertex{{px[c], py[r]}, quadTexCoordAt(q, fx[c], fy[r]), white};
            };
            out.push_back(v(col, row));
            out.push_back(v(col + 1, row));
            out.push_back(v(col, row + 1));
            out.push_back(v(col + 1, row + 1));
        }
    }
    return out;
}

void NineSlice::draw(Renderer& renderer, const Affine& transform) {
    if (!frame_) return;
    RenderCommand c;
    fillCommand(c, CommandKind::QuadList, transform);
    // Without an engine or a grey program the node keeps its normal program and is still drawn.
    // The uniforms are dropped along with the program they were filled for.
    if (state_ == State::Grey) {
        if (Engine* e = Engine::current(); e && e->programs().grey()) {
            c.programId = e->programs().grey()->id();
            c.uniforms.clear();
        }
    }
    c.rect = {0, 0, contentSize().width, contentSize().height};
    c.blend = blend_;
    c.textureId = frame_->texture()->id();
    c.textureRect = frame_->rect();
    c.textureRotated = frame_->isRotated();
    c.textureFlippedY = frame_->texture()->flippedY();
    c.frameName = frame_->name();
    c.vertices = quads();
    // quads() knows nothing of the command's colour and leaves a default one, so it is replaced
    // here.
    for (auto& v : c.vertices) v.color = c.color;
    renderer.emit(std::move(c));
}

}  // namespace eng
