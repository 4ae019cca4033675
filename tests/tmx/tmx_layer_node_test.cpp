// Tile-layer nodes: geometry, and two maps of one file giving nodes that move
// independently (the looping stage shifts the copy by one map width).
#include <gtest/gtest.h>

#include "engine/base/autorelease.h"
#include "engine/core/node.h"
#include "engine/tmx/layer_node.h"
#include "engine/tmx/tmx_map.h"
#include "tmx/tmx_test_env.h"

using eng::Node;
using eng::Vec2;
using eng::tmx::LayerNode;
using eng::tmx::Map;
using tmx_test::TmxTest;

TEST_F(TmxTest, LayerNodesSitAtTheLayerOffsetWithTheLayerSize) {
    eng::AutoreleaseScope scope;
    auto map = Map::open("stage.tmx");
    ASSERT_TRUE(map);
    struct Case {
        const char* layer;
        Vec2 position;
        bool visible;
        uint8_t opacity;
    };
    const Case cases[] = {
        {"layer1", {0, 0}, false, 191},   // hidden, opacity 0.75
        {"layer4", {64, 32}, true, 255},  // tile offset (2, 1) x 32
        {"layer5", {16, 8}, true, 255},   // pixel offset (16, -8), y turned up
        {"layer6", {16, -2}, true, 64},   // in a group: (10 + 6, 5 - 3), opacity 0.5 x 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        LayerNode* node = map->layerNode(c.layer);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->name(), c.layer);
        EXPECT_EQ(node->anchorPoint(), Vec2(0, 0));
        EXPECT_EQ(node->position(), c.position);
        EXPECT_EQ(node->contentSize(), eng::Size(320, 320));
        EXPECT_EQ(node->boundingBox(), eng::Rect(c.position.x, c.position.y, 320, 320));
        EXPECT_EQ(node->isVisible(), c.visible);
        EXPECT_EQ(node->opacity(), c.opacity);
        EXPECT_EQ(node->columns(), 10);
        EXPECT_EQ(node->rows(), 10);
        EXPECT_EQ(node->tileSize().width, 32);
        EXPECT_EQ(node->childCount(), 0u);
    }
    EXPECT_EQ(map->layerNode("layer7"), nullptr);
    EXPECT_TRUE(logged("no tile layer 'layer7'"));
    // A group's name is not a layer.
    EXPECT_EQ(map->layerNode("front"), nullptr);
}

TEST_F(TmxTest, LayerNodesOfTwoMapsMoveIndependentlyAndOutliveTheirMaps) {
    eng::AutoreleaseScope scope;
    Node* stage = Node::create();
    ASSERT_TRUE(stage);
    stage->retain();
    {
        auto map = Map::open("stage.tmx");
        auto copy = Map::open("stage.tmx");
        ASSERT_TRUE(map);
        ASSERT_TRUE(copy);
        LayerNode* first = map->layerNode("layer5");
        LayerNode* second = copy->layerNode("layer5");
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_NE(first, second);
        // Each call makes a node of its own, even on one map.
        LayerNode* again = map->layerNode("layer5");
        EXPECT_NE(again, first);

        stage->addChild(first);
        stage->addChild(second, -1);
        second->setPositionX(second->positionX() + copy->pixelWidth());
        EXPECT_EQ(first->parent(), stage);
        EXPECT_EQ(second->parent(), stage);
        EXPECT_EQ(first->position(), Vec2(16, 8));
        EXPECT_EQ(second->position(), Vec2(336, 8));
    }
    // Both maps are gone; the nodes hold nothing of them.
    stage->setPosition(-500, 10);
    ASSERT_EQ(stage->childCount(), 2u);
    // The copy was added at z -1, so it comes first.
    EXPECT_EQ(stage->children()[0]->worldPosition(), Vec2(-164, 18));
    EXPECT_EQ(stage->children()[1]->worldPosition(), Vec2(-484, 18));
    stage->removeAllChildren();
    stage->release();
}
