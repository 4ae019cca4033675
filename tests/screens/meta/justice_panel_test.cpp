// The chivalry quest screen inside the game over the demo content, archive 1
// open on the menu. Demo quests: 1001 (hero level 1, thresholds
// "180|120|90", step 2's reward from lottery 1: a 200003 or a 200005), 1002
// (level 1) and 1004 (hero level 30).
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/text.h"
#include "gui/markup_text.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "meta/justice_manager.h"
#include "save/data_center.h"
#include "screens/meta/justice_panel.h"

namespace {

using zib::GameContext;
using zib::JusticeListItemUI;
using zib::JusticeManager;
using zib::JusticePanel;

// Drives the quest screen with taps on its widgets and reads the result back as picture names,
// visibility, texts and the cached save document. The quest records live in the JusticeManager
// singleton, which the fixture clears before and after a test so that no record leaks into the
// next one. A test first puts the hero level or a record in place and then opens the panel, so
// that the rows are built from that state.
class Justice : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        JusticeManager::getInstance()->reset();
    }
    void TearDown() override {
        // Cleared before the base fixture takes the game down, the reverse of the order in SetUp.
        JusticeManager::getInstance()->reset();
        ItemRun::TearDown();
    }
    JusticePanel* open() {
        // The cast gives null when nothing opened or the panel is of another type, so callers
        // assert on the result before using it.
        auto* panel = dynamic_cast<JusticePanel*>(GameContext::openPanel(9, "", -1, nullptr, true));
        app().step(3);
        return panel;
    }
    static JusticeListItemUI* row(JusticePanel* panel, long index) {
        // The index counts from 0 in list order, and a list item of another type comes back as
        // null.
        return dynamic_cast<JusticeListItemUI*>(panel->list()->getItem(index));
    }
    static std::string picture(eng::ui::Image* image) {
        // A missing image yields a name that matches no expected picture, so the comparison fails
        // readably instead of crashing on null.
        return image ? image->renderer()->pictureName() : "(none)";
    }
    static std::string status(JusticeListItemUI* r) { return r->statusText()->string(); }
    // Best step reached, and the steps whose rewards were taken.
    static void record(int quest, int best, std::initializer_list<int> taken) {
        // Must stay a reference: the writes below have to land in the manager's own record, not in
        // a copy.
        auto& rec = JusticeManager::getInstance()->getJusticeDataById(quest);
        rec.id = quest;
        rec.level = best;
        // Indexed by the step number itself: record(1001, 2, {1}) marks step 1 as taken and leaves
        // step 2 reached but unclaimed.
        for (int step : taken) rec.rewards[step] = 1;
    }
    static std::string saved() {
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_JUSTICE);
        // Without a document the result is empty, so a search for a record in it fails.
        return doc ? zib::DataCenter::serializeJsonStr(*doc) : std::string();
    }
};

TEST_F(Justice, RowsFollowTheTableAndALockedQuestNamesItsLevel) {
    // Level 5 lies between the demo's requirements: 1001 and 1002 (level 1) are open, 1004 (level
    // 30) is locked.
    GameContext::charInfo->setLevel(5, false);
    JusticePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->list(), nullptr);
    // Fatal on a mismatch, because the row lookups below rely on indexes 0 to 2.
    ASSERT_EQ(panel->list()->items().size(), 3u);
    EXPECT_EQ(row(panel, 0)->questId(), 1001);
    EXPECT_EQ(row(panel, 2)->questId(), 1004);
    EXPECT_EQ(panel->selectedRow(), row(panel, 0)) << "the first row is selected";
    // The selected row's background differs from that of an unselected one, which the next check
    // reads from row 1.
    EXPECT_EQ(picture(dynamic_cast<eng::ui::Image*>(eng::ui::findByName(row(panel, 0), "Img0"))),
              "Common/39.png");
    EXPECT_EQ(picture(dynamic_cast<eng::ui::Image*>(eng::ui::findByName(row(panel, 1), "Img0"))),
              "Common/33.png");
    // Never played, three grey stars.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_TRUE(row(panel, 0)->star(s)->isVisible()) << s;
        EXPECT_EQ(picture(row(panel, 0)->star(s)), "Common/37.png") << s;
    }
    // 1004 needs hero level 30.
    JusticeListItemUI* locked = row(panel, 2);
    EXPECT_EQ(status(locked), zib::languageText(32, {{"lv", "30"}}));
    EXPECT_FALSE(locked->star(1)->isVisible());
    // A locked row can still be selected; what it withholds is the battle button and the rewards.
    tapOn(locked);
    EXPECT_EQ(panel->selectedRow(), locked);
    EXPECT_FALSE(row(panel, 0)->isSelected());
    EXPECT_FALSE(panel->battleButton()->isVisible());
    for (int s = 1; s <= 3; ++s) {
        EXPECT_TRUE(panel->cover(s)->isVisible()) << s;
        EXPECT_EQ(picture(panel->cover(s)), "Common/18.png") << s;
        EXPECT_FALSE(panel->rewardButton(s)->isTouchEnabled()) << s;
    }
    // Its objective is in place of "Txt2", none of the thresholds reached.
    EXPECT_EQ(panel->objective()->string(), "<outline=1>Reach a combo of 10, 20 or 30</outline>");
    EXPECT_EQ(eng::ui::findByName(panel, "Txt2"), nullptr);
    EXPECT_EQ(eng::ui::findByName(panel, "Txt2Num"), nullptr);
}

TEST_F(Justice, AReachedStepIsClaimedOnceAndTheRowShowsItsStars) {
    // Best step 2 with step 1 taken puts the three steps in three different states: taken,
    // claimable and not reached.
    record(1001, 2, {1});
    JusticePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    JusticeListItemUI* quest = row(panel, 0);
    // While a reward waits, the row shows this text in place of its stars; the claim below swaps
    // them back.
    EXPECT_EQ(status(quest), zib::languageText(31));
    EXPECT_FALSE(quest->star(1)->isVisible());
    // Reached thresholds in red (0xRRGGBBAA), the third plain.
    EXPECT_EQ(panel->objective()->string(),
              "<outline=1>Clear the level within <color=0xFF000000>180</color>, "
              "<color=0xFF000000>120</color> or 90 seconds</outline>");
    EXPECT_TRUE(panel->battleButton()->isVisible());
    // The expected look of one step's reward: its cover, its button and its mark.
    struct Step {
        int step;
        bool coverShown;
        const char* cover;
        bool touchable;
        int z;
        bool grey;
        const char* mark;
    };
    // With best step 2, steps 1 and 2 have the reached mark and z-order 1, while step 3 has
    // neither. Step 1 is grey under the taken cover, and step 2 alone can be touched.
    const Step want[] = {
        {1, true, "Xiayi/38.png", false, 1, true, "Common/36.png"},
        {2, false, "", true, 1, false, "Common/36.png"},
        {3, true, "Common/18.png", false, -1, false, "Common/37.png"},
    };
    for (const Step& w : want) {
        SCOPED_TRACE(w.step);
        EXPECT_EQ(panel->cover(w.step)->isVisible(), w.coverShown);
        // A hidden cover's picture is not compared; the empty name in step 2's entry is just a
        // filler.
        if (w.coverShown) {
            EXPECT_EQ(picture(panel->cover(w.step)), w.cover);
        }
        eng::ui::Image* button = panel->rewardButton(w.step);
        EXPECT_EQ(button->isTouchEnabled(), w.touchable);
        EXPECT_EQ(button->localZOrder(), w.z);
        EXPECT_EQ(button->renderer()->state() == eng::NineSlice::State::Grey, w.grey);
        EXPECT_EQ(picture(panel->stepMark(w.step)), w.mark);
    }

    auto* bags = zib::BagMgr::instance();
    // The lottery may give either item, so the two counts are summed: whichever is drawn, the sum
    // rises by exactly one.
    const int before = bags->getItemNum(200003) + bags->getItemNum(200005);
    tapOn(panel->rewardButton(2));
    EXPECT_EQ(bags->getItemNum(200003) + bags->getItemNum(200005), before + 1);
    EXPECT_TRUE(panel->cover(2)->isVisible());
    EXPECT_EQ(picture(panel->cover(2)), "Xiayi/38.png");
    EXPECT_EQ(panel->rewardButton(2)->renderer()->state(), eng::NineSlice::State::Grey);
    EXPECT_EQ(status(quest), "");
    for (int s = 1; s <= 3; ++s) {
        EXPECT_TRUE(quest->star(s)->isVisible()) << s;
        // The stars follow the best step, 2, so the third keeps the unlit picture.
        EXPECT_EQ(picture(quest->star(s)), s <= 2 ? "Common/36.png" : "Common/37.png") << s;
    }
    // A second claim is refused by the manager: nothing more is given.
    panel->rewardHandle(nullptr, 2);
    // The handler was called directly, with no sender, so this checks the refusal behind the
    // button rather than the button's own touch state.
    EXPECT_EQ(bags->getItemNum(200003) + bags->getItemNum(200005), before + 1);
    // The rewards are stored in step order: 1 and 2 taken, 3 not. The claim leaves the level at 2.
    EXPECT_NE(saved().find(R"({"id":1001,"level":2,"rewards":"1|1|0"})"), std::string::npos)
        << saved();

    // Reopened: still taken, the three stars.
    panel->removeFromParent();
    app().step(1);
    // The pointer is replaced by the new panel's; the row held in quest belonged to the old one
    // and must not be used from here on.
    panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->rewardButton(2)->isTouchEnabled());
    EXPECT_EQ(picture(panel->cover(2)), "Xiayi/38.png");
    EXPECT_TRUE(row(panel, 0)->star(3)->isVisible());
}

TEST_F(Justice, TheBattleButtonEntersTheLevelAndKeepsTheQuest) {
    JusticePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Holds a reference across the tap: the switch takes the panel off its parent, which could
    // otherwise free it before its parent is read below.
    eng::RefPtr<JusticePanel> keep(panel);
    tapOn(panel->battleButton());
    // No row was tapped, so this is the first row's quest, selected on opening.
    EXPECT_EQ(JusticeManager::getInstance()->curJusticeId(), 1001);
    EXPECT_EQ(panel->parent(), nullptr) << "the switch was accepted";
}

}  // namespace
