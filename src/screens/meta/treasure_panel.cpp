/*
 * Sells draws from three treasure boxes, from choosing a table row per box to showing what came
 * out. init builds labels, skeletons and buttons first, then initIds picks the rows and
 * updateGrpLotto writes their prices and names. A tap runs lottoItem in a fixed order: check,
 * draw, ask the bags, charge, give, mark. It leaves the goods in results_ for showBoxMovie to play
 * the opening and onBoxComplete to present. opening_ covers that last stretch and holds off
 * purchases, back and navigation.
 */
#include "screens/meta/treasure_panel.h"

#include <algorithm>
#include <utility>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib {

bool TreasurePanel::isTreasurePanelOpen = false;

namespace {

constexpr const char* kTag = "treasure";
constexpr const char* kBox = "baoxiang_";

CellReader& cells() {
    static CellReader reader(TreasurePanel::TABLE);
    return reader;
}

std::string boxName(int n) {
    return kBox + std::to_string(n);
}

// Null while there is no hero; lottoItem then sells nothing.
CharRecords* records() {
    CharInfo* hero = GameContext::charInfo;
    return hero ? hero->getRecords() : nullptr;
}

}  // namespace

TreasurePanel* TreasurePanel::create(const std::string& param) {
    return createPanel<TreasurePanel>(param);
}

TreasurePanel::TreasurePanel() {
    panelId_ = kPanelId;
    isTreasurePanelOpen = true;
}

TreasurePanel::~TreasurePanel() {
    isTreasurePanelOpen = false;
    ResourceManager& store = ResourceManager::instance();
    // The data is released by the names initGrpLotto asked for, so both places have to build them
    // through boxName.
    for (int n = 1; n <= BOXES; ++n) {
        store.releaseSkelData(boxName(n));
        store.releaseAtlasData(boxName(n) + ".atlas");
    }
}

bool TreasurePanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the treasure boxes are not shown", LAYOUT);
        return true;
    }
    addChild(root_, 1);
    auto* center = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    group_ = center ? layout::find<eng::ui::Widget>(center, LAYOUT, "GrpLotto") : nullptr;
    // The labels must be found before the rows are chosen: initIds writes them only when the
    // progress has changed, so the call from onEnter would not fill them in later.
    initGrpLotto();
    initIds();
    return true;
}

void TreasurePanel::onEnter() {
    BasePanel::onEnter();
    initIds();
}

void TreasurePanel::initGrpLotto() {
    if (!group_) return;
    for (int n = 1; n <= BOXES; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        auto* box =
            layout::find<eng::ui::Widget>(group_, LAYOUT, "GrpTreasure" + std::to_string(n));
        // A missing widget costs only its own box: the array entries at that index stay null, and
        // the code that uses them tests for it.
        if (!box) continue;
        price1_[i] = getUIText(box, "TxtPrice1", true, 2);
        price10_[i] = getUIText(box, "TxtPrice10", true, 2);
        names_[i] = getUIText(box, "TxtName", true, 2);
        if (auto* holder = layout::find<eng::ui::Widget>(box, LAYOUT, "Grp1")) {
            holder->setLocalZOrder(2);
            skel::SkeletonNode* skeleton =
                ResourceManager::instance().makeSkeletonAnimation(boxName(n), 0);
            if (skeleton) {
                skeleton->setAnimation(0, "idle", false);
                skeleton->setPosition(holder->contentSize().width / 2 - 15, 15);
                // Every completed animation of a box comes here; only an
                // opening's end does something.
                skeleton->setCompleteListener([this](int, int) { onBoxComplete(); });
                holder->addChild(skeleton);
                boxes_[i] = skeleton;
            } else {
                ENG_LOGW(kTag, "no skeleton %s: box %d opens at once", boxName(n).c_str(), n);
            }
        }
        if (auto* one = layout::find<eng::ui::Widget>(box, LAYOUT, "BtnBuy1"))
            one->addClickEventListener(
                [this, n](eng::Ref* sender) { lottoItem(sender, n, false); });
        if (auto* ten = layout::find<eng::ui::Widget>(box, LAYOUT, "BtnBuy10"))
            ten->addClickEventListener([this, n](eng::Ref* sender) { lottoItem(sender, n, true); });
    }
    for (const char* text : {"Txt1", "Txt2", "Txt3"}) txOutline(group_, text, 2);
}

void TreasurePanel::initIds() {
    const GlobalInfo* account = GameContext::globalInfo;
    const int progress = account ? account->getLevelProgress() : 0;
    // levelProgress_ starts at -1, so the first call gets through even with progress 0, which also
    // stands for having no account.
    if (progress == levelProgress_) return;
    // Emptied first, so a box without a row for the new progress offers nothing; lottoItem then
    // finds an empty id and stops.
    rowIds_ = {};
    levelProgress_ = progress;

    // In ascending id order, so that overlapping ranges give the lowest id.
    std::vector<std::pair<int, const eng::ValueMap*>> rows;
    for (const auto& [key, cell] : TemplateReader::getInstance()->getTemplateByFileName(TABLE)) {
        // Pointers into the table, not copies, so the list is used up within this call.
        if (cell.isMap()) rows.emplace_back(to_int(key), &cell.asValueMap());
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, row] : rows) {
        const int type = cells().intOf(*row, "type");
        if (type < 1 || type > BOXES) continue;
        std::vector<std::string> range;
        strsplit(cells().textOf(*row, "levelProgress"), '|', range);
        // Both ends belong to the range: "5|10" holds progress 5 and 10 but not 11. A cell with
        // fewer than two parts is passed over.
        if (range.size() < 2) continue;
        if (progress < to_int(range[0]) || progress > to_int(range[1])) continue;
        std::string& chosen = rowIds_[static_cast<size_t>(type - 1)];
        if (chosen.empty()) {
            chosen = std::to_string(id);
        } else {
            ENG_LOGW(kTag, "rows %s and %d of box %d both hold progress %d: %s is offered",
                     chosen.c_str(), id, type, progress, chosen.c_str());
        }
    }
    updateGrpLotto();
}

void TreasurePanel::updateGrpLotto() {
    for (size_t i = 0; i < BOXES; ++i) {
        if (rowIds_[i].empty()) continue;
        const eng::ValueMap& row =
            TemplateReader::getInstance()->getTemplateById(TABLE, rowIds_[i]);
        if (price1_[i]) price1_[i]->setString(std::to_string(cells().intOf(row, "price1")));
        // The ten-draw price sits in "price2"; lottoItem charges from the same two columns, so the
        // choice must stay alike in both places.
        if (price10_[i]) price10_[i]->setString(std::to_string(cells().intOf(row, "price2")));
        if (names_[i]) names_[i]->setString(cells().textOf(row, "name"));
    }
}

void TreasurePanel::lottoItem(eng::Ref* /*sender*/, int box, bool ten) {
    if (opening_ || box < 1 || box > BOXES) return;
    Audio::playEffect("BtnClick");
    const std::string& rowId = rowIds_[static_cast<size_t>(box - 1)];
    // An unset id reads as the shared empty row, so the single row.empty() test below also covers
    // a box without an offer.
    const eng::ValueMap& row = rowId.empty()
                                   ? ResourceManager::emptyTemplate()
                                   : TemplateReader::getInstance()->getTemplateById(TABLE, rowId);
    CharRecords* marks = records();
    GlobalInfo* account = GameContext::globalInfo;
    if (row.empty() || !marks || !account) return;
    const int price = cells().intOf(row, ten ? "price2" : "price1");

    // Single and ten-draw have separate first-purchase marks, and the column name follows from
    // both: a first ten-draw reads "firstLotto2", a later single draw "lotto1".
    const bool first = !marks->hasTreasureBuyRecord(box, ten);
    const std::string column = std::string(first ? "firstL" : "l") + (ten ? "otto2" : "otto1");
    std::vector<std::string> ids;
    strsplit(cells().textOf(row, column), '|', ids);
    // Empty parts, as in "3||5", would otherwise go through to_int and be looked up as lotteries.
    ids.erase(std::remove(ids.begin(), ids.end(), std::string()), ids.end());
    // Every lottery the purchase may draw must exist before anything is paid.
    for (const std::string& id : ids) {
        if (!ResourceManager::instance().getLottoData(to_int(id))) {
            ENG_LOGW(kTag, "row %s %s names lottery %s, which does not exist: nothing sold",
                     rowId.c_str(), column.c_str(), id.c_str());
            return;
        }
    }
    if (ids.empty()) {
        ENG_LOGW(kTag, "row %s has no %s: nothing sold", rowId.c_str(), column.c_str());
        return;
    }
    // Only a look at the balance; the money leaves in addCash, once the draw is known to fit the
    // bags.
    if (!account->checkCashEnough(price, true)) return;

    // A ten-draw uses each listed lottery, so the number of draws is the length of the list, not a
    // fixed ten.
    if (ten) {
        LottoManager::randomVector(ids);
    } else {
        const int64_t at =
            eng::Engine::get().random().intIn(0, static_cast<int64_t>(ids.size()) - 1);
        // The braces copy the chosen string before the assignment replaces the vector it comes
        // from.
        ids = {ids[static_cast<size_t>(at)]};
    }
    std::vector<Draw> drawn;
    // One register for the whole purchase, so drawSuit carries what it found out about held pieces
    // from one lottery to the next.
    SuitRegister suits;
    for (const std::string& id : ids) {
        if (box == 1)
            drawSuit(to_int(id), suits, drawn);
        else
            drawPlain(to_int(id), drawn);
    }
    if (drawn.empty()) {
        ENG_LOGW(kTag, "box %d row %s drew nothing: nothing charged", box, rowId.c_str());
        return;
    }
    BagMgr* bags = BagMgr::instance();
    std::vector<ItemCfg> wanted;
    for (const Draw& d : drawn) wanted.push_back({d.id, d.num});
    // The bags are asked about the whole draw at once, since items that fit one by one may not fit
    // together.
    if (!bags->canAddItems(wanted)) {
        ENG_LOGI(kTag, "box %d: the bags cannot take the draw; nothing charged", box);
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BAG_FULL));
        return;
    }
    // The charge follows the last check and precedes the first item, so a refused payment ends
    // here with nothing given.
    if (!account->addCash(-static_cast<int64_t>(price), REASON_TREASURE, true)) return;

    results_.clear();
    for (const Draw& d : drawn) {
        const int slot = bags->addItem(d.id, d.num, -1, false);
        // Slot 0 means the item was not taken. Other slots are kept as the third value of the
        // result.
        if (slot == 0) {
            ENG_LOGW(kTag, "box %d: item %d x%d was not given", box, d.id, d.num);
            continue;
        }
        results_.push_back({d.id, d.num, slot});
    }
    if (results_.empty()) {
        ENG_LOGW(kTag, "box %d: nothing could be given; the price goes back", box);
        // Returning here also skips the mark below, so a first purchase that gave nothing still
        // counts as not yet made.
        account->refundCash(price, true);
        return;
    }
    marks->recordTreasureBuy(box, ten);
    showBoxMovie(box - 1);
}

// A lottery may give several rewards. Those without item data are dropped, and lottoItem stops
// before charging if nothing at all is left.
void TreasurePanel::drawPlain(int lottoId, std::vector<Draw>& drawn) const {
    std::vector<Reward> rewards;
    LottoManager::lotto(lottoId, rewards, LottoManager::RANDOM_INDEX, true);
    for (const Reward& r : rewards) {
        if (r.id != 0 && Item::hasData(r.id))
            drawn.push_back({r.id, r.num});
        else
            ENG_LOGW(kTag, "lottery %d gives item %d, which does not exist", lottoId, r.id);
    }
}

// Draws at most one item, after shaping the pool. Ordinary items and missing suit pieces go into
// main; held pieces wait in suit and join only when the suit is complete. Each pool has a parallel
// weight vector and a total, and the three must change together.
void TreasurePanel::drawSuit(int lottoId, SuitRegister& suits, std::vector<Draw>& drawn) const {
    const LottoData* data = ResourceManager::instance().getLottoData(lottoId);
    if (!data) return;
    std::vector<Reward> main;
    std::vector<int> mainWeights;
    std::vector<Reward> suit;
    std::vector<int> suitWeights;
    int64_t mainTotal = 0;
    int64_t suitTotal = 0;
    int currentSuit = 0;
    auto addMain = [&](int id, int num, int chance) {
        main.push_back({id, num, chance, -1});
        mainWeights.push_back(chance);
        mainTotal += chance;
    };
    // The count indexes a fixed array, so it is held to the array's range.
    const int n = std::clamp(data->itemCount, 0, LottoData::kMaxItems);
    // A lottery with a single entry stands for a whole suit: the entry is its first piece and the
    // loop below derives the other five. With more entries, each stands for itself.
    const int pieces = n == 1 ? SUIT_PIECES : 1;
    BagMgr* bags = BagMgr::instance();
    for (int e = 0; e < n; ++e) {
        const LottoItem& entry = data->items[static_cast<size_t>(e)];
        if (entry.itemId == 0) break;
        if (!Item::hasData(entry.itemId)) {
            ENG_LOGW(kTag, "lottery %d gives item %d, which does not exist", lottoId, entry.itemId);
            continue;
        }
        const eng::ValueMap& itemRow = Item::getData(entry.itemId);
        if (!Item::isEquip(entry.itemId) || item_row::intOf(itemRow, "color") != SUIT_COLOR) {
            addMain(entry.itemId, entry.itemNum, entry.itemChance);
            currentSuit = 0;
            continue;
        }
        currentSuit = item_row::intOf(itemRow, "suit");
        std::set<int>& held = suits[currentSuit];
        // With six keys registered no piece is left to steer towards, so the entry competes like
        // an ordinary item.
        if (static_cast<int>(held.size()) >= SUIT_PIECES) {
            addMain(entry.itemId, entry.itemNum, entry.itemChance);
            currentSuit = 0;
            continue;
        }
        const int type = item_row::intOf(itemRow, "type");
        for (int j = 0; j < pieces; ++j) {
            // Pieces of a suit lie 10 ids apart and their keys 1 apart: for entry 1001 of type 1,
            // j = 2 gives piece 1021 with key 3.
            const int piece = entry.itemId + 10 * j;
            const int key = type + j;
            // The register is asked before the bags, and a piece found there is entered, so the
            // next lottery need not search for it again.
            if (held.count(key) || bags->getEquipSlot(piece, true)) {
                held.insert(key);
                suit.push_back({piece, entry.itemNum, entry.itemChance, -1});
                suitWeights.push_back(entry.itemChance);
                suitTotal += entry.itemChance;
                continue;
            }
            // The first missing piece joins the pool and ends the walk: with pieces 0 and 1 held,
            // piece 2 is added and 3 to 5 are not tried. Clearing currentSuit keeps the held
            // pieces out of the pool below.
            currentSuit = 0;
            addMain(piece, entry.itemNum, entry.itemChance);
            break;
        }
    }
    // With one entry and all six pieces held, main is still empty here; the six then join it with
    // equal weights, so a full suit can still yield a piece.
    if (currentSuit != 0 && static_cast<int>(suits[currentSuit].size()) >= SUIT_PIECES) {
        main.insert(main.end(), suit.begin(), suit.end());
        mainWeights.insert(mainWeights.end(), suitWeights.begin(), suitWeights.end());
        mainTotal += suitTotal;
    }
    // The sum grows in 64 bits and is capped at the largest int, because lotto takes an int total.
    const int total = static_cast<int>(std::min<int64_t>(mainTotal, INT32_MAX));
    const Reward picked = LottoManager::lotto(main, mainWeights, total);
    if (picked.id == 0) return;
    // The loop tested only the entry's own id; pieces derived by adding 10 * j are checked here.
    if (!Item::hasData(picked.id)) {
        ENG_LOGW(kTag, "lottery %d drew suit piece %d, which does not exist", lottoId, picked.id);
        return;
    }
    drawn.push_back({picked.id, picked.num});
}

void TreasurePanel::showBoxMovie(int index) {
    if (index < 0 || index >= BOXES) return;
    skel::SkeletonNode* box = boxes_[static_cast<size_t>(index)];
    // Set before the animation is tried, because onBoxComplete returns at once unless an opening
    // is under way, and the click mask would then stay up.
    opening_ = true;
    openingBox_ = box;
    Audio::playEffect("openbox");
    showClickMask(true, "");
    if (!box || !box->setAnimation(0, "play", false)) {
        // Without the opening animation nothing would ever end the opening.
        ENG_LOGW(kTag, "box %d has no opening animation: opened at once", index + 1);
        onBoxComplete();
    }
}

void TreasurePanel::onBoxComplete() {
    if (!opening_) return;
    skel::SkeletonNode* box = openingBox_;
    // Cleared before "idle" starts, since the end of that animation calls this method again and
    // must find no opening. The box is copied first because its pointer is reset here too.
    opening_ = false;
    openingBox_ = nullptr;
    ActionCaster::instance()->castItemResultPanel(results_, PER_ROW, true, nullptr);
    if (box) box->setAnimation(0, "idle", false);
    showClickMask(false, "");
}

void TreasurePanel::backHandler(eng::Ref* sender, int type) {
    // Going back now could take the panel away before onBoxComplete has shown goods that are
    // already paid for and in the bags.
    if (opening_) return;
    BasePanel::backHandler(sender, type);
}

void TreasurePanel::doNavigate() {
    // Held off for the same reason as backHandler: results_ has not been shown yet.
    if (opening_) return;
    BasePanel::doNavigate();
}

}  // namespace zib
