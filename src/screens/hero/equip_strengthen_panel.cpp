/*
 * Builds the workshop panel, switches between its three tabs and runs the strengthen tab. Opening,
 * tapping a tab button and showTab all end in switchTab, which shows one layout and hands over to
 * updateTab; that sets a tab's widgets up once and then redraws its data. On the strengthen tab
 * the selected cell, stCell_, is the shared state: selecting sets it, the info redraw reads it,
 * and the strengthen button acts on its equipment. A widget missing from the layout is kept as
 * null and skipped, so a tab can still open in part.
 */
#include "screens/hero/equip_strengthen_panel.h"

#include <algorithm>

#include "app/audio.h"
#include "app/consts.h"
#include "app/layout_lookup.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "hero/equip_prop_mgr.h"
#include "hero/equip_rules.h"
#include "items/bag_mgr.h"
#include "items/equip_item.h"
#include "items/slot.h"
#include "save/data_center.h"
#include "screens/hero/equip_workshop_parts.h"

namespace zib {

namespace {

constexpr int OUTLINE = 2;
// The opening slide starts a layout part at this x and brings it back to its own place in
// SLIDE_IN_TIME seconds.
constexpr float SLIDE_IN_X = 1300;
constexpr float SLIDE_IN_TIME = 0.4f;
constexpr int Z_TABS = 100;
constexpr int Z_SHOWN = 2;
constexpr int Z_HIDDEN = 0;
constexpr int BACK_WORN = 4;
constexpr int BACK_LARGE = 0;
// The tab buttons' touch area, in their own space.
const eng::Rect kMountHit{15, 15, 60, 60};

// These three arrays are indexed by tab code, so their order has to follow EnumEquipPanelTabs and
// each needs TABS entries.
const char* const kTabNames[] = {"BtnStrengthen", "BtnMount", "BtnDevour"};
const char* const kTabOff[] = {"qianghua1.png", "xiangqian1.png", "tunshi1.png"};
const char* const kTabOn[] = {"qianghua.png", "xiangqian.png", "tunshi.png"};
const char* const kStrengthOutlined[] = {"TxtTitle",   "Txt0",        "Txt1",
                                         "TxtPropUp",  "TxtPropUp_0", "Txt5_0",
                                         "TxtTitleUp", "Txt4",        "TxtExplain"};
// The keys the strengthen tab shows, at most two of them.
const char* const kStrengthKeys[] = {"atk", "def", "maxHp"};

}  // namespace

EquipStrengthenPanel::EquipStrengthenPanel() {
    panelId_ = kPanelId;
    closeMode_ = CLOSE_FADE;
}

EquipStrengthenPanel::~EquipStrengthenPanel() {
    equipList_.reset();
    gemList_.reset();
    for (auto& layout : tabLayouts_) layout.reset();
}

bool EquipStrengthenPanel::init() {
    const bool ok = BasePanel::init();
    setName(kName);
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(workshop::kTag, "%s cannot be built: the workshop stays empty", LAYOUT);
        // With no layout the panel still reports the base result and stays open but empty; the tab
        // setup below is skipped, so no widget pointer gets set.
        return ok;
    }
    addChild(root_);
    grpCenter_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    // The array holds counted references because the swallow layout has no parent until
    // initSwallow adds it to the centre group; until then this reference is what keeps it.
    tabLayouts_[EQUIP_TAB_STRENGTHEN] =
        layout::find<eng::ui::Widget>(grpCenter_, LAYOUT, "GrpStrengthen");
    tabLayouts_[EQUIP_TAB_MOUNT] = layout::find<eng::ui::Widget>(grpCenter_, LAYOUT, "GrpMount");
    // The swallow tab's layout joins the centre group on its first showing.
    tabLayouts_[EQUIP_TAB_SWALLOW] = zccs::getCCSUICfg(GEM_LAYOUT);
    tabInited_ = {};
    // Both arrays are cleared before initSwitchTabs, because that call already runs the first
    // tab's one-time setup and then reads slideIn_ for the opening movement.
    slideIn_ = {};
    initSwitchTabs();
    return ok;
}

// Wires the tab buttons, picks the opening tab from the panel's parameter, shows it and starts the
// slide. The order matters: showStartMovie reads tab_, which showTab sets.
void EquipStrengthenPanel::initSwitchTabs() {
    auto* tabs = layout::find<eng::ui::Widget>(grpCenter_, LAYOUT, "GrpProp");
    // The tab group is lifted above the tab layouts, whose own order moves between Z_HIDDEN and
    // Z_SHOWN.
    if (tabs) tabs->setLocalZOrder(Z_TABS);
    for (int i = 0; i < TABS; ++i) {
        // "BtnStrengthen" is also the strengthen tab's own button: look in
        // the tab group only.
        auto* button = layout::find<eng::ui::Button>(tabs, LAYOUT, kTabNames[i]);
        tabButtons_[static_cast<size_t>(i)] = button;
        if (button) button->addClickEventListener([this, i](eng::Ref* s) { switchTab(s, i); });
    }
    if (eng::ui::Button* mount = tabButtons_[EQUIP_TAB_MOUNT]) mount->setHitRect(kMountHit);

    const std::string& param = openParam();
    int tab = EQUIP_TAB_STRENGTHEN;
    if (!param.empty()) {
        // One character is accepted, and '1' maps to code 0: "2" gives '2' - '1' = 1, the mount
        // tab. "0", "4" or "12" are logged and leave the strengthen tab.
        if (param.size() == 1 && param[0] >= '1' && param[0] <= '3')
            tab = param[0] - '1';
        else
            ENG_LOGW(workshop::kTag, "no tab \"%s\": the strengthen tab opens", param.c_str());
    }
    showTab(tab, nullptr);
    showStartMovie();
}

void EquipStrengthenPanel::showTab(int tab, Slot* slot) {
    // The request is stored before the switch because the tab's refresh picks it up from
    // requested_. A null slot leaves the choice to the tab's own default.
    requested_ = slot;
    switchTab(nullptr, tab);
}

void EquipStrengthenPanel::switchTab(eng::Ref* sender, int tab) {
    if (tab < 0 || tab >= TABS) {
        ENG_LOGW(workshop::kTag, "no tab %d", tab);
        // The request is dropped here as well, so a slot meant for a refused switch cannot be
        // selected by a later one.
        requested_.reset();
        return;
    }
    if (sender) {
        // A tap on the open tab stops here, before the sound. A call from code has no sender and
        // goes on, which is how the current tab gets refreshed.
        if (tab == tab_) return;
        Audio::playEffect("BtnClick");
    }
    tab_ = tab;
    for (int i = 0; i < TABS; ++i) {
        eng::ui::Widget* layout = tabLayouts_[static_cast<size_t>(i)].get();
        if (!layout) continue;
        layout->setVisible(i == tab);
        layout->setLocalZOrder(i == tab ? Z_SHOWN : Z_HIDDEN);
    }
    // The fresh flag tells the swallow tab to start at the top of its list instead of returning to
    // the gem that was selected.
    updateTab(tab, true);
    requested_.reset();
}

void EquipStrengthenPanel::updateTab(int tab, bool fresh) {
    for (int i = 0; i < TABS; ++i) {
        if (eng::ui::Button* b = tabButtons_[static_cast<size_t>(i)])
            b->loadTextureNormal(i == tab ? kTabOn[i] : kTabOff[i], eng::ui::ResType::Frame);
    }
    eng::ui::Widget* layout = tabLayouts_[static_cast<size_t>(tab)].get();
    if (!layout) return;
    // Setup waits for a tab's first showing and runs once, so the click listeners are not added
    // again. The flag is set after the setup call, and the update below can count on the widgets
    // having been looked up.
    if (!tabInited_[static_cast<size_t>(tab)]) {
        if (tab == EQUIP_TAB_STRENGTHEN)
            initStrength(layout);
        else if (tab == EQUIP_TAB_MOUNT)
            initMountset(layout);
        else
            initSwallow(layout);
        tabInited_[static_cast<size_t>(tab)] = true;
    }
    if (tab == EQUIP_TAB_STRENGTHEN)
        updateStrength();
    else if (tab == EQUIP_TAB_MOUNT)
        updateMountset();
    else
        updateSwallow(fresh);
}

void EquipStrengthenPanel::showStartMovie() {
    eng::ui::Widget* target = slideIn_[static_cast<size_t>(tab_)];
    if (!target) return;
    // The resting place must be read before the widget is moved out, since it is the target of the
    // movement. The height stays the same; a tab with no slide target opens without movement.
    const eng::Vec2 home = target->position();
    target->setPosition(SLIDE_IN_X, home.y);
    target->runAction(eng::MoveTo::create(SLIDE_IN_TIME, home));
}

void EquipStrengthenPanel::backToMain() {
    // A second call while the panel is already closing would save and close again, so the flag is
    // set before either happens.
    if (closing_) return;
    closing_ = true;
    DataCenter::instance()->updateData(1);
    BasePanel::backToMain();
}

eng::ui::Widget* EquipStrengthenPanel::tabLayout(int tab) const {
    return tab >= 0 && tab < TABS ? tabLayouts_[static_cast<size_t>(tab)].get() : nullptr;
}

// --- Strengthen ----------------------------------------------------------------

void EquipStrengthenPanel::initStrength(eng::ui::Widget* layout) {
    // Index 0 is the large preview of the selected equipment and 1 to 6 are the worn positions,
    // hence the loop up to and including WORN. Children that come with the layout are removed to
    // make room for the cells.
    for (int i = 0; i <= WORN; ++i) {
        auto* holder = layout::find<eng::ui::Widget>(layout, LAYOUT, "SlotGem" + std::to_string(i));
        if (holder) holder->removeAllChildren();
        stHolders_[static_cast<size_t>(i)] = holder;
    }
    stName_ = getUIText(layout, "TxtTips", true, OUTLINE);
    stType_ = getUIText(layout, "TxtTitle0", true, OUTLINE);
    stLevel_ = getUIText(layout, "TxtTitle1", true, OUTLINE);
    stNext_ = getUIText(layout, "TxtTitle4", true, OUTLINE);
    stCost_ = getUIText(layout, "Txt5", true, OUTLINE);
    stCostLabel_ = getUIText(layout, "Txt5_0", false, 0);
    for (const char* name : kStrengthOutlined) txOutline(layout, name, OUTLINE);
    for (size_t row = 0; row < stRows_.size(); ++row) {
        // Row 0 uses the texts numbered 2 and row 1 those numbered 3. Each row holds name, current
        // value and next value, in that order.
        const std::string n = std::to_string(row + 2);
        stRows_[row][0] = getUIText(layout, "Txt" + n, false, 0);
        stRows_[row][1] = getUIText(layout, "TxtTitle" + n, true, OUTLINE);
        eng::ui::Text* next =
            getUIText(layout, row == 0 ? "TxtTitleTiSheng" : "TxtTitleTiSheng1", true, OUTLINE);
        if (next) next->setTextColor(Consts::RGB[1]);
        stRows_[row][2] = next;
    }
    if (auto* button = layout::find<eng::ui::Widget>(layout, LAYOUT, "BtnStrengthen"))
        button->addClickEventListener([this](eng::Ref* s) { stStrengthEquip(s); });
}

// Rebuilds the six worn cells and selects one: the requested slot if it is shown and holds an
// item, otherwise the first position that does. If all are empty, the info side is blanked.
void EquipStrengthenPanel::updateStrength() {
    if (stCell_ && stCell_->isSelected()) stCell_->setSelected(false);
    // stCell_ points at a child of one of the holders emptied below, so it has to be dropped
    // before that child goes.
    stCell_ = nullptr;
    const auto& worn = BagMgr::instance()->getEquipSlots();
    std::array<SlotUI*, WORN> cells{};
    for (int i = 1; i <= WORN; ++i) {
        eng::ui::Widget* holder = stHolders_[static_cast<size_t>(i)];
        if (!holder) continue;
        holder->removeAllChildren();
        // Holder i shows worn slot i - 1, because holder 0 is the preview.
        Slot* slot = worn.at(static_cast<size_t>(i - 1));
        SlotUI* cell = SlotUI::create(
            slot, [this](SlotUI* c) { stSelectEquip(c); }, BACK_WORN, true);
        if (!cell) continue;
        holder->addChild(cell, 1, CELL_TAG);
        cells[static_cast<size_t>(i - 1)] = cell;
    }
    auto holdsItem = [](const SlotUI* c) { return c && c->slot() && c->slot()->getItem(); };
    SlotUI* chosen = nullptr;
    for (SlotUI* c : cells)
        if (holdsItem(c) && requested_ && c->slot() == requested_.get()) chosen = c;
    if (!chosen) {
        auto first = std::find_if(cells.begin(), cells.end(), holdsItem);
        if (first != cells.end()) chosen = *first;
    }
    requested_.reset();
    stCell_ = nullptr;
    if (chosen)
        stSelectEquip(chosen);
    else
        stUpdateEquip();
}

void EquipStrengthenPanel::stSelectEquip(SlotUI* cell) {
    // A tap on the selected cell changes nothing. After a rebuild stCell_ is null, so the chosen
    // cell gets past this test and the info is drawn.
    if (!cell || cell == stCell_ || !cell->slot()) return;
    if (stCell_ && stCell_->isSelected()) stCell_->setSelected(false);
    if (!cell->isSelected()) cell->setSelected(true);
    stCell_ = cell;
    stUpdateEquip();
}

void EquipStrengthenPanel::stUpdateEquip() {
    using workshop::setText;
    // The preview and both property rows are emptied first, so nothing from the previous equipment
    // remains when the new one fills fewer rows or there is none.
    if (eng::ui::Widget* large = stHolders_[0]) large->removeAllChildren();
    for (auto& row : stRows_)
        for (eng::ui::Text* t : row) setText(t, "");
    EquipSlot* worn = stCell_ && stCell_->slot() ? stCell_->slot()->toEquipSlot() : nullptr;
    EquipItem* equipment = worn ? worn->getItem() : nullptr;
    if (!equipment) {
        for (eng::ui::Text* t : {stName_, stType_, stLevel_, stNext_, stCost_}) setText(t, "");
        setText(stCostLabel_, languageText(TEXT_COST_GOLD));
        return;
    }
    const int level = worn->getStrengthLevel();
    if (stName_) {
        stName_->setString(equipment->getName());
        stName_->setTextColor(Item::getColor4B(equipment->getColor()));
    }
    setText(stType_, equipment->getTypeName());
    setText(stLevel_, std::to_string(level));

    const eng::ValueMap& row = TemplateReader::getInstance()->getTemplateById(
        equip_rules::STRENGTH_TABLE, std::to_string(level));
    // The table row of the current level holds the price of the next step. No row means there is
    // no further step: the cost is blanked and the next values become "-".
    const bool top = row.empty();
    if (top) {
        setText(stCostLabel_, "");
        setText(stCost_, "");
        setText(stNext_, "-");
    } else {
        const int64_t gold = row.at("gold").asInt64();
        const int64_t cash = row.at("diamond").asInt64();
        setText(stCostLabel_, languageText(cash != 0 ? TEXT_COST_CASH : TEXT_COST_GOLD));
        // With diamond 20 and gold 500 the label is the cash text and the cost reads "20", the
        // gold text and "500". With diamond 0 just the gold amount is shown.
        std::string cost = std::to_string(cash != 0 ? cash : gold);
        // A step that costs both is paid in both: the gold is shown too.
        if (cash != 0 && gold != 0)
            cost += "  " + languageText(TEXT_COST_GOLD) + " " + std::to_string(gold);
        setText(stCost_, cost);
        setText(stNext_, std::to_string(level));
    }

    const PropData base = equipment->getProp();
    const PropData gain = equipment->getStrengthProp();
    size_t filled = 0;
    for (const char* key : kStrengthKeys) {
        // There are three keys but two rows, so equipment with all three properties shows the
        // first two in key order.
        if (filled >= stRows_.size()) break;
        if (base[key] == 0 && gain[key] == 0) continue;
        auto& texts = stRows_[filled++];
        // Level 1 adds no gain: base 100 and gain 10 show +100 now and +110 next, and at level 5
        // +140 and +150. The factors are widened to 64 bits before multiplying.
        const int64_t now = int64_t{base[key]} + int64_t{gain[key]} * (level - 1);
        setText(texts[0], PropData::getPropName(key));
        setText(texts[1], "+" + std::to_string(now));
        setText(texts[2], top ? "-" : "+" + std::to_string(now + gain[key]));
    }

    if (eng::ui::Widget* large = stHolders_[0]) {
        if (SlotUI* cell = SlotUI::create(worn, nullptr, BACK_LARGE, true)) {
            cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // The preview cell is anchored at its middle and placed at half the holder's size,
            // which centres it whatever size the holder has.
            const eng::Size& size = large->contentSize();
            cell->setPosition(size.width / 2, size.height / 2);
            large->addChild(cell, 1, CELL_TAG);
        }
    }
}

void EquipStrengthenPanel::stStrengthEquip(eng::Ref* /*sender*/) {
    EquipSlot* worn = stCell_ && stCell_->slot() ? stCell_->slot()->toEquipSlot() : nullptr;
    EquipItem* equipment = worn ? worn->getItem() : nullptr;
    if (!equipment) return;
    Audio::playEffect("qianghua");
    // The sound above belongs to the tap and plays whether or not the step succeeds. The info is
    // redrawn just after a success, reading the new level and price back from the same slot.
    if (EquipPropMgr::instance()->equipStrength(equipment, 1)) stUpdateEquip();
}

}  // namespace zib
