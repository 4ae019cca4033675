// Sprite frames: the sheet formats, look-ups, removal of unused frames, and
// sprites made from frames.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/format/plist.h"
#include "engine/format/png.h"
#include "engine/format/sheet_pack.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/files.h"
#include "engine/render/frame_store.h"
#include "engine/render/shader.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"

namespace {

const std::string kFixtures = std::string(ZIB_FIXTURES_DIR) + "/engine";

// Options that make the engine fixture folder the app's content root, so tests can name sheets and
// pictures without a path.
eng_testing::HeadlessOptions fixtureApp() {
    eng_testing::HeadlessOptions o;
    o.content = kFixtures;
    return o;
}

// A copy by value of a frame's geometry. It stays usable after the frame itself is removed, and
// the defaulted comparison checks every field exactly, floats included.
struct FrameView {
    eng::Rect rect;
    bool rotated;
    eng::Vec2 offset;
    eng::Size original;
    bool operator==(const FrameView&) const = default;
};

FrameView view(const eng::SpriteFrame* f) {
    return {f->rect(), f->isRotated(), f->offset(), f->originalSize()};
}

TEST(FrameStore, FormatTwoAndItsFormatThreeTwinGiveTheSameFrames) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& frames = app.engine().frames();
    ASSERT_TRUE(frames.addSheetFile("sheet2.plist"));
    // Copied now because removeAll below drops the frames these pointers lead to.
    FrameView a2 = view(frames.find("a.png")), b2 = view(frames.find("b.png"));
    eng::Texture* tex = frames.find("a.png")->texture();
    EXPECT_EQ(tex, app.engine().textures().get("pic4.png"));
    // Empties the store first, so the frames compared next can only come from the second sheet.
    frames.removeAll();
    ASSERT_TRUE(frames.addSheetFile("sheet3.plist"));
    ASSERT_NE(frames.find("b.png"), nullptr);
    EXPECT_EQ(view(frames.find("a.png")), a2);
    EXPECT_EQ(view(frames.find("b.png")), b2);
    // The rect keeps the size as shown, 4 by 2, even though the frame is stored turned and covers
    // 2 by 4 pixels of the sheet.
    EXPECT_EQ(b2, (FrameView{{2, 0, 4, 2}, true, {1, -1}, {6, 4}}));
    EXPECT_EQ(a2, (FrameView{{0, 0, 2, 2}, false, {0, 0}, {2, 2}}));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(FrameStore, FormatsZeroAndOneAndAliasesAreRead) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& frames = app.engine().frames();
    // These dictionaries name no picture, so the texture is loaded here and handed to each
    // addSheet call.
    eng::Texture* tex = app.engine().textures().addImage("pic4.png");
    ASSERT_NE(tex, nullptr);
    eng::ValueMap f0;
    // Format 0 spells each number out under its own key. Position 1, 2 and size 3, 1 become the
    // rect {1, 2, 3, 1}; the offset and the original size are read the same way.
    f0["frames"].map()["n.png"].map() = eng::ValueMap{
        {"x", 1},         {"y", 2},        {"width", 3},         {"height", 1},
        {"offsetX", 0.5}, {"offsetY", -1}, {"originalWidth", 5}, {"originalHeight", 3}};
    f0["metadata"].map()["format"] = 0;
    ASSERT_TRUE(frames.addSheet(f0, tex, "f0"));
    EXPECT_EQ(view(frames.find("n.png")), (FrameView{{1, 2, 3, 1}, false, {0.5f, -1}, {5, 3}}));

    eng::ValueMap f1;
    // Format 1 packs the same facts into brace strings: "{{0, 1}, {2, 3}}" is x 0, y 1, width 2,
    // height 3. No rotation is given, so the frame counts as not rotated.
    f1["frames"].map()["m.png"].map() =
        eng::ValueMap{{"frame", "{{0, 1}, {2, 3}}"}, {"offset", "{0,0}"}, {"sourceSize", "{2,3}"}};
    f1["metadata"].map()["format"] = 1;
    ASSERT_TRUE(frames.addSheet(f1, tex, "f1"));
    EXPECT_EQ(view(frames.find("m.png")), (FrameView{{0, 1, 2, 3}, false, {}, {2, 3}}));

    eng::ValueMap f3;
    auto& e = f3["frames"].map()["x.png"].map();
    e = eng::ValueMap{{"textureRect", "{{0,0},{1,1}}"},
                      {"spriteOffset", "{0,0}"},
                      {"spriteSourceSize", "{1,1}"},
                      {"textureRotated", false}};
    // Has to follow the assignment above, which replaces the whole map and would wipe out aliases
    // set earlier.
    e["aliases"].vec() = {eng::Value("alias.png")};
    f3["metadata"].map()["format"] = 3;
    ASSERT_TRUE(frames.addSheet(f3, tex, "f3"));
    // Compares pointers: an alias is a second name for the same frame object, not a copy of it.
    EXPECT_EQ(frames.find("alias.png"), frames.find("x.png"));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(FrameStore, BadSheetsAddNothingAndLogOnce) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& frames = app.engine().frames();
    eng::Texture* tex = app.engine().textures().addImage("pic4.png");
    // A file name selects addSheetFile and makes the format irrelevant. Without one, 7 builds a
    // dictionary that declares that format, and -1 stands for an empty dictionary.
    struct Case {
        const char* file;  // through addSheetFile, or
        int format;        // a dictionary of this format with no file
    } cases[] = {{"missing.plist", 0}, {"corrupt.plist", 0}, {nullptr, 7}, {nullptr, -1}};
    for (const auto& c : cases) {
        // Cleared for each case, so the single line expected below belongs to this case alone.
        app.clearLog();
        if (c.file) {
            EXPECT_FALSE(frames.addSheetFile(c.file)) << c.file;
            EXPECT_FALSE(frames.isLoaded(c.file));
        } else if (c.format >= 0) {
            eng::ValueMap m;
            // The frame entry is well formed, which leaves the format number as the thing to be
            // refused.
            m["frames"].map()["z.png"].map()["frame"] = "{{0,0},{1,1}}";
            m["metadata"].map()["format"] = c.format;
            EXPECT_FALSE(frames.addSheet(m, tex, "bad"));
        } else {
            EXPECT_FALSE(frames.addSheet(eng::ValueMap{}, tex, "bad"));
        }
        EXPECT_EQ(app.logLines().size(), 1u) << (c.file ? c.file : "dictionary");
    }
    // Checked once after all cases, because the count would show a frame left behind by any of
    // them.
    EXPECT_EQ(frames.size(), 0u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(FrameStore, ASheetThatLostAFrameIsNoLongerLoadedAndCanBeAddedAgain) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& frames = app.engine().frames();
    ASSERT_TRUE(frames.addSheetFile("sheet2.plist"));
    EXPECT_TRUE(frames.isLoaded("sheet2.plist"));
    // A sprite keeps "a.png" in use; "b.png" is held by the store alone.
    eng::RefPtr<eng::Sprite> user = eng::Sprite::createWithSpriteFrameName("a.png");
    app.step();  // what was made this frame is autoreleased until its end
    // The return value is the number of frames dropped. Only "b.png" goes, since the sprite still
    // holds a reference to "a.png".
    EXPECT_EQ(frames.removeUnused(), 1u);
    EXPECT_EQ(frames.find("b.png"), nullptr);
    EXPECT_NE(frames.find("a.png"), nullptr);
    EXPECT_FALSE(frames.isLoaded("sheet2.plist"));

    ASSERT_TRUE(frames.addSheetFile("sheet2.plist"));
    EXPECT_TRUE(frames.isLoaded("sheet2.plist"));
    EXPECT_NE(frames.find("b.png"), nullptr);
    app.step();
    // The sheet's fresh "a.png" replaced the one the sprite holds. With both
    // frames in use nothing goes and the sheet stays loaded.
    eng::RefPtr<eng::SpriteFrame> a = frames.find("a.png"), b = frames.find("b.png");
    EXPECT_EQ(frames.removeUnused(), 0u);
    EXPECT_TRUE(frames.isLoaded("sheet2.plist"));
    // The references have to go before teardown, which counts every object still alive and is
    // expected to report 0.
    a = b = nullptr;
    user = nullptr;
    EXPECT_EQ(app.teardown(), 0);
}

TEST(FrameStore, AFrameNameAlreadyPresentIsReplaced) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& frames = app.engine().frames();
    ASSERT_TRUE(frames.addSheetFile("sheet2.plist"));
    eng::Image img;
    // 8 by 8 pixels at 4 bytes each need exactly 256 bytes.
    ASSERT_TRUE(img.initWithRgba(8, 8, std::vector<uint8_t>(256, 0)));
    eng::Texture* other = app.engine().textures().addImage(img, "other");
    frames.addFrame(eng::SpriteFrame::create(other, {0, 0, 8, 8}), "a.png");
    EXPECT_EQ(frames.find("a.png")->texture(), other);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Sprite, AMissingFrameGivesAnEmptySpriteWithOneLogLineWhileFindAnswersNull) {
    eng_testing::HeadlessApp app(fixtureApp());
    app.clearLog();
    // A plain look-up may miss without a log line; the line expected later comes from making the
    // sprite.
    EXPECT_EQ(app.engine().frames().find("nothere.png"), nullptr);
    EXPECT_EQ(app.logLines().size(), 0u);
    auto* scene = eng::Scene::create();
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("nothere.png");
    // A missing frame still gives a sprite, so a scene can be built around it. It has no texture
    // and zero size, and it draws nothing when the scene is stepped.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(s->contentSize(), (eng::Size{}));
    EXPECT_EQ(app.logLines().size(), 1u);
    EXPECT_EQ(app.countLog("nothere.png"), 1u);
    scene->addChild(s);
    app.engine().replaceScene(scene);
    app.step();
    EXPECT_TRUE(app.drawList().empty());
    // A missing file, by contrast, gives null.
    EXPECT_EQ(eng::Sprite::create("nothere.png"), nullptr);
    EXPECT_EQ(app.teardown(), 0);
}

// Texture coordinates per corner (bl, br, tl, tr).
std::vector<eng::Vec2> uvs(const eng::Sprite& s) {
    std::vector<eng::Vec2> out;
    for (const auto& v : s.quad()) out.push_back(v.texCoord);
    return out;
}

TEST(Sprite, FramesMapToTheirTexturePartRotatedAndTrimmedOnesIncluded) {
    eng_testing::HeadlessApp app(fixtureApp());
    ASSERT_TRUE(app.engine().frames().addSheetFile("sheet2.plist"));
    eng::Sprite* a = eng::Sprite::createWithSpriteFrameName("a.png");
    // The sheet is 4 by 4, so a 2 by 2 frame at its corner spans 0 to 0.5 both ways. V grows
    // downwards, which gives the bottom corners 0.5 and the top ones 0.
    EXPECT_EQ(uvs(*a), (std::vector<eng::Vec2>{{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}}));

    // b.png: 4x2 shown, stored turned clockwise at x 2..4, y 0..4 of the sheet;
    // the picture's top-left corner is at the region's top-right.
    eng::Sprite* b = eng::Sprite::createWithSpriteFrameName("b.png");
    EXPECT_EQ(b->contentSize(), (eng::Size{6, 4}));
    // The region spans u 0.5 to 1 and v 0 to 1. Its top-right, {1, 0}, is the picture's top-left,
    // listed third; the picture's bottom-left, listed first, falls on the region's top-left, {0.5,
    // 0}.
    EXPECT_EQ(uvs(*b), (std::vector<eng::Vec2>{{0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 1}}));
    // Trim: centred in 6x4 and moved by the offset (1, -1).
    EXPECT_EQ(b->quad()[0].position, (eng::Vec2{2, 0}));
    EXPECT_EQ(b->quad()[3].position, (eng::Vec2{6, 2}));

    b->setFlippedX(true);
    // Flipping swaps the left and right corners of each row: the bottom-left now has what the
    // bottom-right had, and the top pair likewise.
    EXPECT_EQ(uvs(*b), (std::vector<eng::Vec2>{{0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}}));
    // The x offset changes sign, so the left edge is (6 - 4) / 2 - 1 = 0; the y offset stays as it
    // was.
    EXPECT_EQ(b->quad()[0].position, (eng::Vec2{0, 0}));  // the offset mirrors too

    a->setSpriteFrame("b.png");
    EXPECT_TRUE(a->isFrameDisplayed(app.engine().frames().find("b.png")));
    // An unknown name must leave the current frame in place, unlike creating a sprite from one,
    // which gives an empty sprite.
    a->setSpriteFrame("nothere.png");  // kept as it was
    EXPECT_TRUE(a->isFrameDisplayed(app.engine().frames().find("b.png")));
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Sprite, DrawsItsFrameWithBlendProgramAndColour) {
    eng_testing::HeadlessApp app(fixtureApp());
    ASSERT_TRUE(app.engine().frames().addSheetFile("sheet2.plist"));
    auto* scene = eng::Scene::create();
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("a.png");
    s->setBlendFunc(eng::BlendFunc::additive());
    s->setOpacity(128);
    s->setColor({255, 0, 0});
    eng::ShaderProgram* grey = app.engine().programs().grey();
    s->setProgram(grey);
    scene->addChild(s);
    app.engine().replaceScene(scene);
    // The draw list describes what a step drew, so the sprite's settings have to be in place
    // before it.
    app.step();
    auto list = app.drawList();
    ASSERT_EQ(list.size(), 1u);
    const auto& c = list[0];
    EXPECT_EQ(c.kind, eng::CommandKind::QuadList);
    EXPECT_EQ(c.frameName, "a.png");
    EXPECT_EQ(c.textureId, s->texture()->id());
    // The rect is in sheet pixels, not in the 0 to 1 range of texture coordinates.
    EXPECT_EQ(c.textureRect, (eng::Rect{0, 0, 2, 2}));
    EXPECT_EQ(c.blend, eng::BlendFunc::additive());
    // Colour and opacity arrive joined in one value, with opacity 128 as the alpha. Red is still
    // 255, so the reported colour is not multiplied by the opacity.
    EXPECT_EQ(c.color, (eng::Color4B{255, 0, 0, 128}));
    EXPECT_EQ(c.programId, grey->id());
    ASSERT_EQ(c.vertices.size(), 4u);

    s->setProgram(nullptr);  // the default program again
    app.step();
    // The value -1 marks the default program. The list is fetched anew after the step, because the
    // copy taken earlier still describes the previous frame.
    EXPECT_EQ(app.drawList()[0].programId, -1);
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace

namespace {

// Every byte is r, alpha included, so solid(9, 2, 10) is a picture of 72 bytes whose pixels all
// have alpha 10.
eng::png::Picture solid(int w, int h, uint8_t r) {
    return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, r)};
}

TEST(SheetPack, PackedPicturesReadBackAsFramesShowingTheirOwnPixels) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto pic4 = eng::png::decode(*eng::Files::readFile(kFixtures + "/pic4.png"));
    ASSERT_TRUE(pic4);
    // One wide, one square and one tall picture, so the packer has to place shapes that do not
    // line up.
    std::vector<eng::sheet::Input> inputs = {
        {"wide.png", solid(9, 2, 10)}, {"pic4.png", *pic4}, {"tall.png", solid(3, 7, 20)}};
    auto packed = eng::sheet::pack(inputs);
    ASSERT_TRUE(packed);
    // Written and read back as any sheet would be.
    std::string dir = app.writablePath();
    // The picture is written beside the plist under the very name given to describe, so the sheet
    // can find its texture when it is loaded.
    ASSERT_TRUE(eng::Files::writeFileAtomic(dir + "packed.png", *eng::png::encode(packed->sheet)));
    ASSERT_TRUE(eng::Files::writeFileAtomic(
        dir + "packed.plist",
        eng::plist::write(eng::Value(eng::sheet::describe(*packed, "packed.png")))));
    auto& frames = app.engine().frames();
    ASSERT_TRUE(frames.addSheetFile(dir + "packed.plist"));
    // All packed frames lie on one sheet, so the texture of any of them serves for the whole
    // check. Its pixels must still be held in memory, which the next line makes sure of.
    eng::Texture* sheet = frames.find("wide.png")->texture();
    ASSERT_TRUE(sheet->hasPixels());
    for (const auto& in : inputs) {
        eng::SpriteFrame* f = frames.find(in.name);
        ASSERT_NE(f, nullptr) << in.name;
        EXPECT_EQ(f->originalSize(), (eng::Size(in.picture.width, in.picture.height)));
        EXPECT_FALSE(f->isRotated());
        // Every pixel of the frame's rect is the input's (opaque ones compare
        // directly; the stored texture is premultiplied).
        for (int y = 0; y < in.picture.height; ++y) {
            for (int x = 0; x < in.picture.width; ++x) {
                // Byte offset of the pixel in the input, stored row by row with 4 bytes each. In a
                // picture 4 wide, x 1 and y 2 give (2 * 4 + 1) * 4 = 36.
                size_t src = (static_cast<size_t>(y) * in.picture.width + x) * 4;
                // Pixels that are not fully opaque are passed over, since premultiplying by alpha
                // changes their stored colour.
                if (in.picture.rgba[src + 3] != 255) continue;
                // The same sum for the sheet: the frame's top-left corner is added to x and y, and
                // a row is as long as the sheet is wide, not the frame.
                size_t dst = ((static_cast<size_t>(f->rect().minY()) + y) * sheet->width() +
                              static_cast<size_t>(f->rect().minX()) + x) *
                             4;
                ASSERT_EQ(sheet->pixels()[dst], in.picture.rgba[src]) << in.name << x << "," << y;
            }
        }
    }
    // Frames do not overlap.
    for (size_t i = 0; i < packed->frames.size(); ++i)
        for (size_t j = i + 1; j < packed->frames.size(); ++j) {
            const auto &a = packed->frames[i], &b = packed->frames[j];
            // Two frames are apart if, on either axis, one ends no later than the other begins.
            // With <=, frames that merely touch count as apart.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.name << " " << b.name;
        }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(SheetPack, RefusesEmptyDuplicateMalformedAndOversizedInput) {
    std::string err;
    EXPECT_FALSE(eng::sheet::pack({}, 1, 4096, &err));
    // Names become the keys by which frames are found, so two inputs may not share one, even with
    // equal pictures.
    EXPECT_FALSE(eng::sheet::pack({{"a.png", solid(2, 2, 1)}, {"a.png", solid(2, 2, 1)}}));
    // A 2 by 2 picture needs 16 bytes and this one has 3.
    EXPECT_FALSE(eng::sheet::pack({{"a.png", {2, 2, std::vector<uint8_t>(3)}}}));
    // The picture is 40 pixels wide and the sheet may be no larger than 32, so it cannot be placed
    // at all.
    EXPECT_FALSE(eng::sheet::pack({{"a.png", solid(40, 2, 1)}}, 1, 32));
}

}  // namespace
