#pragma once
// Panel 26: the pet formation screen ("GuiShenZhen.ExportJson" in the common
// frame). Four places stand around the hero's figure ("SlotGem0" to
// "SlotGem3"); a pet on place 0, 1, 2 or 3 lends the hero its atk, def,
// maxHp or crit. The list "RGrpGuiShen" holds the pets with a formation
// talent (kind 0), strongest first, as pet rows each carrying a draggable
// PetSlotView. A drag from the list onto a place puts the pet there (the one
// standing there steps back), a drag between places swaps them, a drag from
// a place onto no place takes the pet out. Each drop is written into the
// pets at once; the hero's properties are computed again and the save is
// committed. Main thread only.
#include <string>
#include <vector>

#include "engine/ui/widget.h"
#include "gui/base_panel.h"

namespace eng {
class CustomListener;
class Sprite;
class Touch;
class TouchListener;
namespace ui {
class ScrollPane;
class Text;
}  // namespace ui
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

struct PetSlot;
class BaseSprite;
class PetPropItem;

// A pet that can be dragged: a list view (kind 0) on a list row, or a place
// view (kind 1) on a formation place, which shows the pet's figure.
class PetSlotView : public eng::ui::Widget {
public:
    static constexpr int LIST = 0;
    static constexpr int PLACE = 1;
    static constexpr const char* TOUCH_EVENT = "Pet_Slot_Touch";

    static PetSlotView* create();
    bool init() override;
    ~PetSlotView() override;

    void setPlace(int index, int kind, float figureScale);
    // Shows the pet, or nothing for null.
    void setData(PetSlot* pet);
    // A place view's figure of the shown pet.
    void showPetUnit();
    // The shown pet's icon, autoreleased; null without a pet or a frame.
    eng::Sprite* getIconSp() const;
    // The touch lies on the view (in its own coordinates, 0 to its size).
    bool contains(eng::Vec2 worldPoint) const;

    bool touchBegan(eng::Touch* touch);

    int placeIndex() const { return placeIndex_; }
    int kind() const { return kind_; }
    float figureScale() const { return figureScale_; }
    // The shown pet, looked up again by id; null when none.
    PetSlot* pet() const;
    BaseSprite* figure() const { return figure_; }

private:
    int placeIndex_ = -1;
    int kind_ = -1;
    float figureScale_ = 1.0f;
    int petId_ = 0;
    bool showing_ = false;
    BaseSprite* figure_ = nullptr;
    eng::TouchListener* touches_ = nullptr;
};

class PetRelationPanel : public BasePanel {
public:
    static constexpr int kPanelId = 26;
    static constexpr const char* kName = "PetRelationPanel";
    static constexpr const char* LAYOUT = "GuiShenZhen.ExportJson";
    static constexpr const char* ROW_LAYOUT = "PetGuiShen.ExportJson";
    static constexpr float ROW_PITCH = 77;
    static constexpr int PLACES = 4;
    static constexpr int PLACE_TAG = 1001;
    // The achievement of a full formation.
    static constexpr int ACHIEVE_FULL = 9;

    // Autoreleased; null when init fails.
    static PetRelationPanel* create(const std::string& param) {
        return createPanel<PetRelationPanel>(param);
    }
    bool init() override;
    ~PetRelationPanel() override;

    void initPetList();
    // The four place views from the pets' formation places.
    void intiPetRelation();
    // Effects, mirrors, bonus texts, the hero's properties and the commit.
    void refreshPetRelation();
    // Every row's texts and state mark again.
    void updatePetList();
    void dragPetSlotView(PetSlotView* source, PetSlotView* target);
    void swapPetSlotView(PetSlotView* source, PetSlotView* target);

    bool touchBegan(eng::Touch* touch);
    void touchMoved(eng::Touch* touch);
    void touchEnded(eng::Touch* touch);

    const std::vector<PetSlot*>& listedPets() const { return listed_; }
    PetSlotView* placeView(int index) const;
    // The list view of a listed pet; null when it is not listed.
    PetSlotView* listView(int petId) const;
    PetSlotView* dragSource() const { return source_; }

    PetRelationPanel() { panelId_ = kPanelId; }

private:
    void petSlotTouched(PetSlotView* view);

    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::Widget* rowTemplate_ = nullptr;
    std::vector<PetSlot*> listed_;
    std::vector<PetPropItem*> rows_;
    std::vector<PetSlotView*> places_;
    PetSlotView* source_ = nullptr;
    eng::Sprite* dragIcon_ = nullptr;
    eng::CustomListener* slotListener_ = nullptr;
    eng::TouchListener* dragListener_ = nullptr;
    BaseSprite* hero_ = nullptr;
    // By the glows' numbers 1 to 5 (index 0 unused).
    skel::SkeletonNode* effects_[6] = {};
};

}  // namespace zib
