// The bagua board, its piece tips, the re-roll and the transfer, and the bag
// screen, opened through the panel registry over the demo's archive 1 and
// used by their widget names. Pieces come from the demo tables: board 0
// (title 1) holds 6001<p><c> for position p and colour c (colours 4 and 5 at
// every position, 1-3 at positions 1 and 2); 600214 is a board-1 piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/nodes/label.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "gui/support/item_run.h"
#include "hero/achievement_manager.h"
#include "items/bagua_item.h"
#include "items/bagua_mgr.h"
#include "save/data_center.h"
#include "screens/hero/bag_panel.h"
#include "screens/hero/bagua_fresh_panel.h"
#include "screens/hero/bagua_panel.h"
#include "screens/hero/bagua_tips_ui.h"
#include "screens/hero/bagua_trans_panel.h"

namespace {

using zib::BaguaItem;
using zib::BaguaMgr;
using zib::BaguaPanel;
using zib::BaguaTipsUI;
using zib::GameContext;
using zib::Slot;

// The achievements of a complete first board, a re-roll and a transfer.
constexpr int kAchieveBoard = 10;
constexpr int kAchieveFresh = 11;
constexpr int kAchieveTrans = 12;

// Drives the real managers and panels: pieces go in through BaguaMgr, screens are looked up by tag
// in the game's UI layers, and results are read back from the wallet, the bag and the prompt log.
// The helpers that look something up return null when it is missing, so tests assert on them
// before use.
class BaguaRun : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // The two effects are held by the ResourceManager singleton rather than by a panel, so
        // they are released by a hook of the engine's teardown.
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            for (const char* name : {"bagua_fx", "jihuo_FX"}) {
                store.releaseSkelData(name);
                store.releaseAtlasData(std::string(name) + ".atlas");
            }
        });
        // The shown board, the static skip flag and its saved record outlive a panel, and tests
        // below change them. Flag and record are both cleared, because an opening re-roll screen
        // takes its tick from the record.
        mgr()->setCurrentTitle(0);
        zib::BaguaFreshPanel::cb_state = false;
        zib::DataCenter::instance()->updateSimpleRecord("baguaFresh", "cb_state", 0);
    }

    static BaguaMgr* mgr() { return BaguaMgr::instance(); }
    static zib::GlobalInfo* wallet() { return GameContext::globalInfo; }
    static void setWallet(int64_t gold, int64_t cash) {
        // The wallet is changed by amounts, so the difference is added: from 5000 to a wanted 1000
        // this adds -4000.
        ASSERT_TRUE(wallet()->addMoney(gold - wallet()->getMoney(), 0, false));
        ASSERT_TRUE(wallet()->addCash(cash - wallet()->getCash(), 0, false));
    }

    // A new piece in the bag, its properties set when given.
    static Slot* bagPiece(int id, const std::array<std::string, 6>& props = {}) {
        // addPiece gives the new slot's id, and 0 counts as failure, which makes the helper return
        // null.
        const int slotId = mgr()->addPiece(id, false);
        Slot* slot = slotId ? mgr()->getBag()->getSlotById(slotId) : nullptr;
        // An empty first entry means that no properties were given, and the piece keeps what
        // addPiece gave it. Otherwise all six are set; setProp counts from 1 and the array from 0,
        // so n = 1 takes props[0]. An empty line has to be written as 0|0|0.
        if (BaguaItem* piece = slot ? zib::Item::toBaguaItem(slot->getItem()) : nullptr)
            for (int n = 1; n <= 6 && !props[0].empty(); ++n)
                piece->setProp(n, props[static_cast<size_t>(n - 1)]);
        return slot;
    }
    // A piece worn on the first board: its board cell.
    static Slot* wornPiece(int id, const std::array<std::string, 6>& props = {}) {
        Slot* slot = bagPiece(id, props);
        // Placing goes through the bag as in the game, so a refused placement gives null.
        if (!slot || !mgr()->placePiece(slot)) return nullptr;
        // Clears the mark of the last placed piece, so that a board opened later starts without a
        // pending placement.
        mgr()->resetLastPlacedPos();
        // Positions count from 1 in the id and from 0 on the board: 600114 lands in cell 0.
        return mgr()->getMatchSlot(BaguaMgr::getPiecePos(id));
    }
    static BaguaItem* pieceOf(Slot* slot) {
        return slot ? zib::Item::toBaguaItem(slot->getItem()) : nullptr;
    }
    static bool inBag(int id) {
        for (Slot* s : mgr()->getBag()->getSlots())
            if (s && s->getItem() && s->getItem()->getId() == id) return true;
        return false;
    }

    template <class T>
    static T* panel(int id) {
        // A panel's id is also its tag in the layer. The cast gives null for a closed panel, which
        // is how tests check that a screen is gone.
        return dynamic_cast<T*>(GameContext::getPanelUILayer(false)->getChildByTag(id));
    }
    template <class T>
    T* open(int id, const std::string& param = "") {
        GameContext::openPanel(id, param, -1, nullptr, true);
        // Two frames pass before the lookup, so the panel is found and used only after the engine
        // has run it.
        app().step(2);
        return panel<T>(id);
    }
    // The board past its first second, when taps are held back.
    BaguaPanel* openBoard() {
        BaguaPanel* board = open<BaguaPanel>(BaguaPanel::kPanelId);
        app().advance(1.1);
        return board;
    }
    static BaguaTipsUI* tipsAt(int tag) {
        return dynamic_cast<BaguaTipsUI*>(GameContext::getTipsUILayer()->getChildByTag(tag));
    }
    static eng::ui::Widget* in(eng::Node* root, const std::string& name) {
        return eng::ui::findByName<eng::ui::Widget>(root, name);
    }
    // The first list cell showing the piece.
    static zib::SlotUI* cellOf(zib::SlotListView* list, int id) {
        // A list also has cells without a piece, and some may be hidden, so visibility, slot and
        // item are checked before the id.
        for (zib::SlotUI* cell : list->cells())
            if (cell->isVisible() && cell->slot() && cell->slot()->getItem() &&
                cell->slot()->getItem()->getId() == id)
                return cell;
        return nullptr;
    }
    static size_t prompts(const std::string& text) {
        // Counts exact matches over the whole log, so an expected 1 shows both that the prompt
        // came and that it was not repeated.
        const auto& log = zib::ActionCaster::instance()->promptLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), text));
    }
    static int achieved(int id) {
        const zib::AchieveData* data = zib::AchievementManager::instance().getAchieveData(id);
        // -1 keeps an unknown achievement apart from one that still stands at 0.
        return data ? data->value : -1;
    }
};

// ---- The board ---------------------------------------------------------------------

TEST_F(BaguaRun, TheEighthPieceCompletesTheBoardOnceAndAReopenIsQuiet) {
    // Positions 2 to 8 give 600124 to 600184, all of colour 4. That leaves only position 1 open,
    // which the bag piece 600114 fills.
    for (int pos = 2; pos <= 8; ++pos) ASSERT_NE(wornPiece(600104 + 10 * pos), nullptr) << pos;
    ASSERT_NE(bagPiece(600114), nullptr);
    BaguaPanel* board = openBoard();
    ASSERT_NE(board, nullptr);
    // The positions are 0 to 7; index 8 belongs to the board as a whole and carries the effect of
    // a complete suit.
    EXPECT_EQ(board->positionPicture(8)->getChildByTag(BaguaPanel::TAG_COMPLETE_FX), nullptr)
        << "seven pieces are no suit";
    EXPECT_FALSE(board->positionHolder(8)->isVisible());
    EXPECT_EQ(achieved(kAchieveBoard), 0);

    // The bag piece's place is empty: single tips with both buttons.
    ASSERT_NO_FATAL_FAILURE(tapOn(cellOf(board->pieceList(), 600114)));
    BaguaTipsUI* tips = tipsAt(BaguaTipsUI::TAG_MAIN);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->form(), BaguaTipsUI::FORM_BAG);
    EXPECT_EQ(tipsAt(BaguaTipsUI::TAG_COMPARE), nullptr);
    ASSERT_TRUE(in(tips, "BtnSell")->isVisible());
    ASSERT_NO_FATAL_FAILURE(tapOn(in(tips, "BtnEquip")));
    app().step(2);

    EXPECT_EQ(GameContext::getTipsUILayer()->children().size(), 0u);
    EXPECT_FALSE(inBag(600114));
    EXPECT_NE(board->positionPicture(8)->getChildByTag(BaguaPanel::TAG_COMPLETE_FX), nullptr);
    EXPECT_TRUE(board->positionHolder(8)->isVisible());
    // Position 0 is where 600114 landed. After the reopening below the same picture has no
    // children, so these belong to the placing and not to the worn piece.
    EXPECT_GE(board->positionPicture(0)->children().size(), 2u) << "the landing effect";
    EXPECT_EQ(effects("baguajihuo"), 1u);
    EXPECT_EQ(achieved(kAchieveBoard), 1);
    // The board has used up the mark of the last placed piece, which is why a reopening has no
    // landing to play.
    EXPECT_EQ(mgr()->getLastPlacedPos(), -1);

    // Closed (committed) and opened again: the suit shows, silently.
    board->backToMain();
    // Closing takes time; only after this second is the panel out of its layer and the global
    // pointer cleared.
    app().advance(1.0);
    ASSERT_EQ(panel<BaguaPanel>(BaguaPanel::kPanelId), nullptr);
    EXPECT_EQ(GameContext::baguaPanel, nullptr);
    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->positionPicture(8)->getChildByTag(BaguaPanel::TAG_COMPLETE_FX), nullptr);
    // Still 1 from the first completion: the suit effect was put up again without its sound.
    EXPECT_EQ(effects("baguajihuo"), 1u);
    EXPECT_EQ(board->positionPicture(0)->children().size(), 0u);
}

TEST_F(BaguaRun, AComparisonHoldsTags330And331AndBlocksTheArrowsAndTheSale) {
    ASSERT_NE(wornPiece(600114), nullptr);
    // Both pieces belong to position 1 and differ only in colour, so a tap on the loose one brings
    // up the worn one beside it.
    ASSERT_NE(bagPiece(600115), nullptr);
    BaguaPanel* board = openBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapOn(cellOf(board->pieceList(), 600115)));
    app().advance(0.4);
    BaguaTipsUI* main = tipsAt(BaguaTipsUI::TAG_MAIN);
    BaguaTipsUI* worn = tipsAt(BaguaTipsUI::TAG_COMPARE);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(main->form(), BaguaTipsUI::FORM_BAG);
    EXPECT_EQ(worn->form(), BaguaTipsUI::FORM_COMPARE);
    // The worn half points to the bag piece, so its buttons have both pieces at hand; the re-roll
    // and the transfer start from this half.
    EXPECT_EQ(worn->otherSlot(), main->slot());
    EXPECT_TRUE(in(worn, "BtnXiLian")->isVisible());
    EXPECT_FALSE(in(worn, "BtnZhuanYi")->isVisible());
    EXPECT_TRUE(in(worn, "TxtPlaced")->isVisible());

    // Neither arrow nor the sale button acts under the comparison; a tap on
    // the left arrow lands on the catcher beside both halves, which closes
    // them.
    board->selectBagua(nullptr, false);
    board->onTouchSellBtn(nullptr, 2);
    EXPECT_EQ(mgr()->getCurrentTitle(), 0);
    EXPECT_FALSE(board->isSaleOpen());
    // The count is taken just before the tap, so that earlier closing sounds do not matter.
    const size_t closes = effects("BtnClose");
    ASSERT_NO_FATAL_FAILURE(tapOn(in(board->root(), "BtnLeft")));
    app().step(2);
    EXPECT_EQ(mgr()->getCurrentTitle(), 0);
    EXPECT_EQ(GameContext::getTipsUILayer()->children().size(), 0u);
    EXPECT_EQ(effects("BtnClose"), closes + 1);

    // Then the arrows wrap.
    board->selectBagua(nullptr, false);
    // Left from board 0 gives 5 and right from 5 gives 0, so there are six boards, numbered 0 to
    // 5.
    EXPECT_EQ(mgr()->getCurrentTitle(), 5);
    board->selectBagua(nullptr, true);
    EXPECT_EQ(mgr()->getCurrentTitle(), 0);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(board->root(), "BtnRight")));
    EXPECT_EQ(mgr()->getCurrentTitle(), 1);
    // Nothing is worn on board 1, so its attack bonus reads +0 although other boards may have one.
    EXPECT_EQ(eng_testing::HeadlessApp::textOf(in(board->root(), "TxtAtkNum")), "+0");
}

TEST_F(BaguaRun, TheWornPiecesTipsShowItsSuitAndTakeItOff) {
    // Five pieces of one colour, 600114 to 600154, make the 5 of the (5/8) expected below.
    for (int pos = 1; pos <= 5; ++pos) ASSERT_NE(wornPiece(600104 + 10 * pos), nullptr);
    BaguaPanel* board = openBoard();
    ASSERT_NE(board, nullptr);
    auto* cell = dynamic_cast<zib::SlotUI*>(board->positionHolder(0)->getChildByTag(1));
    ASSERT_NO_FATAL_FAILURE(tapOn(cell));
    BaguaTipsUI* tips = tipsAt(BaguaTipsUI::TAG_MAIN);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->form(), BaguaTipsUI::FORM_WORN);
    EXPECT_EQ(eng_testing::HeadlessApp::textOf(in(tips, "TxtSuitNum")), "(5/8)");
    EXPECT_TRUE(in(tips, "TxtSuitProp1")->isVisible());
    // Three properties rolled, three empty: three lines.
    int shown = 0;
    // Each visible line adds 1 and each hidden one 0, so the sum is the number of lines shown.
    for (int i = 0; i < 6; ++i) shown += in(tips, "TxtProp_" + std::to_string(i))->isVisible();
    EXPECT_EQ(shown, 3);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(tips, "BtnXieXia")));
    app().step(2);
    EXPECT_TRUE(inBag(600114));
    // Taking a piece off empties the cell but keeps its slot, so the item is what has to be null.
    EXPECT_EQ(mgr()->getMatchSlot(0)->getItem(), nullptr);
    EXPECT_FALSE(board->positionHolder(0)->isVisible());
}

TEST_F(BaguaRun, APieceNeverRolledShowsItsPlaceholdersAndThreeLines) {
    Slot* slot = bagPiece(600114);
    ASSERT_NE(slot, nullptr);
    // The empty text means never rolled, unlike 0|0|0, which is a rolled line without a property.
    // It is set directly here, because bagPiece takes an empty first entry as not given.
    for (int n = 1; n <= 6; ++n) pieceOf(slot)->setProp(n, "");
    BaguaTipsUI* tips = dynamic_cast<BaguaTipsUI*>(
        BaguaTipsUI::open(slot, true, nullptr, false, false, nullptr, true));
    ASSERT_NE(tips, nullptr);
    auto shown = [&](int i) { return in(tips, "TxtProp_" + std::to_string(i))->isVisible(); };
    auto words = [&](const std::string& name) {
        return eng_testing::HeadlessApp::textOf(in(tips, name));
    };
    EXPECT_EQ(words("TxtPowerNum"), zib::languageText(119));
    // The first line names the colour of the piece, 4, the last digit of 600114; the two lines
    // after it share one general text.
    EXPECT_EQ(words("TxtProp_0"), zib::languageText(120, {{"color", zib::Item::getColorName(4)}}));
    EXPECT_EQ(words("TxtProp_1"), zib::languageText(121));
    EXPECT_EQ(words("TxtProp_2"), zib::languageText(121));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(i), i < 3) << i;
    EXPECT_FALSE(in(tips, "TxtPlaced")->isVisible());
}

TEST_F(BaguaRun, TheOneKeySaleSellsTheTickedColoursOfTheBoardAloneAndKeepsIt) {
    // Five colours of one position on board 0 and one piece of board 1, so a sale that ignored the
    // colour or the board would take a wrong piece.
    for (int id : {600111, 600112, 600113, 600114, 600115, 600214})
        ASSERT_NE(bagPiece(id), nullptr);
    // Starting from nothing, the money afterwards is exactly what the sale brought in.
    setWallet(0, 0);
    BaguaPanel* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->onTouchSellBtn(nullptr, 2);
    app().advance(0.4);
    ASSERT_TRUE(board->isSaleOpen());
    ASSERT_TRUE(board->saleGroup()->isVisible());
    // The back key closes the group alone.
    board->backToMain();
    // The group closes over time, so the flag and the visibility are checked after the wait; the
    // board itself has to survive the same key.
    app().advance(0.8);
    EXPECT_FALSE(board->isSaleOpen());
    EXPECT_FALSE(board->saleGroup()->isVisible());
    ASSERT_EQ(panel<BaguaPanel>(BaguaPanel::kPanelId), board);

    board->onTouchSellBtn(nullptr, 2);
    app().advance(0.4);
    // Box numbers are one below the colour: the picture ticks box 0 for colour 1, and the next
    // line ticks box 2 for colour 3. So 600111 and 600113 are sold, for 120 together.
    ASSERT_NO_FATAL_FAILURE(tapOn(in(board->saleGroup(), "ImgProp0")));
    board->colourBox(2)->setSelected(true);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(board->saleGroup(), "BtnSell")));
    app().advance(0.8);
    EXPECT_EQ(wallet()->getMoney(), 120);
    EXPECT_EQ(prompts(zib::languageText(210, {{"num", "120"}})), 1u);
    // The tick is cleared after the sale, so the next opening of the group does not start with an
    // old choice.
    EXPECT_FALSE(board->colourBox(0)->isSelected());
    EXPECT_FALSE(board->saleGroup()->isVisible());
    // Only the ticked colours of the shown board went, and stay gone.
    mgr()->init();
    for (int id : {600111, 600113}) EXPECT_FALSE(inBag(id)) << id;
    for (int id : {600112, 600114, 600115, 600214}) EXPECT_TRUE(inBag(id)) << id;
}

TEST_F(BaguaRun, AGoldPieceAsksBeforeItSells) {
    ASSERT_NE(bagPiece(600115), nullptr);
    ASSERT_NE(bagPiece(600114), nullptr);
    setWallet(0, 0);
    BaguaPanel* board = openBoard();
    ASSERT_NE(board, nullptr);
    // Nothing is worn in this test, so the tap gives single tips under TAG_MAIN, and these have
    // the sale button.
    ASSERT_NO_FATAL_FAILURE(tapOn(cellOf(board->pieceList(), 600115)));
    ASSERT_NO_FATAL_FAILURE(tapOn(in(tipsAt(BaguaTipsUI::TAG_MAIN), "BtnSell")));
    EXPECT_TRUE(inBag(600115)) << "asked first";
    EXPECT_EQ(wallet()->getMoney(), 0);
}

// ---- The re-roll ---------------------------------------------------------------------

class FreshRun : public BaguaRun {
protected:
    // The re-roll screen over the board, opened by the comparison's button.
    zib::BaguaFreshPanel* openFresh(int materialId) {
        // Needs a worn piece at the position of materialId, since only a comparison offers the
        // re-roll. Without one, or when another step fails, the result is null, so callers assert
        // on it.
        BaguaPanel* board = openBoard();
        if (!board) return nullptr;
        tapOn(cellOf(board->pieceList(), materialId));
        app().advance(0.4);
        BaguaTipsUI* worn = tipsAt(BaguaTipsUI::TAG_COMPARE);
        if (!worn) return nullptr;
        tapOn(in(worn, "BtnXiLian"));
        app().step(2);
        return panel<zib::BaguaFreshPanel>(zib::BaguaFreshPanel::kPanelId);
    }
};

TEST_F(FreshRun, ARollPaysAndWritesAtOnceThenHighlightsFortyOneStepsAndBlinks) {
    Slot* worn = wornPiece(600114, {"1|10|3", "2|5|4", "3|50|5", "0|0|0", "0|0|0", "0|0|0"});
    ASSERT_NE(worn, nullptr);
    ASSERT_NE(bagPiece(600115, {"0|0|0", "1|99|5", "0|0|0", "4|3|2", "0|0|0", "0|0|0"}), nullptr);
    setWallet(1000, 0);
    zib::BaguaFreshPanel* fresh = openFresh(600115);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GameContext::getTipsUILayer()->children().size(), 0u);
    EXPECT_EQ(fresh->chosenLine(), 4) << "the first empty line";
    EXPECT_EQ(fresh->price(), 100);

    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->rollGroup(), "BtnXiLian")));
    ASSERT_TRUE(fresh->isRolling());
    // Paid, drawn, written and the material gone before the highlight ends.
    EXPECT_EQ(wallet()->getMoney(), 900);
    EXPECT_FALSE(inBag(600115));
    // Read while the highlight still runs: the line is already written, so the animation only
    // shows a result that is settled, and breaking it off could not change the outcome.
    const std::string drawn = pieceOf(worn)->getProp(4);
    EXPECT_TRUE(drawn == "1|99|5" || drawn == "4|3|2") << drawn;
    EXPECT_EQ(fresh->newProp(), drawn);
    // A line choice waits for the result.
    ASSERT_NO_FATAL_FAILURE(tapOn(fresh->pieceLine(0)));
    EXPECT_EQ(fresh->chosenLine(), 4);

    int ticks = 0;
    // The limit of 2000 ticks turns a roll that never ends into a failed assertion below instead
    // of a hanging test.
    while (fresh->isRolling() && ticks < 2000) {
        app().step(1, zib::BaguaFreshPanel::TICK);
        ++ticks;
    }
    ASSERT_FALSE(fresh->isRolling());
    // More than 40 means at least 41 steps. The exact number stays open, as the end of the
    // highlight depends on the line drawn.
    EXPECT_GT(fresh->highlightSteps(), 40);
    EXPECT_EQ(fresh->blinks(), 9);
    EXPECT_TRUE(fresh->resultGroup()->isVisible());
    EXPECT_FALSE(fresh->rollGroup()->isVisible());
    EXPECT_EQ(eng_testing::HeadlessApp::textOf(in(fresh->resultGroup(), "TxtProp")), "");
    EXPECT_EQ(achieved(kAchieveFresh), 1);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->resultGroup(), "BtnOk")));
    app().step();
    EXPECT_EQ(panel<zib::BaguaFreshPanel>(zib::BaguaFreshPanel::kPanelId), nullptr);
    // Accepting only closes the screen; the line still holds what the draw wrote earlier.
    EXPECT_EQ(pieceOf(worn)->getProp(4), drawn);
}

TEST_F(FreshRun, PuttingBackRestoresTheLineTheDrawWroteAndTheSkipBoxIsKept) {
    Slot* worn = wornPiece(600114, {"1|10|3", "2|5|4", "3|50|5", "0|0|0", "0|0|0", "0|0|0"});
    ASSERT_NE(worn, nullptr);
    // With a single property in the material the draw is certain, so the test can name the result.
    ASSERT_NE(bagPiece(600115, {"1|77|5", "0|0|0", "0|0|0", "0|0|0", "0|0|0", "0|0|0"}), nullptr);
    setWallet(1000, 100);
    zib::BaguaFreshPanel* fresh = openFresh(600115);
    ASSERT_NE(fresh, nullptr);
    // Line 5 chosen (tag 74011) with lines 4-6 empty, the roll skipped by
    // its caption.
    ASSERT_NO_FATAL_FAILURE(tapOn(fresh->pieceLine(4)));
    ASSERT_EQ(fresh->chosenLine(), 5);
    // A tap on the caption has to work like one on the box itself, changing both the static flag
    // and the saved record.
    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->rollGroup(), "Txt3")));
    EXPECT_TRUE(zib::BaguaFreshPanel::cb_state);
    EXPECT_EQ(zib::DataCenter::instance()->getSimpleRecord("baguaFresh", "cb_state"), 1);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->rollGroup(), "BtnXiLian")));
    EXPECT_FALSE(fresh->isRolling()) << "skipped: the result at once";
    EXPECT_EQ(fresh->changedLine(), 4);
    EXPECT_EQ(pieceOf(worn)->getProp(4), "1|77|5");
    EXPECT_EQ(eng_testing::HeadlessApp::textOf(in(fresh->resultGroup(), "TxtProp_0")),
              "+" + std::to_string(BaguaMgr::calSinglePropGs("1|77|5")));

    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->resultGroup(), "BtnCancel")));
    app().step();
    // Putting the old line back costs 10 of the 100 cash.
    EXPECT_EQ(wallet()->getCash(), 90);
    for (int n = 4; n <= 6; ++n) EXPECT_EQ(pieceOf(worn)->getProp(n), "0|0|0") << n;
    EXPECT_EQ(panel<zib::BaguaFreshPanel>(zib::BaguaFreshPanel::kPanelId), nullptr);
    EXPECT_FALSE(inBag(600115)) << "the material is used up either way";

    // The next opening reads the box back.
    zib::BaguaFreshPanel::cb_state = false;
    // The static flag was cleared just before, so a ticked box can only come from the saved
    // record. The screen opens directly here, without a comparison.
    auto* again = open<zib::BaguaFreshPanel>(zib::BaguaFreshPanel::kPanelId);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(dynamic_cast<eng::ui::CheckBox*>(in(again->rollGroup(), "Check"))->isSelected());
}

TEST_F(FreshRun, NothingIsPaidForAMaterialWithoutPropertiesOrWithoutTheGold) {
    Slot* worn = wornPiece(600114, {"1|10|3", "2|5|4", "3|50|5", "0|0|0", "0|0|0", "0|0|0"});
    ASSERT_NE(worn, nullptr);
    // Every line reads 0|0|0: the material is there and the gold would do, but there is nothing to
    // draw, so the roll has to stop before it takes money or material.
    ASSERT_NE(bagPiece(600115, {"0|0|0", "0|0|0", "0|0|0", "0|0|0", "0|0|0", "0|0|0"}), nullptr);
    setWallet(1000, 0);
    zib::BaguaFreshPanel* fresh = openFresh(600115);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->rollGroup(), "BtnXiLian")));
    EXPECT_FALSE(fresh->isRolling());
    EXPECT_EQ(wallet()->getMoney(), 1000);
    EXPECT_TRUE(inBag(600115));
    EXPECT_TRUE(fresh->rollGroup()->isVisible());

    // Short of gold: the shortage prompt, nothing drawn.
    pieceOf(mgr()->getBag()->getSlots().back())->setProp(1, "1|5|1");
    // 10 is below the 100 that the same two ids cost in the roll test, so now the gold is what
    // stops the roll.
    setWallet(10, 0);
    ASSERT_NO_FATAL_FAILURE(tapOn(in(fresh->rollGroup(), "BtnXiLian")));
    EXPECT_FALSE(fresh->isRolling());
    EXPECT_EQ(wallet()->getMoney(), 10);
    EXPECT_EQ(pieceOf(worn)->getProp(4), "0|0|0");
}

// ---- The transfer ---------------------------------------------------------------------

TEST_F(BaguaRun, ATransferSwapsTheRolledPropertiesForFiftyAndARefusalKeepsTheCash) {
    const std::array<std::string, 6> a{"1|10|3", "2|5|4", "3|50|5", "0|0|0", "0|0|0", "0|0|0"};
    // Differs from the first set in its filled lines, 1 and 6, so a transfer that moved only some
    // lines would show in the comparisons below.
    const std::array<std::string, 6> b{"4|9|5", "0|0|0", "0|0|0", "0|0|0", "0|0|0", "1|1|1"};
    Slot* worn = wornPiece(600114, a);
    Slot* loose = bagPiece(600115, b);
    // Same colour as the worn piece and same properties as the loose one, but position 2 instead
    // of 1, so the position is the reason for the refusal.
    Slot* elsewhere = bagPiece(600124, b);
    ASSERT_NE(worn, nullptr);
    ASSERT_NE(loose, nullptr);
    setWallet(0, 100);
    BaguaPanel* board = openBoard();
    ASSERT_NE(board, nullptr);

    // Another position's piece: refused, nothing paid, the screen stays.
    auto* trans = open<zib::BaguaTransPanel>(zib::BaguaTransPanel::kPanelId);
    ASSERT_NE(trans, nullptr);
    // The pieces are handed over directly, because a comparison brings together only pieces of one
    // position and could not lead to this refusal.
    trans->setPiece(worn, elsewhere, board);
    eng::ui::Widget* go = in(trans, "BtnZhuanYi");
    ASSERT_NO_FATAL_FAILURE(tapOn(go));
    EXPECT_EQ(wallet()->getCash(), 100);
    EXPECT_EQ(pieceOf(worn)->getProps(), a);
    ASSERT_EQ(panel<zib::BaguaTransPanel>(zib::BaguaTransPanel::kPanelId), trans);
    // The refused screen has to be gone before the next step, since the new one is looked up under
    // the same tag.
    trans->closeWin(false);
    app().step();

    // Through the comparison's transfer.
    ASSERT_NO_FATAL_FAILURE(tapOn(cellOf(board->pieceList(), 600115)));
    app().advance(0.4);
    ASSERT_NE(tipsAt(BaguaTipsUI::TAG_COMPARE), nullptr);
    // In the comparison test BtnZhuanYi is hidden for these two ids, so the transfer is started by
    // calling its method.
    tipsAt(BaguaTipsUI::TAG_COMPARE)->trans();
    app().step(2);
    trans = panel<zib::BaguaTransPanel>(zib::BaguaTransPanel::kPanelId);
    ASSERT_NE(trans, nullptr);
    // The first line of the loose piece, 4|9|5, appears as the name of crtRate and +9: the middle
    // number is the amount.
    EXPECT_EQ(eng_testing::HeadlessApp::textOf(trans->line(true, 0)),
              zib::PropData::getPropName("crtRate") + "+9");
    ASSERT_NO_FATAL_FAILURE(tapOn(in(trans, "BtnZhuanYi")));
    app().step();
    EXPECT_EQ(wallet()->getCash(), 50);
    // The six properties change places as a whole, while each piece keeps its id and its place on
    // the board or in the bag.
    EXPECT_EQ(pieceOf(worn)->getProps(), b);
    EXPECT_EQ(pieceOf(loose)->getProps(), a);
    EXPECT_EQ(pieceOf(worn)->getId(), 600114);
    EXPECT_EQ(prompts(zib::languageText(zib::BaguaTransPanel::TEXT_DONE)), 1u);
    EXPECT_EQ(achieved(kAchieveTrans), 1);
    EXPECT_EQ(panel<zib::BaguaTransPanel>(zib::BaguaTransPanel::kPanelId), nullptr);
}

// ---- The bag ----------------------------------------------------------------------------

TEST_F(BaguaRun, TheBagOpensOnItsTabAndAnOutOfRangeTabGivesTheFirst) {
    struct Case {
        std::string param;
        int tab;
    };
    // Tabs 2 and 5 are taken as given. An empty text, 9, -3 and a text that is no number all lead
    // to tab 1.
    for (const Case& c :
         {Case{"", 1}, Case{"2", 2}, Case{"5", 5}, Case{"9", 1}, Case{"-3", 1}, Case{"x", 1}}) {
        auto* bag = open<zib::BagPanel>(zib::BagPanel::kPanelId, c.param);
        ASSERT_NE(bag, nullptr) << c.param;
        EXPECT_EQ(bag->currentTab(), c.tab) << c.param;
        // The panel is removed before the next round; otherwise the lookup by tag could find the
        // one from the round before.
        bag->removeFromParent();
        app().step();
    }
}

TEST_F(BaguaRun, TheBagTabsTipsFollowTapsAndASaleRefillsAndReselectsTheFirstCell) {
    ASSERT_NE(bagPiece(600114), nullptr);
    // Belongs to board 1, so the three slots expected below show that this list, unlike the
    // board's own, does not filter by board.
    ASSERT_NE(bagPiece(600214), nullptr);
    ASSERT_NE(bagPiece(600124), nullptr);
    setWallet(0, 0);
    auto* bag = open<zib::BagPanel>(zib::BagPanel::kPanelId, "2");
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->itemList()->slots().size(), 3u) << "every board's pieces";
    zib::BaseTipsUI* tips = bag->tips();
    ASSERT_NE(tips, nullptr);
    // Here the tips are a child of the bag panel, not of the tips layer, so they are reached
    // through the panel and not through tipsAt.
    EXPECT_EQ(tips->parent(), bag);
    EXPECT_EQ(bag->selectedCell(), bag->itemList()->cells()[0]);
    EXPECT_TRUE(in(tips, "BtnSell")->isVisible());
    EXPECT_FALSE(in(tips, "BtnEquip")->isVisible()) << "a bag piece is not worn from here";

    // Another cell: the same tips show its piece.
    zib::SlotUI* second = bag->itemList()->cells()[1];
    ASSERT_NO_FATAL_FAILURE(tapOn(second));
    // A tap refills the existing tips, so the pointer stays the same; a sale, further down, makes
    // new ones.
    EXPECT_EQ(bag->tips(), tips);
    EXPECT_EQ(tips->slot(), second->slot());
    // The id is kept before the sale, because the slot may be empty or hold another piece
    // afterwards.
    const int soldId = second->slot()->getItem()->getId();

    // The tab already shown: no click, no refill.
    const size_t clicks = effects("BtnClick");
    bag->switchTab(in(bag, "BtnBaGua"), 2);
    bag->switchPage(2);
    bag->switchPage(0);
    bag->switchPage(-1);
    EXPECT_EQ(effects("BtnClick"), clicks);
    // A refill would have selected the first cell again, so the second one staying selected shows
    // that none took place.
    EXPECT_EQ(bag->selectedCell(), second);

    ASSERT_NO_FATAL_FAILURE(tapOn(in(tips, "BtnSell")));
    app().step(2);
    EXPECT_FALSE(inBag(soldId));
    EXPECT_EQ(bag->itemList()->slots().size(), 2u);
    EXPECT_EQ(bag->selectedCell(), bag->itemList()->cells()[0]) << "the first cell afresh";
    ASSERT_NE(bag->tips(), nullptr);
    // The old pointer is only compared here, not followed, as its tips may be gone after the sale.
    EXPECT_NE(bag->tips(), tips);
    EXPECT_EQ(bag->tips()->slot(), bag->itemList()->slots()[0]);
    EXPECT_GT(wallet()->getMoney(), 0);
}

TEST_F(BaguaRun, AnEmptyCellRemovesTheTipsAndOnBrindoShowsTheNote) {
    // The channel is a global that other tests read too, so its value is kept here and put back on
    // the last line.
    const std::string channel = GameContext::channelDes;
    GameContext::channelDes = "brindo";
    ASSERT_NE(bagPiece(600114), nullptr);
    auto* bag = open<zib::BagPanel>(zib::BagPanel::kPanelId, "2");
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(bag->tips(), nullptr);
    // Only one piece is in the bag, so the cell at index 3 exists but is empty.
    bag->selectSlotUI(bag->itemList()->cells()[3], false);
    EXPECT_EQ(bag->tips(), nullptr);
    ASSERT_NE(bag->emptyNote(), nullptr);
    EXPECT_TRUE(bag->emptyNote()->isVisible());
    bag->selectSlotUI(bag->itemList()->cells()[0], false);
    // The note is hidden and not removed, so emptyNote() still has an object to ask once a piece
    // is selected again.
    EXPECT_FALSE(bag->emptyNote()->isVisible());
    EXPECT_NE(bag->tips(), nullptr);
    GameContext::channelDes = channel;
}

}  // namespace
