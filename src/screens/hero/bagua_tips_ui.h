#pragma once
// The tips of a bagua piece: its name in its colour, its score, its base
// property, its rolled properties and, for a worn piece of colour 4 or 5,
// its board's suit with the bonuses earned so far. Three forms:
//   1 a bag piece ("BaGuaTipsRightLayer.ExportJson"): sell, wear;
//   2 the worn half of a comparison ("BaGuaTipsLayer.ExportJson"): re-roll;
//   3 a worn piece alone ("BaGuaTipsLeftLayer.ExportJson"): take off.
// A bag piece whose position is worn on the shown board opens beside the
// worn one (tags 331 and 330 of the tips layer) over a full-screen catcher
// that closes both; the board screen ignores its own buttons meanwhile.
// Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "gui/base_tips_ui.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class BasePanel;
class Slot;

class BaguaTipsUI : public BaseTipsUI {
public:
    static constexpr int FORM_BAG = 1;
    static constexpr int FORM_COMPARE = 2;
    static constexpr int FORM_WORN = 3;
    // Where the halves of a comparison come from and go to, beside the
    // visible origin.
    static constexpr float COMPARE_FROM = 530;
    static constexpr float COMPARE_TO = 145;
    // The panels the re-roll and transfer buttons open.
    static constexpr int PANEL_FRESH = 5;
    static constexpr int PANEL_TRANS = 6;

    // The main tips (tag 331 of the tips layer, which is emptied first), or
    // null. fromBag false: the worn piece's tips; true: a bag piece's, beside
    // the worn one of its position when withActions and not embedded.
    static BaseTipsUI* open(Slot* slot, bool fromBag, SlotCallback callback, bool slideIn,
                            bool embedded, BasePanel* owner, bool withActions);
    // Autoreleased; null for a slot without a piece or a form that does not
    // build.
    static BaguaTipsUI* create(Slot* slot, int form, SlotCallback callback, bool slideIn,
                               bool embedded, BasePanel* owner, bool withActions);

    bool initUI() override;
    bool updateData(Slot* slot) override;

    // The buttons' actions; each acts once, while the tips are ready.
    void sell();
    void place();
    void remove();
    void fresh();
    void trans();
    // The comparison's catcher: closes both halves, telling the worn slot.
    void closeSelf();

    // A property "key|value|grade" as its line ("atk+40") and grade; false
    // for the empty property or one whose key is unknown.
    static bool propLine(const std::string& prop, std::string& line, int& grade);
    // A property shown in a text, coloured by its grade; hidden when empty.
    static bool showProp(eng::ui::Text* text, const std::string& prop);

    int form() const { return form_; }
    Slot* otherSlot() const { return other_.get(); }
    BasePanel* ownerPanel() const { return owner_; }
    eng::ui::Widget* group() const { return group_; }

private:
    BaguaTipsUI() = default;

    bool initForm(Slot* slot, int form, SlotCallback callback, bool slideIn, bool embedded,
                  BasePanel* owner, bool withActions);
    // Binds the form's buttons; updating moves the embedded sell button.
    void bindButtons(bool updating);
    void initPropUI();
    // The sale itself, after the question for a gold piece.
    void sellNow();
    // Opens the re-roll or transfer panel with the shown and compared piece.
    void handOn(int panelId);
    eng::ui::Widget* widget(const std::string& name) const;
    eng::ui::Text* text(const std::string& name) const;
    const char* layoutName() const;

    int form_ = FORM_BAG;
    eng::RefPtr<Slot> other_;
    BasePanel* owner_ = nullptr;  // a screen that outlives its tips
    eng::ui::Widget* group_ = nullptr;
    float sellHomeX_ = 0;
    bool sellHomeKnown_ = false;
};

}  // namespace zib
