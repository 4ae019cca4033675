#pragma once
// Bagua pieces: the bag of loose pieces (capacity 4000) and the board of six
// titles with eight positions each. A piece fits one title ("type") and one
// position ("position"); every worn piece adds its properties to the hero,
// and three, five or eight pieces of colour 4 (or 5) on one title add that
// title's suit bonuses. New pieces roll three properties from the property
// lotteries; a worn piece's properties can be re-rolled from a material piece
// or exchanged with a bag piece.
//
// A property is "key|value|colour" (key 1 "atk", 2 "def", 3 "maxHp", 4
// "crtRate"); "0|0|0" is the empty property. The bag lives in "G_Bagua", the
// board in "Bagua" ("slots0" .. "slots5"), both of the archive, not of one
// hero. One instance for the process; init reloads both documents. Main
// thread only.
#include <array>
#include <string>
#include <vector>

#include "data/prop_data.h"
#include "engine/base/ref_containers.h"
#include "items/bagua_item.h"
#include "items/slot.h"
#include "items/slot_list.h"

namespace zib {

class BaguaMgr {
public:
    static constexpr int BAG_CAPACITY = 4000;
    static constexpr int TITLES = 6;
    static constexpr int POSITIONS = 8;
    static constexpr int TEXT_WRONG_TITLE = 244;
    static constexpr int REASON_SELL = 1014;
    static constexpr const char* PIECE_TABLE = "EightDiagramsData";
    static constexpr const char* LOTTO_TABLE = "PropLottoData";
    static constexpr const char* SUIT_TABLE = "eightDiagramsSuitData";

    static const std::array<const char*, 4> keys1;
    static const std::array<const char*, 4> keys2;
    static std::array<std::string, TITLES> titles;

    static BaguaMgr* instance();
    // Releases the bag, the board and the instance (the end of an engine).
    static void destroyInstance();

    // Reloads the bag and the board from the open archive; fills titles.
    void init();

    SlotList* getBag() const { return bag; }
    int getCurrentTitle() const { return currentTitle; }
    // Wraps around: 6 -> 0, -1 -> 5.
    void setCurrentTitle(int title);
    const std::string& getTitle() const { return titles[static_cast<size_t>(currentTitle)]; }
    int getSaleTotal() const { return saleTotal; }
    int getLastPlacedPos() const { return lastPlacedPos; }
    void resetLastPlacedPos() { lastPlacedPos = -1; }

    static std::string getPropKey2(int k0);
    // The row's "type", -1 without a row.
    static int getPieceType(int id);
    // The row's "position" - 1, -1 without a row (or a position outside 1-8).
    static int getPiecePos(int id);
    bool isSameType(int id) const { return getPieceType(id) == currentTitle + 1; }
    // The board cell at pos of the current title; null outside 0-7.
    BaguaSlot* getMatchSlot(int pos) const;
    BaguaSlot* getBoardSlot(int title, int pos) const;
    static bool isValidPieceSlot(const Slot* slot);

    void getBagPieceAll(std::vector<Slot*>& out, int sortType) const;
    // The bag pieces of the current title, colour then gear score high to low.
    void getBagPiece(std::vector<Slot*>& out) const;

    // A new piece with three rolled properties in the bag: its slot id, 0 for
    // an id without a row or a full bag.
    int addPiece(int id, bool save);
    // One property drawn from lottery lottoId: "key|value|colour"; the empty
    // property when nothing can be drawn.
    static std::string makePropStr(int lottoId);

    // Wears the piece of a bag slot (swapping with the piece worn there);
    // false, prompt 244, for a piece of another title.
    bool placePiece(Slot* slot);
    // Takes a worn piece off into the bag; false for anything but a board
    // cell holding a piece. A cell of a title other than the current one
    // works too: that title's stored board is rewritten with it.
    bool removePiece(Slot* boardSlot);

    // One of the material's non-empty properties, drawn evenly; its index in
    // that list goes to outIndex (-1 and "" when it has none).
    std::string randomFreshProp(const Slot* material, int& outIndex) const;
    // Consumes the material from the bag and, with accept, writes the new
    // property into the worn piece of the given piece's position.
    bool freshPieceProp(Slot* slot, Slot* material, int propNumber, const std::string& newProp,
                        bool accept);
    // Exchanges the properties of the worn piece at boardSlot's position and
    // a bag piece of the current title and the same position; the ids stay
    // in their places. False, nothing changed, for any other piece.
    bool transPieceProp(Slot* boardSlot, Slot* bagSlot);

    // Sells a bag piece for its "sellGold" (at least 1); false otherwise.
    bool sellPiece(Slot* slot);
    // Sells every bag piece of the current title whose colour 1-4 has its
    // flag set; colour-5 pieces are never sold this way.
    bool oneKeySellBagItem(bool colour1, bool colour2, bool colour3, bool colour4);
    static int calPrice(const Slot* slot);

    static PropData getPieceProp(const Slot* slot);
    static int calSinglePropGs(const std::string& prop);
    static int calPieceGs(const Slot* slot);
    int countSuitPiece(int title, int colour) const;
    PropData getSuitProp(int title) const;
    int calSuitGs() const;
    // Adds the worn pieces and suits of every title.
    void calcProp(PropData& out) const;

    // Recomputes the hero, rewrites "G_Bagua" and the current title of "Bagua".
    void updateInfo();
    // Rewrites "G_Bagua" and flushes.
    void updateDB();

private:
    BaguaMgr() = default;
    ~BaguaMgr();
    void release();
    void writeBag();
    void writeBoard(int title);
    // Whether the slot is one of the board's cells.
    bool isBoardSlot(const Slot* slot) const;
    // The title whose board holds the cell; -1 for none.
    int titleOfBoardSlot(const Slot* slot) const;
    // Takes the slot out of the bag and appends it again when it holds a piece.
    void requeue(Slot* slot);

    SlotList* bag = nullptr;
    std::array<eng::RefVector<BaguaSlot>, TITLES> board;
    int currentTitle = 0;
    int saleTotal = 0;
    int lastPlacedPos = -1;
};

}  // namespace zib
