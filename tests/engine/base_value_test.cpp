/*
 * Fixes how Value turns into numbers, booleans and text, and how ValueMap keeps its entries. The
 * conversions give a result for odd input too: text without a number becomes 0, and numbers too
 * large for the target stop at its limit. The later tests change maps and copies in place and
 * check the order and the untouched original.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/base/value.h"

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

TEST(Value, ConvertsTextTheWayTablesNeed) {
    struct Case {
        Value in;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Text is read as far as it forms a number, after leading spaces and a sign, and the rest is
    // ignored. As a boolean, just empty text, 0 and false are false, so abc is true although its
    // number is 0, and .5 is true although its integer is 0.
    const Case cases[] = {
        {Value("1.0"), 1, 1.0, true},
        {Value(""), 0, 0.0, false},
        {Value("12ab"), 12, 12.0, true},
        {Value("  -5"), -5, -5.0, true},
        {Value("+7"), 7, 7.0, true},
        {Value("abc"), 0, 0.0, true},
        {Value("0"), 0, 0.0, false},
        {Value("false"), 0, 0.0, false},
        {Value("1.5x"), 1, 1.5, true},
        {Value("inf"), 0, 0.0, true},
        {Value("nan"), 0, 0.0, true},
        {Value(".5"), 0, 0.5, true},
        {Value(1.9), 1, 1.9, true},
        {Value(-1.9), -1, -1.9, true},
        {Value(true), 1, 1.0, true},
        {Value(false), 0, 0.0, false},
        {Value(), 0, 0.0, false},
        {Value(ValueVector{Value(1)}), 0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.asString());
        EXPECT_EQ(c.in.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.in.asDouble(), c.asDouble);
        EXPECT_EQ(c.in.asBool(), c.asBool);
    }
}

TEST(Value, OutOfRangeNumbersClampInsteadOfWrapping) {
    // Converting an out-of-range double straight to int is undefined in C++, so the value has to
    // be limited first.
    EXPECT_EQ(Value(1e30).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(-1e30).asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value("99999999999999999999999").asInt64(), std::numeric_limits<int64_t>::max());
    // This number fits in 64 bits but not in an int, so the limit depends on the type asked for.
    EXPECT_EQ(Value("99999999999").asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(static_cast<long long>(1) << 40).asInt64(), static_cast<long long>(1) << 40);
}

TEST(Value, WritesNumbersInTheShortestTextThatReadsBack) {
    EXPECT_EQ(Value(0.5).asString(), "0.5");
    EXPECT_EQ(Value(3.0).asString(), "3");
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    // A float written with a double's digits would read 0.10000000149011612, so the text must
    // follow the float's own precision.
    EXPECT_EQ(Value(42).asString(), "42");
    EXPECT_EQ(Value(-7).asString(), "-7");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value().asString(), "");
    // The sum is not exactly 0.3 but 0.30000000000000004, and shorter text would read back as
    // another double.
    double d = 0.1 + 0.2;
    EXPECT_EQ(Value(Value(d).asString()).asDouble(), d);
}

TEST(ValueMap, KeepsDocumentOrderAndReplacesInPlace) {
    ValueMap m;
    m.set("z", 1);
    m.set("a", 2);
    m.set("m", 3);
    m.set("a", 20);  // replaced where it stands
    std::string order;
    for (const auto& [k, v] : m) order += k + "=" + v.asString() + ";";
    EXPECT_EQ(order, "z=1;a=20;m=3;");

    EXPECT_TRUE(m.erase("z"));
    EXPECT_FALSE(m.erase("z"));
    ASSERT_NE(m.find("m"), nullptr);
    // Erasing z moves m from position 2 to 1, so a stale position would find the wrong entry.
    EXPECT_EQ(m.find("m")->asInt(), 3);  // the index follows the erase
    // Reading a missing key through at gives a null value.
    EXPECT_EQ(m.at("missing").isNull(), true);
    m["new"] = "x";
    // After the erase the order is a, m, new: the index operator appends an unknown key at the
    // end.
    EXPECT_EQ(m.begin()->first, "a");
    EXPECT_EQ((m.end() - 1)->first, "new");
}

TEST(Value, CopiesAreDeep) {
    ValueMap inner{{"k", Value(1)}};
    Value a(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value("two")})}});
    Value b = a;
    // The copy is changed at two depths, a number in an inner map and the length of a list, so a
    // copy sharing either container would show up in the original.
    b.map()["inner"].map().set("k", 2);
    b.map()["list"].vec().push_back(Value(3));
    EXPECT_EQ(a.asValueMap().at("inner").asValueMap().at("k").asInt(), 1);
    EXPECT_EQ(a.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_NE(a, b);
    Value c = a;
    EXPECT_EQ(a, c);
}
