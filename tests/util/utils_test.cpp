/*
 * Pins down the exact results of the text, number, clock, random and bit-list helpers in zib,
 * mostly through tables that set an input beside its expected output. The text, number and
 * calendar tests are plain calls with no set-up. Helpers that read the engine's clock or random
 * source take no engine argument, so their tests first build a HeadlessApp and then steer that
 * app's clock or random source before calling. A test that builds such an app ends by expecting
 * its teardown() to return 0.
 */
#include "util/utils.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/testing/headless_app.h"

namespace {

using Strings = std::vector<std::string>;

// --- Texts -----------------------------------------------------------------

TEST(StrSplit, KeepsInnerEmptyPiecesButNoTrailingOne) {
    // The table fixes the rule that a separator closes a piece, while text left after the last
    // separator counts only if it isn't empty. "a||" has two separators and gives "a" and "";
    // "a|b" has one, plus the leftover "b"; "" has neither and gives no pieces.
    struct Case {
        std::string text;
        Strings pieces;
    };
    const Case cases[] = {
        {"a|b", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"a|", {"a"}},
        {"|a", {"", "a"}},
        {"a||", {"a", ""}},
        {"|", {""}},
        {"", {}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        // The output starts out filled so that a split which appended to it, rather than replacing
        // its content, would fail. For the empty text the list must end up empty as well.
        Strings out = {"stale", "entries"};
        zib::strsplit(c.text, '|', out);
        EXPECT_EQ(out, c.pieces) << "text \"" << c.text << "\"";
    }
}

TEST(StrSplice, JoinsWithTheSeparatorBetween) {
    EXPECT_EQ(zib::strsplice({}, ','), "");
    EXPECT_EQ(zib::strsplice({"a"}, ','), "a");
    EXPECT_EQ(zib::strsplice({"a", "", "b"}, ','), "a,,b");
    Strings back;
    // Splitting undoes joining here because the last piece isn't empty. A list ending in "" would
    // come back one piece short, since a trailing separator opens no new piece.
    zib::strsplit(zib::strsplice({"1", "", "3"}, '|'), '|', back);
    EXPECT_EQ(back, (Strings{"1", "", "3"}));
}

TEST(Replace, AValueHoldingItsOwnPlaceholderEnds) {
    // A player's name that happens to read "{name}" must neither hang the
    // replacement nor be replaced again.
    EXPECT_EQ(zib::replace(std::string("Hi {name}!"), {{"name", "{name}"}}), "Hi {name}!");
    // The search has to go on behind the inserted text. Starting again at the first match would
    // find the X inside "XX" once more and never finish; going on behind it yields exactly two
    // replacements.
    std::string s = "aXbXc";
    EXPECT_EQ(zib::strreplace(s, "X", "XX"), "aXXbXXc");
    std::string t = "{n}{n}";
    EXPECT_EQ(zib::strreplace(t, "{n}", "<{n}>"), "<{n}><{n}>");
    // An empty pattern would match at every position, so it is expected to leave the text alone.
    std::string u = "unchanged";
    EXPECT_EQ(zib::strreplace(u, "", "x"), "unchanged");
}

TEST(Replace, KeysGoInAscendingOrderAndEveryOccurrenceIsReplaced) {
    // "a" runs before "b": a value of "a" that names "{b}" is filled in by "b".
    EXPECT_EQ(zib::replace(std::string("{a}"), {{"b", "x"}, {"a", "{b}"}}), "x");
    // ... but a value of "b" naming "{a}" comes too late for "a".
    EXPECT_EQ(zib::replace(std::string("{b}"), {{"b", "{a}"}, {"a", "y"}}), "{a}");
    EXPECT_EQ(zib::replace(std::string("{num} of {num}, {who}"), {{"num", "3"}, {"who", "you"}}),
              "3 of 3, you");
}

TEST(Replace, InPlaceFormChangesItsTextAndCopyFormDoesNot) {
    // The const string can bind only to the form that returns a new text, while the plain
    // std::string further down selects the form that edits its argument and returns a reference to
    // it. The address comparison proves that no copy was handed back.
    const std::string original = "lv {lv}";
    std::string copy = zib::replace(original, {{"lv", "9"}});
    EXPECT_EQ(original, "lv {lv}");
    EXPECT_EQ(copy, "lv 9");

    std::string text = "lv {lv}";
    std::string& same = zib::replace(text, {{"lv", "7"}});
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text, "lv 7");
}

TEST(StrLength, CountsAsciiOneAndOtherCharactersTwo) {
    struct Case {
        std::string text;
        int length;
    };
    const Case cases[] = {
        {"", 0},
        {"ab", 2},
        {"\xE4\xB8\xAD", 2},   // one Chinese character
        {"a\xE4\xB8\xAD", 3},  // "a" and one Chinese character
        {"\xE4\xB8\xAD\xE6\x96\x87", 4},
        {"\xC3\xA9 a", 4},         // a two-byte character does not swallow " a"
        {"\xF0\x9F\x98\x80z", 3},  // a four-byte character counts once
        // Malformed: a cut-off character at the end, a lone lead byte before
        // ASCII, a stray continuation byte. Each bad byte counts on its own and
        // the walk stops at the end.
        {"a\xE4\xB8", 5},
        {"\xE4"
         "a",
         3},
        {"\x80", 2},
    };
    // Width is summed per character: "\xC3\xA9 a" is 2 for the two-byte character, 1 for the space
    // and 1 for "a", so 4. In the cut-off "a\xE4\xB8" both stray bytes count 2 each, which makes 1
    // + 2 + 2 = 5.
    for (const Case& c : cases) EXPECT_EQ(zib::strLength(c.text), c.length) << c.text;
}

// --- Numbers ---------------------------------------------------------------

TEST(ToNumber, ReadsTheLeadingNumberLikeATextStream) {
    struct IntCase {
        std::string text;
        int value;
    };
    const IntCase ints[] = {
        {"12ab", 12},
        {"ab", 0},
        {" 7", 7},
        {"\t\n5", 5},
        {"-3", -3},
        {"+4", 4},
        {"", 0},
        {"- 5", 0},
        {"1.9", 1},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    // Leading white space and one sign are accepted, and reading stops at the first character that
    // doesn't fit. A sign followed by a space is no number, so "- 5" gives 0. Values outside int
    // settle on the nearest limit instead of wrapping.
    for (const IntCase& c : ints) EXPECT_EQ(zib::to_int(c.text), c.value) << c.text;

    // 64-bit values kept in the int range.
    const std::pair<int64_t, int> clamped[] = {{0, 0},
                                               {-5, -5},
                                               {INT_MAX, INT_MAX},
                                               {int64_t{INT_MAX} + 1, INT_MAX},
                                               {int64_t{INT_MIN} - 1, INT_MIN},
                                               {INT64_MAX, INT_MAX},
                                               {INT64_MIN, INT_MIN}};
    // Clamping differs from a cast: keeping only the low 32 bits would turn INT64_MAX into -1 and
    // INT64_MIN into 0. The two near-limit inputs are computed in 64 bits, so building them
    // doesn't overflow.
    for (auto [value, expected] : clamped) EXPECT_EQ(zib::clampToInt(value), expected) << value;

    struct FloatCase {
        std::string text;
        float value;
    };
    const FloatCase floats[] = {
        {"1.5", 1.5f},     {".5", 0.5f},        {"5.", 5.0f},     {" -0.25", -0.25f},
        {"2.5e1x", 25.0f}, {"+3", 3.0f},        {"1e", 0.0f},     {"1e+", 0.0f},
        {"abc", 0.0f},     {".", 0.0f},         {"inf", 0.0f},    {"nan", 0.0f},
        {"1e40", FLT_MAX}, {"-1e40", -FLT_MAX}, {"1e-400", 0.0f}, {"7 8", 7.0f},
    };
    // Exact comparison works because the finite results, such as 1.5 and -0.25, have exact binary
    // forms. An exponent mark without digits spoils the whole number, so "1e" gives 0 and not 1.
    // "1e40" lies above FLT_MAX, about 3.4e38, and is held there, while "1e-400" sinks to 0.
    for (const FloatCase& c : floats) EXPECT_EQ(zib::to_float(c.text), c.value) << c.text;

    struct ULongCase {
        std::string text;
        unsigned long value;
    };
    // The first row is 2 to the power 32, so the table presumes an unsigned long wider than 32
    // bits.
    const ULongCase ulongs[] = {
        {"4294967296", 4294967296ul},
        {"12x", 12ul},
        {"", 0ul},
        {"-1", ULONG_MAX},  // a stream negates into the unsigned range
        {"99999999999999999999999", ULONG_MAX},
    };
    for (const ULongCase& c : ulongs) EXPECT_EQ(zib::to_ulong(c.text), c.value) << c.text;
}

TEST(ToString, WritesIntegersRealsAndTextsAsATextStreamDoes) {
    EXPECT_EQ(zib::to_string(42), "42");
    EXPECT_EQ(zib::to_string(-7), "-7");
    EXPECT_EQ(zib::to_string(int64_t{1767225600123}), "1767225600123");

    struct Case {
        double value;
        const char* text;
    };
    const Case reals[] = {
        {1.25, "1.25"},
        {2.0, "2"},
        {0.1f, "0.1"},
        {-0.5, "-0.5"},
        {1234567.0, "1.23457e+06"},
        {123456.0, "123456"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.0, "0"},
        {1.0 / 3.0, "0.333333"},
    };
    // A stream's default is six significant digits with trailing zeros dropped. 123456 fits, but
    // 1234567 needs seven and turns into 1.23457e+06. Small values change to exponent form below
    // 0.0001. The six digits also hide the float error in 0.1f.
    for (const Case& c : reals) EXPECT_EQ(zib::to_string(c.value), c.text) << c.text;
    EXPECT_EQ(zib::to_string(1.25f), "1.25");
    EXPECT_EQ(zib::to_string(std::string("copy")), "copy");
}

// --- Clock -----------------------------------------------------------------

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t k2026 = 1767225600;  // 2026-01-01 00:00:00 UTC

TEST(Clock, ReadsTheEngineClock) {
    eng_testing::HeadlessApp app;
    // The headless clock starts at k2026, which makes the absolute time predictable.
    EXPECT_EQ(zib::getLocalTime(), k2026);
    int before = zib::getMillisecond();
    app.clock().advance(2.25);
    // Whole seconds drop the fraction, so 2.25 s counts as 2 here, while the millisecond
    // difference below keeps all 2250.
    EXPECT_EQ(zib::getLocalTime(), k2026 + 2);
    EXPECT_EQ(zib::millisecondDiff(zib::getMillisecond(), before), 2250);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Clock, MillisecondDifferenceCrossesTheThirtyTwoBitWrap) {
    // Five steps lead from INT_MAX - 5 to INT_MAX, one more wraps to INT_MIN and four reach
    // INT_MIN + 4, ten in total. The true difference of the two ints doesn't fit in an int, so it
    // has to be taken modulo 2 to the power 32.
    EXPECT_EQ(zib::millisecondDiff(INT_MIN + 4, INT_MAX - 5), 10);
    EXPECT_EQ(zib::millisecondDiff(100, 40), 60);
    // The reading is the low 32 bits of the millisecond count, so two readings
    // around a wrap still differ by the time that passed.
    eng_testing::HeadlessApp app;
    // 248 ms before the count's low 32 bits pass from INT_MAX to INT_MIN.
    int64_t second = ((int64_t{1} << 31) + (int64_t{1} << 32) * 100) / 1000;
    // The clock is set in whole seconds, so the division rounds down: 431644213248 / 1000 is
    // 431644213 with 248 left over, which are the 248 ms before the wrap. The hundred full turns
    // of 2 to the power 32 vanish from the low bits.
    app.clock().setUnixSeconds(second);
    int a = zib::getMillisecond();
    EXPECT_EQ(a, INT_MAX - 247);
    app.clock().advance(0.5);
    // Of the 500 ms, 248 lead up to INT_MIN and the other 252 go past it.
    EXPECT_EQ(zib::getMillisecond(), INT_MIN + 252);
    EXPECT_EQ(zib::millisecondDiff(zib::getMillisecond(), a), 500);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(IsNextDay, ComparesUtcCalendarFields) {
    const int64_t mar10 = k2026 + (31 + 28 + 9) * kDay;  // 2026-03-10 00:00 UTC
    struct Case {
        const char* what;
        int64_t t1;
        int64_t t2;
        bool next;
    };
    const Case cases[] = {
        {"new year's midnight against the minute before", k2026, k2026 - 60, true},
        {"same UTC day, later against earlier", mar10 + kDay - 1, mar10, false},
        {"same UTC day, earlier against later", mar10, mar10 + kDay - 1, false},
        {"one second past UTC midnight", mar10 + kDay, mar10 + kDay - 1, true},
        {"a month later", mar10, mar10 - 31 * kDay, true},
        // Field by field: an earlier time with a greater day of the month
        // still counts (callers pass t1 at or after t2).
        {"Jan 15 against Feb 1", k2026 + 14 * kDay, k2026 + 31 * kDay, true},
        // Days in UTC+8: a caller that wants Beijing days shifts both times by
        // 8 hours. Beijing midnight is 16:00 UTC.
        {"Beijing midnight, shifted", mar10 + 16 * kHour + 28800, mar10 + 16 * kHour - 1 + 28800,
         true},
        {"Beijing midnight, unshifted", mar10 + 16 * kHour, mar10 + 16 * kHour - 1, false},
        {"UTC midnight, shifted", mar10 + kDay + 28800, mar10 + kDay - 1 + 28800, false},
    };
    // The rows fit a test that is true as soon as the year, the month or the day of t1 is the
    // greater one. At new year the day (1 against 31) and the month (1 against 12) are smaller,
    // and the year decides. For Jan 15 against Feb 1 it is the day, 15 against 1.
    for (const Case& c : cases) EXPECT_EQ(zib::isNextDay(c.t1, c.t2), c.next) << c.what;
}

TEST(GetCurHour, IsTheUtcHour) {
    EXPECT_EQ(zib::getCurHour(k2026), 0);
    EXPECT_EQ(zib::getCurHour(k2026 + 13 * kHour + 45 * 60), 13);
    // 13:45 UTC moved on by 28800 s, or 8 hours, is 21:45. As with isNextDay, the caller does the
    // shift for another time zone.
    EXPECT_EQ(zib::getCurHour(k2026 + 13 * kHour + 45 * 60 + 28800), 21);
    EXPECT_EQ(zib::getCurHour(k2026 - 1), 23);
}

TEST(TimeText, PadsEveryNumberToTwoDigits) {
    struct Case {
        int seconds;
        bool hours;
        bool showSeconds;
        const char* text;
    };
    const Case cases[] = {
        {3725, true, true, "01:02:05"}, {75, false, true, "01:15"},   {0, true, true, "00:00:00"},
        {75, false, false, "01"},       {3725, true, false, "01:02"}, {90061, true, false, "25:01"},
        {600, false, true, "10:00"},    {3725, false, true, "62:05"},
    };
    // The largest unit shown takes up what the hidden ones would hold. 3725 s is 1 h 2 min 5 s,
    // and without hours it reads 62:05. Hours don't roll over into days either: 90061 s gives
    // 25:01.
    for (const Case& c : cases)
        EXPECT_EQ(zib::makeTimeStr(c.seconds, c.hours, c.showSeconds), c.text) << c.seconds;

    struct MilCase {
        float seconds;
        const char* text;
    };
    const MilCase mils[] = {
        {75.5f, "01'15\"30"},   {65.25f, "01'05\"15"}, {0.0f, "00'00\"00"},
        {600.75f, "10'00\"45"}, {59.5f, "00'59\"30"},
    };
    // The last field counts sixtieths of a second, not hundredths: 0.5 s gives 30, 0.25 s gives 15
    // and 0.75 s gives 45.
    for (const MilCase& c : mils) EXPECT_EQ(zib::makeTimeMilStr(c.seconds), c.text) << c.seconds;
}

// --- Random ----------------------------------------------------------------

TEST(Roll, PicksTheFirstIndexWhoseRunningSumReachesTheDraw) {
    eng_testing::HeadlessApp app;
    eng::Random& random = app.engine().random();
    // The draw is uniform in [1, total]: raw value (r - 1) * bucket maps to r.
    struct Case {
        std::vector<int> weights;
        int r;
        int index;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, 0}, {{1, 2, 3}, 2, 1}, {{1, 2, 3}, 3, 1},
        {{1, 2, 3}, 4, 2}, {{1, 2, 3}, 6, 2}, {{2, 0, 1}, 2, 0},
        {{2, 0, 1}, 3, 2}, {{0, 0, 5}, 1, 2}, {{0, 0, 5}, 5, 2},
    };
    for (const Case& c : cases) {
        uint32_t total = 0;
        for (int w : c.weights) total += static_cast<uint32_t>(w);
        // Worked through for {1, 2, 3} and r = 4: total is 6, bucket is 715827882 and the raw
        // value is three buckets, which draws 4. The running sums are 1, 3 and 6, and the first to
        // reach 4 is at index 2. The division needs a total above zero, which the rows provide.
        uint32_t bucket = 0xFFFFFFFFu / total;
        random.setScript({static_cast<uint32_t>(c.r - 1) * bucket});
        EXPECT_EQ(zib::roll(c.weights), c.index) << "r " << c.r;
        // The scripted value has been used up, so the index did come from this draw.
        EXPECT_EQ(random.scriptLeft(), 0u);
    }
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Roll, NothingToPickGivesMinusOneAndZeroWeightsAreNeverPicked) {
    eng_testing::HeadlessApp app;
    EXPECT_EQ(zib::roll({}), -1);
    EXPECT_EQ(zib::roll({0, 0}), -1);
    // Negative weights count as zero, so {-3, 0} has nothing to pick either.
    EXPECT_EQ(zib::roll({-3, 0}), -1);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 6000; ++i) {
        int pick = zib::roll({1, 0, 2});
        // The ASSERT stops the test before a result of -1 could index counts out of bounds.
        ASSERT_TRUE(pick == 0 || pick == 2) << pick;
        ++counts[pick];
    }
    // Seeded: the share follows the weights (2000 : 4000 expected).
    EXPECT_NEAR(counts[0], 2000, 200);
    // With a chance of 1/3 over 6000 picks the standard deviation is about 37, so 200 leaves a
    // margin of more than five deviations while still catching wrong shares.
    EXPECT_NEAR(counts[2], 4000, 200);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(zib::roll({-5, 1}), 1);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(Roll, TheSameSeedGivesTheSamePicks) {
    // Builds a new app for each call, so both runs start from the seed and not from where the
    // other one left the random source. The comparison is between two runs; no particular sequence
    // is expected.
    auto picks = [] {
        eng_testing::HeadlessOptions options;
        options.seed = 77;
        eng_testing::HeadlessApp app(options);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(zib::roll({3, 1, 4, 1, 5}));
        EXPECT_EQ(app.teardown(), 0);
        return out;
    };
    EXPECT_EQ(picks(), picks());
}

// --- Bit lists ---------------------------------------------------------------

TEST(BitField, SetsTheListedBitsAndStopsAtAPieceWithoutANumber) {
    struct Case {
        const char* text;
        int before;
        int after;
    };
    const Case cases[] = {
        {"1,x,3", 0, 1 << 1},
        {"40", 0, 0},
        {"257", 0, 1 << 1},  // the low 8 bits of 257 are 1
        {"0,3,7", 0, 0x89},
        {"31", 0, INT_MIN},  // bit 31 is the sign bit, set without overflow
        {"0,31", 0, INT_MIN | 1},
        {"0", 0x100, 0x101},  // ORed, not cleared first
        {"1,,3", 0, 0b1010},
        {"-1", 0, 0},  // low 8 bits 255: past the 32 bits
        {"2,99999999999,4", 0, 1 << 2},
        {" 2,3a", 0, 0b1100},
        {"", 5, 5},
        {nullptr, 5, 5},
    };
    // A piece without a number, or with one too large to read, ends the list: "1,x,3" sets bit 1
    // and doesn't get to 3. An empty piece is merely skipped, so "1,,3" sets bits 1 and 3. A
    // readable number past bit 31, such as 40, sets nothing.
    for (const Case& c : cases) {
        int bits = c.before;
        zib::getBitfiledValue(c.text, bits);
        EXPECT_EQ(bits, c.after) << (c.text ? c.text : "(null)");
    }
}

TEST(BitField, ReadsTheTextOfAJsonValue) {
    eng_testing::HeadlessApp app;
    rapidjson::Document doc;
    doc.Parse(R"({"flags": "0,3", "none": null, "number": 5})");
    ASSERT_FALSE(doc.HasParseError());
    int bits = 0;
    zib::GET_JSON_BITFILED_VALUE(doc["flags"], bits);
    // Bits 0 and 3 make 1 + 8 = 9. The calls that follow pass values without a text and must leave
    // this 9 untouched.
    EXPECT_EQ(bits, 9);
    zib::GET_JSON_BITFILED_VALUE(doc["none"], bits);
    EXPECT_EQ(bits, 9);
    zib::GET_JSON_BITFILED_VALUE(doc["number"], bits);
    EXPECT_EQ(bits, 9);
    // The count covers the string, the null and the number together: just one of these calls may
    // write a log line.
    EXPECT_EQ(app.countLog("bit list"), 1u);
    zib::GET_JSON_BITFILED_VALUE(static_cast<const rapidjson::Value*>(nullptr), bits);
    EXPECT_EQ(bits, 9);
    EXPECT_TRUE(zib::__empty_string.empty());
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
