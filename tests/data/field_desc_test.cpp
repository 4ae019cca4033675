// Filling numbered record fields from a template row by descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/field_desc.h"

namespace {

struct Entry {
    int id = -1;
    int num = -1;
    float weight = -1;
    std::string label = "unset";
};
using Desc = zib::FieldDesc<Entry>;

std::vector<Desc> descriptors(int n) {
    std::vector<Desc> d = {Desc::intField("itemId%d", &Entry::id),
                           Desc::intField("itemNum%d", &Entry::num),
                           Desc::floatField("itemChance%d", &Entry::weight),
                           Desc::textField("label%d", &Entry::label)};
    for (Desc& x : d) x.makeName(n);
    return d;
}

}  // namespace

TEST(FieldDesc, FillsInOrderAndStopsAtTheFirstAbsentColumn) {
    const eng::ValueMap row = {
        {"itemId0", 7}, {"itemNum0", "3"},  {"itemChance0", "2.5"},  {"label0", 12},
        {"itemId1", 8}, {"itemChance1", 1}, {"label1", "after gap"}, {"itemId2", eng::Value()}};
    struct Case {
        int n;
        Entry want;
    } cases[] = {
        {0, {7, 3, 2.5f, "12"}},
        // itemNum1 is absent: the entry keeps its later fields as they were.
        {1, {8, -1, -1, "unset"}},
        // A none cell stops as an absent one does.
        {2, {-1, -1, -1, "unset"}},
    };
    for (const Case& c : cases) {
        const std::vector<Desc> d = descriptors(c.n);
        Entry e;
        zib::fillData_new(d.data(), static_cast<int>(d.size()), e, row);
        EXPECT_EQ(e.id, c.want.id) << c.n;
        EXPECT_EQ(e.num, c.want.num) << c.n;
        EXPECT_FLOAT_EQ(e.weight, c.want.weight) << c.n;
        EXPECT_EQ(e.label, c.want.label) << c.n;
    }
}

TEST(FieldDesc, NamesAndUnknownKinds) {
    Desc d = Desc::intField("lv%d", &Entry::id);
    d.makeName(12);
    EXPECT_EQ(d.name, "lv12");
    // Only the first %d is a number; a format holding other printf
    // directives is taken literally.
    Desc odd = Desc::intField("%s%d%d%n", &Entry::id);
    odd.makeName(1);
    EXPECT_EQ(odd.name, "%s1%d%n");
    // A kind outside 1-4 is skipped; a kind that does not match its field is
    // skipped too, and the filling goes on.
    Desc skipped = Desc::intField("a%d", &Entry::id);
    skipped.type = 9;
    skipped.makeName(0);
    Desc mismatched = Desc::intField("b%d", &Entry::num);
    mismatched.type = Desc::kText;
    mismatched.makeName(0);
    Desc last = Desc::intField("c%d", &Entry::num);
    last.makeName(0);
    const Desc all[] = {skipped, mismatched, last};
    Entry e;
    zib::fillData_new(all, 3, e, eng::ValueMap{{"a0", 1}, {"b0", 2}, {"c0", 3}});
    EXPECT_EQ(e.id, -1);
    EXPECT_EQ(e.num, 3);
}
