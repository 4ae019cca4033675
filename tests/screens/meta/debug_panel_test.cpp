// The developer panel inside the game over the demo content, archive 1 open
// on the menu: shown only by the game context, its fields and buttons, the
// bag it fills and the input it refuses.
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text_input.h"
#include "gui/action_caster.h"
#include "gui/support/item_run.h"
#include "save/data_center.h"
#include "screens/meta/debug_panel.h"

namespace {

using zib::DebugPanel;
using zib::GameContext;

// The item these tests add. The same number is typed as the text "200009" into the id field.
constexpr int kPetSoul = 200009;

// Works the panel as a user would, by filling its two fields and tapping buttons by name, and
// reads the effect in the bag, the prompt log and the app log.
class DebugRun : public gui_test::ItemRun {
protected:
    // Reads the panel from the context's own pointer after one frame, so the result is what the
    // context regards as shown; it is null if there is none.
    DebugPanel* show() {
        GameContext::openDebugPanel(true);
        app().step();
        return dynamic_cast<DebugPanel*>(GameContext::debugPanel_);
    }
    // Takes both values as text, so that tests can enter what is no number. Each call replaces the
    // contents of both fields.
    void fill(DebugPanel* panel, const std::string& id, const std::string& number) {
        panel->idField()->setString(id);
        panel->numberField()->setString(number);
    }
    // The assertion ends only this helper, not the test that called it; the button's name in the
    // message tells which tap failed.
    void tap(const std::string& button) {
        ASSERT_TRUE(app().tapNode("DebugPanel/" + button)) << button;
        app().step();
    }
    // Closes the database and clears the loaded flag before archive 1 is opened again, so that
    // what is read afterwards comes from the saved data and not from memory.
    bool reopenArchive() {
        zib::DataCenter::instance()->closeDB();
        GameContext::isInitSaveData_ = false;
        return GameContext::initDataBase(1);
    }
    // A reference to the running log, which grows with each prompt. Tests keep its size beforehand
    // and look at the entries from there on.
    const std::vector<std::string>& prompts() const {
        return zib::ActionCaster::instance()->promptLog();
    }
};

TEST_F(DebugRun, TheContextShowsOnePanelWithItsFieldsAndTitledButtons) {
    EXPECT_EQ(app().find("DebugPanel"), nullptr) << "nothing opens it by itself";
    DebugPanel* panel = show();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->idField(), nullptr);
    ASSERT_NE(panel->numberField(), nullptr);
    EXPECT_EQ(panel->idField()->string(), "");
    EXPECT_EQ(panel->numberField()->string(), "1");
    // An empty id field reads as 0, while the number field starts with "1" and therefore reads as
    // 1.
    EXPECT_EQ(panel->getInputNum(0), 0);
    EXPECT_EQ(panel->getInputNum(1), 1);
    const std::pair<const char*, const char*> titles[] = {
        {"btn_1", "guide"},        {"btn_1_0", "genItem"}, {"btn_1_1", "addBuff"},
        {"btn_1_2", "enterLevel"}, {"btn_1_3", "getPet"},  {"btn_1_4", "useItem/addItem"},
        {"btn_1_5", "openPanel"},  {"btn_1_6", "plot"}};
    for (const auto& [name, title] : titles) {
        auto* button = eng::ui::findByName<eng::ui::Button>(panel->root(), name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->titleText(), title);
    }
    // A second showing replaces the first.
    show();
    // Counted by type among the scene's children, since the context's pointer would look the same
    // with an old panel left behind it.
    size_t panels = 0;
    for (eng::Node* child : GameContext::curScene->children())
        if (dynamic_cast<DebugPanel*>(child)) ++panels;
    EXPECT_EQ(panels, 1u);

    tap("Button_14");
    // This button hides the panel but leaves it as the context's current one, so the pointer is
    // still valid here.
    EXPECT_FALSE(GameContext::debugPanel_->isVisible());
}

TEST_F(DebugRun, AddItemGivesThePetSoulsAndSavesThem) {
    DebugPanel* panel = show();
    ASSERT_NE(panel, nullptr);
    // The bag may already hold pet souls, so the result is compared with the count before the tap.
    const int souls = bags()->getItemNum(kPetSoul);
    const size_t shown = prompts().size();
    fill(panel, "200009", "5");
    tap("btn_1_4");
    EXPECT_EQ(bags()->getItemNum(kPetSoul), souls + 5);
    EXPECT_EQ(prompts().size(), shown) << "given without a prompt";
    GameContext::openDebugPanel(false);
    ASSERT_TRUE(reopenArchive());
    EXPECT_EQ(bags()->getItemNum(kPetSoul), souls + 5) << "saved";
}

TEST_F(DebugRun, InputThatIsNoNumberIsLoggedAndChangesNothing) {
    DebugPanel* panel = show();
    ASSERT_NE(panel, nullptr);
    const int souls = bags()->getItemNum(kPetSoul);
    // Covers letters, trailing characters, a number too large for an int, exponent notation,
    // negative values and a count of zero, in either field. The other field is valid each time, so
    // one bad value is enough for a refusal.
    const std::pair<const char*, const char*> bad[] = {
        {"abc", "5"},      {"200009x", "5"}, {"200009", "five"}, {"99999999999", "5"},
        {"200009", "1e3"}, {"200009", "-5"}, {"-200009", "5"},   {"200009", "0"}};
    for (const auto& [id, number] : bad) {
        SCOPED_TRACE(std::string(id) + " x " + number);
        app().clearLog();
        fill(panel, id, number);
        tap("btn_1_4");
        EXPECT_EQ(bags()->getItemNum(kPetSoul), souls);
        // Exactly one line per refused input; the log is emptied in each round so that earlier
        // refusals do not count.
        EXPECT_EQ(app().countLog("developer panel:"), 1u);
    }
    // White space around a number is no fault.
    fill(panel, " 200009 ", "2 ");
    tap("btn_1_4");
    EXPECT_EQ(bags()->getItemNum(kPetSoul), souls + 2);

    // The actions that need both numbers prompt for them.
    const size_t shown = prompts().size();
    fill(panel, "0", "1");
    tap("btn_1_0");
    fill(panel, "5", "");
    tap("btn_1_1");
    // Asserted because the two lines below index the log: the new entries are at shown and shown +
    // 1.
    ASSERT_EQ(prompts().size(), shown + 2);
    EXPECT_EQ(prompts()[shown], "Plz input item id and item num~");
    EXPECT_EQ(prompts()[shown + 1], "Plz input buff id and buff level~");

    // A level without a description is not entered.
    fill(panel, "4242", "1");
    app().clearLog();
    tap("btn_1_2");
    EXPECT_EQ(app().countLog("level 4242 has no description"), 1u);
    // A refused level leaves the panel in place, unlike a panel that was opened through it.
    EXPECT_NE(GameContext::debugPanel_, nullptr);
}

TEST_F(DebugRun, OpenPanelOpensTheIdWithTheNumberAndLeaves) {
    DebugPanel* panel = show();
    ASSERT_NE(panel, nullptr);
    fill(panel, "15", "1");
    tap("btn_1_5");
    EXPECT_NE(GameContext::getPanelUILayer(false)->getChildByTag(15), nullptr);
    // The context drops its pointer at once, while the node is looked for only after two more
    // frames. The local pointer is not used again after the tap.
    EXPECT_EQ(GameContext::debugPanel_, nullptr);
    app().step(2);
    EXPECT_EQ(app().find("DebugPanel"), nullptr);
}

}  // namespace
