// Bagua pieces: rolled from their lotteries, worn on the board into suits that
// raise the hero, re-rolled, exchanged and sold, and kept across a reopen.
#include "items/bagua_mgr.h"

#include <set>

#include "account/global_info.h"
#include "engine/core/engine.h"
#include "hero/char_info.h"
#include "save/records_fixture.h"
#include "util/utils.h"

namespace records_test {
namespace {

using zib::BaguaItem;
using zib::BaguaMgr;
using zib::Slot;

class BaguaTest : public RecordsTest {
protected:
    BaguaMgr& bagua() { return *BaguaMgr::instance(); }

    Slot* bagSlot(int slotId) { return bagua().getBag()->getSlotById(slotId); }

    static BaguaItem* piece(const Slot* slot) {
        return slot ? zib::Item::toBaguaItem(slot->getItem()) : nullptr;
    }

    // The suit bonus alone: the title's sum less its pieces.
    zib::PropData suitBonus(int title) {
        zib::PropData pieces;
        for (int p = 0; p < BaguaMgr::POSITIONS; ++p)
            pieces += BaguaMgr::getPieceProp(bagua().getBoardSlot(title, p));
        zib::PropData all = bagua().getSuitProp(title);
        return {all.atk - pieces.atk, all.def - pieces.def, all.maxHp - pieces.maxHp,
                all.crtRate - pieces.crtRate};
    }
};

TEST_F(BaguaTest, NewPiecesRollThreePropertiesFromTheirLotteries) {
    open();
    eng::Engine::get().random().seed(3);
    const std::set<std::string> sixToEight{"1|6|1", "1|7|1", "1|8|1"};
    for (int round = 0; round < 10; ++round) {
        // Type 2 with lottery 9: the others from a lottery of 6 to 8.
        BaguaItem* a = piece(bagSlot(bagua().addPiece(600201, false)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getProp(1), "2|9|5");
        EXPECT_TRUE(sixToEight.count(a->getProp(2))) << a->getProp(2);
        EXPECT_TRUE(sixToEight.count(a->getProp(3))) << a->getProp(3);
        for (int n = 4; n <= 6; ++n) EXPECT_EQ(a->getProp(n), "0|0|0");
        // Type 2 with lottery 1: the range is empty, so both come from 6.
        BaguaItem* b = piece(bagSlot(bagua().addPiece(600202, false)));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getProp(2), "1|6|1");
        EXPECT_EQ(b->getProp(3), "1|6|1");
        // Lottery 1: entry 2 has no chance; entry 1's value stays in 10-20.
        const std::string p = b->getProp(1);
        std::vector<std::string> parts;
        zib::strsplit(p, '|', parts);
        ASSERT_EQ(parts.size(), 3u) << p;
        EXPECT_NE(parts[0], "2") << "an entry without chance is never drawn";
        if (parts[0] == "1") {
            EXPECT_GE(zib::to_int(parts[1]), 10);
            EXPECT_LE(zib::to_int(parts[1]), 20);
            EXPECT_EQ(parts[2], "3");
        }
    }
    // Nothing to draw gives the empty property; an unknown piece no slot.
    EXPECT_EQ(BaguaMgr::makePropStr(5), "0|0|0");
    EXPECT_EQ(BaguaMgr::makePropStr(404), "0|0|0");
    EXPECT_EQ(bagua().addPiece(600999, false), 0);
    EXPECT_EQ(BaguaMgr::getPieceType(600999), -1);
    EXPECT_EQ(BaguaMgr::getPiecePos(600108), 7);
}

TEST_F(BaguaTest, EightSeededPiecesWornIntoASuitRaiseTheHero) {
    open();
    eng::Engine::get().random().seed(42);
    const int atk0 = hero()->atk();
    const int power0 = hero()->power();
    for (int pos = 1; pos <= 8; ++pos) ASSERT_NE(bagua().addPiece(600100 + pos, false), 0);

    // Another title's piece is refused and stays in the bag.
    const int other = bagua().addPiece(600201, false);
    EXPECT_FALSE(bagua().placePiece(bagSlot(other)));
    EXPECT_NE(bagSlot(other), nullptr);

    const struct {
        int worn;
        int atk;
        int def;
        int maxHp;
    } suits[] = {{1, 0, 0, 0},    {2, 0, 0, 0},    {3, 100, 0, 0},  {4, 100, 0, 0},
                 {5, 100, 50, 0}, {6, 100, 50, 0}, {7, 100, 50, 0}, {8, 100, 50, 500}};
    for (const auto& s : suits) {
        std::vector<Slot*> fitting;
        bagua().getBagPiece(fitting);
        ASSERT_FALSE(fitting.empty());
        ASSERT_TRUE(bagua().placePiece(fitting.front()));
        EXPECT_EQ(bagua().countSuitPiece(0, 4), s.worn);
        const zib::PropData bonus = suitBonus(0);
        EXPECT_EQ(bonus.atk, s.atk) << s.worn << " worn";
        EXPECT_EQ(bonus.def, s.def) << s.worn << " worn";
        EXPECT_EQ(bonus.maxHp, s.maxHp) << s.worn << " worn";
        EXPECT_EQ(hero()->atk() - atk0, bagua().getSuitProp(0).atk) << "the hero carries the title";
    }
    EXPECT_GT(hero()->power(), power0);
    EXPECT_EQ(bagua().getBag()->getNum(), 1) << "only the other title's piece is left";

    // Swapping into a taken cell keeps the last placed position; the piece
    // taken off goes back to the end of the bag and the suit shrinks.
    bagua().resetLastPlacedPos();
    const int weaker = bagua().addPiece(600109, false);
    ASSERT_TRUE(bagua().placePiece(bagSlot(weaker)));
    EXPECT_EQ(bagua().getLastPlacedPos(), -1);
    EXPECT_EQ(bagua().countSuitPiece(0, 4), 7);
    EXPECT_EQ(bagua().getBag()->getSlots().back()->getItem()->getId(), 600101);
    EXPECT_EQ(suitBonus(0).maxHp, 0);

    // Taking a piece off empties its cell and puts a copy in the bag.
    Slot* cell = bagua().getBoardSlot(0, 0);
    ASSERT_TRUE(bagua().removePiece(cell));
    EXPECT_EQ(cell->getItem(), nullptr);
    EXPECT_FALSE(bagua().removePiece(cell)) << "nothing worn there";
    EXPECT_FALSE(bagua().removePiece(bagua().getBag()->getSlots().back()))
        << "a bag slot is no board cell";
    ASSERT_TRUE(bagua().placePiece(bagua().getBag()->getSlots().back()));
    EXPECT_EQ(bagua().getLastPlacedPos(), 0) << "an empty cell was filled";
}

TEST_F(BaguaTest, APieceTakenOffAnotherTitleLeavesNoCopyOnItsStoredBoard) {
    open();
    bagua().setCurrentTitle(1);
    ASSERT_TRUE(bagua().placePiece(bagSlot(bagua().addPiece(600201, false))));
    Slot* cell = bagua().getBoardSlot(1, 0);
    ASSERT_NE(piece(cell), nullptr);
    bagua().setCurrentTitle(0);
    ASSERT_TRUE(bagua().removePiece(cell));
    EXPECT_EQ(piece(cell), nullptr);
    reopenAll();
    EXPECT_EQ(piece(bagua().getBoardSlot(1, 0)), nullptr) << "gone from the stored board too";
    ASSERT_EQ(bagua().getBag()->getNum(), 1);
    EXPECT_EQ(bagua().getBag()->getSlots().front()->getItem()->getId(), 600201);
}

TEST_F(BaguaTest, AReRollAndATransferSurviveAReopen) {
    open();
    eng::Engine::get().random().seed(5);
    ASSERT_TRUE(bagua().placePiece(bagSlot(bagua().addPiece(600101, false))));
    Slot* cell = bagua().getBoardSlot(0, 0);
    BaguaItem* worn = piece(cell);
    ASSERT_NE(worn, nullptr);

    // Property number 5 writes prop4 while prop4 is empty, then prop5.
    for (const char* expectTarget : {"prop4", "prop5"}) {
        Slot* material = bagSlot(bagua().addPiece(600102, false));
        int index = -1;
        const std::string drawn = bagua().randomFreshProp(material, index);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 2);
        EXPECT_EQ(drawn, piece(material)->getProp(index + 1));
        ASSERT_TRUE(bagua().freshPieceProp(cell, material, 5, "4|7|5", true));
        EXPECT_FALSE(bagua().getBag()->contains(material)) << "the material is used up";
        EXPECT_EQ(worn->getProp(std::string(expectTarget) == "prop4" ? 4 : 5), "4|7|5")
            << expectTarget;
    }
    EXPECT_EQ(worn->getProp(6), "0|0|0");
    const auto rerolled = worn->getProps();

    // The exchange: the ids stay, the properties change places.
    const int looseId = bagua().addPiece(600109, false);
    const auto looseProps = piece(bagSlot(looseId))->getProps();
    ASSERT_TRUE(bagua().transPieceProp(cell, bagSlot(looseId)));
    EXPECT_EQ(piece(cell)->getId(), 600101);
    EXPECT_EQ(piece(cell)->getProps(), looseProps);
    EXPECT_EQ(piece(bagSlot(looseId))->getId(), 600109);
    EXPECT_EQ(piece(bagSlot(looseId))->getProps(), rerolled);
    EXPECT_FALSE(bagua().transPieceProp(cell, bagSlot(bagua().addPiece(600201, false))))
        << "a piece of another title";
    Slot* elsewhere = bagSlot(bagua().addPiece(600103, false));
    const auto elsewhereProps = piece(elsewhere)->getProps();
    EXPECT_FALSE(bagua().transPieceProp(cell, elsewhere)) << "a piece of another position";
    EXPECT_EQ(piece(elsewhere)->getProps(), elsewhereProps);
    EXPECT_EQ(piece(cell)->getProps(), looseProps);
    bagua().getBag()->removeSlot(elsewhere);
    EXPECT_EQ(bagua().getBag()->getNum(), 2);

    reopenAll();
    BaguaItem* back = piece(bagua().getBoardSlot(0, 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getId(), 600101);
    EXPECT_EQ(back->getProps(), looseProps);
    std::vector<Slot*> all;
    bagua().getBagPieceAll(all, 0);
    // The other title's piece was added without saving and nothing wrote the
    // bag after it.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(piece(all[0])->getId(), 600109);
    EXPECT_EQ(piece(all[0])->getProps(), rerolled);
}

TEST_F(BaguaTest, QuickSaleKeepsTopColoursAndOtherTitles) {
    open();
    for (int id : {600101, 600102, 600109, 600110, 600111, 600201, 600202})
        ASSERT_NE(bagua().addPiece(id, false), 0) << id;
    const int money = account_->getMoney();
    ASSERT_TRUE(bagua().oneKeySellBagItem(true, true, true, true));
    // Two colour-4 pieces at 50, one colour-2 at 20, one colour-1 at 0.
    EXPECT_EQ(bagua().getSaleTotal(), 120);
    EXPECT_EQ(account_->getMoney(), money + 120);
    std::set<int> left;
    for (Slot* slot : bagua().getBag()->getSlots()) left.insert(slot->getItem()->getId());
    EXPECT_EQ(left, (std::set<int>{600110, 600201, 600202}));

    Slot* free = bagSlot(bagua().addPiece(600111, false));
    EXPECT_FALSE(bagua().sellPiece(free)) << "a piece without a price";
    Slot* top = bagua().getBag()->getSlots().front();
    EXPECT_TRUE(bagua().sellPiece(top));
    EXPECT_EQ(account_->getMoney(), money + 120 + 90);
    EXPECT_FALSE(bagua().getBag()->contains(top));
    reopenAll();
    EXPECT_EQ(bagua().getBag()->getNum(), 3) << "the sales are stored";
}

}  // namespace
}  // namespace records_test
