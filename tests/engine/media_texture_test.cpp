// Pictures and the texture store: decoding, keys, asynchronous loads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "engine/base/call_log.h"
#include "engine/core/engine.h"
#include "engine/format/image_size.h"
#include "engine/format/png.h"
#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"

namespace {

// Feeds the PNG codec, the image size readers and the texture store with small fixture files and
// with byte strings built in place. pngOf wraps data packed by deflated into a whole PNG, and
// jpegHeader writes just enough of a JPEG for its size to be read. Each store test runs its own
// HeadlessApp with the fixture directory as content and expects teardown to return 0. Asynchronous
// results need frames, so a test must step or run the app before it can expect a callback.
const std::string kFixtures = std::string(ZIB_FIXTURES_DIR) + "/engine";

eng_testing::HeadlessOptions fixtureApp() {
    eng_testing::HeadlessOptions o;
    o.content = kFixtures;
    return o;
}

TEST(Png, DecodesTheFixtureAndRoundTripsThroughTheEncoder) {
    auto bytes = eng::Files::readFile(kFixtures + "/pic4.png");
    ASSERT_TRUE(bytes);
    auto pic = eng::png::decode(*bytes);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 4);
    EXPECT_EQ(pic->height, 4);
    // Rows top-down: the top-left pixel is red, the bottom-right white at half alpha.
    EXPECT_EQ((std::vector<uint8_t>(pic->rgba.begin(), pic->rgba.begin() + 4)),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(pic->rgba.end() - 4, pic->rgba.end())),
              (std::vector<uint8_t>{255, 255, 255, 128}));

    auto encoded = eng::png::encode(*pic);
    ASSERT_TRUE(encoded);
    auto again = eng::png::decode(*encoded);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, pic->rgba);
}

TEST(Png, RefusesCorruptAndTruncatedBytes) {
    auto bytes = eng::Files::readFile(kFixtures + "/pic4.png");
    ASSERT_TRUE(bytes);
    std::string err;
    // The 30-byte piece keeps the 8-byte signature and ends inside the first chunk, IHDR, which
    // takes 4 + 4 + 13 + 4 = 25 bytes and so would end at byte 33.
    for (std::string bad : {std::string(), std::string("not a png"), bytes->substr(0, 30),
                            *eng::Files::readFile(kFixtures + "/corrupt.png")}) {
        EXPECT_FALSE(eng::png::decode(bad, &err)) << bad.size();
    }
    EXPECT_FALSE(eng::png::encode({2, 2, std::vector<uint8_t>(3)}));
}

// A PNG of the given header and compressed pixel rows.
std::string pngOf(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType,
                  const std::string& idat) {
    // PNG stores integers high byte first: 8192 is 0x2000 and becomes 00 00 20 00. The brace list
    // keeps the zero bytes, which a C string would end at.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        // The CRC covers type and data but not the length in front, so body is built first and the
        // length added outside it. A chunk thus costs 12 bytes beyond its data.
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
    };
    const std::string ihdr =
        be32(w) + be32(h) +
        std::string{static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) +
           chunk("IEND", "");
}

std::string deflated(const std::string& bytes) {
    // size goes in as the room available, compressBound's worst case, and comes back as the bytes
    // written; without the resize below the string would keep zero padding after the stream.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

// A header may claim any size. One over 8192 a side, or one that asks for
// more pixels than its file could hold at deflate's best, is refused before
// anything is allocated for it: 69 bytes once cost more than a gigabyte.
TEST(Png, AHeaderAskingForMoreThanTheFileCanHoldIsRefusedBeforeAnyAllocation) {
    const std::string fewZeros = deflated(std::string(100, '\0'));
    // The signature takes 8 bytes, IHDR 25, IDAT 12 + 12 and IEND 12, which makes 69. The chunk
    // checksums are valid, so they cannot be what gets the picture refused.
    const std::string bomb = pngOf(16384, 16384, 8, 6, fewZeros.substr(0, 12));
    EXPECT_EQ(bomb.size(), 69u);
    // A side of 8192 is within the limit, so this one must fail on the pixel check: 8192 * 8192 *
    // 4 is about 268 million bytes, while deflate expands at most about 1032 to 1, some 71,000
    // bytes from 69.
    const std::string smallerBomb = pngOf(8192, 8192, 8, 6, fewZeros.substr(0, 12));
    // One row of 8192 grey pixels, and the rows of a 64 x 64 picture.
    const std::string wideRow = deflated(std::string(1 + 8192, '\0'));
    std::string rows;
    for (int y = 0; y < 64; ++y) rows += '\0' + std::string(64 * 4, '\x7f');
    const std::string square = deflated(rows);
    struct Case {
        const char* label;
        std::string bytes;
        const char* why;  // null: decoded
    };
    const Case cases[] = {
        {"69 bytes asking for 16384 x 16384", bomb, "picture size out of range"},
        {"69 bytes asking for 8192 x 8192", smallerBomb, "more pixels than the file can hold"},
        {"8193 wide", pngOf(8193, 1, 8, 0, wideRow), "picture size out of range"},
        {"8192 wide", pngOf(8192, 1, 8, 0, wideRow), nullptr},
        {"64 x 64 RGBA", pngOf(64, 64, 8, 6, square), nullptr},
        {"64 x 64 RGBA claiming 4096 x 4096", pngOf(4096, 4096, 8, 6, square),
         "more pixels than the file can hold"},
        {"1-bit grey 8192 x 8192 in a few bytes", pngOf(8192, 8192, 1, 0, fewZeros),
         "more pixels than the file can hold"},
    };
    for (const Case& c : cases) {
        std::string err;
        auto pic = eng::png::decode(c.bytes, &err);
        if (!c.why) {
            EXPECT_TRUE(pic) << c.label << ": " << err;
            continue;
        }
        EXPECT_FALSE(pic) << c.label;
        // Matching the reason shows which check refused the picture; a bare failure would also
        // pass if the short pixel data had stopped the decode.
        EXPECT_NE(err.find(c.why), std::string::npos) << c.label << ": " << err;
        eng::Image image;
        EXPECT_FALSE(image.initWithBytes(c.bytes, "bomb.png")) << c.label;
    }
    // The header reader holds the same side limit.
    EXPECT_FALSE(eng::format::pngSize(pngOf(8193, 1, 8, 0, wideRow)));
    ASSERT_TRUE(eng::format::pngSize(pngOf(8192, 1, 8, 0, wideRow)));
}

// Writes the start marker, an optional APP0 segment and a baseline frame header, with no tables or
// scan after them. The frame length 0x000B counts itself: 2 + 1 precision + 2 height + 2 width + 1
// component count + 3 for that component = 11. Height goes before width, the reverse of the
// parameters: 360 is 0x0168 and is written as 01 68.
std::string jpegHeader(int w, int h, bool withApp0) {
    std::string s = "\xFF\xD8";
    // The explicit length is needed because the literal holds a zero byte, at which the plain C
    // string constructor would stop.
    if (withApp0) s += std::string("\xFF\xE0\x00\x06JFIF", 8);  // length 6 includes itself
    s += std::string("\xFF\xC0\x00\x0B\x08", 5);
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 255);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 255);
    s += std::string("\x01\x01\x11\x00", 4);
    return s;
}

TEST(ImageSize, ReadsJpegFrameHeadersAndRefusesBrokenOnes) {
    // Unequal sides would expose a swapped width and height. The piece cut at 14 bytes holds the
    // start marker (2), APP0 (8) and the frame's marker and length (4), so it ends before any
    // size.
    struct Case {
        std::string bytes;
        int w, h;  // 0: refused
    } cases[] = {
        {jpegHeader(640, 360, true), 640, 360},
        {jpegHeader(300, 1024, false), 300, 1024},
        {jpegHeader(0, 10, false), 0, 0},
        {jpegHeader(8192, 8192, false), 8192, 8192},
        {jpegHeader(8193, 100, false), 0, 0},
        {jpegHeader(100, 65535, false), 0, 0},
        {jpegHeader(640, 360, true).substr(0, 14), 0, 0},
        {"\xFF\xD8\xFF\xDA\x00\x02", 0, 0},  // scan before any frame header
        {"GIF89a", 0, 0},
    };
    for (const auto& c : cases) {
        auto size = eng::format::imageSize(c.bytes);
        if (c.w == 0) {
            EXPECT_FALSE(size) << c.bytes.size();
        } else {
            ASSERT_TRUE(size);
            EXPECT_EQ(size->width, c.w);
            EXPECT_EQ(size->height, c.h);
        }
    }
    eng::Image img;
    // A JPEG header alone is enough for initWithBytes to succeed and give a size, so a true result
    // does not mean that there are pixels.
    ASSERT_TRUE(img.initWithBytes(jpegHeader(64, 32, true)));
    EXPECT_EQ(img.width(), 64);
    EXPECT_FALSE(img.hasPixels());
}

TEST(TextureStore, SyncAddsAreKeyedByFullPathAndFailWithOneLogLine) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& store = app.engine().textures();
    eng::Texture* t = store.addImage("pic4.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->contentSize(), (eng::Size{4, 4}));
    EXPECT_EQ(t->maxS(), 1.0f);
    EXPECT_TRUE(t->hasPixels());
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->pixels()[15 * 4], 128);  // white at half alpha, premultiplied
    // The relative name and the full path must resolve to one key, or the file would be decoded
    // and stored twice; the decode count of 1 below rules that out.
    EXPECT_EQ(store.addImage(kFixtures + "/pic4.png"), t);
    EXPECT_EQ(store.get("pic4.png"), t);
    EXPECT_EQ(store.get(kFixtures + "/pic4.png"), t);
    EXPECT_EQ(eng::Texture::byId(t->id()), t);
    EXPECT_EQ(store.decodeCount(), 1u);

    app.clearLog();
    EXPECT_EQ(store.addImage("missing.png"), nullptr);
    EXPECT_EQ(app.countLog("missing.png"), 1u);
    app.clearLog();
    EXPECT_EQ(store.addImage("corrupt.png"), nullptr);
    EXPECT_EQ(app.countLog("corrupt.png"), 1u);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(TextureStore, AnImageUnderAPresentKeyKeepsTheStoredTexture) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& store = app.engine().textures();
    eng::Image a, b;
    ASSERT_TRUE(a.initWithRgba(1, 1, {1, 2, 3, 255}));
    // Two pixels wide on purpose: if the second add replaced the stored picture, first would
    // report width 2.
    ASSERT_TRUE(b.initWithRgba(2, 1, std::vector<uint8_t>(8, 9)));
    eng::Texture* first = store.addImage(a, "ui.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.addImage(b, "ui.png"), first);
    EXPECT_EQ(first->width(), 1);
    EXPECT_EQ(store.get("ui.png"), first);
    EXPECT_EQ(store.addImage(eng::Image(), "empty.png"), nullptr);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(TextureStore, RemoveUnusedKeepsTexturesOthersHold) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& store = app.engine().textures();
    eng::Image img;
    ASSERT_TRUE(img.initWithRgba(1, 1, {0, 0, 0, 0}));
    // This RefPtr is the reference that makes the texture count as used; "loose" has only the
    // store's once the frame ends.
    eng::RefPtr<eng::Texture> held = store.addImage(img, "held");
    store.addImage(img, "loose");
    app.step();  // what was made this frame is autoreleased until its end
    EXPECT_EQ(store.removeUnused(), 1u);
    EXPECT_EQ(store.get("loose"), nullptr);
    EXPECT_EQ(store.get("held"), held.get());
    EXPECT_TRUE(store.remove("held"));
    EXPECT_FALSE(store.remove("held"));
    // remove gives up the store's reference without destroying the texture; the 1 left is the
    // test's own.
    EXPECT_EQ(held->refCount(), 1);
    held = nullptr;
    EXPECT_EQ(app.teardown(), 0);
}

TEST(TextureStore, AsyncLoadsCompleteOnALaterFrameAndShareOneDecode) {
    eng_testing::HeadlessApp app(fixtureApp());
    auto& store = app.engine().textures();
    std::vector<std::string> order;
    std::vector<eng::Texture*> got;
    std::vector<uint64_t> frames;
    // order, got and frames grow together, so one index reads all three. label is copied because
    // the callback runs after request has returned; the vectors are captured by reference and
    // outlive the callbacks awaited below.
    auto request = [&](const std::string& path, const std::string& label) {
        store.addImageAsync(path, [&, label](eng::Texture* t) {
            order.push_back(label);
            got.push_back(t);
            frames.push_back(eng::currentFrame());
        });
    };
    request("pic4.png", "first");
    request(kFixtures + "/pic4.png", "second");  // the same file by its full path
    request("missing.png", "missing");
    request("corrupt.png", "corrupt");
    EXPECT_TRUE(order.empty());  // never inside the call
    // Requests are counted, not files: pic4 is in there twice.
    EXPECT_EQ(store.pendingCount(), 4u);
    uint64_t asked = eng::currentFrame();
    // Frames run as fast as the machine goes; the worker may need real time.
    ASSERT_TRUE(app.runUntil(
        [&] {
            // All four answers are needed before the lookups below, which index got by a label's
            // position in order; an absent label would give a position past the end.
            if (order.size() == 4) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        },
        10000));
    for (uint64_t f : frames) EXPECT_GT(f, asked);

    // Callbacks of one path run in request order.
    auto first = std::find(order.begin(), order.end(), "first") - order.begin();
    auto second = std::find(order.begin(), order.end(), "second") - order.begin();
    EXPECT_LT(first, second);
    EXPECT_NE(got[first], nullptr);
    EXPECT_EQ(got[first], got[second]);
    EXPECT_EQ(got[std::find(order.begin(), order.end(), "missing") - order.begin()], nullptr);
    EXPECT_EQ(got[std::find(order.begin(), order.end(), "corrupt") - order.begin()], nullptr);
    EXPECT_EQ(store.decodeCount(), 2u);  // pic4 once, corrupt once
    EXPECT_EQ(store.get("pic4.png"), got[first]);
    EXPECT_EQ(store.pendingCount(), 0u);

    // A stored texture still answers on a later frame, without decoding.
    bool answered = false;
    store.addImageAsync("pic4.png", [&](eng::Texture* t) { answered = t == got[first]; });
    EXPECT_FALSE(answered);
    app.step();
    EXPECT_TRUE(answered);
    EXPECT_EQ(store.decodeCount(), 2u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(TextureStore, RequestsLeftAtTeardownAreDroppedWithoutACall) {
    bool called = false;
    {
        eng_testing::HeadlessApp app(fixtureApp());
        eng::RefPtr<eng::Node> held = eng::Node::create();
        app.engine().textures().addImageAsync("pic4.png",
                                              [&called, held](eng::Texture*) { called = true; });
        // The copy captured in the callback still holds the node, so dropping the request has to
        // release it too. No frame is stepped before teardown, so the result has not been
        // delivered by then.
        held = nullptr;
        EXPECT_EQ(app.teardown(), 0);
    }
    EXPECT_FALSE(called);
}

}  // namespace
