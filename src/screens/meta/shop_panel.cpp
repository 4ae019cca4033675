/*
 * Binds a tab's products to a row of five cards and scrolls that row. init lists the ids, finds
 * the tab buttons, clones the cards and ends in switchTab, which leads through updateTab to
 * updateItems, where products meet slots. Arrows, side cards and swipes share nextItem, which
 * slides the cards and leaves the rebind to updateItems when the slide ends. The vectors of cards,
 * labels, icons and shown ids are parallel, with one slot index for all of them. animating_ blocks
 * scrolling and buying until the rebind has run.
 */
#include "screens/meta/shop_panel.h"

#include <algorithm>
#include <cmath>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "platform/shop_mananger.h"
#include "util/utils.h"

namespace zib {

std::map<int, std::vector<int>> ShopPanel::tabItemIds_;

namespace {

constexpr const char* kTag = "shop";
constexpr const char* kStoreEvent = "Update_Store";
constexpr const char* kTabOn = "Liudao/base1.png";
constexpr const char* kTabOff = "Liudao/base2.png";
constexpr int TEXT_CURRENCY = 20;
constexpr float kSideScale = 0.6f;
constexpr int kSwipeZ = 5;

CellReader& shopCells() {
    static CellReader cells("ShopData");
    return cells;
}

// The id goes back to text for the lookup, so table keys have to be plain decimal numbers.
const eng::ValueMap& shopRow(int storeId) {
    return TemplateReader::getInstance()->getTemplateById("ShopData", std::to_string(storeId));
}

// The first widget of that name below node (node itself left out): a card
// and its icon holder share the name "GrpItem".
eng::ui::Widget* findBelow(eng::Node* node, const std::string& name) {
    for (eng::Node* child : node->children())
        if (auto* w = eng::ui::findByName<eng::ui::Widget>(child, name)) return w;
    return nullptr;
}

}  // namespace

ShopPanel* ShopPanel::create(const std::string& param) {
    return createPanel<ShopPanel>(param);
}

ShopPanel::ShopPanel() {
    panelId_ = kPanelId;
}

// The listener's callback captures this, so it has to leave the event hub before the panel is
// gone. Engine::current() can be null, and then there is no hub to leave.
ShopPanel::~ShopPanel() {
    if (storeListener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(storeListener_);
        storeListener_ = nullptr;
    }
}

bool ShopPanel::init() {
    if (!BasePanel::init()) return false;
    setName("ShopPanel");
    initIdList();
    root_ = zccs::getCCSUICfg(LAYOUT);
    // A missing layout does not fail init: the panel still opens, cards_ stays empty, and the
    // later steps find nothing to bind or scroll.
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the shop shows no products", LAYOUT);
    } else {
        addChild(root_, 1);
        const char* tabNames[2] = {"BtnGold", "BtnDiamond"};
        for (int i = 0; i < 2; ++i) {
            tabButtons_[i] = layout::find<eng::ui::Button>(root_, LAYOUT, tabNames[i]);
            if (!tabButtons_[i]) continue;
            const int tab = i + 1;
            tabButtons_[i]->addClickEventListener(
                [this, tab](eng::Ref* sender) { switchTab(sender, tab); });
        }
        initGrpShop();
    }

    storeListener_ = eng::CustomListener::create(
        kStoreEvent, [this](eng::EventCustom* event) { buyItemCallBack(event); });
    // A refused registration clears the pointer, so the destructor does not try to remove a
    // listener the hub did not take.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(storeListener_, 1, this))
        storeListener_ = nullptr;

    const int tab = openParam().empty() ? GOLD : to_int(openParam());
    // The null sender passes the same-tab check and the sound. This comes last because it needs
    // the id lists, the tab buttons and the cards.
    switchTab(nullptr, tab);
    return true;
}

void ShopPanel::initIdList() {
    // Relies on running before updateTab, which adds an entry for the current tab: an entry put in
    // earlier would make the map look filled, and the table would not be read.
    if (!tabItemIds_.empty()) return;
    const eng::ValueMap& table = TemplateReader::getInstance()->getTemplateByFileName("ShopData");
    for (const auto& [key, value] : table) {
        if (!value.isMap()) continue;
        const eng::ValueMap& row = value.asValueMap();
        if (shopCells().intOf(row, "isShow") == 0) continue;
        const int id = to_int(key);
        // Zero marks an empty slot in shownIds_, so a product with that id could not be told from
        // no product.
        if (id == 0) {
            ENG_LOGW(kTag, "ShopData row \"%s\" has no store id; not listed", key.c_str());
            continue;
        }
        tabItemIds_[shopCells().intOf(row, "type")].push_back(id);
    }
    for (auto& entry : tabItemIds_) std::sort(entry.second.begin(), entry.second.end());
}

void ShopPanel::initGrpShop() {
    auto* center = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    auto* common = center ? layout::find<eng::ui::Widget>(center, LAYOUT, "GrpCommon") : nullptr;
    if (!common) return;
    common->setVisible(true);
    eng::ui::Widget* templ = layout::find<eng::ui::Widget>(common, LAYOUT, "GrpItem");
    eng::ui::Widget* holders[CARD_COUNT] = {};
    for (int n = 1; n <= CARD_COUNT; ++n)
        holders[n - 1] =
            layout::find<eng::ui::Widget>(common, LAYOUT, "GrpPosition" + std::to_string(n));
    // Distance between neighbouring slots in whole points: holders at 100.6 and 300.9 give 300.9 -
    // 100 = 200.9, cut to 200. With either holder missing it stays 0, and a scroll scales and
    // fades the cards without moving them.
    if (holders[0] && holders[1])
        spacing_ = static_cast<int>(holders[1]->positionX() - std::trunc(holders[0]->positionX()));

    if (templ) {
        for (int n = 1; n <= CARD_COUNT; ++n) {
            eng::ui::Widget* holder = holders[n - 1];
            eng::ui::Widget* card = holder ? templ->clone() : nullptr;
            // A slot without a holder still gets an entry in each vector, so index n - 1 means the
            // same slot in all of them.
            cards_.push_back(card);
            names_.push_back(nullptr);
            prices_.push_back(nullptr);
            firstBuys_.push_back(nullptr);
            icons_.push_back(nullptr);
            shownIds_.push_back(0);
            if (!card) continue;
            holder->setTouchEnabled(false);
            // With no touch and no size of its own, the holder only marks the place; updateItems
            // puts the card at (0, 0) inside it.
            holder->setContentSize({0, 0});
            holder->addChild(card);
            card->setVisible(true);
            names_.back() = getUIText(card, "TxtItem", true, 2);
            prices_.back() = getUIText(card, "TxtPrice", true, 2);
            firstBuys_.back() = getUIText(card, "TxtFirstBuy", true, 2);
            if (eng::ui::Widget* side = findBelow(card, "GrpColor")) {
                if (n == CENTRE_SLOT + 1) {
                    side->setVisible(false);
                } else {
                    side->setTouchEnabled(true);
                    // The step that brings the tapped card to the centre: cards 1, 2, 4 and 5 give
                    // -2, -1, 1 and 2.
                    const int step = n - 3;
                    side->addClickEventListener(
                        [this, step](eng::Ref* sender) { nextItem(sender, step); });
                }
            }
            if (eng::ui::Widget* iconHolder = findBelow(card, "GrpItem")) {
                eng::Sprite* icon = eng::Sprite::create();
                iconHolder->setContentSize({0, 0});
                iconHolder->addChild(icon);
                icons_.back() = icon;
            }
            if (auto* buy = dynamic_cast<eng::ui::Button*>(findBelow(card, "BtnBuy"))) {
                // The slot is captured, not the store id, because updateItems puts other products
                // on the same card as the row scrolls.
                const int slot = n - 1;
                buy->addClickEventListener(
                    [this, slot](eng::Ref* sender) { buyItem(sender, slot); });
            } else {
                layout::missing(LAYOUT, "BtnBuy");
            }
        }
        // The template can go only after the last clone is taken; the clones hang on their holders
        // and stay.
        templ->removeFromParent();
    }

    for (const char* name : {"BtnLeft", "BtnRight"}) {
        auto* arrow = layout::find<eng::ui::Widget>(common, LAYOUT, name);
        if (!arrow) continue;
        // Index 3 is the first letter after "Btn": 'L' gives -1, the 'R' of the other arrow gives
        // 1.
        const int step = name[3] == 'L' ? -1 : 1;
        arrow->addClickEventListener([this, step](eng::Ref* sender) { nextItem(sender, step); });
    }

    // Over everything a see-through layer hears the swipes and lets every
    // touch through to the buttons below.
    eng::ui::Panel* layer = eng::ui::Panel::create();
    layer->setName("SwipeLayer");
    layer->setContentSize(root_->contentSize());
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(false);
    layer->addTouchEventListener(
        [this](eng::Ref*, eng::ui::TouchKind kind) { onSwipe(static_cast<int>(kind)); });
    root_->addChild(layer, kSwipeZ);
    swipeLayer_ = layer;
}

void ShopPanel::onSwipe(int kind) {
    if (!swipeLayer_) return;
    if (kind == static_cast<int>(eng::ui::TouchKind::Began)) {
        swipeX_ = static_cast<int>(swipeLayer_->touchBeganPosition().x);
        return;
    }
    if (kind != static_cast<int>(eng::ui::TouchKind::Moved)) return;
    const float x = swipeLayer_->touchMovePosition().x;
    // The start point moves along with each step, so one long drag scrolls repeatedly. From 300, a
    // move to 355 gives d = 55 and a step of -1, towards earlier products; the next step counts
    // from 355. The start moves even when nextItem refuses, so travel during a slide is not saved
    // up.
    const int d = static_cast<int>(x - static_cast<float>(swipeX_));
    if (d >= SWIPE_STEP) {
        swipeX_ = static_cast<int>(x);
        nextItem(nullptr, -1);
    } else if (d <= -SWIPE_STEP) {
        swipeX_ = static_cast<int>(x);
        nextItem(nullptr, 1);
    }
}

void ShopPanel::switchPage(int page) {
    BasePanel::switchPage(page);
    // The current tab is tested here because switchTab skips that test for a null sender and would
    // throw the row back to its first product.
    if (page == -1 || page == currentTab_) return;
    switchTab(nullptr, page);
}

void ShopPanel::switchTab(eng::Ref* sender, int tab) {
    if (sender) {
        if (tab == currentTab_) return;
        Audio::playEffect("BtnChoose");
    }
    currentTab_ = tab;
    for (int i = 0; i < 2; ++i) {
        eng::ui::Button* button = tabButtons_[i];
        if (!button) continue;
        const bool current = (i + 1) == tab;
        // Both buttons are set on each call, so the tab being left can be tapped again.
        button->setTouchEnabled(!current);
        button->loadTextureNormal(current ? kTabOn : kTabOff, eng::ui::ResType::Frame);
    }
    updateTab();
}

void ShopPanel::updateTab() {
    // The old index could lie past the end of the new tab's list, so it is reset before the
    // binding.
    firstIndex_ = 0;
    tabItemIds_[currentTab_];  // a tab without products gets its empty list
    updateItems();
}

const std::vector<int>& ShopPanel::currentList() const {
    static const std::vector<int> none;
    auto it = tabItemIds_.find(currentTab_);
    return it == tabItemIds_.end() ? none : it->second;
}

int ShopPanel::shownId(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(shownIds_.size())) return 0;
    return shownIds_[static_cast<size_t>(slot)];
}

eng::ui::Widget* ShopPanel::card(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<size_t>(slot)];
}

void ShopPanel::updateItems() {
    // Reached at the end of a slide, but also from a tab change in the middle of one. Clearing the
    // flag and stopping the actions below ends the slide either way, and drops the rebind still
    // waiting on the last card.
    animating_ = false;
    const std::vector<int>& list = currentList();
    const int size = static_cast<int>(list.size());
    for (size_t i = 0; i < cards_.size(); ++i) {
        // Slots may fall outside the list on either side: with firstIndex_ = -2 and four products,
        // slots 0 and 1 are empty, slot 2 shows list[0] and slot 4 shows list[2].
        const int index = firstIndex_ + static_cast<int>(i);
        const int id = (index >= 0 && index < size) ? list[static_cast<size_t>(index)] : 0;
        shownIds_[i] = id;
        eng::ui::Widget* card = cards_[i];
        if (!card) continue;
        card->stopAllActions();
        // The slide has moved, scaled and faded the cards. They jump back to rest as their
        // products shift by the same step, so the row seems to have moved on.
        card->setOpacity(255);
        card->setPosition(0, 0);
        card->setVisible(id != 0);
        if (id == 0) continue;
        card->setScale(static_cast<int>(i) == CENTRE_SLOT ? 1.0f : kSideScale);
        const eng::ValueMap& row = shopRow(id);
        if (row.empty()) ENG_LOGW(kTag, "store id %d has no ShopData row", id);
        if (prices_[i])
            prices_[i]->setString(languageText(TEXT_CURRENCY) +
                                  std::to_string(shopCells().int64Of(row, "cost")));
        if (icons_[i]) {
            const std::string frame = "Icon/" + shopCells().textOf(row, "icon") + ".png";
            // Without its picture the sprite is hidden; otherwise it would keep the icon of the
            // product this card showed before.
            if (eng::Engine::get().frames().find(frame)) {
                icons_[i]->setSpriteFrame(frame);
                icons_[i]->setVisible(true);
            } else {
                ENG_LOGW(kTag, "store id %d: no picture %s", id, frame.c_str());
                icons_[i]->setVisible(false);
            }
        }
        if (names_[i]) names_[i]->setString(shopCells().textOf(row, "name"));
        const bool note = shopCells().int64Of(row, "firstBuy") >= 1 &&
                          ShopMananger::getInstance()->isItemFirstBuy(id);
        if (firstBuys_[i]) {
            if (note) firstBuys_[i]->setString(shopCells().textOf(row, "firstBuyDes"));
            firstBuys_[i]->setVisible(note);
        }
    }
}

void ShopPanel::nextItem(eng::Ref* sender, int step) {
    if (animating_) return;
    if (sender) Audio::playEffect("BtnClick");
    const int size = static_cast<int>(currentList().size());
    const int next = firstIndex_ + step;
    // The centre card shows index next + 2, which must lie in 0..size - 1. With four products next
    // runs from -2 (the first one centred) to 1 (the last one centred).
    if (next < -2 || next > size - 3) return;
    // cards_ is empty when the template was not found, and the code below indexes all five
    // entries.
    if (cards_.size() < CARD_COUNT) return;
    animating_ = true;
    for (int i = 0; i < CARD_COUNT; ++i) {
        eng::ui::Widget* card = cards_[static_cast<size_t>(i)];
        if (!card) continue;
        // The cards move against the step. With step 1 and a spacing of 200 they go to x = -200,
        // slot 3 grows to full size on its way to the centre, and slot 0 fades out.
        std::vector<eng::FiniteTimeAction*> parts = {
            eng::MoveTo::create(SLIDE_TIME, eng::Vec2(static_cast<float>(-step * spacing_), 0)),
            eng::ScaleTo::create(SLIDE_TIME, i == step + CENTRE_SLOT ? 1.0f : kSideScale)};
        if (i == CENTRE_SLOT - 2 * step) parts.push_back(eng::FadeOut::create(SLIDE_TIME));
        card->runAction(eng::Spawn::create(parts));
    }
    // From here until updateItems runs, the index describes the new row while shownIds_ still
    // holds the old one; buyItem refuses during that time.
    firstIndex_ = next;
    // The rebind (which ends the slide) runs on the last card; without one
    // the row is rebound at once.
    eng::ui::Widget* last = cards_[CARD_COUNT - 1];
    if (!last) {
        updateItems();
        return;
    }
    last->runAction(eng::Sequence::create(eng::DelayTime::create(SLIDE_TIME),
                                          eng::CallFunc::create([this] { updateItems(); })));
}

void ShopPanel::buyItem(eng::Ref* sender, int slot) {
    (void)sender;
    if (animating_) return;
    Audio::playEffect("BtnClick");
    // The card's own product: a slot past the list, or an empty card,
    // buys nothing.
    const int id = shownId(slot);
    if (id == 0) {
        ENG_LOGW(kTag, "slot %d shows no product; nothing bought", slot);
        return;
    }
    GameContext::payConfirm(id);
}

void ShopPanel::buyItemCallBack(eng::EventCustom* event) {
    if (currentTab_ != GOLD && currentTab_ != DIAMOND) return;
    Audio::playEffect("perchaseSuccess");
    // The event's user data has to point at an int holding the store id.
    const int* id = event ? static_cast<const int*>(event->userData()) : nullptr;
    if (!id) return;
    // Blanking the text serves the card now on show; the next updateItems asks the shop manager
    // again whether the note is due.
    for (size_t i = 0; i < shownIds_.size(); ++i)
        if (shownIds_[i] == *id && firstBuys_[i]) firstBuys_[i]->setString("");
}

}  // namespace zib
