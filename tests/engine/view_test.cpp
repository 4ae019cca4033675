/*
 * Builds views from a frame size in pixels, gives them a design resolution of 800x480 under a
 * policy, and compares the scales, sizes and viewport with worked values. Two tables drive most of
 * the checks: one reads back what the view derives from frame, design and policy, the other sends
 * window pixels through toDesign, which depends on those same results. The remaining tests cover
 * the unrounded width, the content scale factor, and a view whose design resolution was not set or
 * was refused. A fresh view is made for every table row, so no row sees the policy of the one
 * before.
 */
#include "engine/core/view.h"

#include <gtest/gtest.h>

namespace {

using eng::ResolutionPolicy;

struct PolicyCase {
    const char* name;
    float frameW, frameH;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    float windowW, windowH;
    float visibleW, visibleH;
    float originX, originY;
    eng::Rect viewport;
};

TEST(View, PoliciesFitTheDesignIntoTheFrame) {
    // Design 800x480 throughout.
    const PolicyCase cases[] = {
        {"fixed height, wide frame",
         1280,
         720,
         ResolutionPolicy::FixedHeight,
         1.5f,
         1.5f,
         853.333f,
         480,
         853.333f,
         480,
         0,
         0,
         {0, 0, 1280, 720}},
        {"fixed width, tall frame",
         1024,
         768,
         ResolutionPolicy::FixedWidth,
         1.28f,
         1.28f,
         800,
         600,
         800,
         600,
         0,
         0,
         {0, 0, 1024, 768}},
        {"show all letterboxes",
         1024,
         768,
         ResolutionPolicy::ShowAll,
         1.28f,
         1.28f,
         800,
         480,
         800,
         480,
         0,
         0,
         {0, 76.8f, 1024, 614.4f}},
        {"show all pillarboxes",
         2000,
         480,
         ResolutionPolicy::ShowAll,
         1,
         1,
         800,
         480,
         800,
         480,
         0,
         0,
         {600, 0, 800, 480}},
        {"exact fit stretches",
         1600,
         720,
         ResolutionPolicy::ExactFit,
         2,
         1.5f,
         800,
         480,
         800,
         480,
         0,
         0,
         {0, 0, 1600, 720}},
        {"no border crops",
         1024,
         768,
         ResolutionPolicy::NoBorder,
         1.6f,
         1.6f,
         800,
         480,
         640,
         480,
         80,
         0,
         {-128, 0, 1280, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::View v(c.frameW, c.frameH);
        v.setDesignResolution(800, 480, c.policy);
        // The scales get a tighter tolerance than the sizes, because expected sizes such as
        // 853.333 are themselves cut to three decimals.
        EXPECT_NEAR(v.scaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(v.scaleY(), c.scaleY, 1e-4);
        EXPECT_NEAR(v.windowSize().width, c.windowW, 1e-2);
        EXPECT_NEAR(v.windowSize().height, c.windowH, 1e-2);
        EXPECT_NEAR(v.visibleSize().width, c.visibleW, 1e-2);
        EXPECT_NEAR(v.visibleSize().height, c.visibleH, 1e-2);
        EXPECT_NEAR(v.visibleOrigin().x, c.originX, 1e-2);
        EXPECT_NEAR(v.visibleOrigin().y, c.originY, 1e-2);
        EXPECT_NEAR(v.viewport().origin.x, c.viewport.origin.x, 1e-2);
        EXPECT_NEAR(v.viewport().origin.y, c.viewport.origin.y, 1e-2);
        EXPECT_NEAR(v.viewport().size.width, c.viewport.size.width, 1e-2);
        EXPECT_NEAR(v.viewport().size.height, c.viewport.size.height, 1e-2);
        // The requested design size and the policy stay readable.
        EXPECT_EQ(v.designSize(), (eng::Size{800, 480}));
        EXPECT_EQ(v.policy(), c.policy);
    }
}

TEST(View, FixedHeightWidthIsNotRoundedAndPixelsFollowTheWindow) {
    eng::View v(1280, 720);
    v.setDesignResolution(800, 480, ResolutionPolicy::FixedHeight);
    // Rounding to whole units would give 853 or 854 here and leave a strip of the frame uncovered
    // or cut off.
    EXPECT_FLOAT_EQ(v.windowSize().width, 1280.0f / 1.5f);
    EXPECT_EQ(v.windowSizeInPixels(), v.windowSize());
    v.setContentScaleFactor(2);
    EXPECT_FLOAT_EQ(v.windowSizeInPixels().width, 2 * 1280.0f / 1.5f);
}

TEST(View, ToDesignMapsWindowPixelsThroughTheViewport) {
    struct Case {
        ResolutionPolicy policy;
        float frameW, frameH, px, py, x, y;
    };
    const Case cases[] = {
        {ResolutionPolicy::ShowAll, 1024, 768, 512, 384, 400, 240},
        // The top-left pixel of the letterbox's picture is the design's top-left.
        {ResolutionPolicy::ShowAll, 1024, 768, 0, 76.8f, 0, 480},
        {ResolutionPolicy::FixedHeight, 1280, 720, 0, 720, 0, 0},
        {ResolutionPolicy::FixedHeight, 1280, 720, 1280, 0, 853.333f, 480},
        {ResolutionPolicy::NoBorder, 1024, 768, 0, 0, 80, 480},
    };
    for (const auto& c : cases) {
        eng::View v(c.frameW, c.frameH);
        v.setDesignResolution(800, 480, c.policy);
        // Window pixels count down from the top and design units up from the bottom, so y is
        // flipped as well as scaled. Pixel (0, 76.8) under ShowAll lies 691.2 above the bottom;
        // less the 76.8 bar and divided by 1.28 that is 480.
        eng::Vec2 d = v.toDesign({c.px, c.py});
        EXPECT_NEAR(d.x, c.x, 1e-2) << static_cast<int>(c.policy);
        EXPECT_NEAR(d.y, c.y, 1e-2) << static_cast<int>(c.policy);
    }
}

TEST(View, WithoutDesignResolutionTheFrameIsTheDesignAndBadSizesAreRefused) {
    eng::View v(640, 360);
    EXPECT_EQ(v.windowSize(), (eng::Size{640, 360}));
    EXPECT_EQ(v.toDesign({0, 0}), (eng::Vec2{0, 360}));
    // A zero width would make the scale a division by zero, so the call must leave the earlier
    // state whole, scale 1 included.
    v.setDesignResolution(0, 480, ResolutionPolicy::ShowAll);
    EXPECT_EQ(v.windowSize(), (eng::Size{640, 360}));
    EXPECT_FLOAT_EQ(v.scaleX(), 1);
}

}  // namespace
