// The control layout panel driven by its widgets' names: drags from the
// picture list and between slots, the drops a slot refuses, saving a full
// layout (stored, kept over a restart, laid out on the running battle's
// controls) or refusing an incomplete one, and a layout that lacks a widget.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/widget.h"
#include "gui/input_layer.h"
#include "gui/joystick_pad.h"
#include "gui/key_set_panel.h"
#include "support/gui_fixture.h"
#include "world/battle_scene.h"

namespace {

using zib::GameContext;
using zib::KeySetPanel;

// Drags the widget at from onto the one at to (paths under the running
// scene), by touches at their middles.
void drag(eng_testing::HeadlessApp& app, const std::string& from, const std::string& to) {
    eng::Node* a = app.findNode(from);
    eng::Node* b = app.findNode(to);
    ASSERT_NE(a, nullptr) << from;
    ASSERT_NE(b, nullptr) << to;
    const eng::Vec2 p = eng_testing::HeadlessApp::tapPoint(*a);
    const eng::Vec2 q = eng_testing::HeadlessApp::tapPoint(*b);
    app.touchBegin(0, p.x, p.y);
    app.step(1);
    app.touchMove(0, (p.x + q.x) / 2, (p.y + q.y) / 2);
    app.step(1);
    app.touchMove(0, q.x, q.y);
    app.step(1);
    app.touchEnd(0, q.x, q.y);
    app.step(1);
}

constexpr const char* kImg = "KeySetPanel/GrpOption/Img";
constexpr const char* kSlot = "KeySetPanel/GrpOption/Slot";

std::string img(int i) {
    return kImg + std::to_string(i);
}
std::string slot(int i) {
    return kSlot + std::to_string(i);
}

class KeySet : public ::testing::Test {
protected:
    KeySetPanel* open() {
        auto* panel = dynamic_cast<KeySetPanel*>(
            GameContext::openPanel(KeySetPanel::kPanelId, "", -1, nullptr, false));
        run.app().step(2);
        return panel;
    }
    std::string stored() { return run.engine().preferences().getString("JPCfg", "(none)"); }

    gui_test::DemoRun run;
};

TEST_F(KeySet, DragsFillSwapAndEmptySlotsAndOnlyAFullLayoutIsSaved) {
    ASSERT_TRUE(run.toMenu());
    KeySetPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(panel->slotValue(i), 0) << "opens empty";

    // A joystick picture on an action slot, an action on the joystick slot:
    // refused.
    drag(run.app(), img(4), slot(1));
    drag(run.app(), img(1), slot(4));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(panel->slotValue(i), 0);
    ASSERT_NE(panel->dragPicture(), nullptr);
    EXPECT_FALSE(panel->dragPicture()->isVisible());

    drag(run.app(), img(1), slot(1));
    drag(run.app(), img(2), slot(2));
    drag(run.app(), img(3), slot(3));
    EXPECT_EQ(gui_test::effectsPlayed(run.app(), "BtnChoose"), 3u);
    // Jump from the list onto slot 1: slot 2 is emptied, and saving is
    // refused while it stays empty.
    drag(run.app(), img(2), slot(1));
    EXPECT_EQ(panel->slotValue(1), 2);
    EXPECT_EQ(panel->slotValue(2), 0);
    EXPECT_EQ(panel->slotValue(3), 3);
    drag(run.app(), img(5), slot(4));
    EXPECT_FALSE(run.app().find("KeySetPanel/GrpOption/Slot4")->isVisible());
    ASSERT_NE(panel->slotPicture(4), nullptr);
    EXPECT_TRUE(panel->slotPicture(4)->isVisible());
    run.app().tapNode("KeySetPanel/GrpOption/Btn1");
    run.app().step(2);
    EXPECT_EQ(run.app().countLog("Fill every place before saving the layout."), 1u);
    EXPECT_EQ(stored(), "(none)");
    ASSERT_NE(run.app().find("KeySetPanel"), nullptr);

    // From a slot onto another: the two swap; onto itself or from an empty
    // slot: nothing.
    drag(run.app(), slot(3), slot(1));
    EXPECT_EQ(panel->slotValue(1), 3);
    EXPECT_EQ(panel->slotValue(3), 2);
    drag(run.app(), slot(1), slot(1));
    drag(run.app(), slot(2), slot(3));
    EXPECT_EQ(panel->slotValue(1), 3);
    EXPECT_EQ(panel->slotValue(2), 0);
    EXPECT_EQ(panel->slotValue(3), 2);
    drag(run.app(), img(1), slot(2));
    run.app().tapNode("KeySetPanel/GrpOption/Btn1");
    run.app().step(2);
    EXPECT_EQ(stored(), "3125");
    EXPECT_EQ(run.app().find("KeySetPanel"), nullptr) << "a saved layout closes the panel";
}

TEST(KeySetRestart, ASavedLayoutOutlivesTheRunAndASaveInBattleRebuildsTheControls) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zib-keyset-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(&dir)));
    std::filesystem::create_directories(dir / "files");
    eng_testing::HeadlessOptions options = gui_test::demoContent();
    options.writable = (dir / "files").string();
    {
        gui_test::DemoRun run(options);
        ASSERT_TRUE(run.toMenu());
        GameContext::openPanel(KeySetPanel::kPanelId, "", -1, nullptr, false);
        run.app().step(2);
        for (int i = 1; i <= 3; ++i) drag(run.app(), img(i), slot(i));
        drag(run.app(), img(5), slot(4));
        run.app().tapNode("KeySetPanel/GrpOption/Btn1");
        run.app().step(2);
        EXPECT_EQ(GameContext::getInputUIConfig(), "1235");
        run.engine().preferences().flush();
    }
    {
        gui_test::DemoRun run(options);
        ASSERT_TRUE(run.toMenu());
        EXPECT_EQ(GameContext::getInputUIConfig(), "1235");
        ASSERT_TRUE(run.toBattle(101));
        zib::JoystickPad* pad = GameContext::battleScene->getInputLayer()->pad();
        EXPECT_TRUE(pad->isFloating());
        EXPECT_EQ(pad->position(), (eng::Vec2{125, 105}));
        // Saved again during the battle, the running controls follow.
        GameContext::openPanel(KeySetPanel::kPanelId, "", -1, nullptr, false);
        KeySetPanel* panel = dynamic_cast<KeySetPanel*>(run.app().find("KeySetPanel"));
        ASSERT_NE(panel, nullptr);
        for (int i = 1; i <= 3; ++i) panel->changeHandle(i, i, false);
        panel->changeHandle(4, 4, false);
        panel->saveHandle(true);
        EXPECT_FALSE(pad->isFloating());
        EXPECT_EQ(pad->position(), (eng::Vec2{155, 105}));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
