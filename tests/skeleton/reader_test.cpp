/*
 * Checks the JSON and binary readers against a fixture model, against each other and against
 * damaged input. Good input must give the expected data, equal from both forms; bad input must
 * give a null result and one log line. BinaryWriter closes the circle: its output from the JSON
 * model must match the stored binary file byte for byte, and it produces the bytes that later
 * tests damage. Log lines are read through a HeadlessApp, so tests that count them create the app
 * before calling a reader.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/headless_app.h"
#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"
#include "skeleton/support/fixture.h"

using namespace skel;
using skel_test::fixturePath;
using skel_test::readBytes;
using skel_test::readText;

TEST(SkeletonJson, ReadsTheFixtureModel) {
    eng_testing::HeadlessApp app;
    {
        // The atlas and the data live in this inner block so that they are destroyed before
        // teardown is checked at the end.
        auto atlas = skel_test::fixtureAtlas();
        auto data = skel_test::fixtureJson(atlas);
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->bones.size(), 3u);
        EXPECT_EQ(data->bones[2].name, "arm");
        EXPECT_EQ(data->bones[2].parent, 1);
        EXPECT_FLOAT_EQ(data->bones[1].y, 50);
        EXPECT_FLOAT_EQ(data->bones[1].scaleX, 1);

        ASSERT_EQ(data->slots.size(), 4u);
        const SlotData& ba = *data->findSlot("ba");
        EXPECT_EQ(ba.bone, 2);
        EXPECT_EQ(ba.attachment, "");
        EXPECT_EQ(ba.blend, BlendMode::Additive);
        // Colour bytes become fractions of 255, so alpha 128 is about 0.502 and not exactly one
        // half.
        EXPECT_NEAR(ba.color.a, 128 / 255.0, 1e-6);
        EXPECT_NEAR(data->findSlot("arm")->color.g, 0xcc / 255.0, 1e-6);

        ASSERT_EQ(data->skins.size(), 3u);
        const Skin* def = data->defaultSkin();
        ASSERT_NE(def, nullptr);
        const Attachment* body = def->find(0, "body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->type(), AttachmentType::Region);
        // The type check above is what makes this static_cast valid.
        const auto& region = static_cast<const RegionAttachment&>(*body);
        ASSERT_TRUE(region.region.has_value());
        EXPECT_EQ(region.region->page, atlas->pages()[0]);
        EXPECT_EQ(def->find(1, "arm")->type(), AttachmentType::Mesh);
        const auto& bd = static_cast<const BoxAttachment&>(*def->find(2, "bd"));
        EXPECT_TRUE(bd.vertices.weighted);
        EXPECT_EQ(bd.vertices.count, 4);
        // A run for each vertex: the number of influences, then that many bone indices. Here the
        // four runs are 1,1 then 1,1 then 2,1,2 then 1,1, which makes nine entries. The third
        // vertex follows bones 1 and 2. The five influences own x, y, weight triples in
        // vertices.values, in the same order.
        EXPECT_EQ(bd.vertices.bones, (std::vector<int>{1, 1, 1, 1, 2, 1, 2, 1, 1}));
        const Attachment* red = data->findSkin("skin1")->find(0, "body");
        EXPECT_EQ(static_cast<const RegionAttachment*>(red)->region->name, "body_red");
        EXPECT_FALSE(data->findSkin("skin1")->find(3, "ba") == nullptr);

        // Event defaults; one event carries no text at all.
        EXPECT_EQ(data->findEvent("hit")->intValue, 3);
        EXPECT_FLOAT_EQ(data->findEvent("hit")->floatValue, 0.5f);
        EXPECT_EQ(data->findEvent("hit")->string, "spark");
        // An absent string is kept apart from an empty one, hence the optional.
        EXPECT_FALSE(data->findEvent("attack_end")->string.has_value());

        const Animation* a = data->findAnimation("a");
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->duration, 1);
        EXPECT_FLOAT_EQ(data->findAnimation("short")->duration, 0.5f);
        EXPECT_EQ(data->findAnimation("c"), nullptr);
        const Timeline* events = a->eventTimeline();
        ASSERT_NE(events, nullptr);
        ASSERT_EQ(events->eventKeys.size(), 5u);
        // Keys take the event's defaults where they give nothing.
        EXPECT_EQ(events->eventKeys[0].intValue, 3);
        EXPECT_EQ(events->eventKeys[0].string, "spark");
        // The third key gives its own number and text, which win over the event's defaults of 3
        // and "spark".
        EXPECT_EQ(events->eventKeys[2].intValue, 7);
        EXPECT_EQ(events->eventKeys[2].string, "boom");
        EXPECT_FALSE(events->eventKeys[4].string.has_value());
        EXPECT_EQ(data->countEvents("a", "attack_begin"), 2);
        EXPECT_EQ(data->countEvents("b", "attack_begin"), 0);
        // An animation name that does not exist counts as zero events; it is not an error.
        EXPECT_EQ(data->countEvents("none", "attack_begin"), 0);
        auto sounds = data->eventKeys("sound");
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0].string, "hit2");
        EXPECT_EQ(sounds[1].string, "swing");

        const Animation* b = data->findAnimation("b");
        const Timeline* order = nullptr;
        for (const auto& t : b->timelines)
            if (t.kind == TimelineKind::DrawOrder) order = &t;
        ASSERT_NE(order, nullptr);
        // The data holds a complete permutation of the four slots, whereas the JSON form gives
        // offsets for single slots, as the draw order case further down shows.
        EXPECT_EQ(order->drawOrderKeys[0].order, (std::vector<int>{2, 0, 1, 3}));
        EXPECT_TRUE(order->drawOrderKeys[1].order.empty());
        const Timeline* rotate = b->findBoneTimeline(1, TimelineKind::Rotate);
        ASSERT_NE(rotate, nullptr);
        EXPECT_EQ(rotate->boneKeys[0].curve.type, CurveType::Stepped);
        EXPECT_EQ(rotate->boneKeys[1].curve.type, CurveType::Bezier);
        const Timeline* translate = b->findBoneTimeline(2, TimelineKind::Translate);
        EXPECT_EQ(translate->boneKeys[0].curve.type, CurveType::Bezier);
        EXPECT_FLOAT_EQ(translate->boneKeys[0].curve.cx2, 0.7f);
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(SkeletonReaders, JsonAndBinaryGiveEqualData) {
    eng_testing::HeadlessApp app;
    {
        auto atlas = skel_test::fixtureAtlas();
        // Scaling by 1 or 2 leaves ordinary float values exact, but 0.37 forces rounding, so it
        // also exercises whether the two readers compute their products alike.
        for (float scale : {1.0f, 2.0f, 0.37f}) {
            SCOPED_TRACE(scale);
            auto json = skel_test::fixtureJson(atlas, scale);
            auto binary = skel_test::fixtureBinary(atlas, scale);
            ASSERT_TRUE(json && binary);
            EXPECT_TRUE(*json == *binary);
        }
        // Both readers accept a null atlas, which lets the later tests work without textures.
        auto json = skel_test::fixtureJson(nullptr);
        auto binary = skel_test::fixtureBinary(nullptr);
        ASSERT_TRUE(json && binary);
        EXPECT_TRUE(*json == *binary);
        // The comparison itself must see a difference.
        EXPECT_FALSE(*skel_test::fixtureJson(atlas, 2) == *binary);
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(SkeletonReaders, CommittedBinaryIsWhatTheWriterMakes) {
    // Any change to the writer's output, even one the reader would still accept, shows up here and
    // calls for a regenerated fixture.
    auto data = skel_test::fixtureJson(nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(BinaryWriter::write(*data), readBytes(fixturePath("fixture.skel")))
        << "regenerate tests/fixtures/skeleton/fixture.skel with skelc";
}

TEST(SkeletonReaders, ScaleAppliesToLengthsAndPositionsOnly) {
    // The unscaled model comes from JSON and the doubled one from the binary form, so the ratios
    // below must hold across the two readers.
    auto one = skel_test::fixtureJson(nullptr, 1);
    auto two = skel_test::fixtureBinary(nullptr, 2);
    ASSERT_TRUE(one && two);
    EXPECT_FLOAT_EQ(two->bones[1].y, 2 * one->bones[1].y);
    EXPECT_FLOAT_EQ(two->bones[1].length, 2 * one->bones[1].length);
    const Animation& a1 = *one->findAnimation("a");
    const Animation& a2 = *two->findAnimation("a");
    // Translation keys are distances and follow the scale, so 240 here stands for 120 in the
    // unscaled model. Rotation keys are angles and must come out unchanged.
    EXPECT_FLOAT_EQ(a2.findBoneTimeline(0, TimelineKind::Translate)->boneKeys[1].x, 240);
    EXPECT_FLOAT_EQ(a2.findBoneTimeline(1, TimelineKind::Rotate)->boneKeys[1].x,
                    a1.findBoneTimeline(1, TimelineKind::Rotate)->boneKeys[1].x);
    const auto& box1 = static_cast<const BoxAttachment&>(*one->defaultSkin()->find(2, "bd"));
    const auto& box2 = static_cast<const BoxAttachment&>(*two->defaultSkin()->find(2, "bd"));
    // Weighted values are x, y, weight: positions double, weights stay.
    for (size_t i = 0; i < box1.vertices.values.size(); ++i) {
        // Values 0 and 1 double, value 2 is a weight and stays, values 3 and 4 double again, and
        // so on.
        float factor = i % 3 == 2 ? 1 : 2;
        EXPECT_FLOAT_EQ(box2.vertices.values[i], factor * box1.vertices.values[i]) << i;
    }
}

TEST(SkeletonJson, IgnoredFeaturesAreLoggedOnceAndTheRestIsRead) {
    eng_testing::HeadlessApp app;
    auto data = JsonReader::read(R"({
        "bones": [{"name": "root"}, {"name": "b", "parent": "root", "transform": "noScale"}],
        "ik": [{"name": "k"}],
        "skins": {"default": {}},
        "animations": {"x": {"deform": {}, "ik": {}},
                       "y": {"deform": {}, "bones": {"b": {"translatex": []}}}}})",
                                 nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->animations.size(), 2u);
    // inherit mode, ik constraints, "deform", animation "ik", "translatex"
    EXPECT_EQ(app.logLines().size(), 5u);
}

// Every case breaks one rule of the format, and the reader must answer with null and a single
// line, so an error must not be reported again by outer levels as the read unwinds.
TEST(SkeletonJson, InconsistentFilesFailWithOneLogLine) {
    // Shared by most cases: "root" is bone 0 and "b" is bone 1, so a bone index of 2 or more is
    // out of range.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "b", "parent": "root"}])";
    // A weighted vertex is an influence count followed by bone, x, y, weight for each influence.
    // In "weighted counts" the first vertex is 1, 0, 1, 2, 1; the second announces 3 influences,
    // which need twelve numbers, and three are left. In "weighted bone index" the vertex names
    // bone 9 of two.
    struct Case {
        const char* what;
        // In "triangle out of range" four uv numbers make two vertices, so index 2 does not exist.
        // In "draw order clash" slot "s" moves from place 0 to 1 while offset 0 keeps "t" at place
        // 1, so both claim the same place. "short vertex list" announces a hundred million
        // vertices but holds two numbers, so a declared count cannot be taken at its word.
        std::string text;
    } cases[] = {
        {"not JSON", "{\"bones\": [}"},
        {"truncated", readText(fixturePath("fixture.json")).substr(0, 700)},
        {"deep nesting", std::string(100000, '[')},
        {"no bones", "{}"},
        {"missing parent bone",
         R"({"bones": [{"name": "root"}, {"name": "b", "parent": "nobody"}]})"},
        {"parent after child", R"({"bones": [{"name": "b", "parent": "root"}, {"name": "root"}]})"},
        {"bone twice", R"({"bones": [{"name": "root"}, {"name": "root"}]})"},
        {"slot of no bone", "{" + bones + R"(, "slots": [{"name": "s", "bone": "x"}]})"},
        {"bad colour",
         "{" + bones + R"(, "slots": [{"name": "s", "bone": "b", "color": "ff00zz00"}]})"},
        {"number as text", "{" + bones + R"(, "slots": [{"name": 3, "bone": "b"}]})"},
        {"skin of no slot", "{" + bones + R"(, "skins": {"default": {"s": {"a": {}}}}})"},
        {"weighted counts", "{" + bones + R"(, "slots": [{"name": "s", "bone": "b"}],
            "skins": {"default": {"s": {"box": {"type": "boundingbox", "vertexCount": 2,
            "vertices": [1, 0, 1, 2, 1, 3, 1, 1, 5]}}}}})"},
        {"weighted bone index", "{" + bones + R"(, "slots": [{"name": "s", "bone": "b"}],
            "skins": {"default": {"s": {"box": {"type": "boundingbox", "vertexCount": 1,
            "vertices": [1, 9, 1, 2, 1]}}}}})"},
        {"short vertex list", "{" + bones + R"(, "slots": [{"name": "s", "bone": "b"}],
            "skins": {"default": {"s": {"box": {"type": "boundingbox", "vertexCount": 100000000,
            "vertices": [1, 2]}}}}})"},
        {"triangle out of range", "{" + bones + R"(, "slots": [{"name": "s", "bone": "b"}],
            "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 1],
            "triangles": [0, 1, 2], "vertices": [0, 0, 1, 1]}}}}})"},
        {"unknown attachment type", "{" + bones + R"(, "slots": [{"name": "s", "bone": "b"}],
            "skins": {"default": {"s": {"a": {"type": "sprite"}}}}})"},
        {"keys out of order", "{" + bones + R"(, "animations": {"x": {"bones": {"b": {"rotate":
            [{"time": 0.5, "angle": 1}, {"time": 0.2, "angle": 2}]}}}}})"},
        {"unknown bone in animation",
         "{" + bones + R"(, "animations": {"x": {"bones": {"c": {}}}}})"},
        {"unknown event key",
         "{" + bones + R"(, "animations": {"x": {"events": [{"time": 0, "name": "e"}]}}})"},
        {"draw order clash",
         "{" + bones + R"(, "slots": [{"name": "s", "bone": "b"}, {"name": "t", "bone": "b"}],
            "animations": {"x": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 1},
            {"slot": "t", "offset": 0}]}]}}})"},
        {"bad curve", "{" + bones + R"(, "animations": {"x": {"bones": {"b": {"rotate":
            [{"time": 0, "curve": "wobbly"}]}}}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app for each case starts with an empty log, so the count below belongs to this
        // text alone.
        eng_testing::HeadlessApp app;
        EXPECT_EQ(JsonReader::read(c.text, nullptr), nullptr);
        EXPECT_EQ(app.logLines().size(), 1u);
    }
}

TEST(SkeletonReaders, RegionMissingFromTheAtlasFails) {
    eng_testing::HeadlessApp app;
    {
        // This atlas has just the "body" region. The fixture also needs regions for the arm and
        // for "body_red".
        auto partial = Atlas::parse("p.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 4, 4\n", {});
        ASSERT_NE(partial, nullptr);
        EXPECT_EQ(skel_test::fixtureJson(partial), nullptr);
        EXPECT_EQ(skel_test::fixtureBinary(partial), nullptr);
        auto lines = app.logLines();
        // One line from each reader, in call order. Although two regions are missing, a reader
        // stops at the first, the arm, and names it.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].text.find("\"arm\""), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[1].text.find("\"arm\""), std::string::npos) << lines[1].text;
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(SkeletonBinary, EveryTruncationFailsWithOneLogLineNamingAnOffset) {
    std::vector<uint8_t> bytes = readBytes(fixturePath("fixture.skel"));
    // Without this an empty fixture would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_GT(bytes.size(), 100u);
    eng_testing::HeadlessApp app;
    // Starts with no bytes at all and ends one byte short of the full file, so the cut falls once
    // at every position.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // The app is shared by all lengths, so the log is emptied to make the count below apply to
        // this one.
        app.clearLog();
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        ASSERT_EQ(BinaryReader::read(cut, nullptr), nullptr) << n;
        auto lines = app.logLines();
        ASSERT_EQ(lines.size(), 1u) << n;
        EXPECT_NE(lines[0].text.find("at byte"), std::string::npos) << lines[0].text;
    }
}

namespace {

// A minimal model the tests bend into inconsistent shapes before writing.
std::shared_ptr<SkeletonData> tinyModel() {
    // The model must be consistent as it stands, since the "intact" case writes it and expects to
    // read back an equal one. It has a single bone, slot, event and animation, so 0 is the one
    // valid index into each of those lists.
    auto d = std::make_shared<SkeletonData>();
    BoneData root;
    root.name = "root";
    d->bones.push_back(root);
    SlotData slot;
    slot.name = "s";
    d->slots.push_back(slot);
    EventData ev;
    ev.name = "e";
    d->events.push_back(ev);
    Animation anim;
    anim.name = "x";
    // Matches the time of the last key, which is the 0.5 set below.
    anim.duration = 0.5f;
    Timeline t;
    t.kind = TimelineKind::Event;
    // In order: time, index into the event list, event name, number, float and text, the last left
    // absent.
    t.eventKeys.push_back({0.5f, 0, "e", 0, 0, std::nullopt});
    anim.timelines.push_back(t);
    d->animations.push_back(anim);
    return d;
}

}  // namespace

TEST(SkeletonBinary, InconsistentFilesFailWithOneLogLine) {
    struct Case {
        const char* what;
        // Runs on the model before writing, for faults the writer can express: bone 4 or event 3
        // where one exists, or a bone that is its own parent, since a parent must have a lower
        // index than its child.
        std::function<void(SkeletonData&)> bend;
        // Runs on the written bytes, for faults in the encoding itself such as the magic, the
        // version or a count. A case with neither function is the control that must load.
        std::function<void(std::vector<uint8_t>&)> patch;
    } cases[] = {
        {"intact", nullptr, nullptr},
        {"bad magic", nullptr, [](auto& b) { b[0] = 'X'; }},
        {"unknown version", nullptr, [](auto& b) { b[4] = 9; }},
        {"bytes left over", nullptr, [](auto& b) { b.push_back(0); }},
        {"a huge string count", nullptr,
         [](auto& b) {
             // The string count follows the version; make it 2^32 - 1.
             b.erase(b.begin() + 6);
             // Integers are stored seven bits to a byte, lowest first, with the top bit set when
             // more follow. Four bytes of 0xff give 28 one bits and 0x0f gives four more, 32 in
             // total. The tiny model has so few strings that its real count is one byte, so
             // erasing one byte removes it whole.
             uint8_t huge[] = {0xff, 0xff, 0xff, 0xff, 0x0f};
             b.insert(b.begin() + 6, huge, huge + 5);
         }},
        {"an endless integer", nullptr,
         [](auto& b) {
             b.erase(b.begin() + 6);
             // Each byte says that another follows, while a 32-bit value needs at most five, so
             // the reader must give up by itself.
             uint8_t endless[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
             b.insert(b.begin() + 6, endless, endless + 6);
         }},
        {"parent after child", [](SkeletonData& d) { d.bones[0].parent = 0; }, nullptr},
        {"slot of no bone", [](SkeletonData& d) { d.slots[0].bone = 4; }, nullptr},
        {"unknown event key",
         [](SkeletonData& d) { d.animations[0].timelines[0].eventKeys[0].event = 3; }, nullptr},
        {"a number that is not finite", [](SkeletonData& d) { d.bones[0].x = NAN; }, nullptr},
        {"bone twice", [](SkeletonData& d) { d.bones.push_back(d.bones[0]); }, nullptr},
        {"keys out of order",
         [](SkeletonData& d) {
             // A key at 0.1 after the one at 0.5 makes time run backwards.
             d.animations[0].timelines[0].eventKeys.push_back({0.1f, 0, "e", 0, 0, std::nullopt});
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = tinyModel();
        if (c.bend) c.bend(*model);
        std::vector<uint8_t> bytes = BinaryWriter::write(*model);
        if (c.patch) c.patch(bytes);
        // Created after the writer has run, so the log lines counted below come from the read.
        eng_testing::HeadlessApp app;
        auto data = BinaryReader::read(bytes, nullptr);
        if (!c.bend && !c.patch) {
            // The control case shows that the failures of the others come from their damage and
            // not from the model or the writer.
            ASSERT_NE(data, nullptr);
            EXPECT_TRUE(*data == *model);
            EXPECT_TRUE(app.logLines().empty());
            continue;
        }
        EXPECT_EQ(data, nullptr);
        auto lines = app.logLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("at byte"), std::string::npos) << lines[0].text;
    }
}

TEST(SkeletonReaders, ScaledValuesStayFiniteSoTheBinaryFormRoundTrips) {
    const char* text = R"({"bones": [{"name": "root", "x": 3e38, "y": -1e300}],
        "animations": {"m": {"bones": {"root": {"translate": [{"time": 0, "x": 3e38}]}}}}})";
    // With scale 10 the value 3e38 becomes 3e39, beyond the float maximum of about 3.4e38, and
    // -1e300 does not fit a float even unscaled. Both must be brought back into range rather than
    // become infinite, because the binary reader refuses numbers that are not finite.
    auto data = JsonReader::read(text, nullptr, 10);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(std::isfinite(data->bones[0].x));
    EXPECT_TRUE(std::isfinite(data->bones[0].y));
    EXPECT_TRUE(std::isfinite(data->animations[0].timelines[0].boneKeys[0].x));
    // Read back at scale 1, since the factor of 10 is already contained in the data.
    auto again = BinaryReader::read(BinaryWriter::write(*data), nullptr, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(*again == *data);
}
