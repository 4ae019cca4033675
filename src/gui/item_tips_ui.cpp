/*
 * Builds the tips shown for one slot's item and carries out what its buttons ask. open puts the
 * tips on the tips layer, alone or beside the worn equipment; loadLayout supplies the widget tree
 * and fill writes the item into it. updateData runs the same fill again, so a fill resets the
 * buttons' positions, visibility and click listeners instead of counting on a fresh layout. The
 * actions go to the bag, the equipment manager or the equipment screen, turn away calls once
 * closed_ is set, and finish through close when they succeed. Setting a gem is the exception: it
 * empties the tips layer itself.
 */
#include "gui/item_tips_ui.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/prop_data.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/label.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/select_sell_pop.h"
#include "gui/slot_ui.h"
#include "gui/tips_ui_layer.h"
#include "hero/char_info.h"
#include "hero/equip_prop_mgr.h"
#include "items/bag_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/item.h"
#include "items/magic_item.h"
#include "items/slot.h"
#include "screens/hero/equip_strengthen_panel.h"

namespace zib {

namespace {

constexpr const char* kTag = "tips";
// Indexed by Kind, so the order has to follow the enum: equipment, gem, other item.
constexpr const char* kLayouts[] = {"EquipTipsLayer.ExportJson", "GemTipsLayer.ExportJson",
                                    "ItemTipsLayer.ExportJson"};
// The back type of the tips' own cell.
constexpr int kCellBack = 3;
// Language texts: the level word between a gem's level and name; the
// question before decomposing a rare equipment ({color}) and before selling
// a rare item.
constexpr int kTextGemLevel = 205;
constexpr int kTextDecompose = 122;
constexpr int kTextSellRare = 606;
// Colours above this ask before decomposing; from this one up before selling
// the last one.
constexpr int kDecomposeAskAbove = 3;
constexpr int kSellAskFrom = 5;
// The equipment screen's panel id.
constexpr int kStrengthenPanel = 17;
// The strengthen button's tappable part.
const eng::Rect kStrengthHit{35, 5, 70, 70};
// The weapon the hero shows with no weapon worn, and the weapon id of a worn
// weapon (its item id and this).
constexpr int kBareWeapon = 101;
// A worn weapon whose item id is 7 is shown as weapon 107.
constexpr int kWeaponIdOffset = 100;
// The first four property keys (atk, def, maxHp, crtRate) are what tips show.
constexpr int kShownProps = 4;
constexpr eng::Color4B kWhite{255, 255, 255, 255};

// The decimal digits of n and how many of them are ones.
int digitsOf(int n) {
    // A negative n counts as 0, so no minus sign is taken for a digit. For 11 this gives 2 and
    // onesOf gives 2; for 20 they give 2 and 0.
    return static_cast<int>(std::to_string(std::max(n, 0)).size());
}
int onesOf(int n) {
    const std::string text = std::to_string(std::max(n, 0));
    return static_cast<int>(std::count(text.begin(), text.end(), '1'));
}

// Whether an equipment is a weapon: wearing and taking off both ask this.
bool isWeapon(Item* item) {
    return item && item->isEquip() && item->getType() == 0;
}

// The id is stored before the event goes out, so a listener that reads charInfo finds the new
// weapon. The event is sent even when there is no charInfo.
void swapWeapon(int weaponId) {
    if (GameContext::charInfo) GameContext::charInfo->setWeaponId(weaponId);
    eng::Engine::get().eventHub().dispatchCustom("Swap_Weapon");
}

}  // namespace

ItemTipsUI* ItemTipsUI::open(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                             bool embedded) {
    Item* item = slot ? slot->getItem() : nullptr;
    TipsUILayer* layer = GameContext::getTipsUILayer();
    // Leaving here, before the layer is emptied, keeps the tips already on show when there is
    // nothing to open.
    if (!item || !layer) return nullptr;
    // One tips at a time: the tags of the layer name one main tips.
    layer->removeAllChildren();
    const eng::Vec2 origin = VisibleRect::getVisibleRect().origin;
    // Only equipment still in the bag is compared; for a worn one or embedded tips worn stays null
    // and the single path below is taken.
    const bool bagEquip = !slot->isEquipSlot() && item->isEquip();
    EquipSlot* worn =
        !embedded && bagEquip ? BagMgr::instance()->getMatchEquipSlot(item->getType()) : nullptr;
    if (worn && worn->getItem()) {
        // ownItem is false for the worn item, which leaves its tips without action buttons. The
        // callback is copied into both tips here; only the single path may move it.
        ItemTipsUI* compare = create(worn, false, callback, false, false);
        // The caller's animatedClose is not passed on: both tips of a pair are made with false.
        ItemTipsUI* main = create(slot, ownItem, callback, false, false);
        if (!main) return nullptr;
        // With the visible origin at x 20, the main tips slide from 550 to 165 and the worn item's
        // from -350 to -125.
        main->setPosition(origin + eng::Vec2(MAIN_FROM, 0));
        main->runAction(eng::MoveTo::create(SLIDE_TIME, origin + eng::Vec2(COMPARE_OFFSET, 0)));
        // A comparison that could not be made is simply left out; the main tips still slide to
        // their side and stand there alone.
        if (compare) {
            compare->setTouchEnabled(false);
            compare->setPosition(origin + eng::Vec2(COMPARE_FROM, 0));
            compare->runAction(
                eng::MoveTo::create(SLIDE_TIME, origin + eng::Vec2(-COMPARE_OFFSET, 0)));
            layer->addChild(compare, Z_COMPARE, TAG_COMPARE);
        }
        layer->addChild(main, Z_MAIN, TAG_MAIN);
        return main;
    }
    ItemTipsUI* tips = create(slot, ownItem, std::move(callback), animatedClose, embedded);
    if (!tips) return nullptr;
    tips->setPosition(origin);
    layer->addChild(tips, Z_MAIN, TAG_MAIN);
    return tips;
}

ItemTipsUI* ItemTipsUI::create(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                               bool embedded) {
    auto* tips = new (std::nothrow) ItemTipsUI();
    if (!tips) return nullptr;
    // Tips that fail here are deleted directly. That is only right because autorelease comes after
    // success; the pool would otherwise release a deleted object.
    if (!tips->initTips(slot, ownItem, std::move(callback), animatedClose, embedded)) {
        delete tips;
        return nullptr;
    }
    tips->autorelease();
    return tips;
}

// Whatever is neither equipment nor gem takes the item layout, and so does a null or empty slot.
ItemTipsUI::Kind ItemTipsUI::kindOf(Slot* slot) {
    Item* item = slot ? slot->getItem() : nullptr;
    if (item && item->isEquip()) return KIND_EQUIP;
    if (item && item->isDiamond()) return KIND_GEM;
    return KIND_ITEM;
}

bool ItemTipsUI::initUI() {
    setName("ItemTipsUI");
    setContentSize(VisibleRect::getVisibleRect().size);
    kind_ = kindOf(slot_.get());
    if (!loadLayout(kind_)) return false;
    fill();
    return true;
}

bool ItemTipsUI::loadLayout(Kind kind) {
    // The new layout is built before the old root is touched, so a failure leaves the old root,
    // its homes and its cell as they were.
    eng::ui::Widget* root = zccs::getCCSUICfg(kLayouts[kind]);
    if (!root) {
        ENG_LOGW(kTag, "item %d: the tips layout %s cannot be built", itemId_, kLayouts[kind]);
        return false;
    }
    if (root_) root_->removeFromParent();
    // The keys of homes_ and the cell_ pointer belong to the old root's widgets. Kept past its
    // removal they would dangle, and a new widget at a reused address would inherit a wrong home.
    homes_.clear();
    cell_ = nullptr;
    root_ = root;
    root_->setTag(TAG_ROOT);
    root_->setContentSize(VisibleRect::getVisibleRect().size);
    root_->setTouchEnabled(false);
    addChild(root_, 1);
    return true;
}

bool ItemTipsUI::updateData(Slot* slot) {
    if (!BaseTipsUI::updateData(slot)) return false;
    const Kind kind = kindOf(slot);
    // kind_ follows only once the new layout is in. Lookups pass kLayouts[kind_] along with root_,
    // so the two have to agree even after a failed load.
    if (kind != kind_ || !root_) {
        if (!loadLayout(kind)) return false;
        kind_ = kind;
    }
    fill();
    return true;
}

void ItemTipsUI::fill() {
    switch (kind_) {
        case KIND_EQUIP:
            fillEquip();
            break;
        case KIND_GEM:
            fillGem();
            break;
        case KIND_ITEM:
            fillItem();
            break;
    }
    // The cell is replaced on every fill, whatever the kind, as it is made for one slot.
    replaceCell();
}

eng::ui::Widget* ItemTipsUI::widget(const std::string& name) const {
    return layout::find<eng::ui::Widget>(root_, kLayouts[kind_], name);
}

eng::ui::Text* ItemTipsUI::text(const std::string& name) const {
    return layout::find<eng::ui::Text>(root_, kLayouts[kind_], name);
}

// The first call for a widget records its position, so it has to come before anything moves that
// widget. button does this for the buttons it handles.
eng::Vec2 ItemTipsUI::homeOf(eng::ui::Widget* widget) {
    auto it = homes_.find(widget);
    if (it == homes_.end()) it = homes_.emplace(widget, widget->position()).first;
    return it->second;
}

eng::ui::Widget* ItemTipsUI::button(const std::string& name, bool shown, float dx,
                                    std::function<void()> action) {
    eng::ui::Widget* w = widget(name);
    if (!w) return nullptr;
    const eng::Vec2 home = homeOf(w);
    // Measured from the home and not from the current position: a button at home x 100 with dx 30
    // stands at 130 after every refill, instead of drifting to 160 on the second.
    w->setPosition(home.x + dx, home.y);
    w->setVisible(shown);
    if (action) {
        w->addClickEventListener([action](eng::Ref*) { action(); });
    } else {
        // Clears the action an earlier fill may have bound, so a button that is now hidden does
        // not keep it.
        w->addClickEventListener(nullptr);
    }
    return w;
}

void ItemTipsUI::replaceCell() {
    eng::ui::Widget* group = widget("GrpSlot");
    if (!group) return;
    // Made before the group is emptied, so the previous cell stays if this one cannot be created.
    SlotUI* cell = SlotUI::create(slot_.get(), nullptr, kCellBack, true);
    if (!cell) return;
    cell->setEnEquiped(true);
    cell->setTouchEnabled(false);
    const eng::Size& room = group->contentSize();
    const eng::Size& size = cell->contentSize();
    // Half the leftover room goes on each side: in a group 100 wide, a cell 80 wide stands at x
    // 10.
    cell->setPosition((room.width - size.width) / 2, (room.height - size.height) / 2);
    group->removeAllChildren();
    group->addChild(cell);
    cell_ = cell;
}

// ---- Fills --------------------------------------------------------------------

void ItemTipsUI::fillItem() {
    Item* item = slot_->getItem();
    if (eng::ui::Text* t = text("TxtEquipType")) t->setString(item->getTypeName());
    if (eng::ui::Text* t = text("TxtName")) t->setString(item->getName());
    if (eng::ui::Text* t = text("TxtDes")) t->setString(item->getDesc());
    // Both buttons start hidden and unbound, which is how they stay for an item that is not the
    // player's own.
    eng::ui::Widget* placeButton = button("BtnPlace", false);
    button("BtnSell", false);
    if (!ownItem_) return;
    // A magic item on the bar can only be taken off, with the button moved 45 to the right. One in
    // the bag can be put on the bar or sold. In embedded tips it is treated like any other item
    // and can only be sold.
    if (item->isMagicItem() && !embedded_) {
        const bool onBar = slot_->isMagicSlot();
        if (auto* b = dynamic_cast<eng::ui::Button*>(
                button("BtnPlace", true, onBar ? 45 : 0, [this] { place(); })))
            b->loadTextureNormal(onBar ? "xiexia.png" : "equip.png", eng::ui::ResType::Frame);
        if (!onBar) button("BtnSell", true, 0, [this] { sell(); });
        return;
    }
    if (eng::ui::Widget* sellButton = button("BtnSell", true, 0, [this] { sell(); })) {
        // With no place button shown, the sell button moves to 45 right of that button's home.
        if (placeButton) sellButton->setPositionX(homeOf(placeButton).x + 45);
    }
}

void ItemTipsUI::fillGem() {
    DiamondItem* gem = Item::toDiamondItem(slot_->getItem());
    if (!gem) return;
    if (eng::ui::Text* t = text("TxtName")) {
        t->setString(gem->getName());
        t->setTextColor(kWhite);
        t->setTextColor(Item::getColor4B(gem->getColor()));
    }
    if (eng::ui::Text* t = text("TxtLvNum")) t->setString(std::to_string(gem->getLevel()));
    if (eng::ui::Text* t = text("TxtExpNum"))
        t->setString(std::to_string(gem->getExp()) + "/" + std::to_string(gem->getLvMaxExp()));
    PropData props = gem->getProp();
    // Level 1 shows the gem's base properties alone; from level 2 its strengthening is added
    // before the zero check and the text.
    if (gem->getLevel() > 1) props += gem->getStrengthProp();
    eng::ui::Text* lines[] = {text("Txt2"), text("Txt1")};
    for (eng::ui::Text* line : lines)
        if (line) line->setVisible(false);
    size_t next = 0;
    // The first two non-zero properties, in key order, fill Txt2 and then Txt1; later ones are not
    // shown. A line the layout lacks still uses up its turn, and its property is skipped.
    for (int k = 1; k <= kShownProps && next < std::size(lines); ++k) {
        const std::string key = PropData::getPropKey(k);
        const int value = props[key];
        if (value == 0) continue;
        eng::ui::Text* line = lines[next++];
        if (!line) continue;
        line->setString(PropData::getPropName(key) + " +" + std::to_string(value));
        line->setVisible(true);
    }

    button("BtnRemove", false);
    button("BtnSwallow", false);
    eng::ui::Widget* placeButton = button("BtnPlace", false);
    if (!ownItem_) return;
    const bool loose = !gem->isInSocket();
    if (embedded_) {
        // Embedded tips offer one action, selling, and only for a gem outside a socket. The place
        // button is reused for it with another picture.
        if (!loose || !placeButton) return;
        eng::ui::Widget* swallow = widget("BtnSwallow");
        const float x = swallow ? homeOf(swallow).x - 60 : homeOf(placeButton).x;
        // button adds dx to the home, so the wanted x is turned into a difference. With BtnSwallow
        // at home 200 and BtnPlace at 120, x is 140, dx is 20 and the button lands on 140.
        button("BtnPlace", true, x - homeOf(placeButton).x, [this] { sell(); });
        if (auto* b = dynamic_cast<eng::ui::Button*>(placeButton))
            b->loadTextureNormal("sell.png", eng::ui::ResType::Frame);
        return;
    }
    button("BtnRemove", true, 0, [this] { gemAction(GEM_REMOVE); });
    button("BtnSwallow", true, 0, [this] { gemAction(GEM_SWALLOW); });
    // Placing is offered only to a gem that is not in a socket yet.
    if (!loose) return;
    button("BtnPlace", true, 0, [this] { gemAction(GEM_PLACE); });
    if (auto* b = dynamic_cast<eng::ui::Button*>(placeButton))
        b->loadTextureNormal("equip.png", eng::ui::ResType::Frame);
}

void ItemTipsUI::fillEquip() {
    EquipItem* equipment = Item::toEquipItem(slot_->getItem());
    if (!equipment) return;
    if (eng::ui::Text* t = text("TxtName")) {
        t->setString(equipment->getName());
        t->setTextColor(kWhite);
        t->setTextColor(Item::getColor4B(equipment->getColor()));
    }
    if (eng::ui::Text* t = text("TxtEquipType")) t->setString(equipment->getTypeName());
    if (eng::ui::Text* t = text("TxtPowerNum"))
        t->setString(std::to_string(equipment->getQuality()));
    if (eng::ui::Widget* w = widget("TxtEquip")) w->setVisible(false);
    layEquipLines();

    const bool worn = slot_->isEquipSlot();
    button("BtnPlace", false);
    button("BtnRemove", false);
    eng::ui::Widget* strength = button("BtnStrength", false);
    eng::ui::Widget* decomposeButton = button("BtnDecompose", ownItem_, 0, [this] { decompose(); });
    if (!ownItem_) return;
    if (embedded_) {
        // Strengthening stays hidden in embedded tips, and the decompose button takes its place.
        if (decomposeButton && strength) decomposeButton->setPositionX(homeOf(strength).x);
        return;
    }
    auto strengthen = [this] { openEquipStrengthPanel(EQUIP_TAB_STRENGTHEN); };
    if (strength) {
        button("BtnStrength", true, 0, strengthen);
        strength->setHitRect(kStrengthHit);
    }
    if (!worn && equipment->canPlace()) button("BtnPlace", true, 0, [this] { place(); });
    // Worn equipment cannot be decomposed from here. The take-off button appears 30 right of its
    // home, and strengthening is bound again, now 70 right of its own.
    if (worn) {
        button("BtnDecompose", false);
        button("BtnRemove", true, 30, [this] { remove(); });
        if (strength) button("BtnStrength", true, 70, strengthen);
    }
}

// Lays the lines out in one pass over a running height, measured down from the top, and mirrors
// them into the scroll area's upward y at the end. Every optional line is hidden first and shown
// only when it has something to say, so a refill leaves no gaps and no old text.
void ItemTipsUI::layEquipLines() {
    auto* view = layout::find<eng::ui::ScrollPane>(root_, kLayouts[kind_], "GrpMiddle");
    if (!view) return;
    EquipItem* equipment = Item::toEquipItem(slot_->getItem());
    int height = 0;
    // Each shown line stands on the running height; the lines are turned to
    // read from the top at the end.
    auto put = [&height](eng::ui::Widget* line) {
        height = static_cast<int>(height + line->contentSize().height + 5);
        line->setPositionY(static_cast<float>(height));
        line->setVisible(true);
    };
    auto section = [&height](eng::ui::Widget* cut, eng::ui::Widget* header) {
        if (cut) {
            // The cut does not advance the height itself. After 50 it stands at 60, and a header
            // 20 high at 85, where the section's lines carry on.
            cut->setPositionY(static_cast<float>(height + 10));
            cut->setVisible(true);
        }
        if (header) {
            height = static_cast<int>(height + 10 + header->contentSize().height + 5);
            header->setPositionY(static_cast<float>(height));
            header->setVisible(true);
        }
    };
    auto hide = [](eng::ui::Widget* w) {
        if (w) w->setVisible(false);
    };

    // The base properties, with a worn position's strengthening beside them.
    const PropData base = equipment->getProp();
    const PropData gain = equipment->getStrengthProp();
    // Strengthening belongs to the worn position and not to the equipment, so an item in the bag
    // counts as level 1 and shows no gain.
    const int level = slot_->isEquipSlot() ? slot_->toEquipSlot()->getStrengthLevel() : 1;
    eng::ui::Text* baseLines[] = {text("TxtSecProp"), text("TxtSecProp1")};
    for (eng::ui::Text* line : baseLines) {
        if (!line) continue;
        line->setVisible(false);
        // The gain label is added as a child on each fill; without this a refill would stack a
        // second one over the first.
        line->removeChildByName("strengthGain");
    }
    size_t next = 0;
    for (int k = 1; k <= kShownProps && next < std::size(baseLines); ++k) {
        const std::string key = PropData::getPropKey(k);
        if (base[key] == 0) continue;
        eng::ui::Text* line = baseLines[next++];
        if (!line) continue;
        line->setString(PropData::getPropName(key) + " +" + std::to_string(base[key]));
        if (level >= 2) {
            eng::Label* more = eng::Label::create();
            eng::ui::applyFont(*more, line->fontName(), line->fontSize());
            // Level 1 gives nothing, and each level after it one gain: a gain of 3 at level 4
            // reads " +9".
            more->setString(" +" + std::to_string(gain[key] * (level - 1)));
            more->setTextColor(Item::getColor4B(2));
            more->setAnchorPoint({0, 0});
            // Starts where the line's text ends, so the line needs its string before this.
            more->setPosition(line->contentSize().width, 0);
            more->setName("strengthGain");
            line->addChild(more);
        }
        put(line);
    }

    // The gems in the sockets.
    eng::ui::Widget* gemCut = widget("ImgCut1");
    eng::ui::Widget* gemHeader = widget("TxtProp1");
    hide(gemCut);
    hide(gemHeader);
    const auto& sockets = equipment->getSockets();
    bool gemShown = false;
    for (int g = 0; g < EquipItem::MAX_SOCKETS; ++g) {
        eng::ui::Text* line = text("TxtDiamondProp_" + std::to_string(g));
        hide(line);
        DiamondItem* gem = g < static_cast<int>(sockets.size()) && sockets.at(g)
                               ? sockets.at(g)->getItem()
                               : nullptr;
        if (!gem || !line) continue;
        // The cut and header go in just before the first gem that is shown, so equipment without
        // gems has no empty section.
        if (!gemShown) section(gemCut, gemHeader);
        gemShown = true;
        const int gemLevel = gem->getLevel();
        // Leads the second and later properties, to stand them under the first. A digit 1 counts
        // as one space and any other digit as two: level 5 gives 15 spaces, level 10 gives 16 and
        // level 11 gives 15.
        const std::string indent(
            static_cast<size_t>(13 + 2 * digitsOf(gemLevel) - onesOf(gemLevel)), ' ');
        const PropData props = gem->getProp();
        const PropData more = gem->getStrengthProp();
        std::string words =
            std::to_string(gemLevel) + languageText(kTextGemLevel) + gem->getName() + ": ";
        int shown = 0;
        for (int k = 1; k <= kShownProps; ++k) {
            const std::string key = PropData::getPropKey(k);
            if (props[key] <= 0) continue;
            if (shown++ > 0) words += "\n" + indent;
            words += PropData::getPropName(key) + "+" + std::to_string(props[key] + more[key]);
        }
        line->setString(words);
        line->setTextColor(Item::getColor4B(gem->getColor()));
        // Its own width, and the height of every line it runs to.
        line->setTextAreaSize(eng::Size(line->contentSize().width, 0));
        put(line);
    }

    // The weapon skills: the rolled ones, or what each draw may give.
    eng::ui::Widget* skillCut = widget("ImgCut2");
    eng::ui::Widget* skillHeader = widget("TxtSkill");
    hide(skillCut);
    hide(skillHeader);
    const std::vector<int>& skills = equipment->getSkills();
    size_t nextSkill = 0;
    bool skillShown = false;
    for (int k = 0; k < 3; ++k) {
        eng::ui::Text* line = text("TxtSkill_" + std::to_string(k));
        hide(line);
        if (!line) continue;
        std::string words;
        // Once the skills are rolled, ids of 0 and ids without data are passed over, so the lines
        // fill without holes: with {0, 7, 9} and data for both, the first line shows 7 and the
        // second 9. Before that, line k describes draw k + 1 and stays hidden when the draw is 0
        // or has no text.
        if (equipment->getInitFlag()) {
            while (nextSkill < skills.size() && words.empty()) {
                const int id = skills[nextSkill++];
                const SkillData* skill =
                    id != 0 ? ResourceManager::instance().getSkillData(id) : nullptr;
                if (skill) words = skill->name + ": " + skill->desc;
            }
        } else {
            const int lotto = item_row::intOf(equipment->getData(),
                                              ("skillLotto" + std::to_string(k + 1)).c_str());
            if (lotto != 0) {
                const eng::ValueMap& row =
                    TemplateReader::getInstance()->getEquipSkillLottoDataById(lotto);
                // The lookup hands back a reference, so a missing row is recognised by the address
                // of the shared empty template.
                if (&row != &ResourceManager::emptyTemplate())
                    words = item_row::textOf(row, "desc");
            }
        }
        if (words.empty()) continue;
        if (!skillShown) section(skillCut, skillHeader);
        skillShown = true;
        line->setString(words);
        put(line);
    }

    const eng::Size viewSize = view->contentSize();
    // At least as high as the view, so a short list starts at the top: with 80 of lines in a view
    // of 300, a line put at 25 ends at 275.
    const float inner = std::max(static_cast<float>(height), viewSize.height);
    view->setInnerContainerSize(eng::Size(viewSize.width, inner));
    // Hidden children are skipped. A visible one must have been placed in this pass, because
    // mirroring an already mirrored position would put it back at its unmirrored height.
    for (eng::Node* child : view->children())
        if (child->isVisible()) child->setPositionY(inner - child->positionY());
    view->jumpToTop();
}

// ---- Actions --------------------------------------------------------------------

void ItemTipsUI::place() {
    if (closed_) return;
    Audio::playEffect("BtnClick");
    Item* item = slot_->getItem();
    if (!item) return;
    // Holds the tips until the function returns, since close may drop the last other reference.
    // The other actions do the same.
    eng::RefPtr<ItemTipsUI> keep(this);
    if (item->isMagicItem()) {
        if (MagicSlot* cell = slot_->toMagicSlot())
            BagMgr::instance()->removeMagicItem(cell, true);
        else
            BagMgr::instance()->placeMagicItem(slot_.get(), true, true, false);
        close(false);
        return;
    }
    if (!item->isEquip()) return;
    // Id and type are read before the bag acts, as the slot may hold another item, or none,
    // afterwards.
    const int id = item->getId();
    const bool weapon = isWeapon(item);
    // A refused wear (another job, gems with no room) keeps the tips open;
    // the bag says why.
    if (!BagMgr::instance()->placeEquip(slot_.get())) return;
    if (weapon) swapWeapon(id + kWeaponIdOffset);
    ready_ = false;
    close(false);
}

void ItemTipsUI::remove() {
    if (closed_) return;
    Audio::playEffect("BtnClick");
    EquipSlot* worn = slot_->toEquipSlot();
    // Only an equipment slot can be taken off; for any other slot the call ends here.
    if (!worn) return;
    eng::RefPtr<ItemTipsUI> keep(this);
    const bool weapon = isWeapon(worn->getItem());
    // The weapon shown changes only once the weapon is off: a bag without
    // room keeps it worn, and shown.
    if (!BagMgr::instance()->removeEquip(worn)) return;
    if (weapon) swapWeapon(kBareWeapon);
    close(false);
}

void ItemTipsUI::openEquipStrengthPanel(int tab) {
    // ready_ is dropped below before the panel opens, so a second tap cannot open it twice.
    if (!ready_ || closed_) return;
    Audio::playEffect("BtnClick");
    ready_ = false;
    eng::RefPtr<ItemTipsUI> keep(this);
    BasePanel* panel = GameContext::openPanel(kStrengthenPanel, "", -1, nullptr, true);
    if (auto* workshop = dynamic_cast<EquipStrengthenPanel*>(panel))
        workshop->showTab(tab, slot_.get());
    // Cleared before close, so the owner's callback is no longer there to be called when the
    // player moves on to the panel.
    callback_ = nullptr;
    close(false);
}

void ItemTipsUI::decompose() {
    if (closed_) return;
    Audio::playEffect("BtnClick");
    Item* item = slot_->getItem();
    if (!item) return;
    const int colour = item->getColor();
    // Colour 3 is decomposed at once; colour 4 asks first.
    if (colour <= kDecomposeAskAbove) {
        decomposeNow();
        return;
    }
    // The alert's callback keeps a reference, so the tips outlive the wait for an answer. Should
    // they have closed meanwhile, decomposeNow stops at closed_.
    eng::RefPtr<ItemTipsUI> keep(this);
    ActionCaster::instance()->showAlert(
        nullptr, languageText(kTextDecompose, {{"color", Item::getColorName(colour)}}),
        [keep] { keep->decomposeNow(); }, nullptr);
}

void ItemTipsUI::decomposeNow() {
    if (closed_) return;
    eng::RefPtr<ItemTipsUI> keep(this);
    // A refusal leaves the tips open, and the player can try again.
    if (!EquipPropMgr::instance()->equipDecompose(slot_.get(), true)) return;
    ready_ = false;
    close(false);
}

void ItemTipsUI::sell() {
    // ready_ stays false while a sale is under way, which shuts out a second tap; sellCount and
    // the other ways on from here set it again or close the tips.
    if (!ready_ || closed_) return;
    ready_ = false;
    Audio::playEffect("BtnClick");
    Item* item = slot_->getItem();
    if (!item || !item->canSell()) {
        close(true);
        return;
    }
    eng::RefPtr<ItemTipsUI> keep(this);
    // A stack goes to the count pop-up whatever its colour, so the question about rare items comes
    // up only for a single one.
    if (slot_->getNum() > 1) {
        ActionCaster::instance()->showSelectSell(slot_.get(), [keep](PopPanel* pop) {
            auto* chosen = dynamic_cast<SelectSellPop*>(pop);
            if (chosen) {
                keep->sellCount(chosen->selectNum());
            } else {
                // A pop-up that is not the count selector brings no number, so the sale ends as a
                // cancel.
                keep->ready_ = true;
                keep->close(true);
            }
        });
        // Hidden while the count is chosen, though embedded tips stay in view. The callback's
        // reference keeps them alive meanwhile.
        if (!embedded_) setVisible(false);
        return;
    }
    // A single item of colour 4 is sold without asking; colour 5 brings up the alert.
    if (item->getColor() < kSellAskFrom) {
        sellCount(1);
        return;
    }
    // Set again before the alert, so the sell button still works if the player declines.
    ready_ = true;
    ActionCaster::instance()->showAlert(
        nullptr, languageText(kTextSellRare), [keep] { keep->sellCount(1); }, nullptr);
}

void ItemTipsUI::sellCount(int n) {
    if (closed_) return;
    ready_ = true;
    eng::RefPtr<ItemTipsUI> keep(this);
    // A failed sale plays no sound and closes as a cancel.
    if (BagMgr::instance()->sellBagItem(slot_.get(), n, true, true)) {
        Audio::playEffect("chushouchenggong");
        close(false);
    } else {
        close(true);
    }
}

void ItemTipsUI::gemAction(int code) {
    if (closed_) return;
    Audio::playEffect("BtnClick");
    eng::RefPtr<ItemTipsUI> keep(this);
    if (gemCallback_) {
        // Called through a copy, because the handler may set another gem callback, which would
        // destroy the function while it runs.
        GemCallback callback = gemCallback_;
        callback(slot_.get(), code);
    }
    // Removing and swallowing are finished by the handler, so the tips close the usual way, even
    // when no callback was set.
    if (code != GEM_PLACE) {
        close(false);
        return;
    }
    // Setting a gem hands the choice of the socket to the equipment screen:
    // the tips go without telling their owner.
    closed_ = true;
    setTouchEnabled(false);
    // Takes a comparison away along with these tips. closed_ is already set, so an action that
    // still arrives does nothing.
    if (TipsUILayer* layer = GameContext::tipsUILayer) layer->removeAllChildren();
}

}  // namespace zib
