// Drawing tile layers: the recorded draw list of a layer node, one quad per
// non-empty cell, cut from the right picture, placed at its cell and flipped
// as the cell says; missing pictures; opacity and visibility; two maps of one
// file drawing apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/autorelease.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/image.h"
#include "engine/render/texture_store.h"
#include "engine/tmx/layer_node.h"
#include "engine/tmx/tmx_map.h"
#include "tmx/tmx_test_env.h"

using eng::Rect;
using eng::RenderCommand;
using eng::Vec2;
using eng::tmx::LayerNode;
using eng::tmx::Map;
using tmx_test::TmxTest;

namespace {

class LayerDrawTest : public TmxTest {
protected:
    // Shows the nodes in a fresh scene and returns the frame's commands of
    // `of` (all of them when null).
    std::vector<RenderCommand> draw(std::vector<eng::Node*> nodes, const eng::Node* of = nullptr) {
        eng::Scene* scene = eng::Scene::create();
        for (eng::Node* n : nodes) scene->addChild(n);
        app_.engine().replaceScene(scene);
        app_.step();
        std::vector<RenderCommand> out;
        for (auto& c : app_.drawList()) {
            if (!of || c.node == of) out.push_back(c);
        }
        return out;
    }
    // The warnings and errors logged so far.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& l : app_.logLines()) {
            if (l.level >= eng::LogLevel::Warn) out.push_back(l.text);
        }
        return out;
    }
    eng::Texture* texture(const std::string& name) {
        return app_.engine().textures().get(tmx_test::kDir + "/" + name);
    }
};

// The texture coordinates of the corners of a terrain tile's rect (the
// picture is 54 x 36).
struct Corners {
    Vec2 lt, rt, lb, rb;
};
Corners cornersOf(const Rect& r) {
    const float l = r.minX() / 54, rr = r.maxX() / 54, t = r.minY() / 36, b = r.maxY() / 36;
    return {{l, t}, {rr, t}, {l, b}, {rr, b}};
}

}  // namespace

TEST_F(LayerDrawTest, EachCellIsOneQuadCutFromTheSetsPictureAndFlippedAsTheCellSays) {
    eng::AutoreleaseScope scope;
    auto map = Map::open("tiles.tmx");
    ASSERT_TRUE(map);
    LayerNode* node = map->layerNode("ground");
    ASSERT_TRUE(node);
    node->setPosition(100, 50);
    auto list = draw({node});
    eng::Texture* picture = texture("tiles/terrain.png");
    ASSERT_TRUE(picture);

    // Which picture corner each quad corner (bottom-left, bottom-right,
    // top-left, top-right) shows.
    enum Corner { LT, RT, LB, RB };
    struct Case {
        const char* what;
        Rect textureRect;  // from index, margin 1, spacing 2, three across
        Rect cell;         // row 0 at the top: 3 rows of 16
        Corner bl, br, tl, tr;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"gid 1", {1, 1, 16, 16}, {0, 32, 16, 16}, LB, RB, LT, RT, false, false},
        {"gid 6: second row, third column",
         {37, 19, 16, 16},
         {48, 32, 16, 16},
         LB,
         RB,
         LT,
         RT,
         false,
         false},
        {"gid 2 flipped across", {19, 1, 16, 16}, {0, 16, 16, 16}, RB, LB, RT, LT, true, false},
        {"gid 3 flipped upside down",
         {37, 1, 16, 16},
         {16, 16, 16, 16},
         LT,
         RT,
         LB,
         RB,
         false,
         true},
        {"gid 4 flipped over its diagonal",
         {1, 19, 16, 16},
         {32, 16, 16, 16},
         RT,
         RB,
         LT,
         LB,
         false,
         false},
        {"gid 5 turned a quarter clockwise",
         {19, 19, 16, 16},
         {48, 16, 16, 16},
         RB,
         RT,
         LB,
         LT,
         true,
         false},
    };
    ASSERT_EQ(list.size(), std::size(cases));
    EXPECT_EQ(node->drawnTileCount(), std::size(cases));
    for (size_t i = 0; i < list.size(); ++i) {
        const Case& c = cases[i];
        const RenderCommand& cmd = list[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cmd.kind, eng::CommandKind::QuadList);
        EXPECT_EQ(cmd.node, node);
        EXPECT_EQ(cmd.textureId, picture->id());
        EXPECT_EQ(cmd.textureRect, c.textureRect);
        EXPECT_EQ(cmd.rect, c.cell);
        EXPECT_EQ(cmd.flipX, c.flipX);
        EXPECT_EQ(cmd.flipY, c.flipY);
        EXPECT_FALSE(cmd.textureRotated);
        EXPECT_EQ(cmd.transform.tx, 100);
        EXPECT_EQ(cmd.transform.ty, 50);
        ASSERT_EQ(cmd.vertices.size(), 4u);
        const Rect& r = c.cell;
        const Vec2 positions[4] = {
            {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
        const Corners k = cornersOf(c.textureRect);
        const Vec2 all[4] = {k.lt, k.rt, k.lb, k.rb};
        const Corner want[4] = {c.bl, c.br, c.tl, c.tr};
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(cmd.vertices[v].position, positions[v]);
            EXPECT_FLOAT_EQ(cmd.vertices[v].texCoord.x, all[want[v]].x);
            EXPECT_FLOAT_EQ(cmd.vertices[v].texCoord.y, all[want[v]].y);
            EXPECT_EQ(cmd.vertices[v].color, eng::Color4B(255, 255, 255, 255));
        }
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(LayerDrawTest, ImageCollectionTilesShowTheirFrameElseTheirLoosePicture) {
    eng::AutoreleaseScope scope;
    // A sheet holding "props/crate.png" rotated and trimmed, loaded before
    // the layer is made, as the stage loads its schemes first.
    eng::Image image;
    ASSERT_TRUE(image.initWithRgba(32, 32, std::vector<uint8_t>(32 * 32 * 4, 200)));
    eng::Texture* sheet = app_.engine().textures().addImage(image, "props_sheet");
    eng::SpriteFrame* crate =
        eng::SpriteFrame::create(sheet, Rect{10, 4, 12, 14}, true, Vec2{1, -1}, eng::Size{16, 16});
    app_.engine().frames().addFrame(crate, "props/crate.png");

    auto map = Map::open("tiles.tmx");
    ASSERT_TRUE(map);
    LayerNode* node = map->layerNode("props");
    ASSERT_TRUE(node);
    // Sprites of the frame at the two cells showing it, the second flipped.
    eng::Sprite* plain = eng::Sprite::createWithSpriteFrame(crate);
    eng::Sprite* flipped = eng::Sprite::createWithSpriteFrame(crate);
    flipped->setFlippedX(true);
    auto list = draw({node, plain, flipped}, node);

    // In cell order: row 0 holds the crate and the lamp, row 1 the crate
    // flipped across and the missing picture.
    ASSERT_EQ(list.size(), 3u);
    struct FrameCase {
        const RenderCommand& cmd;
        const eng::Sprite* sprite;
        Vec2 cell;
    } frameCases[] = {{list[0], plain, {0, 32}}, {list[2], flipped, {0, 16}}};
    for (const auto& c : frameCases) {
        SCOPED_TRACE(c.cell.y);
        EXPECT_EQ(c.cmd.textureId, sheet->id());
        EXPECT_EQ(c.cmd.frameName, "props/crate.png");
        EXPECT_EQ(c.cmd.textureRect, Rect(10, 4, 12, 14));
        EXPECT_TRUE(c.cmd.textureRotated);
        ASSERT_EQ(c.cmd.vertices.size(), 4u);
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(c.cmd.vertices[v].position, c.sprite->quad()[v].position + c.cell);
            EXPECT_EQ(c.cmd.vertices[v].texCoord, c.sprite->quad()[v].texCoord);
        }
    }
    // The trimmed part inside its 16 x 16 cell: the 4 spare columns split
    // 2 and 2 and the offset moves it 1 right (1 left when flipped across);
    // the 2 spare rows split 1 and 1 and the offset moves it 1 down.
    EXPECT_EQ(list[0].rect, Rect(3, 32, 12, 14));
    EXPECT_EQ(list[2].rect, Rect(1, 16, 12, 14));
    EXPECT_FLOAT_EQ(list[0].vertices[0].texCoord.x,
                    10.0f / 32);  // rotated: bottom-left at top-left
    EXPECT_FLOAT_EQ(list[0].vertices[0].texCoord.y, 4.0f / 32);

    // The lamp has no frame: its loose picture, whole, standing on its cell
    // and as tall as two.
    const RenderCommand& lamp = list[1];
    ASSERT_TRUE(texture("props/lamp.png"));
    EXPECT_EQ(lamp.textureId, texture("props/lamp.png")->id());
    EXPECT_EQ(lamp.frameName, "");
    EXPECT_EQ(lamp.textureRect, Rect(0, 0, 16, 32));
    EXPECT_EQ(lamp.rect, Rect(32, 32, 16, 32));
    EXPECT_EQ(lamp.vertices[3].position, Vec2(48, 64));
    EXPECT_EQ(lamp.vertices[3].texCoord, Vec2(1, 0));

    // The tile whose picture is neither a frame nor a file draws nothing.
    EXPECT_EQ(app_.countLog("props/gone.png"), 1u);
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(LayerDrawTest, AMissingPictureIsLoggedOnceAndItsTilesDrawNothing) {
    eng::AutoreleaseScope scope;
    auto map = Map::open("tiles.tmx");
    ASSERT_TRUE(map);
    // Four cells of the set without its picture, two gids of no tile set,
    // and one terrain tile that still draws.
    LayerNode* node = map->layerNode("broken");
    ASSERT_TRUE(node);
    auto list = draw({node});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].textureRect, Rect(19, 1, 16, 16));
    EXPECT_EQ(list[0].rect, Rect(32, 32, 16, 16));
    EXPECT_EQ(node->drawnTileCount(), 1u);
    EXPECT_EQ(app_.countLog("tiles/absent.png"), 1u);
    EXPECT_EQ(app_.countLog("tile set 'void'"), 1u);
    EXPECT_EQ(app_.countLog("has 2 cells naming no tile (gid 99 first)"), 1u);
    EXPECT_EQ(warnings().size(), 2u);

    // Drawing again logs nothing more.
    app_.step(3);
    EXPECT_EQ(app_.drawList().size(), 1u);
    EXPECT_EQ(warnings().size(), 2u);
}

TEST_F(LayerDrawTest, TheLayersOpacityIsInItsTilesAndAHiddenLayerDrawsOnlyOnceShown) {
    eng::AutoreleaseScope scope;
    auto map = Map::open("tiles.tmx");
    ASSERT_TRUE(map);
    LayerNode* faded = map->layerNode("faded");
    LayerNode* empty = map->layerNode("empty");
    ASSERT_TRUE(faded && empty);
    EXPECT_TRUE(draw({faded, empty}).empty());

    faded->setVisible(true);
    app_.step();
    auto list = app_.drawList();
    ASSERT_EQ(list.size(), 1u);
    // Opacity 0.5, on gid 5 at column 1 of the bottom row.
    EXPECT_EQ(list[0].color.a, 128);
    for (const auto& v : list[0].vertices) EXPECT_EQ(v.color.a, 128);
    EXPECT_EQ(list[0].rect, Rect(16, 0, 16, 16));
    EXPECT_EQ(list[0].textureRect, Rect(19, 19, 16, 16));
    EXPECT_EQ(empty->drawnTileCount(), 0u);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(LayerDrawTest, TwoMapsOfOneFileDrawApartAfterOneIsMovedAndOutliveTheirMaps) {
    eng::AutoreleaseScope scope;
    LayerNode* first = nullptr;
    LayerNode* second = nullptr;
    {
        auto map = Map::open("tiles.tmx");
        auto copy = Map::open("tiles.tmx");
        ASSERT_TRUE(map && copy);
        first = map->layerNode("ground");
        second = copy->layerNode("ground");
        ASSERT_TRUE(first && second);
        second->setPositionX(second->positionX() + copy->pixelWidth());
    }
    std::vector<RenderCommand> a, b;
    for (auto& c : draw({first, second})) (c.node == first ? a : b).push_back(c);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].transform.tx, 0);
        EXPECT_EQ(b[i].transform.tx, 64);
        EXPECT_EQ(a[i].textureId, b[i].textureId);
        EXPECT_EQ(a[i].textureRect, b[i].textureRect);
        EXPECT_EQ(a[i].vertices, b[i].vertices);
    }
    // Moving the first leaves the second where it was.
    first->setPosition(-30, 7);
    app_.step();
    for (const auto& c : app_.drawList()) {
        EXPECT_EQ(c.transform.tx, c.node == first ? -30 : 64);
        EXPECT_EQ(c.transform.ty, c.node == first ? 7 : 0);
    }
    // The store lets its textures go; the nodes still hold theirs.
    app_.engine().textures().removeAll();
    app_.step();
    EXPECT_EQ(app_.drawList().size(), 12u);
    EXPECT_NE(eng::Texture::byId(app_.drawList()[0].textureId), nullptr);
}
