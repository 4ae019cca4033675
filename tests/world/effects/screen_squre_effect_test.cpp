// The corner overlay: one picture mirrored into the four corners, widened by
// the logic ratio of a wide screen.
#include <gtest/gtest.h>

#include "app/game_application.h"
#include "app/visible_rect.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/testing/headless_app.h"
#include "world/effects/screen_squre_effect.h"

namespace {

// Lays the overlay out in a headless 960 by 480 app and compares its four children with places and
// scales worked out from the picture's own size. The design resolution comes before
// VisibleRect::init, and both before the overlay, because the expected layout rests on the ratio
// and layer size they give.
TEST(ScreenSqureEffect, TheFourCornersAtALogicRatioOfOnePointTwo) {
    eng_testing::HeadlessOptions options;
    options.width = 960;
    options.height = 480;
    options.content = ZIB_CONTENT_DIR;
    eng_testing::HeadlessApp app(options);
    app.engine().files().setSearchPaths(GameApplication::searchPaths());
    app.engine().view().setDesignResolution(800, 480, eng::ResolutionPolicy::FixedHeight);
    VisibleRect::init(true);
    // The fixed height keeps 480 units, so the width shows 960 of them: 960 / 800 = 1.2.
    ASSERT_NEAR(VisibleRect::getLogicRatio().x, 1.2f, 1e-4);
    {
        // The inner scope drops this reference before teardown counts what is left.
        eng::RefPtr<zib::ScreenSqureEffect> e(zib::ScreenSqureEffect::create("Screen/warning.png"));
        ASSERT_TRUE(e);
        ASSERT_EQ(e->childCount(), 4u);
        const auto* first = dynamic_cast<const eng::Sprite*>(e->children()[0]);
        ASSERT_NE(first, nullptr);
        const eng::Size pic = first->contentSize();
        const float W = VisibleRect::getLayerSize().width;
        const float H = VisibleRect::getLayerSize().height;
        EXPECT_FLOAT_EQ(W, 960.0f);
        // Half the widened width: a picture 100 wide gives 60, so the centres lie at 60 and 900
        // and the outer edges meet the screen's.
        const float hw = 1.2f * pic.width / 2.0f;
        const float hh = pic.height / 2.0f;
        struct Corner {
            float x, y, sx, sy;
        };
        // Top left, bottom left, top right, bottom right.
        const Corner want[4] = {{hw, H - hh, 1.2f, 1.0f},
                                {hw, hh, 1.2f, -1.0f},
                                {W - hw, H - hh, -1.2f, 1.0f},
                                {W - hw, hh, -1.2f, -1.0f}};
        // Child order counts here, and a negative scale mirrors the picture about its centre.
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const eng::Node* s = e->children()[static_cast<size_t>(i)];
            EXPECT_NEAR(s->positionX(), want[i].x, 1e-3);
            EXPECT_NEAR(s->positionY(), want[i].y, 1e-3);
            EXPECT_NEAR(s->scaleX(), want[i].sx, 1e-5);
            EXPECT_FLOAT_EQ(s->scaleY(), want[i].sy);
        }
        // Fading the parent then fades all four corners.
        EXPECT_TRUE(e->isCascadeOpacityEnabled());
    }
    EXPECT_EQ(zib::ScreenSqureEffect::create("Screen/no_such_picture.png"), nullptr);
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
