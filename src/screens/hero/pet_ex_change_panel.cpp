/*
 * At init reads the goods table into one id list per tab, builds as many cards as the fullest tab
 * needs, and refills those same cards whenever the tab changes. The panel holds its own reference
 * to each card, so a card survives being taken out of the list. A purchase runs from a card's buy
 * button to the pet manager; on success the card dispatches a custom event, and the panel's
 * listener refreshes the soul count. The goods must be read before the first tab is listed.
 */
#include "screens/hero/pet_ex_change_panel.h"

#include <algorithm>
#include <new>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "unit/pet_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGrey{166, 166, 166};

// Built at the first call and shared from then on by the cards and the panel.
CellReader& goodsCells() {
    static CellReader reader(PetExChangePanel::TABLE);
    return reader;
}

// Rows are looked up by the id as text, so 7 becomes "7"; setData takes an empty map as a missing
// row.
const eng::ValueMap& goodsRow(int id) {
    return TemplateReader::getInstance()->getTemplateById(PetExChangePanel::TABLE,
                                                          std::to_string(id));
}

void show(eng::ui::Widget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

}  // namespace

// ---- A card --------------------------------------------------------------------

PetExChangeItem* PetExChangeItem::create(eng::ui::Widget* card) {
    auto* item = new (std::nothrow) PetExChangeItem();
    if (!item) return nullptr;
    // Nothing else owns the item before autorelease, so a failed init deletes it directly.
    if (!item->init(card)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool PetExChangeItem::init(eng::ui::Widget* card) {
    if (!card || !eng::ui::Widget::init()) return false;
    setName("PetExChangeItem");
    // Anchored at the top left, so that switchTab can place a card by the upper edge of its row.
    setAnchorPoint({0, 1});
    setContentSize(card->contentSize());
    card->setTouchEnabled(false);
    // Anchored at the bottom left and put at the origin, the layout exactly covers this widget,
    // which has just taken its size.
    card->setAnchorPoint({0, 0});
    card->setPosition({0, 0});
    addChild(card);
    card_ = card;
    if (auto* button = layout::find<eng::ui::Widget>(card, LAYOUT, "BtnBuy"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (GameContext::isTouchEventEnd(static_cast<int>(kind))) buy();
        });
    return true;
}

void PetExChangeItem::setData(int goodsId) {
    goodsId_ = goodsId;
    const eng::ValueMap& row = goodsRow(goodsId);
    if (row.empty()) {
        ENG_LOGW(kTag, "pet shop: no goods %d", goodsId);
        return;
    }
    CellReader& cells = goodsCells();
    const int prices[] = {cells.intOf(row, "ghost"), cells.intOf(row, "gold"),
                          cells.intOf(row, "diamond")};
    const char* const icons[] = {"ImgPriceType", "ImgPriceType1", "ImgPriceType2"};
    eng::ui::Text* price = BasePanel::getUIText(card_, "TxtPrice", true, 2);
    for (int k = 0; k < 3; ++k) {
        // A price of 0 hides its icon: ghost 0, gold 500, diamond 0 leaves "ImgPriceType1" alone
        // visible, with "500" as the text.
        show(eng::ui::findByName<eng::ui::Widget>(card_, icons[k]), prices[k] != 0);
        // The last price that is set stays: a row is meant to have one.
        if (prices[k] != 0 && price) price->setString(std::to_string(prices[k]));
    }
    const int itemId = cells.intOf(row, "item");
    if (auto* holder = layout::find<eng::ui::Widget>(card_, LAYOUT, "GrpIcon")) {
        // Cards are reused between tabs, so the icon of the goods shown before has to go first.
        holder->removeAllChildren();
        if (SimpleSlotUI* cell = SimpleSlotUI::create(itemId, 0, 2, 0)) {
            // In the middle of its holder, whatever its anchor.
            const eng::Size& room = holder->contentSize();
            const eng::Size& size = cell->contentSize();
            const eng::Vec2 anchor = cell->anchorPoint();
            // For a holder 100 wide and a cell 80 wide with anchor 0.5, x is (100 - 80) / 2 + 0.5
            // * 80 = 50.
            cell->setPosition({(room.width - size.width) / 2 + anchor.x * size.width,
                               (room.height - size.height) / 2 + anchor.y * size.height});
            holder->addChild(cell);
        }
    }
    if (eng::ui::Text* name = BasePanel::getUIText(card_, "TxtName", true, 2))
        name->setString(Item::getName(itemId));
    auto* condition = BasePanel::getUIText(card_, "TxtCondition", true, 2);
    auto* buyButton = eng::ui::findByName<eng::ui::Widget>(card_, "BtnBuy");
    const int needed = cells.intOf(row, "condition");
    GlobalInfo* account = GameContext::globalInfo;
    // A condition of 0 means none. With 30 needed, progress 29 shows the condition and 30 the buy
    // button; without an account a condition other than 0 stays locked.
    const bool locked = needed != 0 && (!account || account->getLevelProgress() < needed);
    show(condition, locked);
    show(buyButton, !locked);
}

void PetExChangeItem::buy() {
    Audio::playEffect("BtnClick");
    // A refused exchange ends here, with neither the second sound nor the event, so the soul count
    // is not read again.
    if (!PetMgr::instance()->exchange(goodsId_)) return;
    Audio::playEffect("ding");
    eng::Engine::get().eventHub().dispatchCustom(EXCHANGE_EVENT);
}

// ---- The panel ------------------------------------------------------------------------

bool PetExChangePanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) root_->retain();
    cardTemplate_ = zccs::getCCSUICfg(PetExChangeItem::LAYOUT);
    if (cardTemplate_)
        cardTemplate_->retain();
    else
        ENG_LOGW(kTag, "%s cannot be built: the pet shop shows no goods", PetExChangeItem::LAYOUT);
    // Without its layout the panel still opens, but empty: the list, the soul text and the
    // listener stay null, which the destructor allows for.
    if (!root_) return true;
    list_ = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "Grp1");
    if (list_) list_->setBounceEnabled(false);
    soulText_ = getUIText(root_, "TxtNum", true, 2);
    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "Btn5"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            Audio::playEffect("BtnClick");
            ActionCaster::instance()->showPetSoulPanel(
                this, [this] { updateSoulNum(); }, nullptr);
        });
    // Has to run before switchTab(1) below, which lays out the ids and cards collected here.
    initExChangeList();
    for (int t = 1; t <= TABS; ++t) {
        auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "Btn" + std::to_string(t));
        if (!button) continue;
        button->setTag(t);
        button->addTouchEventListener([this, t](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            Audio::playEffect("BtnClick");
            switchTab(t);
        });
    }
    exchangeListener_ = eng::CustomListener::create(PetExChangeItem::EXCHANGE_EVENT,
                                                    [this](eng::EventCustom*) { updateSoulNum(); });
    // If the hub does not take the listener, the pointer is dropped so that the destructor does
    // not try to remove it.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(exchangeListener_, 1, this))
        exchangeListener_ = nullptr;
    // The current tab starts as -1, so this first call is not dismissed as a repeat.
    switchTab(1);
    return true;
}

PetExChangePanel::~PetExChangePanel() {
    if (exchangeListener_) {
        // The callback captures this panel, so it must leave the hub before the panel is gone;
        // with no engine left there is no hub to ask.
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().remove(exchangeListener_);
        exchangeListener_ = nullptr;
    }
    // Pairs with the one retain per card in initExChangeList.
    for (PetExChangeItem* card : cards_) card->release();
    cards_.clear();
    if (cardTemplate_) cardTemplate_->release();
    cardTemplate_ = nullptr;
    if (root_) root_->release();
    root_ = nullptr;
    goods_.clear();
}

void PetExChangePanel::initExChangeList() {
    goods_.clear();
    CellReader& cells = goodsCells();
    for (const auto& [key, value] : TemplateReader::getInstance()->getTemplateByFileName(TABLE)) {
        if (!value.isMap()) {
            ENG_LOGW(kTag, "pet shop: row %s is no row", key.c_str());
            continue;
        }
        const eng::ValueMap& row = value.asValueMap();
        const int tab = cells.intOf(row, "type");
        if (tab < 1 || tab > TABS) {
            ENG_LOGW(kTag, "pet shop: goods %s is on no tab (%d)", key.c_str(), tab);
            continue;
        }
        goods_[tab].push_back(cells.intOf(row, "id"));
    }
    // A further call replaces the cards, so the references held on the old ones are given back
    // first.
    for (PetExChangeItem* card : cards_) card->release();
    cards_.clear();
    const int count = getTabMaxNum();
    for (int i = 0; i < count && cardTemplate_; ++i) {
        PetExChangeItem* card = PetExChangeItem::create(cardTemplate_->clone());
        // A card that fails is left out, so there may be fewer cards than goods; switchTab
        // therefore also stops at the number of cards.
        if (!card) continue;
        // create returns an autoreleased card; this reference keeps it alive while no list holds
        // it.
        card->retain();
        cards_.push_back(card);
    }
}

// Tabs with 3, 9, 0 and 5 goods give 9, enough cards for whichever tab is shown; without goods it
// is 0.
int PetExChangePanel::getTabMaxNum() const {
    size_t most = 0;
    for (int t = 1; t <= TABS; ++t)
        if (auto it = goods_.find(t); it != goods_.end()) most = std::max(most, it->second.size());
    return static_cast<int>(most);
}

const std::vector<int>& PetExChangePanel::goodsOf(int tab) const {
    // One lasting empty list, so that a reference can be returned for a tab without goods and no
    // entry is added to the map.
    static const std::vector<int> none;
    auto it = goods_.find(tab);
    return it == goods_.end() ? none : it->second;
}

void PetExChangePanel::switchTab(int tab) {
    if (tab == tab_) return;
    tab_ = tab;
    for (int t = 1; t <= TABS; ++t)
        if (auto* button = eng::ui::findByName<eng::ui::Widget>(root_, "Btn" + std::to_string(t)))
            button->setColor(t == tab ? kWhite : kGrey);
    if (list_) {
        // The same cards are added again below, and a node can have only one parent, so they must
        // all leave the list first.
        list_->innerContainer()->removeAllChildren();
        list_->jumpToTop();
        // Sorts a copy: the cards appear by ascending id, while the stored list keeps the table's
        // order.
        std::vector<int> ids = goodsOf(tab);
        std::sort(ids.begin(), ids.end());
        const int n = static_cast<int>(ids.size());
        // 5 goods give 5 / 4 + 1 = 2 rows, so 400 points; an empty tab still gets the height of
        // one row.
        const float height = static_cast<float>(n / PER_ROW + 1) * CARD_HEIGHT;
        list_->setInnerContainerSize({LIST_WIDTH, height});
        for (int i = 0; i < n && i < static_cast<int>(cards_.size()); ++i) {
            PetExChangeItem* card = cards_[static_cast<size_t>(i)];
            // y counts upwards, so rows are measured down from the top: at height 400 the sixth
            // card (i = 5) stands at x = 140, y = 200.
            card->setPosition({static_cast<float>(i % PER_ROW) * CARD_WIDTH,
                               height - static_cast<float>(i / PER_ROW) * CARD_HEIGHT});
            list_->innerContainer()->addChild(card);
            card->setData(ids[static_cast<size_t>(i)]);
        }
        // The container's height and contents have changed since the first jump, so the top is
        // sought again.
        list_->jumpToTop();
    }
    updateSoulNum();
}

void PetExChangePanel::updateSoulNum() {
    if (soulText_)
        soulText_->setString(std::to_string(BagMgr::instance()->getItemNum(PetMgr::SOUL_ITEM)));
}

}  // namespace zib
