/*
 * Builds a tile layer's quads once and replays them on each draw. init walks the cells, asks
 * Builder what each gid looks like, and passes that look with the cell's flip flags to placeTile,
 * which yields a quad in node space. Tiles refer to looks and looks to pictures by index, so
 * entries in those vectors must keep their positions once added. draw reads only these stored
 * results and does no lookup in the map or the stores.
 */
#include "engine/tmx/layer_node.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/render/commands.h"
#include "engine/render/frame_store.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_store.h"

namespace eng::tmx {

namespace {
constexpr const char* kTag = "tmx";
// The largest size_t, so it can't clash with a real index into looks_ or pictures_.
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

// Finds the look of each gid once and each picture once, so a picture that
// is missing is reported once however many cells show it.
class LayerNode::Builder {
public:
    // Borrows all three arguments and so must not outlive init. The engine must not be null; init
    // returns before this point when it is.
    Builder(LayerNode& node, const Map& map, Engine* engine)
        : node_(node), map_(map), engine_(engine) {}

    // The index of gid's look in node_.looks_, or kNone when it draws nothing.
    size_t lookFor(uint32_t gid) {
        // A kNone result is remembered too, so a gid that draws nothing is neither worked out nor
        // logged again for its later cells.
        if (auto it = looks_.find(gid); it != looks_.end()) return it->second;
        const size_t look = makeLook(gid);
        looks_.emplace(gid, look);
        return look;
    }

private:
    size_t makeLook(uint32_t gid) {
        const TileSet* set = map_.tileSetForGid(gid);
        if (!set) return kNone;  // counted by the caller
        // Index within the set: with firstGid 101, gid 105 is local tile 4.
        const uint32_t local = gid - set->firstGid;
        if (set->isImageCollection()) {
            const TileSet::Tile* tile = set->tile(local);
            if (!tile) return kNone;
            // A frame brings its own texture, so this branch never reaches the file check or the
            // warning in pictureAt.
            if (SpriteFrame* frame = engine_->frames().find(tile->image)) return frameLook(*frame);
            const size_t picture = pictureAt(tile->imagePath, *set);
            if (picture == kNone) return kNone;
            const Texture& t = *node_.pictures_[picture].texture;
            return addLook(picture, Rect{0, 0, t.contentSize().width, t.contentSize().height},
                           false, t.contentSize(), {}, "");
        }
        const size_t picture = pictureAt(set->imagePath, *set);
        if (picture == kNone) return kNone;
        const Texture& t = *node_.pictures_[picture].texture;
        // In 64 bits: the picture's size is the loaded file's, not the map's.
        const int64_t step = int64_t(set->tileWidth) + set->spacing;
        // The set's own column count wins. Otherwise it is worked out from the width; one spacing
        // is added because the last column has no gap after it. Width 136, margin 1, tile 32 and
        // spacing 2 give (136 - 2 + 2) / 34 = 4. The max keeps a zero step from dividing by zero.
        const int64_t across =
            set->columns > 0 ? set->columns
                             : (int64_t(t.width()) - 2 * int64_t(set->margin) + set->spacing) /
                                   std::max<int64_t>(step, 1);
        // A picture narrower than one tile gives 0 columns, which would divide by zero in the next
        // two lines.
        if (across < 1) return outside(gid, *set, t);
        const int64_t column = local % across;
        const int64_t row = local / across;
        // With 4 columns, local tile 5 is column 1, row 1; margin 1, tile width 32 and spacing 2
        // put its left edge at 1 + 34 = 35.
        const int64_t x = set->margin + column * step;
        const int64_t y = set->margin + row * (int64_t(set->tileHeight) + set->spacing);
        // A tile that ends exactly on the picture's edge still passes.
        if (x + set->tileWidth > t.width() || y + set->tileHeight > t.height())
            return outside(gid, *set, t);
        const Size box{static_cast<float>(set->tileWidth), static_cast<float>(set->tileHeight)};
        return addLook(picture, Rect{Vec2{static_cast<float>(x), static_cast<float>(y)}, box},
                       false, box, {}, "");
    }

    size_t frameLook(SpriteFrame& frame) {
        const size_t picture = pictureOf(frame.texture());
        const Rect& rect = frame.rect();
        Size box = frame.originalSize();
        // A frame without an original size is treated as untrimmed.
        if (box.width <= 0 || box.height <= 0) box = rect.size;
        // The trimmed part sits off the untrimmed centre by the frame's
        // offset (y up); the tile's box is measured y down.
        const float x = (box.width - rect.size.width) / 2 + frame.offset().x;
        // Gap between the bottom of the box and the trimmed part. Box height 64, part height 40
        // and offset 6 give 12 + 6 = 18, so the part's top in y-down terms is 64 - 18 - 40 = 6.
        const float yUp = (box.height - rect.size.height) / 2 + frame.offset().y;
        const Rect inner{x, box.height - yUp - rect.size.height, rect.size.width, rect.size.height};
        return addLook(picture, rect, frame.isRotated(), box, inner, frame.name());
    }

    size_t addLook(size_t picture, const Rect& textureRect, bool rotated, Size box, Rect inner,
                   const std::string& frameName) {
        // An empty inner rect means the texture rect fills the whole box. If the box has no area
        // either, no look is made, so stored looks always have a size.
        if (inner.size.width <= 0 || inner.size.height <= 0) inner = Rect{Vec2{}, box};
        if (inner.size.width <= 0 || inner.size.height <= 0) return kNone;
        node_.looks_.push_back(Look{picture, textureRect, rotated, box, inner, frameName});
        return node_.looks_.size() - 1;
    }

    size_t outside(uint32_t gid, const TileSet& set, const Texture& t) {
        ENG_LOGW(kTag,
                 "%s: tile %u of tile set '%s' lies outside its %dx%d picture; it draws nothing",
                 map_.name().c_str(), gid - set.firstGid, set.name.c_str(), t.width(), t.height());
        return kNone;
    }

    // The picture of a file, loaded once; kNone (logged once) when missing.
    size_t pictureAt(const std::string& path, const TileSet& set) {
        if (auto it = paths_.find(path); it != paths_.end()) return it->second;
        size_t picture = kNone;
        if (!engine_->files().exists(path)) {
            ENG_LOGW(kTag, "%s: picture '%s' of tile set '%s' not found; its tiles draw nothing",
                     map_.name().c_str(), path.c_str(), set.name.c_str());
        } else if (Texture* t = engine_->textures().addImage(path)) {
            picture = pictureOf(t);
        }  // else the store said why it could not be read
        paths_.emplace(path, picture);
        return picture;
    }

    // Matches by texture pointer, not path, so frames of one sheet, or a sheet and a loose file
    // sharing a texture, use one entry. The entry retains the texture.
    size_t pictureOf(Texture* texture) {
        auto& pictures = node_.pictures_;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].texture.get() == texture) return i;
        }
        // The blend must match how the pixels are stored: multiplying premultiplied colours by
        // alpha again would darken translucent edges.
        const BlendFunc blend = texture->hasPremultipliedAlpha()
                                    ? BlendFunc::alphaPremultiplied()
                                    : BlendFunc::alphaNonPremultiplied();
        pictures.push_back(Picture{texture, blend});
        return pictures.size() - 1;
    }

    LayerNode& node_;
    const Map& map_;
    Engine* engine_;
    std::map<uint32_t, size_t> looks_;
    std::map<std::string, size_t> paths_;
};

LayerNode* LayerNode::create(const Map& map, const TileLayer& layer) {
    return createAuto<LayerNode>(map, layer);
}

bool LayerNode::init(const Map& map, const TileLayer& layer) {
    if (!Node::init() || layer.columns < 1 || layer.rows < 1) return false;
    columns_ = layer.columns;
    rows_ = layer.rows;
    tileSize_ = map.tileSize();
    setName(layer.name);
    setAnchorPoint(Vec2{0, 0});
    setContentSize(Size{static_cast<float>(columns_ * tileSize_.width),
                        static_cast<float>(rows_ * tileSize_.height)});
    setPosition(placeOf(map, layer));
    setVisible(layer.visible);
    const float opacity = std::clamp(layer.opacity, 0.0f, 1.0f);
    // The clamp keeps the result within 0 to 255 before the narrowing cast; 0.5 becomes 127.5 and
    // rounds to 128.
    setOpacity(static_cast<uint8_t>(std::lround(opacity * 255.0f)));
    // The tiles inherit the layer's opacity.
    setCascadeOpacityEnabled(true);

    Engine* engine = Engine::current();
    // Flip bits are masked off, so a cell holding only flags counts as empty. A layer with no
    // tiles succeeds here without needing an engine or logging.
    const bool any = std::any_of(layer.cells.begin(), layer.cells.end(),
                                 [](uint32_t c) { return (c & kGidMask) != 0; });
    if (!any) return true;
    // The node is still valid, with its size, place and opacity set; only its tiles are absent.
    if (!engine) {
        ENG_LOGW(kTag, "%s: no engine to load pictures; layer '%s' draws nothing",
                 map.name().c_str(), layer.name.c_str());
        return true;
    }
    Builder builder(*this, map, engine);
    size_t unknown = 0;
    uint32_t firstUnknown = 0;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const uint32_t gid = layer.gidAt(column, row);
            if (gid == 0) continue;
            const size_t look = builder.lookFor(gid);
            if (look == kNone) {
                // kNone has several causes; only gids that belong to no tile set are counted here.
                if (!map.tileSetForGid(gid) && unknown++ == 0) firstUnknown = gid;
                continue;
            }
            // Row 0 is the top row but node space has y up: with 10 rows of height 32, row 0
            // starts at y 288 and row 9 at 0.
            const Vec2 corner{static_cast<float>(column * tileSize_.width),
                              static_cast<float>((rows_ - 1 - row) * tileSize_.height)};
            Tile tile = placeTile(looks_[look], *pictures_[looks_[look].picture].texture,
                                  layer.flipsAt(column, row), corner);
            // placeTile leaves the index at its default because it sees only the look itself.
            tile.look = look;
            tiles_.push_back(tile);
        }
    }
    if (unknown > 0) {
        ENG_LOGW(kTag,
                 "%s: layer '%s' has %zu cells naming no tile (gid %u first); they draw nothing",
                 map.name().c_str(), layer.name.c_str(), unknown, firstUnknown);
    }
    return true;
}

// Maps the look's inner rect through the flips to get the drawn bounds, then maps each drawn
// corner back to find which texture corner it shows.
LayerNode::Tile LayerNode::placeTile(const Look& look, const Texture& texture, uint32_t flags,
                                     Vec2 corner) {
    const bool d = flags & kFlipDiagonal, h = flags & kFlipHorizontal, v = flags & kFlipVertical;
    // The tile's box with y down, before and after the flips; a diagonal
    // flip swaps its axes.
    const float bw = d ? look.box.height : look.box.width;
    const float bh = d ? look.box.width : look.box.height;
    auto forward = [&](Vec2 p) {
        Vec2 q = d ? Vec2{p.y, p.x} : p;
        if (h) q.x = bw - q.x;
        if (v) q.y = bh - q.y;
        return q;
    };
    // Undoes forward, so the steps run in reverse order with the axis swap last. For a 32x16 box
    // flipped diagonally and horizontally, bw is 16: (10, 4) goes to (4, 10), then (12, 10), and
    // comes back the same way.
    auto backward = [&](Vec2 q) {
        if (v) q.y = bh - q.y;
        if (h) q.x = bw - q.x;
        return d ? Vec2{q.y, q.x} : q;
    };
    const Rect& in = look.inner;
    const Vec2 a = forward(in.origin), b = forward(Vec2{in.maxX(), in.maxY()});
    // Flips can exchange the two corners, so they are sorted again to keep width and height
    // positive.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);

    const Quad base = quadForTextureRect(texture, look.textureRect, look.rotated);
    Tile tile;
    tile.flipX = h;
    tile.flipY = v;
    // Turns y-down into y-up, measured from the cell's bottom. A box 48 high in a 32 high cell
    // thus rises 16 above it.
    tile.rect = Rect{corner.x + x0, corner.y + bh - y1, x1 - x0, y1 - y0};
    // Bottom-left, bottom-right, top-left, top-right, in the box's y-down terms.
    const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x0, y0}, {x1, y0}};
    for (int i = 0; i < 4; ++i) {
        // Each drawn corner shows a corner of the picture: take that corner's
        // coordinates as they are rather than interpolate them.
        const Vec2 src = backward(corners[i]);
        // Comparing with the middle, not the exact edge, keeps float rounding in the flips from
        // picking the wrong corner. With a horizontal flip alone, the bottom-left corner maps back
        // to the right side and takes base[1].
        const bool right = src.x > in.midX();
        const bool top = src.y < in.midY();
        tile.quad[i].position = Vec2{corner.x + corners[i].x, corner.y + bh - corners[i].y};
        tile.quad[i].texCoord = base[(top ? 2 : 0) + (right ? 1 : 0)].texCoord;
    }
    return tile;
}

void LayerNode::draw(Renderer& renderer, const Affine& transform) {
    if (tiles_.empty()) return;
    RenderCommand shared;
    fillCommand(shared, CommandKind::QuadList, transform);
    for (const Tile& tile : tiles_) {
        const Look& look = looks_[tile.look];
        const Picture& picture = pictures_[look.picture];
        // A fresh copy per tile, since emit is handed the command by move while shared is needed
        // for the next one.
        RenderCommand c = shared;
        c.rect = tile.rect;
        c.blend = picture.blend;
        c.textureId = picture.texture->id();
        c.textureRect = look.textureRect;
        c.textureFlippedY = picture.texture->flippedY();
        c.textureRotated = look.rotated;
        c.flipX = tile.flipX;
        c.flipY = tile.flipY;
        c.frameName = look.frameName;
        c.vertices.assign(tile.quad.begin(), tile.quad.end());
        // placeTile sets only positions and texture coordinates. Colour is written at draw time,
        // so it follows the command's current colour instead of being fixed at build time.
        for (auto& vertex : c.vertices) vertex.color = c.color;
        renderer.emit(std::move(c));
    }
}

// With 32x32 tiles, tile offset (2, 3) and pixel offset (5, 10), the place is (64 + 5, 96 - 10) =
// (69, 86).
Vec2 LayerNode::placeOf(const Map& map, const TileLayer& layer) {
    const GridSize tile = map.tileSize();
    return Vec2{static_cast<float>(layer.tileX * tile.width + layer.offsetX),
                static_cast<float>(layer.tileY * tile.height - layer.offsetY)};
}

}  // namespace eng::tmx
