#pragma once
// The tips of equipment ("EquipTipsLayer.ExportJson"), gems
// ("GemTipsLayer.ExportJson") and every other item but bagua pieces
// ("ItemTipsLayer.ExportJson"): the item's cell, name, kind, properties,
// gems, weapon skills and description, and, for the player's own items, the
// actions: wear or take off, strengthen, decompose and sell, a magic item
// onto or off the bar, and the gem actions the equipment screen handles.
//
// A bag equipment with one worn in its place opens beside the worn one: both
// slide in from the sides to +145 and -145 of the visible origin. Main
// thread only.
#include <functional>
#include <map>
#include <string>

#include "engine/base/geometry.h"
#include "gui/base_tips_ui.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class ItemTipsUI : public BaseTipsUI {
public:
    // The equipment screen's handling of a socketed gem's actions.
    static constexpr int GEM_REMOVE = 1;
    static constexpr int GEM_SWALLOW = 2;
    static constexpr int GEM_PLACE = 3;
    using GemCallback = std::function<void(Slot*, int)>;

    // Where the tips of a comparison come from and go to, from the visible
    // origin.
    static constexpr float MAIN_FROM = 530;
    static constexpr float COMPARE_FROM = -370;
    static constexpr float COMPARE_OFFSET = 145;

    // The main tips on the tips layer (the layer is emptied first), beside
    // a comparison for a bag equipment with one worn in its place (unless
    // embedded). Null when the tips cannot be made; the slot must hold an
    // item.
    static ItemTipsUI* open(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                            bool embedded);
    // Autoreleased; null when the slot holds no item or its layout does not
    // build.
    static ItemTipsUI* create(Slot* slot, bool ownItem, SlotCallback callback, bool animatedClose,
                              bool embedded);

    // Loads the layout of the item's kind and fills it.
    bool initUI() override;
    // Refills the tips for another slot (a layout of another kind is loaded
    // in place of the current one).
    bool updateData(Slot* slot) override;

    void setGemCallback(GemCallback callback) { gemCallback_ = std::move(callback); }

    // The actions of the buttons.
    void place();
    void remove();
    void sell();
    void decompose();
    void openEquipStrengthPanel(int tab);

    // Which layout is shown.
    enum Kind { KIND_EQUIP, KIND_GEM, KIND_ITEM };
    Kind kind() const { return kind_; }
    // The cell in "GrpSlot".
    eng::Node* slotCell() const { return cell_; }

private:
    ItemTipsUI() = default;

    static Kind kindOf(Slot* slot);
    // The layout of the kind, made the tips' root (tag 320).
    bool loadLayout(Kind kind);
    // Fills the layout for the current slot.
    void fill();
    void fillItem();
    void fillGem();
    void fillEquip();
    // Lays the equipment's lines out in "GrpMiddle".
    void layEquipLines();
    void replaceCell();
    // The widget in the root, logged when missing.
    eng::ui::Widget* widget(const std::string& name) const;
    eng::ui::Text* text(const std::string& name) const;
    // A button shown or hidden at its place in the layout moved by dx, its
    // click bound to action; null (logged) when the layout lacks it.
    eng::ui::Widget* button(const std::string& name, bool shown, float dx = 0,
                            std::function<void()> action = nullptr);
    // Where the layout placed the widget (the layout is refilled, so moves
    // are made from there).
    eng::Vec2 homeOf(eng::ui::Widget* widget);
    // Sells n of the slot, then closes (a cancel when the sale failed).
    void sellCount(int n);
    void decomposeNow();
    // Clicks and hands a gem action to the equipment screen.
    void gemAction(int code);

    Kind kind_ = KIND_ITEM;
    eng::Node* cell_ = nullptr;  // a child of "GrpSlot"
    GemCallback gemCallback_;
    std::map<eng::ui::Widget*, eng::Vec2> homes_;
};

}  // namespace zib
