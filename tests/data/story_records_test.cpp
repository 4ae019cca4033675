// Plot steps and triggers, guide steps and guide triggers, loaded from small
// tables into a store of their own, and the store's plot queries.
#include <gtest/gtest.h>

#include <vector>

#include "data/guide_data.h"
#include "data/plot_data.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "support/record_fixtures.h"

namespace {

using recfix::row;
using recfix::table;
using zib::ResourceManager;

// Gives each test its own headless app and store, so tables put by one test cannot reach another.
// TearDown runs before the members are destroyed, so the app is torn down while the store still
// exists. As app_ is declared first, it is also destroyed last.
class StoryRecords : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(app_.teardown(), 0); }

    // Registers the rows as if they came from a table file of that name. It has to run before the
    // matching load call, which builds the records from what is registered.
    void put(const char* name, const std::vector<eng::ValueMap>& rows) {
        store_.loadTempData(std::string(name) + ".plist", table(rows));
    }

    // Keeps the order of the steps, so that comparing the result checks the order of a query as
    // well as its contents.
    static std::vector<int> ids(const std::vector<zib::PlotData*>& steps) {
        std::vector<int> out;
        for (const zib::PlotData* s : steps) out.push_back(s->id);
        return out;
    }

    eng_testing::HeadlessApp app_;
    ResourceManager store_;
};

}  // namespace

TEST_F(StoryRecords, PlotStepsReadTheirColumnsAndKeepTheFirstRowOfAnId) {
    put("PlotData", {
                        row({{"id", 7},
                             {"chapterId", 2},
                             {"sectionId", 1},
                             {"stepId", 4},
                             {"target", "hero"},
                             {"action", 12},
                             {"var", "a|b,c"},
                             {"delay", 1500}}),
                        row({{"id", 7}, {"chapterId", 9}}),
                        row({{"id", 0}, {"chapterId", 2}}),
                        row({{"chapterId", 2}}),
                    });
    // Of the four rows only the first becomes a record: the second repeats id 7, the third has id
    // 0 and the last has no id. If the repeat had won, chapterId would read 9 instead of 2.
    store_.loadPlotData();
    const zib::PlotData* p = store_.getPlotData(7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->chapterId, 2);
    EXPECT_EQ(p->sectionId, 1);
    EXPECT_EQ(p->stepId, 4);
    EXPECT_EQ(p->target, "hero");
    EXPECT_EQ(p->action, 12);
    EXPECT_EQ(p->var, "a|b,c");
    // The column holds milliseconds.
    EXPECT_FLOAT_EQ(p->delay, 1.5f);
    EXPECT_EQ(store_.getPlotData(0), nullptr);
    // The rows with id 0 and without an id name chapter 2 as well, so this also shows that dropped
    // rows do not get into the chapter query.
    EXPECT_EQ(ids(store_.getPlotByChapterId(2)), (std::vector<int>{7}));
}

TEST_F(StoryRecords, ChapterAndSectionQueries) {
    // Rows out of id order; section 1 of chapter 1 has stepIds 2, 1, 3 and a
    // tie (stepId 2 twice).
    put("PlotData", {
                        row({{"id", 13}, {"chapterId", 1}, {"sectionId", 1}, {"stepId", 3}}),
                        row({{"id", 11}, {"chapterId", 1}, {"sectionId", 1}, {"stepId", 2}}),
                        row({{"id", 12}, {"chapterId", 1}, {"sectionId", 1}, {"stepId", 1}}),
                        row({{"id", 14}, {"chapterId", 1}, {"sectionId", 1}, {"stepId", 2}}),
                        row({{"id", 10}, {"chapterId", 1}, {"sectionId", 2}, {"stepId", 1}}),
                        row({{"id", 20}, {"chapterId", 2}, {"sectionId", 1}, {"stepId", 1}}),
                    });
    store_.loadPlotData();
    // A chapter is listed by ascending id across its sections: 10 belongs to section 2 but comes
    // before the steps of section 1.
    EXPECT_EQ(ids(store_.getPlotByChapterId(1)), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(store_.getPlotByChapterId(3).empty());

    // A section, unlike a chapter, comes back with the highest stepId first. Steps 3, 2, 2, 1
    // belong to ids 13, 11, 14, 12, so code that plays a section in story order has to walk this
    // list from its end.
    const std::vector<zib::PlotData*> section = store_.getPlotByChapterIdAndSectionId(1, 1);
    std::vector<int> steps;
    for (const zib::PlotData* s : section) steps.push_back(s->stepId);
    EXPECT_EQ(steps, (std::vector<int>{3, 2, 2, 1}));
    // The tie keeps id order.
    EXPECT_EQ(ids(section), (std::vector<int>{13, 11, 14, 12}));
    EXPECT_TRUE(store_.getPlotByChapterIdAndSectionId(1, 3).empty());
    EXPECT_TRUE(store_.getPlotByChapterIdAndSectionId(5, 1).empty());
}

TEST_F(StoryRecords, TheLowestIdTriggerAnswersAKindAndValue) {
    put("PlotTriggerData",
        {
            row({{"id", 30},
                 {"conditionPid", 2},
                 {"conditionVar", 1001},
                 {"chapterId", 5},
                 {"isSave", 1}}),
            row({{"id", 21}, {"conditionPid", 2}, {"conditionVar", 1001}, {"chapterId", 4}}),
            row({{"id", 22}, {"conditionPid", 2}, {"conditionVar", 1002}}),
            row({{"id", 0}, {"conditionPid", 3}, {"conditionVar", 0}}),
        });
    // Rows 30 and 21 share the pair (2, 1001), and 30 stands first in the table. The answer is 21,
    // so the choice goes by id and not by row order; chapterId 4 and isSave 0 confirm that its
    // fields come from that row.
    store_.loadPlotTriggerData();
    const zib::PlotTriggerData* t = store_.getPlotTrigger(2, 1001);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, 21);
    EXPECT_EQ(t->chapterId, 4);
    EXPECT_EQ(t->isSave, 0);
    // The row that loses the lookup by pair is still stored and can be reached by its own id.
    EXPECT_EQ(store_.getPlotTriggerData(30)->isSave, 1);
    EXPECT_EQ(store_.getPlotTrigger(2, 1003), nullptr);
    // The same numbers in swapped order find nothing, so kind and value are matched by position.
    EXPECT_EQ(store_.getPlotTrigger(1001, 2), nullptr);
    // The id-0 row was never stored.
    EXPECT_EQ(store_.getPlotTrigger(3, 0), nullptr);
}

TEST_F(StoryRecords, GuideStepsTakeEveryRowAndTheLastOfAnId) {
    put("GuideData", {
                         row({{"id", 1}, {"type", 0}, {"nextId", 2}, {"content1", "first"}}),
                         row({{"id", 2},
                              {"type", 2},
                              {"handType", 1},
                              {"posX", "-120"},
                              {"posY", 40},
                              {"width", 80.7},
                              {"height", 60},
                              {"nextId", 3},
                              {"introPos", 2},
                              {"content1", "tap here"},
                              {"content2", "Guide/hand.png|0.5"},
                              {"scene", 2},
                              {"isDelay", 1},
                              {"time", 1.25},
                              {"saveGuideId", "1|2"},
                              {"isBlack", 1}}),
                         row({{"id", 1}, {"type", 1}, {"content1", "second"}}),
                         row({{"content1", "no id"}, {"isBlack", 2}}),
                     });
    // Guide steps treat a repeated id the opposite way to plot steps: the later row for id 1
    // replaces the earlier one as a whole. Its nextId of 2 does not survive, because the later row
    // has no such column.
    store_.loadGuideData();
    const zib::GuideData* first = store_.getGuideData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->content1, "second");
    EXPECT_EQ(first->type, 1);
    // Absent "nextId" reads as 0, not the -1 of an unfilled step.
    EXPECT_EQ(first->nextId, 0);

    const zib::GuideData* g = store_.getGuideData(2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->handType, 1);
    // The four columns make up one rect. Text and numbers are both accepted, as posX is the string
    // "-120", and the fraction is cut off, not rounded: 80.7 gives 80.
    EXPECT_EQ(g->rect, eng::Rect(-120, 40, 80, 60));
    EXPECT_EQ(g->nextId, 3);
    EXPECT_EQ(g->introPos, 2);
    EXPECT_EQ(g->content2, "Guide/hand.png|0.5");
    EXPECT_EQ(g->scene, 2);
    EXPECT_EQ(g->isDelay, 1);
    EXPECT_FLOAT_EQ(g->time, 1.25f);
    EXPECT_EQ(g->saveGuideId, "1|2");
    EXPECT_TRUE(g->isBlack);

    // A row without an id is a step too, under id 0.
    const zib::GuideData* none = store_.getGuideData(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->content1, "no id");
    // The row holds 2, which reads as false, while 1 in step 2 reads as true; a nonzero value
    // alone does not set the flag.
    EXPECT_FALSE(none->isBlack);
    EXPECT_EQ(zib::GuideData{}.nextId, -1);
}

TEST_F(StoryRecords, GuideTriggersAreListedByAscendingId) {
    put("GuideTriggerData", {
                                row({{"id", 5}, {"type", 2}, {"var", "1001"}, {"guideID", 50}}),
                                row({{"id", 1},
                                     {"type", 1},
                                     {"var", "Hero"},
                                     {"guideID", 10},
                                     {"levelRequire", -1},
                                     {"sixRequire", 3}}),
                                row({{"id", 3}, {"type", 1}, {"guideID", 30}}),
                                row({{"id", 3}, {"type", 4}, {"guideID", 31}}),
                            });
    store_.loadGuideTriggerData();
    // The list is ordered by id, though the table gives 5, 1, 3, 3. Collecting guideID next to id
    // is what tells the two rows of id 3 apart: 30 has to come before 31, so the ordering must be
    // stable.
    const auto& list = store_.getGuideTriggerList();
    std::vector<int> order, guides;
    for (const auto& t : list) {
        order.push_back(t->id);
        guides.push_back(t->guideID);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3, 5}));
    // Two rows of one id are both kept, in table order.
    EXPECT_EQ(guides, (std::vector<int>{10, 30, 31, 50}));
    EXPECT_EQ(list[0]->var, "Hero");
    EXPECT_EQ(list[0]->levelRequire, -1);
    EXPECT_EQ(list[0]->sixRequire, 3);
    // This row has no "var" column, and the absent text reads as empty.
    EXPECT_EQ(list[1]->var, "");
}
