/*
 * Holds the loose bagua pieces in one bag and the worn ones in a board per title, rolls the
 * properties of new pieces, and moves, sells and scores them. init loads the bag and the boards
 * from the cached documents; later changes are made in memory and then written back as whole lists
 * by writeBag and writeBoard. Placing, refreshing and transferring work on the board of
 * currentTitle, while calcProp sums the boards of all titles. Moves between bag and board end in
 * updateInfo, which updates the hero before writing both documents.
 */
#include "items/bagua_mgr.h"

#include <algorithm>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item_factory.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "util/utils.h"

namespace zib {

const std::array<const char*, 4> BaguaMgr::keys1 = {"lidao", "naili", "tizhi", "huixin"};
// Key k of a property string selects entry k - 1, so "2|30|1" adds 30 to "def".
const std::array<const char*, 4> BaguaMgr::keys2 = {"atk", "def", "maxHp", "crtRate"};
// Filled by init in title order; the strings are empty until then.
std::array<std::string, BaguaMgr::TITLES> BaguaMgr::titles;

namespace {

constexpr const char* kTag = "bagua";
// Language text ids by title. The last one breaks the run, so an id cannot be computed from the
// title.
constexpr int kTitleTexts[BaguaMgr::TITLES] = {1, 2, 3, 4, 5, 30};

BaguaMgr* gInstance = nullptr;

const eng::ValueMap& rowOf(const char* table, int id) {
    return TemplateReader::getInstance()->getTemplateById(table, std::to_string(id));
}

const eng::ValueMap& pieceRow(int id) {
    return rowOf(BaguaMgr::PIECE_TABLE, id);
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    strsplit(text, sep, parts);
    return parts;
}

bool isEmptyProp(const std::string& prop) {
    return prop.empty() || prop == BaguaItem::EMPTY_PROP;
}

// Both bounds can come up; callers rely on this when they draw an index with draw(0, size - 1).
int64_t draw(int64_t lo, int64_t hi) {
    return eng::Engine::get().random().intIn(lo, hi);
}

BaguaItem* pieceOf(const Slot* slot) {
    return slot ? Item::toBaguaItem(slot->getItem()) : nullptr;
}

// The colour belongs to the piece's template row, not to the piece itself; no piece gives 0.
int pieceColour(const BaguaItem* piece) {
    return piece ? pieceRow(piece->getId()).at("color").asInt() : 0;
}

// Adds "key|value..." to the field of key 1-4; other keys have no field.
void addProp(PropData& sum, const std::string& prop) {
    if (isEmptyProp(prop)) return;
    const std::vector<std::string> parts = split(prop, '|');
    if (parts.size() < 2) return;
    const int k = to_int(parts[0]);
    if (k < 1 || k > static_cast<int>(BaguaMgr::keys2.size())) return;
    // Repeated keys add up: "1|10|2" followed by "1|5|3" gives 15 "atk". The third part, the
    // colour, plays no role in the sum.
    sum[BaguaMgr::keys2[static_cast<size_t>(k - 1)]] += to_int(parts[1]);
}

// An empty slot gives no record but still takes up its place in the written list, which keeps
// board positions aligned.
std::optional<BaguaPieceRecord> recordOf(const Slot* slot) {
    if (!slot || !slot->getItem()) return std::nullopt;
    BaguaPieceRecord record;
    if (BaguaItem* piece = pieceOf(slot)) {
        record.id = piece->getId();
        record.props = piece->getProps();
    }
    return record;
}

// Null for an entry that is not an object or whose id is below 1. A property that is absent or not
// a string is read as "0|0|0" and does not reject the piece.
BaguaItem* pieceFromJson(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return nullptr;
    const int id = DataCenter::getSaveInt(entry, "id");
    if (id < 1) return nullptr;
    std::array<std::string, 6> props;
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "prop" + std::to_string(n);
        const auto it = entry.FindMember(name.c_str());
        props[static_cast<size_t>(n - 1)] = it != entry.MemberEnd() && it->value.IsString()
                                                ? it->value.GetString()
                                                : BaguaItem::EMPTY_PROP;
    }
    return ItemFactory::makeBaguaItem(id, props);
}

}  // namespace

BaguaMgr* BaguaMgr::instance() {
    if (!gInstance) gInstance = new BaguaMgr();
    return gInstance;
}

void BaguaMgr::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

BaguaMgr::~BaguaMgr() {
    release();
}

// Also run at the start of init, so a reload does not keep the previous archive's pieces. Setting
// bag to null prevents a second release and makes the other methods see the manager as not loaded.
// The current title is kept.
void BaguaMgr::release() {
    if (bag) bag->release();
    bag = nullptr;
    for (auto& title : board) title.clear();
}

void BaguaMgr::setCurrentTitle(int title) {
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second remainder. With six titles, -1 becomes 5 and 7 becomes 1.
    currentTitle = ((title % TITLES) + TITLES) % TITLES;
}

void BaguaMgr::init() {
    release();
    bag = SlotList::create(BAG_CAPACITY);
    // Balances the release call in release(); bag is a plain pointer and holds no reference by
    // itself.
    bag->retain();
    DataCenter* dc = GameContext::dataCenter;

    const SaveDoc* bagDoc = dc ? dc->getCacheDoc(DataCenter::G_BAGUA) : nullptr;
    if (bagDoc && bagDoc->IsObject() && bagDoc->HasMember("slots") &&
        (*bagDoc)["slots"].IsArray()) {
        for (const auto& entry : (*bagDoc)["slots"].GetArray()) {
            // Unreadable entries are skipped and leave no gap in the bag, unlike on the board,
            // where the position matters.
            if (BaguaItem* piece = pieceFromJson(entry)) bag->addSlot(BaguaSlot::create(piece));
        }
    }

    const SaveDoc* boardDoc = dc ? dc->getCacheDoc(DataCenter::BAGUA) : nullptr;
    for (int t = 0; t < TITLES; ++t) {
        const std::string name = "slots" + std::to_string(t);
        const rapidjson::Value* list = nullptr;
        if (boardDoc && boardDoc->IsObject() && boardDoc->HasMember(name.c_str()) &&
            (*boardDoc)[name.c_str()].IsArray())
            list = &(*boardDoc)[name.c_str()];
        // A cell is made for every position, an empty one where the stored list is short or its
        // entry unreadable, so that a cell's index is its position.
        for (int p = 0; p < POSITIONS; ++p) {
            BaguaItem* piece = nullptr;
            if (list && static_cast<rapidjson::SizeType>(p) < list->Size())
                piece = pieceFromJson((*list)[static_cast<rapidjson::SizeType>(p)]);
            board[static_cast<size_t>(t)].pushBack(BaguaSlot::create(piece));
        }
    }

    TemplateReader* reader = TemplateReader::getInstance();
    for (int t = 0; t < TITLES; ++t)
        titles[static_cast<size_t>(t)] = reader->getLanguageById(std::to_string(kTitleTexts[t]));
}

std::string BaguaMgr::getPropKey2(int k0) {
    // k0 counts from 0, one less than the key in a property string: 0 gives "atk".
    return k0 >= 0 && k0 < static_cast<int>(keys2.size()) ? keys2[static_cast<size_t>(k0)] : "";
}

int BaguaMgr::getPieceType(int id) {
    const eng::ValueMap& row = pieceRow(id);
    return row.empty() ? -1 : row.at("type").asInt();
}

int BaguaMgr::getPiecePos(int id) {
    const eng::ValueMap& row = pieceRow(id);
    if (row.empty()) return -1;
    // The table counts positions from 1, so "position" 3 becomes 2. Anything off the board becomes
    // -1, for which getBoardSlot returns null.
    const int pos = row.at("position").asInt() - 1;
    return pos >= 0 && pos < POSITIONS ? pos : -1;
}

BaguaSlot* BaguaMgr::getBoardSlot(int title, int pos) const {
    if (title < 0 || title >= TITLES || pos < 0 || pos >= POSITIONS) return nullptr;
    return board[static_cast<size_t>(title)].at(static_cast<size_t>(pos));
}

BaguaSlot* BaguaMgr::getMatchSlot(int pos) const {
    return getBoardSlot(currentTitle, pos);
}

bool BaguaMgr::isValidPieceSlot(const Slot* slot) {
    return slot && slot->getItem() && slot->getItem()->getId() >= 1;
}

bool BaguaMgr::isBoardSlot(const Slot* slot) const {
    return titleOfBoardSlot(slot) != -1;
}

// The cells are compared by address, so a bag slot gives -1 even when it holds the same kind of
// piece as a cell.
int BaguaMgr::titleOfBoardSlot(const Slot* slot) const {
    if (!slot) return -1;
    for (int t = 0; t < TITLES; ++t)
        if (board[static_cast<size_t>(t)].contains(static_cast<const BaguaSlot*>(slot))) return t;
    return -1;
}

void BaguaMgr::getBagPieceAll(std::vector<Slot*>& out, int sortType) const {
    if (!bag) return;
    // Sorts a copy, so the bag keeps its own order, which is also the order it is saved in.
    std::vector<Slot*> slots(bag->getSlots().begin(), bag->getSlots().end());
    if (sortType != 0) BagMgr::sortSlots(slots, sortType);
    out.insert(out.end(), slots.begin(), slots.end());
}

void BaguaMgr::getBagPiece(std::vector<Slot*>& out) const {
    if (!bag) return;
    std::vector<Slot*> slots;
    for (Slot* slot : bag->getSlots()) {
        if (isValidPieceSlot(slot) && isSameType(slot->getItem()->getId())) slots.push_back(slot);
    }
    // Higher colour first, then higher score; the stable sort keeps pieces equal in both in bag
    // order.
    std::stable_sort(slots.begin(), slots.end(), [](Slot* a, Slot* b) {
        const int ca = pieceColour(pieceOf(a));
        const int cb = pieceColour(pieceOf(b));
        if (ca != cb) return ca > cb;
        return calPieceGs(a) > calPieceGs(b);
    });
    out.insert(out.end(), slots.begin(), slots.end());
}

// Rolls one property from a lottery row by weighted draw. Chances of 10, 0 and 30 give running
// totals of 10, 10 and 40: a draw of 1 to 10 takes the first entry, 11 to 40 the third. Entries
// with a chance of 0 or less are never taken.
std::string BaguaMgr::makePropStr(int lottoId) {
    const eng::ValueMap& row = rowOf(LOTTO_TABLE, lottoId);
    CellReader cells(LOTTO_TABLE);
    std::vector<std::string> entries;
    std::vector<int64_t> running;
    std::vector<bool> drawable;
    int64_t total = 0;
    for (int k = 1;; ++k) {
        const std::string text = cells.textOf(row, "prop" + std::to_string(k));
        // The first blank "prop" column ends the list, so a row must fill its columns without
        // gaps.
        if (text.empty()) break;
        const int chance = cells.intOf(row, "chance" + std::to_string(k));
        if (chance > 0) total += chance;
        entries.push_back(text);
        running.push_back(total);
        drawable.push_back(chance > 0);
    }
    if (total <= 0) {
        ENG_LOGW(kTag, "property lottery %d has nothing to draw", lottoId);
        return BaguaItem::EMPTY_PROP;
    }
    // Starts at 1, so each entry wins exactly as many draws as its chance.
    const int64_t d = draw(1, total);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!drawable[i] || running[i] < d) continue;
        const std::vector<std::string> parts = split(entries[i], '|');
        // A chosen entry with fewer than three parts is not drawn again; the roll ends in the
        // warning below and an empty property.
        if (parts.size() < 3) break;
        const std::vector<std::string> range = split(parts[1], '-');
        const int low = range.empty() ? 0 : to_int(range[0]);
        // The value part may be a range or a single number: "3|20-40|2" can become "3|27|2", while
        // "3|20|2" always keeps 20.
        const int high = range.size() < 2 ? low : to_int(range[1]);
        return std::to_string(to_int(parts[0])) + "|" + std::to_string(draw(low, high)) + "|" +
               std::to_string(to_int(parts[2]));
    }
    ENG_LOGW(kTag, "property lottery %d: malformed entry", lottoId);
    return BaguaItem::EMPTY_PROP;
}

int BaguaMgr::addPiece(int id, bool save) {
    const eng::ValueMap& row = pieceRow(id);
    if (row.empty() || row.at("id").isNull()) return 0;
    // Loads the stored pieces before adding, so that the save below writes them together with the
    // new one.
    if (!bag) init();
    const int type = row.at("type").asInt();
    const int lotto1 = row.at("propLotto1").asInt();
    // The second and third properties use lotteries between the first of the type's block of five
    // and the one just below propLotto1. Type 2 with propLotto1 10 draws from 6 to 9. With
    // propLotto1 6 the range is empty (6 to 5), and both stay at 6.
    const int lo = type < 1 ? 1 : (type - 1) * 5 + 1;
    const int hi = lotto1 < 2 ? 1 : lotto1 - 1;
    int64_t r2 = lo;
    int64_t r3 = lo;
    if (lo <= hi) {
        r2 = draw(lo, hi);
        r3 = draw(lo, hi);
    }
    // Braced initializers are evaluated from left to right, so the three rolls use the random
    // generator in a fixed order.
    std::array<std::string, 6> props{makePropStr(lotto1),
                                     makePropStr(static_cast<int>(r2)),
                                     makePropStr(static_cast<int>(r3)),
                                     BaguaItem::EMPTY_PROP,
                                     BaguaItem::EMPTY_PROP,
                                     BaguaItem::EMPTY_PROP};
    BaguaItem* piece = ItemFactory::makeBaguaItem(id, props);
    if (!piece) return 0;
    BaguaSlot* slot = BaguaSlot::create(piece);
    if (!bag->addSlot(slot)) {
        ENG_LOGW(kTag, "bagua bag full: piece %d not added", id);
        return 0;
    }
    // Without save the piece is only in memory until a later call writes the bag.
    if (save) updateDB();
    return slot->getSlotId();
}

// Takes a bag slot out and adds it again if it still holds a piece. A slot left empty by a swap
// with an empty cell is thus dropped from the bag.
void BaguaMgr::requeue(Slot* slot) {
    if (!bag || !bag->contains(slot)) return;
    // Keeps the slot alive between removal and re-adding, when the bag no longer holds a reference
    // to it.
    eng::RefPtr<Slot> keep(slot);
    bag->removeSlot(slot);
    if (isValidPieceSlot(slot)) bag->addSlot(slot);
}

bool BaguaMgr::placePiece(Slot* slot) {
    if (!isValidPieceSlot(slot) || !bag || !bag->contains(slot)) return false;
    const int id = slot->getItem()->getId();
    if (!isSameType(id)) {
        ActionCaster::instance()->castPrompt(languageText(TEXT_WRONG_TITLE), nullptr, false, false);
        return false;
    }
    BaguaSlot* cell = getMatchSlot(getPiecePos(id));
    if (!cell) return false;
    // Must be checked before the swap, which fills the cell. Replacing a worn piece leaves
    // lastPlacedPos unchanged.
    if (!cell->getItem()) lastPlacedPos = getPiecePos(id);
    // The worn piece, if any, moves into the bag slot, so placing needs no extra room in the bag.
    slot->swapItem(*cell);
    requeue(slot);
    updateInfo();
    return true;
}

bool BaguaMgr::removePiece(Slot* boardSlot) {
    const int title = titleOfBoardSlot(boardSlot);
    if (!isValidPieceSlot(boardSlot) || title == -1 || !bag) return false;
    BaguaItem* worn = pieceOf(boardSlot);
    if (!worn) return false;
    // A copy enters the bag before the cell is cleared, so a full bag leaves the board as it was.
    BaguaItem* copy = ItemFactory::makeBaguaItem(worn->getId(), worn->getProps());
    if (!copy || !bag->addSlot(BaguaSlot::create(copy))) return false;
    boardSlot->clearItem();
    updateInfo();
    // The stored board of the cell's own title loses the piece as well, or
    // the next opening would find it both there and in the bag.
    if (title != currentTitle) writeBoard(title);
    return true;
}

// Picks one of the filled properties at equal odds. outIndex counts the filled ones only and is
// not a property number: with 1, 2 and 4 filled, index 2 means property 4. Without a filled
// property it is -1 and the text is empty.
std::string BaguaMgr::randomFreshProp(const Slot* material, int& outIndex) const {
    outIndex = -1;
    const BaguaItem* piece = pieceOf(material);
    if (!piece) return "";
    std::vector<std::string> props;
    for (const std::string& prop : piece->getProps())
        if (!isEmptyProp(prop)) props.push_back(prop);
    if (props.empty()) return "";
    outIndex = static_cast<int>(draw(0, static_cast<int64_t>(props.size()) - 1));
    return props[static_cast<size_t>(outIndex)];
}

bool BaguaMgr::freshPieceProp(Slot* slot, Slot* material, int propNumber,
                              const std::string& newProp, bool accept) {
    // A material from the bag is used up whether or not the new property is accepted; one lying on
    // a board stays there.
    if (material && bag && !isBoardSlot(material)) bag->removeSlot(material);
    if (accept && isValidPieceSlot(slot)) {
        // slot only supplies the position; the piece changed is the one worn there under the
        // current title.
        BaguaItem* worn = pieceOf(getMatchSlot(getPiecePos(slot->getItem()->getId())));
        if (worn) {
            int target = 0;
            if (propNumber >= 1 && propNumber <= 4) {
                target = propNumber;
            } else if (propNumber == 5) {
                // A filled property 5 is replaced in place. If it is empty, an empty property 4 is
                // filled first.
                target = !isEmptyProp(worn->getProp(5)) ? 5 : isEmptyProp(worn->getProp(4)) ? 4 : 5;
            } else if (propNumber == 6) {
                // Number 6 follows the same rule: with 4 filled and 5 and 6 empty, the new
                // property goes to 5, so the extra properties fill up in order.
                if (!isEmptyProp(worn->getProp(6)))
                    target = 6;
                else if (isEmptyProp(worn->getProp(4)))
                    target = 4;
                else if (isEmptyProp(worn->getProp(5)))
                    target = 5;
                else
                    target = 6;
            }
            if (target != 0) worn->setProp(target, newProp);
        }
        TalkingDataGAProxy::onTDEvent("BAGUA_XILIAN");
    }
    updateInfo();
    return true;
}

// Exchanges all six properties between a bag piece and the piece worn at the same position under
// the current title. The two pieces keep their ids and places, and with them their base property
// and colour.
bool BaguaMgr::transPieceProp(Slot* boardSlot, Slot* bagSlot) {
    if (!isValidPieceSlot(boardSlot) || !isValidPieceSlot(bagSlot)) return false;
    if (!isSameType(bagSlot->getItem()->getId())) return false;
    const int pos = getPiecePos(boardSlot->getItem()->getId());
    // A piece of another position would swap into a place it cannot fill.
    if (pos < 0 || getPiecePos(bagSlot->getItem()->getId()) != pos) return false;
    BaguaItem* worn = pieceOf(getMatchSlot(pos));
    BaguaItem* loose = pieceOf(bagSlot);
    if (!worn || !loose) return false;
    // This must be a copy: getProps returns a reference, and the loop overwrites the worn piece's
    // properties before they are read for the loose one.
    const std::array<std::string, 6> wornProps = worn->getProps();
    for (int n = 1; n <= 6; ++n) {
        worn->setProp(n, loose->getProp(n));
        loose->setProp(n, wornProps[static_cast<size_t>(n - 1)]);
    }
    worn->refreshData();
    loose->refreshData();
    requeue(bagSlot);
    updateInfo();
    TalkingDataGAProxy::onTDEvent("BAGUA_ZHUANYI");
    return true;
}

int BaguaMgr::calPrice(const Slot* slot) {
    const BaguaItem* piece = pieceOf(slot);
    return piece ? pieceRow(piece->getId()).at("sellGold").asInt() : 0;
}

bool BaguaMgr::sellPiece(Slot* slot) {
    GlobalInfo* wallet = GameContext::globalInfo;
    // Read while the slot still holds its piece. An empty slot has price 0 and is refused by the
    // check below, before anything changes.
    const int price = calPrice(slot);
    if (price < 1 || !wallet || !bag || !bag->contains(slot)) return false;
    bag->removeSlot(slot);
    wallet->addMoney(price, REASON_SELL, false);
    writeBag();
    return true;
}

bool BaguaMgr::oneKeySellBagItem(bool colour1, bool colour2, bool colour3, bool colour4) {
    if (!bag) return false;
    const bool flags[4] = {colour1, colour2, colour3, colour4};
    std::vector<Slot*> sold;
    saleTotal = 0;
    // Matching slots are only collected here and removed afterwards, because removing them now
    // would change the list being walked.
    for (Slot* slot : bag->getSlots()) {
        if (!isValidPieceSlot(slot) || !isSameType(slot->getItem()->getId())) continue;
        const int colour = pieceColour(pieceOf(slot));
        // Flag c - 1 stands for colour c. Pieces of colour 5 or higher are never sold this way,
        // whatever the flags.
        if (colour < 1 || colour > 4 || !flags[colour - 1]) continue;
        saleTotal += calPrice(slot);
        sold.push_back(slot);
    }
    for (Slot* slot : sold) bag->removeSlotItem(slot, 1);
    if (!sold.empty()) {
        if (GlobalInfo* wallet = GameContext::globalInfo)
            wallet->addMoney(saleTotal, REASON_SELL, false);
        writeBag();
    }
    // True also when no piece matched; saleTotal is then 0.
    return true;
}

PropData BaguaMgr::getPieceProp(const Slot* slot) {
    PropData sum;
    const BaguaItem* piece = pieceOf(slot);
    if (!piece) return sum;
    // The fixed property of the template row counts along with the six rolled ones; empty ones add
    // nothing.
    addProp(sum, pieceRow(piece->getId()).at("baseProp").asString());
    for (const std::string& prop : piece->getProps()) addProp(sum, prop);
    return sum;
}

int BaguaMgr::calSinglePropGs(const std::string& prop) {
    PropData one;
    addProp(one, prop);
    return one.calculate();
}

int BaguaMgr::calPieceGs(const Slot* slot) {
    PropData sum = getPieceProp(slot);
    return sum.calculate();
}

int BaguaMgr::countSuitPiece(int title, int colour) const {
    int count = 0;
    for (int p = 0; p < POSITIONS; ++p) {
        const BaguaItem* piece = pieceOf(getBoardSlot(title, p));
        // The colour must match exactly: a colour 5 piece does not help a colour 4 suit.
        if (piece && pieceColour(piece) == colour) ++count;
    }
    return count;
}

PropData BaguaMgr::getSuitProp(int title) const {
    PropData sum;
    if (title < 0 || title >= TITLES) return sum;
    for (int p = 0; p < POSITIONS; ++p) sum += getPieceProp(getBoardSlot(title, p));
    for (int colour : {4, 5}) {
        const int count = countSuitPiece(title, colour);
        // Each title has a block of 1000 ids, with one row per colour: title 2 gives 3001 for
        // colour 4 and 3002 for colour 5.
        const eng::ValueMap& row = rowOf(SUIT_TABLE, title * 1000 + 1001 + (colour - 4));
        // The steps add up: five pieces of a colour earn "suit1" and "suit2", and a full board of
        // one colour earns all three.
        if (count >= 3) addProp(sum, row.at("suit1").asString());
        if (count >= 5) addProp(sum, row.at("suit2").asString());
        if (count == POSITIONS) addProp(sum, row.at("suit3").asString());
    }
    return sum;
}

int BaguaMgr::calSuitGs() const {
    PropData sum = getSuitProp(currentTitle);
    return sum.calculate();
}

void BaguaMgr::calcProp(PropData& out) const {
    // Boards of titles not currently selected count too, while calSuitGs scores the current one
    // alone.
    for (int t = 0; t < TITLES; ++t) out += getSuitProp(t);
}

void BaguaMgr::writeBag() {
    DataCenter* dc = GameContext::dataCenter;
    // Without a loaded bag nothing is written, so the stored pieces are not replaced by an empty
    // list.
    if (!dc || !bag) return;
    std::vector<std::optional<BaguaPieceRecord>> slots;
    for (Slot* slot : bag->getSlots()) slots.push_back(recordOf(slot));
    dc->updateBaguaBag(slots);
}

void BaguaMgr::writeBoard(int title) {
    DataCenter* dc = GameContext::dataCenter;
    if (!dc) return;
    std::vector<std::optional<BaguaPieceRecord>> slots;
    // Writes one entry per position, empty cells included, since init reads a piece's position
    // from its index.
    for (int p = 0; p < POSITIONS; ++p) slots.push_back(recordOf(getBoardSlot(title, p)));
    dc->updateCharBagua(slots, title);
}

void BaguaMgr::updateInfo() {
    if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
    writeBag();
    // Only the current title's board is written; a caller that changed another one must write it
    // itself, as removePiece does.
    writeBoard(currentTitle);
}

void BaguaMgr::updateDB() {
    writeBag();
    // The bag is written first so that the flush includes it. The boards are not rewritten here.
    if (DataCenter* dc = GameContext::dataCenter) dc->flush(false);
}

}  // namespace zib
