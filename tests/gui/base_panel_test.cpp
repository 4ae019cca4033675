// The panel base inside the game: the common frame of a panel opened through
// the registry, its money texts, the back button's rect, the closing road
// with its fade and save, the click mask, the back key, and frames that lack
// their widgets.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "account/global_info.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/base_panel.h"
#include "gui/empty_panel.h"
#include "package_writer.h"
#include "save/data_center.h"
#include "support/gui_fixture.h"

namespace {

using app_test::AppRun;
using zib::BasePanel;
using zib::GameContext;

// A panel of the test's own with a close mode and a delay of its own.
template <int Mode, int DelayTenths = 0>
class TestPanel : public BasePanel {
public:
    static TestPanel* create() { return createPanel<TestPanel>(""); }
    // The delay comes in tenths because it is an integer template argument: 10 gives 10 / 10.0f =
    // 1.0 second, and the default 0 gives none. The id 90 matches the tag under which most of
    // these panels are added, so a test can look its panel up by that number.
    TestPanel() {
        closeMode_ = Mode;
        delayClick_ = DelayTenths / 10.0f;
        panelId_ = 90;
    }
};

// The layer is asked for on every call and not kept, since each test builds a run of its own and a
// pointer from an earlier run would be stale.
eng::Node* panelLayer() {
    return GameContext::getPanelUILayer(false);
}

// A panel with nothing but the common frame, put where the registry puts
// panel 9.
class FramedPanel : public zib::EmptyPanel<FramedPanel, 9> {
public:
    static constexpr const char* kName = "FramedPanel";
};

// Goes around GameContext::openPanel and adds the panel by hand, with the panel's id as its tag,
// so the tests find it with getChildByTag(9). A failed creation comes back as null, which the
// callers assert on before they use the panel.
BasePanel* openFramed() {
    FramedPanel* panel = FramedPanel::create("");
    if (panel) panelLayer()->addChild(panel, 1, FramedPanel::kPanelId);
    return panel;
}

// The black layers a fading close leaves on the panel layer.
int fadeLayers() {
    int n = 0;
    // Only direct children of the layer are counted, told apart from the panels by their type.
    for (eng::Node* child : panelLayer()->children())
        if (dynamic_cast<eng::ColorLayer*>(child)) ++n;
    return n;
}

// A document of the open archive marked unsaved, so a flush shows.
void markUnsaved() {
    // An ASSERT macro leaves only the function it stands in, and only a void one, so this helper
    // returns nothing and a failure here doesn't stop the calling test by itself.
    zib::DataCenter* dc = zib::DataCenter::instance();
    dc->setDirty(zib::DataCenter::ACCOUNT_DOCS[0], true);
    ASSERT_FALSE(dc->getDirtyMap().empty());
}

// One dirty entry of whatever document is enough; the tests read this after a close to tell
// whether the flush emptied the map.
bool unsaved() {
    return !zib::DataCenter::instance()->getDirtyMap().empty();
}

// A point of the back button's own space in design space.
eng::Vec2 onBackButton(BasePanel* panel, eng::Vec2 local) {
    // EXPECT and not ASSERT, because this function returns a value. A missing button is reported
    // as a failure and gives the zero point, so the caller goes on without a null dereference.
    auto* back = eng::ui::findByName<eng::ui::Widget>(panel->frame(), "BtnBack");
    EXPECT_NE(back, nullptr);
    return back ? back->convertToWorldSpace(local) : eng::Vec2();
}

TEST(BasePanelFrame, AFramedPanelShowsTheMoneyAndFollowsItWhileCovered) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    zib::GlobalInfo* account = GameContext::globalInfo;
    ASSERT_NE(account, nullptr);
    BasePanel* quests = openFramed();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(quests->goldText(), nullptr);
    ASSERT_NE(quests->diamondText(), nullptr);
    EXPECT_EQ(quests->goldText()->string(), std::to_string(account->getMoney()));
    EXPECT_EQ(quests->diamondText()->string(), std::to_string(account->getCash()));
    // The outline a text gets from the panel itself; the look-up test further down changes it from
    // 1 to 3.
    EXPECT_EQ(quests->goldText()->renderer()->outlineSize(), 1);
    // The frame over its background, which swallows the touches that reach it.
    EXPECT_EQ(quests->frame()->localZOrder(), 10);
    ASSERT_NE(quests->background(), nullptr);
    EXPECT_EQ(quests->background()->parent(), quests);
    EXPECT_EQ(quests->background()->localZOrder(), -1);
    EXPECT_TRUE(quests->background()->isTouchEnabled());
    EXPECT_EQ(quests->contentSize(), eng::Size(800, 480));
    EXPECT_EQ(gui_test::effectsPlayed(run.app(), "BtnClick"), 1u);

    // The shop opens over it; both follow every change of the wallet.
    BasePanel* shop = GameContext::openPanel(21, "", -1, nullptr, true);
    ASSERT_NE(shop, nullptr);
    // The covered panel must still hang on the layer, or the comparison below would prove nothing
    // about following the wallet while covered.
    ASSERT_EQ(quests->parent(), panelLayer());
    // Asserted, because a refused change would leave the old sums standing and the texts would
    // match them without any update.
    ASSERT_TRUE(account->addMoney(250, 0, true));
    ASSERT_TRUE(account->addCash(7, 0, true));
    for (BasePanel* panel : {quests, shop}) {
        EXPECT_EQ(panel->goldText()->string(), std::to_string(account->getMoney()));
        EXPECT_EQ(panel->diamondText()->string(), std::to_string(account->getCash()));
    }
}

TEST(BasePanelFrame, OnlyTheBackButtonsRectClosesAndTheFadeOutlivesThePanelByHalfASecond) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    BasePanel* panel = openFramed();
    ASSERT_NE(panel, nullptr);
    run.app().step(2);  // the button takes its z

    // On the button's picture, beside the rect (25, 5, 100, 40): nothing.
    for (eng::Vec2 local : {eng::Vec2(10, 25), eng::Vec2(140, 25), eng::Vec2(75, 48)}) {
        // The rect spans x 25 to 125 and y 5 to 45, so (10, 25) misses on the left, (140, 25) on
        // the right and (75, 48) by 3 points in y. The point is converted to design space on each
        // round, as tap() takes screen positions and not the button's own.
        const eng::Vec2 at = onBackButton(panel, local);
        run.app().tap(at.x, at.y);
        run.app().step(1);
        EXPECT_EQ(panelLayer()->getChildByTag(9), panel) << local.x << "," << local.y;
    }
    // Marked only after the three misses, so the flush seen below can come from nothing but the
    // close.
    markUnsaved();
    // The middle of the rect: 25 + 100 / 2 = 75 and 5 + 40 / 2 = 25.
    const eng::Vec2 at = onBackButton(panel, {75, 25});
    run.app().tap(at.x, at.y);
    run.app().step(1);
    // Looked up by tag and not through the panel pointer, since leaving the layer may have
    // released the panel.
    EXPECT_EQ(panelLayer()->getChildByTag(9), nullptr);
    EXPECT_EQ(gui_test::effectsPlayed(run.app(), "BtnClose"), 1u);
    EXPECT_FALSE(unsaved()) << "closing flushes";
    EXPECT_EQ(fadeLayers(), 1);
    // Brackets the half second: after 0.45 s the black layer is still there, and after another 0.1
    // s, 0.55 s in all, it has gone.
    run.app().advance(0.45);
    EXPECT_EQ(fadeLayers(), 1);
    run.app().advance(0.1);
    EXPECT_EQ(fadeLayers(), 0);
}

TEST(BasePanelFrame, EveryCloseModeFlushesAndOnlyModeOneFades) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    struct Case {
        // The counted reference keeps the panel alive after close() has taken it off the layer, so
        // its parent can still be read.
        eng::RefPtr<BasePanel> panel;
        bool stays;
        int fades;
    };
    const Case cases[] = {
        {TestPanel<0>::create(), false, 0},
        {TestPanel<1>::create(), false, 1},
        {TestPanel<2>::create(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel->closeMode());
        panelLayer()->addChild(c.panel.get(), 1, 90);
        run.app().step(1);
        // Set again on each round, because the close of the round before has already cleared the
        // mark.
        markUnsaved();
        c.panel->close();
        // A mode 2 panel keeps its parent after close(), yet the checks below want its documents
        // saved like those of the others.
        EXPECT_EQ(c.panel->parent() != nullptr, c.stays);
        EXPECT_EQ(fadeLayers(), c.fades);
        EXPECT_FALSE(unsaved());
        // Longer than the half second a fade lasts, so the layer left by mode 1 is gone before the
        // next round counts.
        run.app().advance(0.6);
        EXPECT_EQ(fadeLayers(), 0);
        // A panel that stays after its close has to be taken off by hand.
        panelLayer()->removeAllChildren();
    }
}

TEST(BasePanelFrame, TheClickMaskHoldsTouchesBackForTheDelay) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    // Mode 0 with 10 tenths: a close without a fade, and a mask that stays up for 1.0 second.
    BasePanel* panel = TestPanel<0, 10>::create();
    ASSERT_NE(panel, nullptr);
    panelLayer()->addChild(panel, 1, 90);
    ASSERT_NE(panel->clickMask(), nullptr);
    EXPECT_TRUE(panel->clickMask()->isVisible());
    // The button needs its frames before it can take touches; two frames are far less than the
    // mask's second, so the first tap still falls under it.
    run.app().step(2);
    const eng::Vec2 at = onBackButton(panel, {75, 25});
    run.app().tap(at.x, at.y);
    run.app().step(1);
    EXPECT_EQ(panel->parent(), panelLayer()) << "the mask took the tap";
    // With the three frames stepped before, more than the full second has now passed since the
    // panel was added.
    run.app().advance(1.0);
    EXPECT_FALSE(panel->clickMask()->isVisible());
    // The very same point as before, so the mask alone explains why the first tap did nothing and
    // this one closes the panel.
    run.app().tap(at.x, at.y);
    run.app().step(1);
    EXPECT_EQ(panelLayer()->getChildByTag(90), nullptr);

    // A message shows in the mask's middle; an empty one hides it again.
    BasePanel* other = TestPanel<2>::create();
    // Tag 91 keeps it apart from the tag 90 panel above, although both carry 90 as their own id.
    panelLayer()->addChild(other, 1, 91);
    other->showClickMask(true, "Wait");
    auto* msg = dynamic_cast<eng::Label*>(other->clickMask()->getChildByName("msg"));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->string(), "Wait");
    other->showClickMask(false, "");
    // The label is hidden and not removed, which is why msg can still be read here.
    EXPECT_FALSE(msg->isVisible());
    EXPECT_FALSE(other->clickMask()->isVisible());
}

// "Save for" means "except": while a plot runs the back key leaves panel 9 open but still closes
// panel 27. On another channel the key closes nothing, plot or not.
TEST(BasePanelFrame, TheBackKeyClosesPanelsOnlyOnBrindoAndNotDuringAPlotSaveForPanel27) {
    struct Case {
        const char* channel;
        bool plot;
        int panelId;
        bool closes;
    };
    const Case cases[] = {
        {"brindo", false, 9, true},
        {"brindo", true, 9, false},
        {"brindo", true, 27, true},
        {"quvo", false, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + (c.plot ? " plot " : " ") +
                     std::to_string(c.panelId));
        // Built inside the loop, so each case starts from a fresh menu with no panel or key state
        // from the case before.
        gui_test::DemoRun run;
        ASSERT_TRUE(run.toMenu());
        // The channel and the plot flag are both in place before the panel opens, so they hold for
        // the opening as well as for the key.
        GameContext::channelDes = c.channel;
        GameContext::isPloting = c.plot;
        BasePanel* panel = GameContext::openPanel(c.panelId, "", -1, nullptr, true);
        ASSERT_NE(panel, nullptr);
        run.app().step(1);
        run.app().keyPress(eng::Key::Back);
        run.app().keyRelease(eng::Key::Back);
        run.app().step(1);
        // Compares two truths at once: the panel's absence must equal the closes column, so a
        // panel that wrongly stays and one that wrongly goes both fail.
        EXPECT_EQ(panelLayer()->getChildByTag(c.panelId) == nullptr, c.closes);
        // A static flag that outlives the run, so it is put back before the next case or test.
        GameContext::isPloting = false;
    }
}

TEST(BasePanelFrame, TextLookUpsOfANullRootOrAMissingNameGiveNull) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    BasePanel* panel = openFramed();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(BasePanel::getUIText(nullptr, "TxtGold", true, 2), nullptr);
    EXPECT_EQ(BasePanel::getUIText(panel->frame(), "TxtNone", true, 2), nullptr);
    // Nothing to compare for a null root: getting past this call is the check.
    BasePanel::txOutline(nullptr, "TxtGold", 3);
    BasePanel::txOutline(panel->frame(), "TxtGold", 3);
    // The panel's own outline is 1, so a 3 here proves that txOutline found the text below the
    // frame.
    EXPECT_EQ(panel->goldText()->renderer()->outlineSize(), 3);
}

// A content folder with the demo's but a frame of its own.
class OwnFrame {
public:
    explicit OwnFrame(const std::string& frame) {
        // These files come over from the demo as they are; the preload list and the archive with
        // the frame are written by the test, which makes the frame passed in the archive's one
        // entry.
        for (const char* file : {"config/gameConfig.xml", "config/option.json", "temp/temp.zib"})
            dir_.copyFromDemo(file);
        dir_.write("config/preLoad.json",
                   R"([{"id": 9, "file": "LangData"}, {"id": 8, "file": "BasePanel"}])");
        zpak::PackageWriter writer;
        writer.add("BasePanel.ExportJson", frame);
        writer.writeTo(dir_.path() + "/uicfg/uicfg.zib");
    }
    // The options carry only the path of the folder that dir_ holds, so the OwnFrame must outlive
    // the run that uses them. The test declares it first, and locals are destroyed in reverse
    // order.
    eng_testing::HeadlessOptions options() const {
        eng_testing::HeadlessOptions o;
        o.content = dir_.path();
        return o;
    }

private:
    app_test::ContentDir dir_;
};

TEST(BasePanelFrame, AFrameLackingItsWidgetsIsLoggedByPanelAndWidgetAndStillCloses) {
    // The tree holds TxtGold and nothing else, so the back button, the diamond text and the
    // background are all missing while one money text can still be checked.
    OwnFrame content(R"({"textures": [], "widgetTree": {"classname": "Panel",
        "options": {"name": "BasePanel", "width": 800, "height": 480}, "children": [
          {"classname": "Label", "options": {"name": "TxtGold", "text": "0"}}]}})");
    AppRun run(content.options());
    ASSERT_TRUE(run.toMenu());
    BasePanel* panel = openFramed();
    ASSERT_NE(panel, nullptr);
    for (const char* widget : {"BtnBack", "TxtDiamond"})
        EXPECT_EQ(
            run.app().countLog(std::string("panel 9: the frame BasePanel.ExportJson has no \"") +
                               widget + "\""),
            1u)
            << widget;
    // The counterpart of the loop above: a widget that is there must not be logged as lacking.
    EXPECT_EQ(run.app().countLog("has no \"TxtGold\""), 0u);
    EXPECT_EQ(panel->background(), nullptr);
    // The money still reaches the text there is.
    ASSERT_TRUE(GameContext::globalInfo->addMoney(1, 0, true));
    EXPECT_EQ(panel->goldText()->string(), std::to_string(GameContext::globalInfo->getMoney()));
    // Called directly, as this frame has no back button to tap.
    panel->close();
    EXPECT_EQ(panelLayer()->getChildByTag(9), nullptr);
}

TEST(BasePanelFrame, WithoutAFrameDocumentAPanelOpensBareAndSaysSo) {
    AppRun run;
    ASSERT_TRUE(run.toMenu());
    BasePanel* panel = openFramed();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frame(), nullptr);
    EXPECT_EQ(run.app().countLog("panel 9: the frame BasePanel.ExportJson cannot be built"), 1u);
    // With no frame there is no text to write to; the change of money must simply pass through the
    // open panel.
    ASSERT_TRUE(GameContext::globalInfo->addMoney(1, 0, true));
    panel->close();
    EXPECT_EQ(panelLayer()->getChildByTag(9), nullptr);
}

TEST(BasePanelFrame, PanelsClosedByCloseOthersAreSaved) {
    gui_test::DemoRun run;
    ASSERT_TRUE(run.toMenu());
    ASSERT_NE(GameContext::openPanel(9, "", -1, nullptr, true), nullptr);
    // A new panel with close-others set.
    markUnsaved();
    ASSERT_NE(GameContext::openPanel(20, "", -1, nullptr, true), nullptr);
    EXPECT_EQ(panelLayer()->getChildByTag(9), nullptr);
    EXPECT_FALSE(unsaved());
    // An open panel brought back to the front, the others closed.
    ASSERT_NE(GameContext::openPanel(21, "", -1, nullptr, false), nullptr);
    // The opening of panel 20 flushed the first mark, so a new one is needed to see the second
    // flush.
    markUnsaved();
    ASSERT_NE(GameContext::openPanel(20, "", -1, nullptr, true), nullptr);
    EXPECT_EQ(panelLayer()->getChildByTag(21), nullptr);
    EXPECT_FALSE(unsaved());
    // Nothing closed, nothing saved.
    markUnsaved();
    // Panel 20 is now the only one open, so bringing it forward closes nobody and the mark must
    // survive. This shows that the flush belongs to the closing, not to openPanel itself.
    ASSERT_NE(GameContext::openPanel(20, "", -1, nullptr, true), nullptr);
    EXPECT_TRUE(unsaved());
}

}  // namespace
