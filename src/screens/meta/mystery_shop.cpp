/*
 * Shows the offers held by the hero's records and passes purchases and paid refreshes back to
 * those records, which decide whether they happen. init stores the widgets of each cell under the
 * offer's index, and drawing, buying and the accessors all share these arrays, in which an entry
 * may be null. updateItems draws the offers: init and refresh demand a redraw, while the clock
 * event leaves the cells alone unless the records report a change. The clock is asked for last,
 * after the stored offers are already on screen.
 */
#include "screens/meta/mystery_shop.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/item.h"
#include "platform/net_time.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kTag = "mystery";
constexpr int kBackType = 4;

// Built on first use and shared by all shops from then on.
CellReader& cells() {
    static CellReader reader(MysteryShop::TABLE);
    return reader;
}

// Null while there is no hero; the callers then leave the shop as it is.
CharRecords* records() {
    CharInfo* hero = GameContext::charInfo;
    return hero ? hero->getRecords() : nullptr;
}

}  // namespace

MysteryShop* MysteryShop::create(const std::string& param) {
    return createPanel<MysteryShop>(param);
}

MysteryShop::MysteryShop() {
    panelId_ = kPanelId;
}

// The clock callback captures this and the ticket stands for a request of this panel, so both are
// ended here. The effect's data is released by name, whether or not the effect was ever made.
MysteryShop::~MysteryShop() {
    if (listening_) {
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().removeCustom(NetTime::kUpdateEvent, this);
    }
    if (netTicket_) GameContext::stopNetTime(netTicket_);
    ResourceManager& store = ResourceManager::instance();
    store.releaseSkelData(EFFECT);
    store.releaseAtlasData(std::string(EFFECT) + ".atlas");
}

bool MysteryShop::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        // The panel still opens, but empty. All cell arrays stay null, and neither offers nor
        // clock are asked for.
        ENG_LOGW(kTag, "%s cannot be built: the offers are not shown", LAYOUT);
        return true;
    }
    addChild(root_);
    auto* center = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    if (!center) return true;
    // Cells are walked backwards while offers count up: n = 9 gives offer 1 at index 0, and n = 1
    // gives offer 9 at index 8. As the offer is derived from n, a missing cell leaves its own
    // index null and does not shift the others.
    for (int n = OFFERS; n >= 1; --n) {
        const int offer = OFFERS + 1 - n;
        const size_t i = static_cast<size_t>(offer - 1);
        auto* cell = layout::find<eng::ui::Widget>(center, LAYOUT, "GrpItem" + std::to_string(n));
        cells_[i] = cell;
        if (!cell) continue;
        names_[i] = getUIText(cell, "TxtName", true, 2);
        prices_[i] = getUIText(cell, "TxtPrice", true, 2);
        bought_[i] = getUIText(cell, "TxtBought", true, 2);
        buys_[i] = layout::find<eng::ui::Widget>(cell, LAYOUT, "BtnBuy");
        // The offer number is captured by value and counts from 1, as buyShopItem expects it.
        if (buys_[i])
            buys_[i]->addClickEventListener(
                [this, offer](eng::Ref* sender) { buyShopItem(sender, offer); });
        goldMarks_[i] = layout::find<eng::ui::Widget>(cell, LAYOUT, "ImgPriceType");
        diamondMarks_[i] = layout::find<eng::ui::Widget>(cell, LAYOUT, "ImgPriceType1");
        auto* holder = layout::find<eng::ui::Widget>(cell, LAYOUT, "GrpIcon");
        if (holder && offer == 1) {
            if (skel::SkeletonNode* effect =
                    ResourceManager::instance().makeSkeletonAnimation(EFFECT, 0)) {
                effect->setName(EFFECT);
                effect->setPosition(35, -30);
                effect->setAnimation(0, "play", true);
                // The order -1 keeps the effect beneath the slot icon that updateItems adds to the
                // same holder.
                holder->addChild(effect, -1);
            } else {
                ENG_LOGW(kTag, "no skeleton %s: the first offer shows without it", EFFECT);
            }
        }
    }
    if (auto* refreshButton = layout::find<eng::ui::Widget>(center, LAYOUT, "Btn1"))
        refreshButton->addClickEventListener([this](eng::Ref*) { refresh(); });
    txOutline(root_, "TxtDes", 2);
    txOutline(root_, "TxtDes1", 2);
    // The redraw is demanded because the cells are still blank even when the records have nothing
    // new to report.
    updateItems(false, true);
    updateNetTime();
    return true;
}

void MysteryShop::updateItems(bool force, bool redraw) {
    CharRecords* marks = records();
    if (!marks) return;
    // Has to come before the offers are read, since a refresh may replace them.
    const bool changed = marks->checkRefresh(force, needNetTime_) != 0;
    if (!changed && !redraw) return;
    const auto& offers = marks->getMysteryItems();
    // Bounded by the cells and by the offers there are: with six offers, cells 7 to 9 keep what
    // they showed before.
    for (int offer = 1; offer <= OFFERS && offer <= static_cast<int>(offers.size()); ++offer) {
        const size_t i = static_cast<size_t>(offer - 1);
        if (!cells_[i]) continue;
        const CharRecords::MysteryShopItemData& data = offers[i];
        const eng::ValueMap& row =
            TemplateReader::getInstance()->getTemplateById(TABLE, std::to_string(data.id));
        // An offer whose id has no table row is passed over, and its cell stays as it was.
        if (row.empty()) continue;
        const int item = cells().intOf(row, "item");
        if (!Item::hasData(item)) {
            ENG_LOGW(kTag, "offer %d names item %d, which does not exist", data.id, item);
            continue;
        }
        const int num = cells().intOf(row, "num");
        const int gold = cells().intOf(row, "gold");
        const int diamond = cells().intOf(row, "diamond");
        if (names_[i]) {
            names_[i]->setString(Item::getName(item));
            eng::Color4B colour = Item::getColor4B(Item::getColor(item));
            // Forces the name to be opaque, whatever alpha the item colour carries.
            colour.a = 255;
            names_[i]->setTextColor(colour);
        }
        // Gold wins over diamonds: gold 50 shows "50", while gold 0 with diamond 30 shows "30".
        if (prices_[i]) prices_[i]->setString(std::to_string(gold >= 1 ? gold : diamond));
        if (goldMarks_[i]) goldMarks_[i]->setVisible(gold > 0);
        if (diamondMarks_[i]) diamondMarks_[i]->setVisible(diamond > 0);
        // The slot is made once and then updated, so redraws do not stack icons in the holder.
        if (icons_[i]) {
            icons_[i]->updateData(item, num);
        } else if (auto* holder = eng::ui::findByName<eng::ui::Widget>(cells_[i], "GrpIcon")) {
            icons_[i] = SimpleSlotUI::create(item, num, kBackType, 0);
            if (icons_[i]) holder->addChild(icons_[i]);
        }
        // Button and sold text take turns; only the exact value 1 counts as bought.
        if (buys_[i]) buys_[i]->setVisible(data.bought != 1);
        if (bought_[i]) bought_[i]->setVisible(data.bought == 1);
    }
}

// offer has to be 1 to 9, because it indexes the cell arrays. The records do the buying; a result
// of 0 means no purchase, and the cell stays unchanged.
void MysteryShop::buyShopItem(eng::Ref* /*sender*/, int offer) {
    Audio::playEffect("BtnClick");
    CharRecords* marks = records();
    if (!marks || marks->buyMysteryShopItem(offer) == 0) return;
    const size_t i = static_cast<size_t>(offer - 1);
    // Only these two parts differ after a purchase, so the cell is switched directly instead of
    // redrawing all offers.
    if (buys_[i]) buys_[i]->setVisible(false);
    if (bought_[i]) bought_[i]->setVisible(true);
    Audio::playEffect("ding");
    std::string name;
    int num = 0;
    const auto& offers = marks->getMysteryItems();
    // Reads the offer again just for the message. If the item is unknown the name stays empty, and
    // num stays 0 when the list is shorter than the offer number.
    if (i < offers.size()) {
        const eng::ValueMap& row =
            TemplateReader::getInstance()->getTemplateById(TABLE, std::to_string(offers[i].id));
        const int item = cells().intOf(row, "item");
        if (Item::hasData(item)) name = Item::getName(item);
        num = cells().intOf(row, "num");
    }
    ActionCaster::instance()->castPromptTips(
        languageText(TEXT_BOUGHT, {{"name", name}, {"num", std::to_string(num)}}));
}

void MysteryShop::refresh() {
    Audio::playEffect("BtnClick");
    CharRecords* marks = records();
    if (!marks) return;
    // Without server time the player gets a message and the records are not asked at all.
    if (needNetTime_ && GameContext::getNetTime(false) == 0) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_NO_TIME));
        return;
    }
    // Paid only when the refresh happens: the records check the clock and
    // the cash before they charge.
    if (marks->buyMysteryRefresh(REFRESH_PRICE, needNetTime_) == 0) return;
    // The paid refresh has already changed the records, so checkRefresh need not report anything
    // new; the redraw flag makes sure the cells follow.
    updateItems(false, true);
}

// Does nothing once the time is known. Otherwise it registers the listener, at most once thanks to
// listening_, and sends a request whose answer arrives as the update event.
void MysteryShop::updateNetTime() {
    if (!needNetTime_ || GameContext::getNetTime(false) != 0) return;
    if (!listening_) {
        listening_ = true;
        eng::Engine::get().eventHub().addCustom(
            NetTime::kUpdateEvent, [this](eng::EventCustom*) { updateItems(false, false); }, this);
    }
    const uint64_t ticket = GameContext::requestNetTime(nullptr, languageText(TEXT_NO_TIME));
    // A ticket of 0 does not overwrite an earlier one, which the destructor still has to stop.
    if (ticket) netTicket_ = ticket;
}

}  // namespace zib
