/*
 * Checks how the screen layout is placed for several window sizes, and that two colour tables
 * agree. The layout tests start a headless app of a given size, set an 800x480 design resolution
 * on its view and then call init. They read the results back through static getters, so each init
 * replaces the state left by the one before.
 */
#include "app/visible_rect.h"

#include <gtest/gtest.h>

#include "app/consts.h"
#include "engine/core/engine.h"
#include "engine/core/view.h"
#include "engine/testing/headless_app.h"

namespace {

TEST(VisibleRect, PlacesLayersAndPanelsForEveryScreenRatio) {
    struct Case {
        int width, height;
        bool wide;
        float visibleWidth;
        float contentX;
        float layerX;
        float ratio;
    };
    // At fixed height 1280x720 scales by 720/480 = 1.5, so 1280/1.5 = 853.333 units are visible.
    // The 53.333 beyond 800 are split into 26.6667 a side, and the ratio is 853.333/800 = 1.06667.
    const Case cases[] = {
        {1280, 720, true, 853.333f, 26.6667f, 0, 1.06667f},
        {1024, 600, true, 819.2f, 9.6f, 0, 1.024f},
        {800, 480, true, 800, 0, 0, 1.0f},
        {1024, 768, false, 800, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        eng_testing::HeadlessOptions options;
        options.width = c.width;
        options.height = c.height;
        eng_testing::HeadlessApp app(options);
        // The launch's rule: fixed height from 5:3 up, show-all below.
        bool wide = static_cast<float>(c.width) / static_cast<float>(c.height) >= 1.6666666f;
        // 800x480 sits exactly on the threshold and counts as wide only because the comparison
        // includes equality.
        ASSERT_EQ(wide, c.wide) << c.width << "x" << c.height;
        app.engine().view().setDesignResolution(
            800, 480, wide ? eng::ResolutionPolicy::FixedHeight : eng::ResolutionPolicy::ShowAll);
        // Only the flag is passed in, so the sizes expected below come from the view configured
        // just before.
        VisibleRect::init(wide);

        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(VisibleRect::isWide(), c.wide);
        EXPECT_NEAR(VisibleRect::getLayerSize().width, c.visibleWidth, 1e-3);
        EXPECT_FLOAT_EQ(VisibleRect::getLayerSize().height, 480);
        EXPECT_NEAR(VisibleRect::getContentOrigin().x, c.contentX, 1e-3);
        EXPECT_FLOAT_EQ(VisibleRect::getContentOrigin().y, 0);
        EXPECT_NEAR(VisibleRect::getLayerOrigin().x, c.layerX, 1e-3);
        EXPECT_FLOAT_EQ(VisibleRect::getLayerOrigin().y, 0);
        EXPECT_NEAR(VisibleRect::getLayerRightBottom().x, c.layerX + c.visibleWidth, 1e-3);
        EXPECT_FLOAT_EQ(VisibleRect::getLayerRightBottom().y, 0);
        EXPECT_NEAR(VisibleRect::getLogicRatio().x, c.ratio, 1e-4);
        EXPECT_FLOAT_EQ(VisibleRect::getLogicRatio().y, 1);
        EXPECT_EQ(VisibleRect::getVisibleRect(), eng::Rect(0, 0, 800, 480));
        EXPECT_EQ(app.teardown(), 0);
    }
}

TEST(VisibleRect, ANarrowFrameUnderFixedHeightCentresTheLayerInstead) {
    // Not wide, but a view whose visible part is wider than the design: the
    // layer moves, the designed panel stays at (0, 0).
    eng_testing::HeadlessOptions options;
    options.width = 1280;
    options.height = 720;
    eng_testing::HeadlessApp app(options);
    app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
    // Same view as the first wide case, but with the flag false the 26.6667 goes to the layer's
    // origin and the ratio stays 1.
    VisibleRect::init(false);
    EXPECT_NEAR(VisibleRect::getLayerOrigin().x, 26.6667f, 1e-3);
    EXPECT_FLOAT_EQ(VisibleRect::getContentOrigin().x, 0);
    EXPECT_FLOAT_EQ(VisibleRect::getLogicRatio().x, 1);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Consts, QualityColoursAreTheSameWithAndWithoutAlpha) {
    for (int i = 0; i < 5; ++i) {
        // The alpha is dropped before comparing, and checked on its own as fully opaque.
        EXPECT_EQ(zib::Consts::RGB[i].rgb(), zib::Consts::RGB3[i]) << i;
        EXPECT_EQ(zib::Consts::RGB[i].a, 255) << i;
    }
}

}  // namespace
