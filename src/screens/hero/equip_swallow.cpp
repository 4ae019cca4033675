// The workshop's swallow tab and the pop-up that picks the gems to feed.
#include <algorithm>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/prop_data.h"
#include "engine/base/log.h"
#include "engine/ui/bar.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "hero/equip_prop_mgr.h"
#include "items/bag_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/slot.h"
#include "screens/hero/equip_strengthen_panel.h"
#include "screens/hero/equip_workshop_parts.h"

namespace zib {

namespace {

constexpr int OUTLINE = 2;
constexpr int BACK_FEED = 4;
constexpr int BACK_GEM = 3;
constexpr float FEED_SCALE = 0.85f;
// The gem list: five rows of four 63-unit cells.
constexpr int LIST_ROWS = 5;
// Passed to SlotListView with LIST_ROWS, LIST_CELL and LIST_VGAP when the gem list is created.
constexpr int LIST_COLUMNS = 4;
constexpr int LIST_CELL = 63;
constexpr int LIST_VGAP = 5;
// The pick pop-up's list, moved and sized within the shared layout.
constexpr int PICK_CELL = 70;
const eng::Vec2 kPickListShift{-5, 20};
const eng::Size kPickListSize{270, 290};
// The properties a gem can show, in display order. swUpdateGemInfo writes one line for each key
// whose base value is above zero.
const char* const kGemKeys[] = {"atk", "def", "maxHp", "crtRate"};

// Returns null for a null slot and for an item that is not a gem, so callers test the result
// instead of checking slot and item themselves.
DiamondItem* gemOf(const Slot* slot) {
    return slot ? Item::toDiamondItem(slot->getItem()) : nullptr;
}

// The sum stays in 64 bits: 250 experience cost 25000 gold, and a full set of large gems does not
// overflow.
int64_t goldFor(int64_t exp) {
    return exp * EquipStrengthenPanel::GOLD_PER_EXP;
}

// exp x 100 / cap, with a cap of 0 (a gem without a curve) shown full.
float expPercent(int64_t exp, int cap) {
    if (cap <= 0) return 100;
    // The division is done in integers and drops the fraction, so 1 of 3 gives 33. The
    // multiplication by 100 comes first; otherwise anything below the cap would give 0.
    return static_cast<float>(exp * 100 / cap);
}

// Without an account the answer is false, so a gem is refused rather than added unpaid for.
bool goldCovers(int64_t gold) {
    GlobalInfo* account = GameContext::globalInfo;
    return account && account->checkMoneyEnough(gold, false);
}

}  // namespace

// One-time setup, run by updateTab on the tab's first showing. It puts the layout into the centre
// group, builds the twelve feed cells and the gem list, and looks up the texts that the later
// updates write to.
void EquipStrengthenPanel::initSwallow(eng::ui::Widget* layout) {
    layout->setTouchEnabled(true);
    // The order value is given again here because switchTab set visibility and order while the
    // layout had no parent, and addChild sets an order of its own.
    if (grpCenter_ && !layout->parent()) {
        layout->setVisible(tab_ == EQUIP_TAB_SWALLOW);
        grpCenter_->addChild(layout, tab_ == EQUIP_TAB_SWALLOW ? 2 : 0);
    }
    auto* left = layout::find<eng::ui::Widget>(layout, GEM_LAYOUT, "GrpLeftGem");
    if (auto* pick = layout::find<eng::ui::Widget>(left, GEM_LAYOUT, "BtnGem0"))
        pick->addClickEventListener([this](eng::Ref*) { swPickGems(); });
    if (auto* fill = layout::find<eng::ui::Widget>(left, GEM_LAYOUT, "BtnGem1"))
        fill->addClickEventListener([this](eng::Ref*) { swAutoFill(); });
    for (int i = 0; i < FEEDS; ++i) {
        feeds_[static_cast<size_t>(i)].reset();
        auto* holder =
            layout::find<eng::ui::Widget>(left, GEM_LAYOUT, "SlotGem" + std::to_string(i));
        SlotUI* cell = SlotUI::create(nullptr, nullptr, BACK_FEED, true);
        // The array holds plain pointers, and a cell without a holder never gets a parent to own
        // it. Storing null then keeps later redraws away from it.
        feedCells_[static_cast<size_t>(i)] = holder ? cell : nullptr;
        if (!holder || !cell) continue;
        // The cell lets touches through so that the holder around it gets the tap, which frees the
        // place.
        cell->setTouchEnabled(false);
        cell->setScale(FEED_SCALE);
        holder->addChild(cell, 1, CELL_TAG);
        holder->setTouchEnabled(true);
        holder->addClickEventListener([this, i](eng::Ref*) { swFreePosition(i); });
    }
    txOutline(layout, "TxtExplain", OUTLINE);
    swMoney_ = getUIText(layout, "TxtMoney", true, OUTLINE);
    auto* info = layout::find<eng::ui::Widget>(layout, GEM_LAYOUT, "GrpTxtGem");
    swHeaders_[0] = getUIText(info, "Txt0", true, OUTLINE);
    swHeaders_[1] = getUIText(info, "Txt2", true, OUTLINE);
    swExp_ = getUIText(info, "Txt5", true, OUTLINE);
    swNow_ = getUIText(info, "Txt1", true, OUTLINE);
    swNext_ = getUIText(info, "Txt3", true, OUTLINE);
    swName_ = getUIText(info, "TxtAtk", true, 1);
    swBar_ = layout::find<eng::ui::Bar>(info, GEM_LAYOUT, "ImgExp");
    swGemHolder_ = layout::find<eng::ui::Widget>(info, GEM_LAYOUT, "ImgGem");
    if (auto* swallow = layout::find<eng::ui::Widget>(layout, GEM_LAYOUT, "BtnTunShi"))
        swallow->addClickEventListener([this](eng::Ref*) { swSwallow(); });
    auto* right = layout::find<eng::ui::Widget>(layout, GEM_LAYOUT, "GrpRightGem");
    txOutline(right, "TxtTitle", OUTLINE);
    if (auto* view = layout::find<eng::ui::ScrollPane>(right, GEM_LAYOUT, "RGrpBaGua"))
        gemList_ = SlotListView::create(
            {}, view, [this](SlotUI* c) { swSelectGem(c); }, LIST_ROWS, LIST_COLUMNS, LIST_CELL, 0,
            LIST_VGAP, SLOT_UI_NORMAL);
}

// Refills the gem list and selects a gem again. The requested slot comes first, then, unless the
// tab was freshly opened, the gem selected so far, and last the top of the list. After a swallow
// this keeps the same gem selected even if its position in the list changed.
void EquipStrengthenPanel::updateSwallow(bool fresh) {
    if (swCell_ && swCell_->isSelected()) swCell_->setSelected(false);
    // Held as a counted reference, since the cell it may come from is let go and the list refilled
    // before the slot is looked up again.
    eng::RefPtr<Slot> target = requested_;
    if (!target && !fresh && swCell_) target = swCell_->slot();
    swGem_ = nullptr;
    // Clearing the cell also matters for swSelectGem below: it returns early when given the
    // current cell, and the list may hand the same one back.
    swCell_ = nullptr;
    if (!gemList_) return;
    BagMgr* bags = BagMgr::instance();
    std::vector<Slot*> slots;
    std::vector<Slot*> equipment;
    bags->getAllEquip(equipment, false, 0);
    for (Slot* s : equipment) {
        EquipItem* e = s ? Item::toEquipItem(s->getItem()) : nullptr;
        if (!e) continue;
        // Gems sitting in sockets are listed too, through the socket slot itself, so a gem can be
        // fed without being taken off its equipment.
        for (DiamondSlot* socket : e->getSockets())
            if (socket && socket->getItem()) slots.push_back(socket);
    }
    std::vector<Slot*> loose;
    bags->getBagDiamond(loose, false, 2);
    slots.insert(slots.end(), loose.begin(), loose.end());
    gemList_->updateList(slots, false, false, false);
    SlotUI* cell = target ? gemList_->jumpToSlotUI(target.get()) : nullptr;
    if (!cell) cell = gemList_->jumpToTop();
    swSelectGem(cell);
}

void EquipStrengthenPanel::swSelectGem(SlotUI* cell) {
    // A null cell is let through on purpose: with an empty list it leads to the branch that blanks
    // the info and empties the feed places.
    if (cell && cell == swCell_) return;
    if (swCell_) swCell_->setSelected(false);
    if (cell && cell->slot()) cell->setSelected(true);
    swCell_ = cell;
    swUpdateGemInfo();
}

// Redraws everything about the selected gem, or blanks it when there is none. In both cases the
// feed places end up empty, because gems gathered for one swallower may not fit the type of the
// next.
void EquipStrengthenPanel::swUpdateGemInfo() {
    using workshop::setText;
    if (swGemHolder_) swGemHolder_->removeAllChildren();
    DiamondItem* gem = swCell_ ? gemOf(swCell_->slot()) : nullptr;
    if (!gem) {
        for (eng::ui::Widget* h : swHeaders_)
            if (h) h->setVisible(false);
        for (eng::ui::Text* t : {swName_, swExp_, swMoney_, swNow_, swNext_}) setText(t, "");
        if (swBar_) swBar_->setPercent(100);
        // With swGem_ null, picking, automatic filling and swallowing all return without doing
        // anything.
        swGem_ = nullptr;
        levelCap_ = 0;
        for (auto& f : feeds_) f.reset();
        for (SlotUI* c : feedCells_)
            if (c) c->updateSlot(nullptr);
        return;
    }
    swGem_ = gem;
    // This threshold serves the bar and the "have/needed" text. How much the gem can still be fed
    // is worked out from getMaxExp instead, in swAutoFill and in the pick pop-up.
    levelCap_ = gem->getLvMaxExp();
    if (levelCap_ <= 0)
        ENG_LOGW(workshop::kTag, "gem %d has no experience threshold: its bar shows full",
                 gem->getId());
    if (swName_) {
        swName_->setString(gem->getName() + "lv" + std::to_string(gem->getLevel()));
        swName_->setTextColor(Item::getColor4B(gem->getColor()));
    }
    setText(swExp_, std::to_string(gem->getExp()) + "/" + std::to_string(levelCap_));
    if (swBar_) swBar_->setPercent(expPercent(gem->getExp(), levelCap_));
    if (swGemHolder_) {
        if (SlotUI* cell = SlotUI::create(swCell_->slot(), nullptr, BACK_GEM, true)) {
            cell->setTouchEnabled(false);
            swGemHolder_->addChild(cell, 1, CELL_TAG);
        }
    }
    const PropData base = gem->getProp();
    const PropData now = gem->getStrengthProp();
    const bool top = gem->isMaxLevel();
    // A gem at its top has no next level to look up, so the set stays empty and the loop below
    // writes no next lines.
    const PropData next =
        top ? PropData{} : DiamondItem::getStrengthProp(gem->getId(), gem->getNextLevel());
    std::string nowLines;
    std::string nextLines;
    for (const char* key : kGemKeys) {
        if (base[key] <= 0) continue;
        const std::string name = PropData::getPropName(key);
        if (!nowLines.empty()) nowLines += "\n";
        // Strengthening adds to the base: base 20 with 5 now and 8 at the next level shows +25 and
        // +28.
        nowLines += name + "+" + std::to_string(int64_t{base[key]} + now[key]);
        if (top) continue;
        if (!nextLines.empty()) nextLines += "\n";
        nextLines += name + "+" + std::to_string(int64_t{base[key]} + next[key]);
    }
    setText(swNow_, nowLines);
    setText(swNext_, nextLines);
    for (eng::ui::Widget* h : swHeaders_)
        if (h) h->setVisible(true);
    // Done last, as it needs swGem_ and levelCap_ set: it empties all places and writes the totals
    // for nothing fed.
    swUpdateSelectedSlots(-1, true);
}

// Sums the experience of the gems in the feed places; empty places add nothing. Both the price and
// the shown progress come from this sum, so it is recomputed rather than kept in a field.
int64_t EquipStrengthenPanel::fedExp() const {
    int64_t fed = 0;
    for (const auto& f : feeds_)
        if (DiamondItem* gem = gemOf(f.get())) fed += gem->getExp();
    return fed;
}

Slot* EquipStrengthenPanel::feed(int position) const {
    return position >= 0 && position < FEEDS ? feeds_[static_cast<size_t>(position)].get()
                                             : nullptr;
}

int EquipStrengthenPanel::freeFeeds() const {
    return static_cast<int>(
        std::count_if(feeds_.begin(), feeds_.end(), [](const eng::RefPtr<Slot>& f) { return !f; }));
}

void EquipStrengthenPanel::swUpdateSelectedSlots(int position, bool clearAll) {
    using workshop::setText;
    // Emptying comes before the sum and the redraw, so both see the cleared places.
    if (clearAll)
        for (auto& f : feeds_) f.reset();
    const int64_t fed = fedExp();
    for (int i = 0; i < FEEDS; ++i) {
        // A position limits just the cell redraw. The totals below are refreshed for any change,
        // since one gem alters experience, bar and price together.
        if (position >= 0 && i != position) continue;
        if (SlotUI* cell = feedCells_[static_cast<size_t>(i)])
            cell->updateSlot(feeds_[static_cast<size_t>(i)].get());
    }
    if (!swGem_) return;
    // This is a preview; the gem itself is unchanged until the swallow. A gem with 150 experience
    // and a threshold of 200, fed 100, reads "250/200" at a price of 10000.
    const int64_t exp = swGem_->getExp() + fed;
    setText(swExp_, std::to_string(exp) + "/" + std::to_string(levelCap_));
    if (swBar_) swBar_->setPercent(expPercent(exp, levelCap_));
    setText(swMoney_, std::to_string(goldFor(fed)));
}

bool EquipStrengthenPanel::canAddFeed() const {
    if (!swGem_) return false;
    // The top level is tested before the places, so a gem that can take nothing more gets that
    // message even when the places are also full.
    if (swGem_->isMaxLevel()) {
        workshop::prompt(TEXT_GEM_TOP);
        return false;
    }
    if (freeFeeds() == 0) {
        workshop::prompt(TEXT_FEEDS_FULL);
        return false;
    }
    return true;
}

void EquipStrengthenPanel::fillFeeds(const std::vector<Slot*>& gems) {
    size_t next = 0;
    for (auto& f : feeds_) {
        if (next >= gems.size()) break;
        // Taken places are skipped and gems without a place are left over. With places 0 and 2
        // taken, two gems go to places 1 and 3.
        if (!f) f = gems[next++];
    }
    swUpdateSelectedSlots(-1, false);
}

void EquipStrengthenPanel::swPickGems() {
    if (!canAddFeed() || !swCell_) return;
    GemSwallowSelectPanel* pop = GemSwallowSelectPanel::create();
    if (!pop) return;
    pop->setSwallower(swCell_->slot());
    std::vector<Slot*> places;
    // Free places are passed on as null, because the pop-up counts them to know how many gems may
    // be picked.
    for (const auto& f : feeds_) places.push_back(f.get());
    pop->setFilterList(places);
    // The callback holds a reference to the panel, so the panel still exists when the pop-up
    // closes, even if it has left the screen by then.
    eng::RefPtr<EquipStrengthenPanel> keep(this);
    pop->setCloseCallback([keep](PopPanel* confirmed) {
        auto* picker = dynamic_cast<GemSwallowSelectPanel*>(confirmed);
        // Nothing is filled when the pop-up was not confirmed, when the panel has no parent any
        // more or when no gem is selected.
        if (!picker || !keep->parent() || !keep->swGem_) return;
        keep->fillFeeds(picker->picked());
    });
    pop->show(nullptr);
}

// Fills the free places from the gem bag, smallest experience first. It stops when the gold would
// not cover one more gem, when the places run out or when the gem has enough to reach its maximum.
// Gems already placed stay and count towards both sums.
void EquipStrengthenPanel::swAutoFill() {
    if (!canAddFeed() || !swCell_) return;
    Slot* swallower = swCell_->slot();
    int64_t chosen = fedExp();
    const int free = freeFeeds();
    const int64_t need = int64_t{swGem_->getMaxExp()} - swGem_->getExp();
    if (chosen >= need) {
        workshop::prompt(TEXT_FEED_ENOUGH);
        return;
    }
    // What is already placed has to be affordable before anything is added to it.
    if (!goldCovers(goldFor(chosen))) return;
    std::vector<Slot*> candidates;
    BagMgr::instance()->getBagDiamond(candidates, false, 0);
    std::stable_sort(candidates.begin(), candidates.end(), [](Slot* a, Slot* b) {
        DiamondItem* ga = gemOf(a);
        DiamondItem* gb = gemOf(b);
        return (ga ? ga->getExp() : 0) < (gb ? gb->getExp() : 0);
    });
    const int type = swGem_->getType();
    std::vector<Slot*> taken;
    for (Slot* c : candidates) {
        DiamondItem* gem = gemOf(c);
        if (!gem || c == swallower || gem->getType() != type) continue;
        // A placed gem is still in the bag until the swallow, so without this test it could be put
        // into a second place.
        const bool placed = std::any_of(feeds_.begin(), feeds_.end(),
                                        [c](const eng::RefPtr<Slot>& f) { return f == c; });
        if (placed) continue;
        chosen += gem->getExp();
        // The list is sorted upwards, so when this gem is too expensive the ones after it would be
        // as well, and the search can end.
        if (!goldCovers(goldFor(chosen))) break;
        taken.push_back(c);
        if (static_cast<int>(taken.size()) >= free) break;
        // The gem that crosses the line is kept. With 100 needed and gems of 30, 40 and 50, the
        // sums are 30, 70 and 120: all three are taken and the message follows.
        if (chosen >= need) {
            workshop::prompt(TEXT_FEED_ENOUGH);
            break;
        }
    }
    if (!taken.empty()) fillFeeds(taken);
}

void EquipStrengthenPanel::swFreePosition(int position) {
    // A tap on an empty place ends here, without sound or redraw.
    if (position < 0 || position >= FEEDS || !feeds_[static_cast<size_t>(position)]) return;
    Audio::playEffect("BtnClick");
    feeds_[static_cast<size_t>(position)].reset();
    swUpdateSelectedSlots(position, false);
}

void EquipStrengthenPanel::swSwallow() {
    if (!swGem_ || !swCell_ || !swCell_->slot()) return;
    // Plain pointers are enough for the call below, because feeds_ holds its references until
    // updateSwallow empties the places.
    std::vector<Slot*> gems;
    for (const auto& f : feeds_)
        if (f) gems.push_back(f.get());
    // Nothing to feed is refused here: the rules would call it a swallow.
    if (gems.empty()) {
        workshop::prompt(TEXT_NO_FEED);
        return;
    }
    Audio::playEffect("BtnClick");
    // A reference of its own keeps the gem readable after the call, when its experience is
    // compared with the value from before.
    eng::RefPtr<DiamondItem> gem(swGem_);
    const int before = gem->getExp();
    const bool done = EquipPropMgr::instance()->equipDiamondStrength(swCell_->slot(), gems);
    // The rules answer true for every valid swallower, fed or not; the
    // sound is for experience gained.
    if (done && gem->getExp() > before) Audio::playEffect("tunshi");
    // The refresh runs whatever the result: bag and sockets are read again, the same gem is
    // selected and the feed places come back empty.
    updateSwallow(false);
}

// --- GemSwallowSelectPanel -------------------------------------------------------

GemSwallowSelectPanel::~GemSwallowSelectPanel() {
    list_.reset();
}

void GemSwallowSelectPanel::initUI() {
    setName("GemSwallowSelectPanel");
    PopPanel::initUI();
    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    if (!root) {
        ENG_LOGW(workshop::kTag, "%s cannot be built: no gem can be picked", LAYOUT);
        return;
    }
    // The root takes no touches itself, so a tap beside the content can reach the pop-up and close
    // it.
    root->setTouchEnabled(false);
    addChild(root, 1);
    content_ = root;
    auto* group = layout::find<eng::ui::Widget>(root, LAYOUT, "GrpBeset");
    if (auto* ok = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnSell"))
        ok->addClickEventListener([this](eng::Ref*) { confirm(); });
    // Taps on the content's back (between and on the rows) are the
    // content's: only a tap beside it drops the picks.
    if (auto* back = layout::find<eng::ui::Widget>(group, LAYOUT, "ImgIcon1"))
        back->setTouchEnabled(true);
    auto* view = layout::find<eng::ui::ScrollPane>(group, LAYOUT, "RGrpSet");
    // Without the scroll pane list_ stays null and updateDiamondList does nothing; the confirm
    // button is already wired.
    if (!view) return;
    view->setPosition(view->position() + kPickListShift);
    view->setContentSize(kPickListSize);
    list_ = SlotListView::create(
        {}, view, [this](SlotUI* c) { selectDiamond(c); }, 0, 1, PICK_CELL, 0, 0,
        SLOT_UI_GEM_UPDATE);
}

void GemSwallowSelectPanel::setSwallower(Slot* slot) {
    swallower_ = slot;
    DiamondItem* gem = gemOf(slot);
    // The room reaches to the gem's maximum, not just to its next level. It is 0 for a slot
    // without a gem.
    room_ = gem ? int64_t{gem->getMaxExp()} - gem->getExp() : 0;
}

// Takes over the panel's places: with 3 of 12 taken, nine picks are allowed. The running sum
// starts at the experience already placed, so each gold check covers the whole feed and not just
// the new picks.
void GemSwallowSelectPanel::setFilterList(const std::vector<Slot*>& feeds) {
    freeCount_ = 0;
    expSum_ = 0;
    chosen_.clear();
    for (Slot* s : feeds) {
        if (!s) {
            ++freeCount_;
            continue;
        }
        if (DiamondItem* gem = gemOf(s)) expSum_ += gem->getExp();
        chosen_.insert(s);
    }
}

void GemSwallowSelectPanel::updatePanel() {
    updateDiamondList();
}

// Needs setSwallower and setFilterList to have run: the first gives the type to match, the second
// the gems to leave out. swPickGems calls both before showing the pop-up.
void GemSwallowSelectPanel::updateDiamondList() {
    DiamondItem* swallower = gemOf(swallower_.get());
    if (!swallower || !list_) return;
    const int type = swallower->getType();
    std::vector<Slot*> all;
    BagMgr::instance()->getBagDiamond(all, false, 0);
    std::vector<Slot*> shown;
    for (Slot* s : all) {
        DiamondItem* gem = gemOf(s);
        if (!gem || s == swallower_.get() || gem->getType() != type || chosen_.count(s)) continue;
        shown.push_back(s);
    }
    // The comparison uses the gem without a null test, which holds because the loop above let in
    // just slots with a gem. The stable sort keeps bag order among gems of equal experience.
    std::stable_sort(shown.begin(), shown.end(),
                     [](Slot* a, Slot* b) { return gemOf(a)->getExp() > gemOf(b)->getExp(); });
    list_->updateList(shown, false, false, true);
}

void GemSwallowSelectPanel::selectDiamond(SlotUI* cell) {
    DiamondItem* gem = cell ? gemOf(cell->slot()) : nullptr;
    if (!gem) return;
    Slot* slot = cell->slot();
    const bool picked = picked_.contains(slot);
    // The limit applies to new picks alone, so a picked gem can still be given back when all free
    // places are used up.
    if (!picked && static_cast<int>(picked_.size()) >= freeCount_) return;
    const int exp = gem->getExp();
    if (picked) {
        cell->setSelected(false);
        expSum_ -= exp;
        picked_.eraseObject(slot);
        return;
    }
    // The price is that of the whole feed including this gem. A refused gem leaves the selection
    // and the sum as they were.
    if (!goldCovers(goldFor(expSum_ + exp))) return;
    cell->setSelected(true);
    expSum_ += exp;
    picked_.pushBack(slot);
    // Going over the room brings a message but keeps the pick. With room 100 and a sum of 80, a
    // gem of 30 makes 110 and stays picked.
    if (expSum_ > room_) workshop::prompt(EquipStrengthenPanel::TEXT_FEED_ENOUGH);
}

void GemSwallowSelectPanel::confirm() {
    if (isClosing()) return;
    // The gold is checked again because it may have changed since the picks were made. If it falls
    // short, the pop-up still closes, but with no picks to hand over.
    if (!goldCovers(goldFor(expSum_))) picked_.clear();
    close(false);
}

void GemSwallowSelectPanel::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // The picks are dropped before the base class handles the touch, since that may close the
    // pop-up and the close callback reads picked().
    if (isCloseOnTap()) picked_.clear();
    PopPanel::onTouchEnded(touch, event);
}

}  // namespace zib
