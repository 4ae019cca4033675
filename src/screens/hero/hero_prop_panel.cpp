/*
 * Builds the hero screen from a layout, fills it from the global character info and the bag
 * manager, and turns touches into changes of those two. Setup looks up the widgets first, then
 * starts the slide-in, and then applies the opening tab. The current tab is shared state: it
 * decides what the left cells show, what a tap on them opens, whether dragging works and which
 * list a refresh reloads. After a change nothing is patched in place; the affected texts, cells or
 * list are read again from the models. Widgets missing from the layout stay null, and the code
 * using them skips that part.
 */
#include "screens/hero/hero_prop_panel.h"

#include <algorithm>
#include <cmath>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/item_tips_ui.h"
#include "gui/pop_panel.h"
#include "gui/quick_sell_pop.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "screens/hero/hero_spriter.h"
#include "world/battle_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "heroProp";
// The TEXT_ values are language ids, turned into strings through lang().
constexpr int TEXT_ITEM_LOCKED = 523;
constexpr int TEXT_EQUIP_TITLE = 609;
constexpr int TEXT_ITEM_TITLE = 610;
constexpr int OUTLINE = 2;
// The slide of the right-hand group in and out.
constexpr float SLIDE_IN_X = 1300;
constexpr float SLIDE_IN_TIME = 0.4f;
constexpr float SLIDE_OUT_X = 1000;
constexpr float SLIDE_OUT_TIME = 0.3f;
// Extra wait after the slide-out, before the panel saves and closes.
constexpr float CLOSE_DELAY = 0.3f;
// The figure and its particles in the left group.
constexpr float HERO_X = 196;
constexpr float HERO_Y = 152;
constexpr float HERO_CREATE_SCALE = 1.2f;
constexpr float PARTICLE_Y = 187;
constexpr int Z_HERO = 3;
// The bag list's grid.
constexpr int LIST_ROWS = 5;
constexpr int LIST_COLUMNS = 4;
constexpr int LIST_CELL = 63;
constexpr int LIST_HGAP = 0;
constexpr int LIST_VGAP = 5;
constexpr float LIST_SHIFT = 8;
// The drag catcher over the panel and the icon that follows the finger.
constexpr int Z_DRAG_LAYER = 100;
constexpr int Z_DRAG_ICON = 2;
// Used for both x and y, so a picked-up icon waits outside the lower left corner until the first
// move places it under the finger.
constexpr float DRAG_ICON_START = -200;
// The left groups that show the four magic-bar cells on the item tab.
constexpr int kMagicGroups[] = {0, 1, 2, 5};
constexpr int kCells = 6;

// This array and the two below run in parallel and are indexed by the tab number, so their order
// must match EnumPropPanelTabs.
const char* const kTabNames[] = {"BtnProp", "BtnEquip", "BtnItem"};
const char* const kTabOff[] = {"shuxing1.png", "zhuangbei1.png", "daoju1.png"};
const char* const kTabOn[] = {"shuxing.png", "zhuangbei.png", "daoju.png"};
const char* const kOutlined[] = {"TxtPower", "TxtTitle", "TxtProp",  "TxtProp0",
                                 "TxtProp1", "TxtProp2", "TxtProp3", "TxtHp",
                                 "TxtCrit",  "TxtAtt",   "TxtDef"};

std::string lang(int id) {
    return TemplateReader::getInstance()->getLanguageById(std::to_string(id));
}

void setText(eng::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

// Typed lookup that tolerates a null root, which lets init chain lookups without checks. If a
// parent group is missing, that is logged once; the lookups below it return null silently instead
// of each adding a warning.
template <typename T>
T* child(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    T* found = eng::ui::findByName<T>(root, name);
    if (!found) ENG_LOGW(kTag, "%s has no %s", HeroPropPanel::LAYOUT, name.c_str());
    return found;
}

}  // namespace

// The position in this array is also the digit at the end of the widget names. Key 1, "naili",
// belongs to TxtPropNum1, TxtPropAdd1, BtnAddProp1 and BtnMinProp1, so reordering the keys rewires
// the buttons and texts.
const std::array<const char*, 4> HeroPropPanel::PROP_KEYS = {"lidao", "naili", "tizhi", "huixin"};

HeroPropPanel::HeroPropPanel() {
    panelId_ = 17;
    closeMode_ = CLOSE_FADE;
    delayClick_ = 1.0f;
}

// The global pointer is cleared only while it still names this panel. If another instance has
// registered itself in the meantime, its registration must survive this one's destruction.
HeroPropPanel::~HeroPropPanel() {
    bagList_.reset();
    if (GameContext::heroPropPanel == this) GameContext::heroPropPanel = nullptr;
}

// The tab is settled before the layout is loaded because showStartMovie picks the group to slide
// by it. Without a layout the panel stays empty, yet it still registers itself and moves the guide
// on.
bool HeroPropPanel::init() {
    const bool ok = BasePanel::init();
    setName(kName);
    // The parameter is the tab to open on; anything but 0-2 opens the
    // equipment.
    const std::string& param = openParam();
    tab_ = TAB_EQUIP;
    if (!param.empty()) {
        const bool digits = param.size() == 1 && param[0] >= '0' && param[0] <= '2';
        if (digits)
            tab_ = param[0] - '0';
        else
            ENG_LOGW(kTag, "no tab \"%s\": the equipment tab opens", param.c_str());
    }
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        addChild(root_);
        grpCenter_ = child<eng::ui::Widget>(root_, "GrpCenter");
        grpLeft_ = child<eng::ui::Widget>(grpCenter_, "GrpLeftEquip");
        grpRightProp_ = child<eng::ui::Widget>(grpCenter_, "GrpRightProp");
        grpRightEquip_ = child<eng::ui::Widget>(grpCenter_, "GrpRightEquip");
        initPropInfoGrp();
        initEquipSlotGrp();
        initSwitchTabs();
        showStartMovie();
        // The null sender matters here: tab_ already equals the requested tab, and a call with a
        // sender would return early without setting visibility, title or list.
        switchTab(nullptr, tab_);
        // Passing false avoids loading the tab's content a second time right after switchTab; what
        // remains is the left cells, the power, the level and the experience bar.
        updateData(false);
    }
    GameContext::heroPropPanel = this;
    GuideManager::instance()->guideNext();
    return ok;
}

// The summary texts are searched from the centre group, while the per-attribute texts and buttons
// are searched inside GrpProp of the right-hand group. initSwitchTabs looks up the same name,
// GrpProp, from the centre group.
void HeroPropPanel::initPropInfoGrp() {
    if (grpRightProp_) grpRightProp_->setTouchEnabled(true);
    powerText_ = getUIText(grpCenter_, "TxtPowerNum", true, OUTLINE);
    levelText_ = getUIText(grpCenter_, "TxtLv", true, OUTLINE);
    pointsText_ = getUIText(grpCenter_, "TxtPropNum", true, OUTLINE);
    hpText_ = getUIText(grpCenter_, "TxtHpNum", true, OUTLINE);
    critText_ = getUIText(grpCenter_, "TxtCritNum", true, OUTLINE);
    attText_ = getUIText(grpCenter_, "TxtAttNum", true, OUTLINE);
    defText_ = getUIText(grpCenter_, "TxtDefNum", true, OUTLINE);
    expBar_ = child<eng::ui::Bar>(grpCenter_, "ImgExp");
    auto* points = child<eng::ui::Widget>(grpRightProp_, "GrpProp");
    for (size_t i = 0; i < PROP_KEYS.size(); ++i) {
        const std::string n = std::to_string(i);
        baseTexts_[i] = getUIText(points, "TxtPropNum" + n, true, OUTLINE);
        addTexts_[i] = getUIText(points, "TxtPropAdd" + n, true, OUTLINE);
    }
    for (const char* name : kOutlined) txOutline(grpCenter_, name, OUTLINE);
    for (int i = 0; i < static_cast<int>(PROP_KEYS.size()); ++i) {
        const std::string n = std::to_string(i);
        bindPointButton(child<eng::ui::Widget>(points, "BtnAddProp" + n), i, 1);
        bindPointButton(child<eng::ui::Widget>(points, "BtnMinProp" + n), i, -1);
    }
}

// One handler serves both directions: the key and the step, 1 or -1, are captured for each button.
// The touch kind travels as an int and is cast back in clickAddPoint.
void HeroPropPanel::bindPointButton(eng::ui::Widget* button, int key, int delta) {
    if (!button) return;
    button->addTouchEventListener([this, key, delta](eng::Ref* sender, eng::ui::TouchKind kind) {
        clickAddPoint(dynamic_cast<eng::ui::Widget*>(sender), static_cast<int>(kind), key, delta);
    });
}

void HeroPropPanel::initEquipSlotGrp() {
    auto* slots = child<eng::ui::Widget>(grpLeft_, "GrpEquipSlot");
    for (int i = 0; i < kCells; ++i) {
        auto* group = child<eng::ui::Widget>(slots, "GrpSlotEquip" + std::to_string(i));
        cellGroups_[static_cast<size_t>(i)] = group;
        // The cells draw their own backs.
        if (group) group->removeAllChildren();
    }
    auto* view = child<eng::ui::ScrollPane>(grpRightEquip_, "RGrpEquip");
    if (view) {
        // The shift is relative to the position from the layout, so it has to be applied once per
        // loaded layout.
        view->setPositionX(view->positionX() + LIST_SHIFT);
        // The list starts empty; switchTab supplies the first slots through updateTab.
        bagList_ = SlotListView::create(
            {}, view, [this](SlotUI* cell) { openEquipTipsUI1(cell); }, LIST_ROWS, LIST_COLUMNS,
            LIST_CELL, LIST_HGAP, LIST_VGAP, 0);
    }
    listTitle_ = getUIText(grpRightEquip_, "TxtTitle", true, OUTLINE);
    decomposeButton_ = child<eng::ui::Widget>(grpRightEquip_, "BtnDecompose");
    if (decomposeButton_) {
        // Hidden until switchTab decides, which shows it on the equipment tab alone.
        decomposeButton_->setVisible(false);
        decomposeButton_->addClickEventListener([this](eng::Ref*) { quickDecompose(); });
    }
    initMagicDrag();
}

void HeroPropPanel::initSwitchTabs() {
    auto* tabs = child<eng::ui::Widget>(grpCenter_, "GrpProp");
    for (int i = 0; i < 3; ++i) {
        auto* button = child<eng::ui::Button>(tabs, kTabNames[i]);
        tabButtons_[static_cast<size_t>(i)] = button;
        if (button) button->addClickEventListener([this, i](eng::Ref* s) { switchTab(s, i); });
    }
}

// Lays a fully transparent layer over the visible area to carry the drag listener. The layer is a
// child of the panel, separate from the layout, so dragging does not depend on the cells' own
// touch handling.
void HeroPropPanel::initMagicDrag() {
    const eng::Size& size = eng::Engine::get().view().visibleSize();
    auto* catcher = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), size.width, size.height);
    if (!catcher) return;
    catcher->setName("DragLayer");
    addChild(catcher, Z_DRAG_LAYER);
    auto* listener = eng::TouchListener::create();
    // The listener sees each touch without consuming it, so a plain tap on a magic cell can still
    // reach the cell and open its tips.
    listener->setSwallowTouches(false);
    listener->onBegan = [this](eng::Touch* t, eng::Event*) { return onDragBegan(t); };
    listener->onMoved = [this](eng::Touch* t, eng::Event*) { onDragMoved(t); };
    listener->onEnded = [this](eng::Touch* t, eng::Event*) { onDragEnded(t); };
    // A cancelled touch ends like a lifted one, so the icon does not stay behind on the panel.
    listener->onCancelled = [this](eng::Touch* t, eng::Event*) { onDragEnded(t); };
    eng::Engine::get().eventHub().addWithNodePriority(listener, catcher, this);
}

// Translates a point into a position in the magic bar, not into a group number. A point over group
// 5 gives 3, because 5 is the fourth entry of kMagicGroups; groups 3 and 4 give -1. On the other
// tabs the result is -1 everywhere, which is what keeps worn equipment from being dragged.
int HeroPropPanel::hitMagicCell(eng::Vec2 world) const {
    if (tab_ != TAB_ITEM) return -1;
    for (int bar = 0; bar < 4; ++bar) {
        eng::ui::Widget* group = cellGroups_[static_cast<size_t>(kMagicGroups[bar])];
        if (group && group->hitTest(world)) return bar;
    }
    return -1;
}

// Returning false gives up the touch, so the move and end handlers run only for a drag that
// started on a filled magic cell.
bool HeroPropPanel::onDragBegan(eng::Touch* touch) {
    const int index = hitMagicCell(touch->location());
    if (index < 0) return false;
    const auto& bar = BagMgr::instance()->getMagicSlots();
    if (static_cast<size_t>(index) >= bar.size()) return false;
    Slot* slot = bar.at(static_cast<size_t>(index));
    if (!slot || !slot->getItem()) return false;
    // There is a single drag icon. One left from an earlier touch is detached before the pointer
    // is reused, or it would remain on the panel with nothing referring to it.
    if (dragIcon_) dragIcon_->removeFromParent();
    dragIcon_ = nullptr;
    eng::Sprite* icon = slot->getItem()->getIcon();
    if (!icon) return false;
    icon->setName("DragIcon");
    icon->setPosition(DRAG_ICON_START, DRAG_ICON_START);
    // The tag remembers the bar index the drag started from; onDragEnded reads it back as the
    // source.
    icon->setTag(index);
    addChild(icon, Z_DRAG_ICON);
    dragIcon_ = icon;
    return true;
}

void HeroPropPanel::onDragMoved(eng::Touch* touch) {
    if (!dragIcon_ || !dragIcon_->parent()) return;
    // The touch is in world coordinates while a node's position is relative to its parent, hence
    // the conversion.
    dragIcon_->setPosition(dragIcon_->parent()->convertToNodeSpace(touch->location()));
}

void HeroPropPanel::onDragEnded(eng::Touch* touch) {
    if (!dragIcon_) return;
    // The source must be read before the icon is removed, since the tag lives on the icon.
    const int source = dragIcon_->tag();
    dragIcon_->removeFromParent();
    dragIcon_ = nullptr;
    const int target = hitMagicCell(touch->location());
    // Dropping outside the four cells or back on the starting cell changes nothing. That second
    // case is also how a simple tap ends.
    if (target < 0 || target == source) return;
    if (BagMgr::instance()->switchMagicItem(source, target, true)) updateEquipSlotGrp();
}

// The checks come before any state changes, so a refused switch leaves the previous tab fully in
// place. The item tab is refused while the level progress is at or below ITEM_TAB_LEVEL: 1003
// still shows the prompt, 1004 gets through. Without global info the lock is not checked.
void HeroPropPanel::switchTab(eng::Ref* sender, int tab) {
    if (tab < TAB_PROP || tab > TAB_ITEM) return;
    if (tab == TAB_ITEM && GameContext::globalInfo &&
        GameContext::globalInfo->getLevelProgress() <= ITEM_TAB_LEVEL) {
        ActionCaster::instance()->castPrompt(lang(TEXT_ITEM_LOCKED), nullptr, true, false);
        return;
    }
    // Only a tap by the player makes a sound, and a tap on the tab already open is ignored. A
    // switch by code to the same tab goes on and refreshes it.
    if (sender) {
        if (tab == tab_) return;
        Audio::playEffect("BtnClick");
    }
    // The left cells differ only between the item tab and the other two, so moving between
    // attributes and equipment leaves them alone. tab_ is set before the call because
    // updateEquipSlotGrp reads it to choose between worn slots and magic slots.
    if (tab == TAB_ITEM || tab_ == TAB_ITEM) {
        tab_ = tab;
        updateEquipSlotGrp();
    }
    tab_ = tab;
    if (grpRightProp_) grpRightProp_->setVisible(tab == TAB_PROP);
    if (decomposeButton_) decomposeButton_->setVisible(tab == TAB_EQUIP);
    if (grpRightEquip_) grpRightEquip_->setVisible(tab != TAB_PROP);
    updateTab(tab, true);
}

void HeroPropPanel::switchPage(int page) {
    BasePanel::switchPage(page);
    // A page of -1 asks for no tab. The current page is filtered here because switchTab with a
    // null sender would reload it.
    if (page == -1 || page == tab_) return;
    switchTab(nullptr, page);
}

// Does nothing for a tab that is not showing. A fresh update also sets the list title and asks the
// list to go to the top; a plain one, such as after the tips close, reloads the content without
// either.
void HeroPropPanel::updateTab(int tab, bool fresh) {
    if (tab != tab_) return;
    for (size_t i = 0; i < tabButtons_.size(); ++i) {
        if (!tabButtons_[i]) continue;
        const char* picture = static_cast<int>(i) == tab ? kTabOn[i] : kTabOff[i];
        tabButtons_[i]->loadTextureNormal(picture, eng::ui::ResType::Frame);
    }
    if (tab == TAB_PROP) {
        updateTabProp();
    } else if (tab == TAB_EQUIP) {
        if (fresh) {
            setText(listTitle_, lang(TEXT_EQUIP_TITLE));
            updateTabEquip(true);
        } else {
            updateTabEquip(false);
        }
    } else {
        if (fresh) {
            setText(listTitle_, lang(TEXT_ITEM_TITLE));
            updateTabMagicItem(true);
        } else {
            updateTabMagicItem(false);
        }
    }
}

void HeroPropPanel::updateData(bool refreshTab) {
    updateEquipSlotGrp();
    updatePropInfoGrp();
    if (refreshTab) updateTab(tab_, false);
}

void HeroPropPanel::updatePropInfoGrp() {
    const CharInfo* hero = GameContext::charInfo;
    if (!hero) return;
    setText(powerText_, std::to_string(hero->power()));
    setText(levelText_, std::to_string(hero->getLevel()));
    if (expBar_) {
        // A level that needs no experience shows an empty bar.
        const int need = hero->getLevelExp();
        // Rounded down so the bar reads full only when the level's need is met: 50 of 120 gives
        // 41, and 119 of 120 gives 99. The zero check also keeps the division from running on a
        // need of 0.
        const float percent =
            need > 0
                ? std::floor(static_cast<float>(hero->getExp()) / static_cast<float>(need) * 100.0f)
                : 0.0f;
        expBar_->setPercent(percent);
    }
}

// The final value includes the handed-out points, so they are subtracted to show the two parts
// side by side. With a final value of 25 and 5 points added, the texts read "20" and "+5"; with
// none added, the second text is empty.
void HeroPropPanel::updateTabProp() {
    const CharInfo* hero = GameContext::charInfo;
    if (!hero) return;
    const PropData& final = hero->getFinalProps();
    const PropData& added = hero->getOwnProps();
    setText(attText_, std::to_string(final.atk));
    setText(defText_, std::to_string(final.def));
    setText(hpText_, std::to_string(final.maxHp));
    setText(critText_, std::to_string(final.crtRate));
    setText(pointsText_, std::to_string(hero->getRemainingPoints()));
    for (size_t i = 0; i < PROP_KEYS.size(); ++i) {
        const int own = added[PROP_KEYS[i]];
        setText(baseTexts_[i], std::to_string(final[PROP_KEYS[i]] - own));
        setText(addTexts_[i], own > 0 ? "+" + std::to_string(own) : "");
    }
}

void HeroPropPanel::updateTabEquip(bool toTop) {
    if (!bagList_) return;
    std::vector<Slot*> slots;
    BagMgr::instance()->getBagEquip(slots, false, 1);
    // The flag is static and therefore shared by all item cells. It is raised just for this list
    // update and lowered straight after, so cells refreshed elsewhere, including the magic list,
    // do not see it.
    SlotUI::showStrenth = true;
    bagList_->updateList(slots, false, false, toTop);
    SlotUI::showStrenth = false;
}

void HeroPropPanel::updateTabMagicItem(bool toTop) {
    if (!bagList_) return;
    std::vector<Slot*> slots;
    BagMgr::instance()->getBagMagicItems(slots, false, 1);
    bagList_->updateList(slots, false, false, toTop);
}

// Brings the six left cells in line with the current tab. Cells are created once per group, found
// again by CELL_NAME and then reused, so this can be called after any change. A slot index past
// the end of the bag's list leaves the slot null, and the cell is still created or updated with
// that null.
void HeroPropPanel::updateEquipSlotGrp() {
    BagMgr* bags = BagMgr::instance();
    for (int i = 0; i < kCells; ++i) {
        eng::ui::Widget* group = cellGroups_[static_cast<size_t>(i)];
        if (!group) continue;
        auto* cell = dynamic_cast<SlotUI*>(group->getChildByName(CELL_NAME));
        Slot* slot = nullptr;
        if (tab_ == TAB_ITEM) {
            // Reverse lookup from group to bar index: group 5 is found at position 3 and shows
            // magic slot 3. Groups 3 and 4 are not in the table, so their cells are hidden rather
            // than removed.
            const int* at = std::find(std::begin(kMagicGroups), std::end(kMagicGroups), i);
            if (at == std::end(kMagicGroups)) {
                if (cell) cell->setVisible(false);
                continue;
            }
            const auto bar = static_cast<size_t>(at - std::begin(kMagicGroups));
            if (bar < bags->getMagicSlots().size()) slot = bags->getMagicSlots().at(bar);
        } else if (static_cast<size_t>(i) < bags->getEquipSlots().size()) {
            slot = bags->getEquipSlots().at(static_cast<size_t>(i));
        }
        if (!cell) {
            cell = SlotUI::create(slot, nullptr, 3, true);
            if (!cell) continue;
            group->addChild(cell, 1, CELL_NAME);
        } else {
            cell->updateSlot(slot, false, false);
            // Brings back the cells of groups 3 and 4 after the item tab had hidden them.
            cell->setVisible(true);
        }
        // Set again on every pass because the same cell object serves both tabs, and the two
        // callbacks hand the tips opposite own-item flags.
        if (tab_ == TAB_ITEM)
            cell->setCallback([this](SlotUI* c) { openEquipTipsUI1(c); });
        else
            cell->setCallback([this](SlotUI* c) { openEquipTipsUI(c); });
    }
}

// Reloads title and list without touching tab_, the tab buttons or the group visibility.
// showMagicItem does the same for the magic items.
void HeroPropPanel::showEquip() {
    setText(listTitle_, lang(TEXT_EQUIP_TITLE));
    updateTabEquip(true);
}

void HeroPropPanel::showMagicItem() {
    setText(listTitle_, lang(TEXT_ITEM_TITLE));
    updateTabMagicItem(true);
}

void HeroPropPanel::clickAddPoint(eng::ui::Widget* sender, int type, int key, int delta) {
    switch (static_cast<eng::ui::TouchKind>(type)) {
        case eng::ui::TouchKind::Began:
            Audio::playEffect("BtnClick");
            setAddPoint(key, delta);
            // The step above answers the press at once, and the timer adds the repeats. Holding
            // for one second gives roughly nine steps: one at the press, one at 0.5 s and about
            // seven more at 0.07 s intervals.
            schedule([this, key, delta](float) { setAddPoint(key, delta); }, REPEAT_INTERVAL,
                     kRepeatForever, REPEAT_DELAY, REPEAT_KEY);
            break;
        // Sliding off stops the repeat for good in this touch; coming back onto the button does
        // not restart it, since scheduling happens only on Began.
        case eng::ui::TouchKind::Moved:
            // The finger slid off the button.
            if (!sender || !sender->isHighlighted()) unschedule(REPEAT_KEY);
            break;
        case eng::ui::TouchKind::Ended:
        case eng::ui::TouchKind::Cancelled:
            unschedule(REPEAT_KEY);
            break;
    }
}

// Called for the first press and for each repeat, so the limits are checked anew every time and a
// held button simply stops having an effect. With 0 points left, a step of 1 is refused, while a
// step of -1 passes the first check and is refused only if the key has no added points.
void HeroPropPanel::setAddPoint(int key, int delta) {
    CharInfo* hero = GameContext::charInfo;
    if (!hero || key < 0 || key >= static_cast<int>(PROP_KEYS.size())) return;
    const char* name = PROP_KEYS[static_cast<size_t>(key)];
    if (delta > hero->getRemainingPoints()) return;
    if (hero->getOwnProps()[name] == 0 && delta < 0) return;
    hero->setAddProp(name, delta, true);
    // Power is shown by one method and the attributes with the remaining points by the other, so
    // both must run after a change.
    updatePropInfoGrp();
    updateTabProp();
}

// An empty cell has no item to describe, so a tap on it does nothing. When the tips close,
// closeEquipTipsUI gets the slot back and refreshes the screen.
void HeroPropPanel::openEquipTipsUI(SlotUI* cell) {
    if (!cell || !cell->slot() || !cell->slot()->getItem()) return;
    Slot* slot = cell->slot();
    ItemTipsUI::open(
        slot, slot->isEquipSlot(), [this](Slot* s) { closeEquipTipsUI(s); }, true, false);
}

void HeroPropPanel::openEquipTipsUI1(SlotUI* cell) {
    if (!cell || !cell->slot() || !cell->slot()->getItem()) return;
    Slot* slot = cell->slot();
    ItemTipsUI::open(
        slot, !slot->isEquipSlot(), [this](Slot* s) { closeEquipTipsUI(s); }, true, false);
}

// The tips may have changed what is worn or carried, so cells, summary and current tab are all
// read again. A null slot skips the refresh.
void HeroPropPanel::closeEquipTipsUI(Slot* slot) {
    if (slot) updateData(true);
}

void HeroPropPanel::quickDecompose() {
    const int bagType = tab_ == TAB_EQUIP ? BAG_EQUIP : BAG_MAGIC;
    // The tab is copied so that the callback, which runs later, refreshes the list matching the
    // bag it was opened for even if tab_ has changed by then.
    const int tab = tab_;
    ActionCaster::instance()->showQuickSell(
        tab == TAB_EQUIP ? QuickSellPop::KIND_DECOMPOSE : 1, [this, bagType, tab](PopPanel* pop) {
            auto* sell = dynamic_cast<QuickSellPop*>(pop);
            if (!sell) return;
            // When quickSell reports failure, neither the sound nor the list refresh follows.
            if (!BagMgr::instance()->quickSell(bagType, sell->selections(), true)) return;
            Audio::playEffect("chushouchenggong");
            if (tab == TAB_EQUIP) {
                updateTabEquip(true);
            } else {
                // The sale branch announces the change of money through an event, so displays
                // outside this panel can react; decomposing sends none.
                eng::Engine::get().eventHub().dispatchCustom("Update_Money");
                updateTabMagicItem(true);
            }
        });
}

// Slides in just the group belonging to the opening tab. Its layout position is saved as the
// target before it is moved aside, so this has to run while the group is at rest; in mid-slide the
// saved target would be wrong.
void HeroPropPanel::showStartMovie() {
    eng::ui::Widget* group = tab_ == TAB_PROP ? grpRightProp_ : grpRightEquip_;
    if (group) {
        const eng::Vec2 home = group->position();
        group->setPositionX(SLIDE_IN_X);
        group->runAction(eng::MoveTo::create(SLIDE_IN_TIME, home));
    }
    addHeroAnimation();
    if (grpLeft_) {
        if (auto* particles = eng::ParticleSystem::create("HeroPanelParticle.plist")) {
            particles->setPosition(HERO_X, PARTICLE_Y);
            grpLeft_->addChild(particles, Z_HERO);
        }
    }
}

void HeroPropPanel::addHeroAnimation() {
    // Any earlier figure is removed first, so a repeated call replaces the figure instead of
    // stacking a second one. If a later step returns early, hero_ stays null, which the methods
    // using it check.
    if (hero_) hero_->removeFromParent();
    hero_ = nullptr;
    const CharInfo* info = GameContext::charInfo;
    if (!grpLeft_ || !info) return;
    auto data = ResourceManager::instance().getSkeletonData(info->getAvatarName(), -1, 0);
    HeroSpriter* figure = HeroSpriter::createWithData(std::move(data), HERO_CREATE_SCALE);
    if (!figure) return;
    figure->setName("HeroSpriter");
    figure->setScale(physics::combat::playerScale);
    figure->setPosition(HERO_X, HERO_Y);
    grpLeft_->addChild(figure, Z_HERO);
    hero_ = figure;
}

void HeroPropPanel::backToMain() {
    // One close: a second back press while sliding out would close twice.
    if (closing_) return;
    closing_ = true;
    // Stops a held point button, which could otherwise go on spending points during the closing
    // delay.
    unschedule(REPEAT_KEY);
    // Held back until the end of the sequence. DataCenter is updated before the base class closes
    // the panel, so the save comes first.
    auto finish = [this] {
        DataCenter::instance()->updateData(1);
        BasePanel::backToMain();
    };
    if (grpRightProp_)
        grpRightProp_->runAction(eng::MoveTo::create(
            SLIDE_OUT_TIME, eng::Vec2(SLIDE_OUT_X, grpRightProp_->positionY())));
    // The two waits add up: 0.3 s for the slide and 0.3 s after it, so finish runs about 0.6 s
    // after the call.
    runAction(eng::Sequence::create(eng::DelayTime::create(SLIDE_OUT_TIME),
                                    eng::DelayTime::create(CLOSE_DELAY),
                                    eng::CallFunc::create(finish)));
}

void HeroPropPanel::guideSort(int itemId) {
    if (!bagList_) return;
    std::vector<Slot*> slots;
    BagMgr::instance()->getBagEquip(slots, false, 0);
    auto first = std::find_if(slots.begin(), slots.end(), [itemId](Slot* s) {
        return s && s->getItem() && s->getItem()->getId() == itemId;
    });
    // Rotating the range that ends just past the match puts it in front and keeps the others in
    // order: A, B, C with C as the match becomes C, A, B. With no match the order is unchanged,
    // but the list is still updated and its scrolling switched off.
    if (first != slots.end()) std::rotate(slots.begin(), first, first + 1);
    bagList_->updateList(slots, false, false, true);
    if (bagList_->scrollView()) bagList_->scrollView()->setTouchEnabled(false);
}

// Searches the cells the list currently holds, so the list must have been filled first. The first
// match wins, and the result is the position of that cell's local origin, not its centre. Without
// a battle scene the point stays in world coordinates.
eng::Vec2 HeroPropPanel::getGuideRectByItemId(int itemId) {
    if (!bagList_) return {-1, -1};
    for (SlotUI* cell : bagList_->cells()) {
        Slot* slot = cell ? cell->slot() : nullptr;
        if (!slot || !slot->getItem() || slot->getItem()->getId() != itemId) continue;
        // Scrolling is switched off because moving the list would carry the cell away from the
        // returned point.
        if (bagList_->scrollView()) bagList_->scrollView()->setTouchEnabled(false);
        const eng::Vec2 world = cell->convertToWorldSpace({0, 0});
        if (GameContext::battleScene) return GameContext::battleScene->convertToNodeSpace(world);
        return world;
    }
    return {-1, -1};
}

// hero_ is null when the layout's left group or the character info was absent, so this call and
// the next one then do nothing.
void HeroPropPanel::playHeroAnimation() {
    if (hero_) hero_->playAnimation(BaseSprite::ANIM_NAME_PROVOKE);
}

void HeroPropPanel::updateSwardView() {
    if (hero_) hero_->updateSwordView();
}

}  // namespace zib
