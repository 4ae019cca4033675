// The draw list: what nodes emit and how the renderer orders it.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"

namespace {

using eng::CommandKind;
using eng::RenderCommand;

RenderCommand cmd(CommandKind kind, float z, int id) {
    RenderCommand c;
    c.kind = kind;
    c.globalZ = z;
    c.programId = id;  // used as a label here
    return c;
}

std::vector<int> labels(const std::vector<RenderCommand>& list) {
    std::vector<int> out;
    for (const auto& c : list) out.push_back(c.programId);
    return out;
}

TEST(Renderer, GroupsSortOnTheirOwnAndKeepTheirPlace) {
    using K = CommandKind;
    std::vector<RenderCommand> in = {
        cmd(K::QuadList, 0, 1),
        cmd(K::TargetBegin, 0, 2),  // a render target drawn in the middle
        cmd(K::QuadList, 0, 3),
        cmd(K::QuadList, -1, 4),  // ripple at global z -1: first inside the target only
        cmd(K::StencilBegin, 0, 5),
        cmd(K::QuadList, 2, 6),
        cmd(K::QuadList, 1, 7),
        cmd(K::StencilEnd, 0, 8),
        cmd(K::TargetEnd, 0, 9),
        cmd(K::QuadList, -1, 10),  // lifted before everything on the screen
        cmd(K::QuadList, 0, 11),
    };
    auto out = eng::Renderer::sorted(in);
    EXPECT_EQ(labels(out), (std::vector<int>{10, 1, 2, 4, 3, 5, 7, 6, 8, 9, 11}));
}

TEST(Renderer, UnbalancedGroupsKeepEveryCommand) {
    using K = CommandKind;
    auto out = eng::Renderer::sorted({cmd(K::TargetBegin, 0, 1), cmd(K::QuadList, -1, 2),
                                      cmd(K::StencilEnd, 0, 3), cmd(K::QuadList, 0, 4)});
    EXPECT_EQ(out.size(), 3u + 1u);
}

TEST(Renderer, PlainNodesEmitNothingColorLayersOneQuadAndHiddenSubtreesNone) {
    eng_testing::HeadlessApp app;
    auto* scene = eng::Scene::create();
    auto* group = eng::Node::create();
    group->addChild(eng::Node::create());
    scene->addChild(group);
    auto* back = eng::ColorLayer::create({10, 20, 30, 200}, 100, 50);
    back->setPosition(5, 6);
    scene->addChild(back, -1);
    auto* front = eng::LayerColor::create({1, 2, 3, 255}, 10, 10);
    front->setGlobalZOrder(-1);
    scene->addChild(front, 3);
    auto* hidden = eng::Node::create();
    hidden->setVisible(false);
    hidden->addChild(eng::ColorLayer::create({255, 255, 255, 255}));
    scene->addChild(hidden);
    app.engine().replaceScene(scene);
    app.step();
    auto list = app.drawList();
    ASSERT_EQ(list.size(), 2u);
    // Global z -1 lifts the front layer before the back one.
    EXPECT_EQ(list[0].node, front);
    EXPECT_EQ(list[1].node, back);
    EXPECT_EQ(list[1].kind, CommandKind::QuadList);
    EXPECT_EQ(list[1].rect, (eng::Rect{0, 0, 100, 50}));
    EXPECT_EQ(list[1].color, (eng::Color4B{10, 20, 30, 200}));
    EXPECT_EQ(list[1].transform.apply(eng::Vec2{0, 0}), (eng::Vec2{5, 6}));
    EXPECT_LT(list[1].order, list[0].order);  // emitted first, sorted after
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
