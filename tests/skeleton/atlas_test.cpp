/*
 * Checks how atlas text becomes pages and regions, in two layouts and with missing or malformed
 * parts, and how long a page's texture lives. Expected regions are written as table rows and
 * compared field by field through one helper. Tests that load textures keep their atlases in an
 * inner block, so these are destroyed before the app's teardown result is checked.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/testing/headless_app.h"
#include "skeleton/atlas.h"
#include "skeleton/support/fixture.h"

using namespace skel;
using skel_test::fixturePath;
using skel_test::readText;

namespace {

// What a region should hold after parsing. Positions and sizes are in pixels; u, v, u2 and v2 are
// fractions of the page, so 20 pixels on a 64 pixel page is 20/64.
struct RegionRow {
    const char* name;
    int x, y, width, height;
    float offsetX, offsetY;
    int originalWidth, originalHeight;
    bool rotate;
    int index;
    float u, v, u2, v2;
};

void expectRegion(const Atlas& atlas, const RegionRow& row) {
    SCOPED_TRACE(row.name);
    const AtlasRegion* r = atlas.findRegion(row.name);
    // A fatal failure leaves only this helper, so a missing region does not keep the caller's loop
    // from checking the remaining rows.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, row.x);
    EXPECT_EQ(r->y, row.y);
    EXPECT_EQ(r->width, row.width);
    EXPECT_EQ(r->height, row.height);
    EXPECT_FLOAT_EQ(r->offsetX, row.offsetX);
    EXPECT_FLOAT_EQ(r->offsetY, row.offsetY);
    EXPECT_EQ(r->originalWidth, row.originalWidth);
    EXPECT_EQ(r->originalHeight, row.originalHeight);
    EXPECT_EQ(r->rotate, row.rotate);
    EXPECT_EQ(r->index, row.index);
    EXPECT_FLOAT_EQ(r->u, row.u);
    EXPECT_FLOAT_EQ(r->v, row.v);
    EXPECT_FLOAT_EQ(r->u2, row.u2);
    EXPECT_FLOAT_EQ(r->v2, row.v2);
}

}  // namespace

TEST(Atlas, ReadsTheClassicLayout) {
    eng_testing::HeadlessApp app;
    {
        auto atlas = skel_test::fixtureAtlas();
        ASSERT_NE(atlas, nullptr);
        // Fatal, because the next line dereferences the first page.
        ASSERT_EQ(atlas->pages().size(), 1u);
        const AtlasPage& page = *atlas->pages()[0];
        EXPECT_EQ(page.name(), "fixture.png");
        EXPECT_EQ(page.width, 64);
        EXPECT_EQ(page.height, 64);
        EXPECT_EQ(page.format, "RGBA8888");
        EXPECT_EQ(page.minFilter, "Linear");
        EXPECT_EQ(page.magFilter, "Linear");
        EXPECT_EQ(page.repeat, "none");
        ASSERT_NE(page.texture(), nullptr);
        EXPECT_EQ(atlas->regions().size(), 3u);
        // A rotated region covers height x width pixels on its page.
        const RegionRow rows[] = {
            {"body", 0, 0, 20, 40, 2, 2, 24, 44, false, -1, 0, 0, 20 / 64.f, 40 / 64.f},
            {"arm", 20, 0, 30, 10, 0, 0, 30, 10, true, -1, 20 / 64.f, 0, 30 / 64.f, 30 / 64.f},
            {"body_red", 32, 0, 20, 40, 0, 0, 20, 40, false, 3, 0.5f, 0, 52 / 64.f, 40 / 64.f},
        };
        // The rotated "arm" is 30 x 10 but spans 10 across and 30 down from (20, 0): u2 is (20 +
        // 10) / 64 and v2 is (0 + 30) / 64. The unrotated "body_red" keeps its axes, so its u2 is
        // (32 + 20) / 64.
        for (const auto& row : rows) expectRegion(*atlas, row);
        EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Atlas, ReadsTheNewerLayoutWithBoundsAndOffsets) {
    eng_testing::HeadlessApp app;
    {
        auto atlas =
            Atlas::parse(readText(fixturePath("companion.atlas")), skel_test::textureLoader());
        ASSERT_NE(atlas, nullptr);
        const AtlasPage& page = *atlas->pages()[0];
        EXPECT_EQ(page.width, 128);
        EXPECT_TRUE(page.pma);
        EXPECT_FLOAT_EQ(page.scale, 0.5f);
        const RegionRow rows[] = {
            {"body", 64, 0, 20, 40, 2, 2, 24, 44, false, -1, 0.5f, 0, 84 / 128.f, 40 / 64.f},
            // Without offsets the original size is the region's own.
            {"arm", 90, 10, 30, 10, 0, 0, 30, 10, true, -1, 90 / 128.f, 10 / 64.f, 100 / 128.f,
             40 / 64.f},
        };
        // The page is not square here, so a mixed-up axis would show: "body" starts at 64 / 128 =
        // 0.5 across, while its 40 rows are divided by 64. The rotated "arm" ends at 90 + 10 = 100
        // across and 10 + 30 = 40 down.
        for (const auto& row : rows) expectRegion(*atlas, row);
        // A rotated region carries its angle as well as the flag.
        EXPECT_EQ(atlas->findRegion("arm")->degrees, 90);
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Atlas, PagesWithoutPicturesOrSizes) {
    eng_testing::HeadlessApp app;
    {
        // No loader: the atlas still parses, its pages have no texture.
        auto bare = Atlas::parse(readText(fixturePath("fixture.atlas")), {});
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->pages()[0]->texture(), nullptr);
        EXPECT_EQ(bare->regions().size(), 3u);

        // A page block without "size" takes the picture's size.
        auto sized = Atlas::parse("p.png\nr\n  xy: 16, 0\n  size: 16, 32\n",
                                  [](const std::string&) { return eng::Texture::create(32, 64); });
        ASSERT_NE(sized, nullptr);
        EXPECT_EQ(sized->pages()[0]->width, 32);
        // The fractions rest on the picture's 32 x 64 size: u is 16 / 32 and v2 is (0 + 32) / 64,
        // both 0.5. The page size must therefore be known before they are worked out.
        EXPECT_FLOAT_EQ(sized->findRegion("r")->u, 0.5f);
        EXPECT_FLOAT_EQ(sized->findRegion("r")->v2, 0.5f);
    }
    EXPECT_EQ(app.teardown(), 0);
}

// Each text breaks one rule, and a single bad line fails the whole parse: the result is null, not
// an atlas with the good parts.
TEST(Atlas, MalformedTextFailsWithOneLogLine) {
    const char* cases[] = {
        "size: 64,64\n",                                  // no page name
        "p.png\nsize: 64\n",                              // one number for two
        "p.png\nsize: 64,64\nr\n  xy: a, 2\n",            // not a number
        "p.png\nsize: 64,64\nr\n  size: -1, 4\n",         // negative size
        "p.png\nsize: 64,64\nr\n  bounds: 1, 2, 3\n",     // three numbers for four
        "p.png\nsize: 64,64\nr\n  offsets: 1,2,3,4,5\n",  // five numbers for four
        "p.png\nsize: 64,64\nr\n  index: first\n",        // not a number
        "p.png\nsize: 64,64\nr\n  rotate: sideways\n",    // neither a flag nor degrees
        "p.png\nsize: 64,64\nr\n  xy: 1, 2x\n",           // trailing text
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A new app for each text, so that the one log line counted belongs to that text alone.
        eng_testing::HeadlessApp app;
        EXPECT_EQ(Atlas::parse(text, {}), nullptr);
        EXPECT_EQ(app.logLines().size(), 1u);
    }
}

// Covers both limits at once: a name is cut to 255 bytes, and the list stops at 256 names.
TEST(AtlasPageNames, ListsTrimmedPngLinesUpTo256Names) {
    std::string text;
    std::string longName(252, 'n');
    longName += ".png";  // 256 bytes
    // The blank line, the indent, the trailing spaces and the carriage return must all be trimmed.
    // The name has 252 + 4 = 256 bytes, one too many, and loses its final "g"; it is still listed,
    // so the ".png" ending has to be recognised before the cut.
    text += "\n  " + longName + "  \r\nsize: 4,4\nr\n  xy: 0, 0\n";
    // Adds page1 to page256, which makes 257 pages with the long one. The last is dropped, so
    // index 255 holds page255.
    for (int i = 1; i < 257; ++i) text += "\npage" + std::to_string(i) + ".png\nsize: 4,4\n";
    auto names = atlasPageNames(text);
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names[0].size(), 255u);
    EXPECT_EQ(names[0], longName.substr(0, 255));
    EXPECT_EQ(names[1], "page1.png");
    EXPECT_EQ(names[255], "page255.png");

    EXPECT_EQ(atlasPageNames(readText(fixturePath("companion.atlas"))),
              std::vector<std::string>{"companion.png"});
}

// Regions share ownership of their page, and the page holds the texture, so a copied region must
// keep both alive after its source atlas is gone.
TEST(Atlas, RegionCopiedFromACompanionKeepsItsPage) {
    eng_testing::HeadlessApp app;
    {
        // The skinned-skeleton path: an atlas without pictures of its own
        // takes every region it can from a companion atlas.
        auto own = Atlas::parse(readText(fixturePath("fixture.atlas")), {});
        auto companion =
            Atlas::parse(readText(fixturePath("companion.atlas")), skel_test::textureLoader());
        ASSERT_TRUE(own && companion);
        app.step();  // drains the autorelease pool: only the page holds the texture
        // Kept only to compare identity later; this raw pointer does not hold the texture.
        eng::Texture* companionTexture = companion->pages()[0]->texture();
        // Iterates by reference, because the assignment has to overwrite the atlas's own regions.
        // Copying the whole region takes the page along with the coordinates, which would be
        // meaningless on another page.
        for (AtlasRegion& r : own->regions())
            if (const AtlasRegion* c = companion->findRegion(r.name)) r = *c;
        // Counted after the copying, so any change from here on comes from the two resets.
        int64_t live = eng::Ref::liveCount();
        companion.reset();
        EXPECT_EQ(eng::Ref::liveCount(), live)
            << "the copied regions hold the page and its texture";
        const AtlasRegion* body = own->findRegion("body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->page->name(), "companion.png");
        EXPECT_EQ(body->page->texture(), companionTexture);
        // The companion's position; the same region sits at x 0 in the fixture atlas.
        EXPECT_EQ(body->x, 64);
        // A region the companion lacks stays as it was.
        EXPECT_EQ(own->findRegion("body_red")->page->name(), "fixture.png");
        own.reset();
        // Exactly one object goes: the atlas was parsed without a loader and has no texture of its
        // own, so only the companion's is released.
        EXPECT_EQ(eng::Ref::liveCount(), live - 1) << "the last region gone, the texture goes too";
    }
    EXPECT_EQ(app.teardown(), 0);
}
