#pragma once
// The pet picker: a modal list over the whole screen ("DiscoverPetChoosePanel
// .ExportJson") of the pets that may go on an expedition to one zone, the
// highest expedition value first, one row (PetChooseItem, a clone of
// "DiscoverPetChooseSlot.ExportJson") 77 points apart. A row's "BtnChoose"
// sends its pet on the zone's expedition (four at most), "BtnChoosed" takes
// it back; a pet busy elsewhere shows its state mark and no button. "BtnSell"
// closes the picker and sends "Update_Selected_Discover_Pet". The picker
// changes the pet manager's records in memory only; the screen that opened it
// saves them.
//
// Both classes are bases: a picker with other rules overrides which pets are
// listed (petList), the rows it makes (makeRow), how a row is filled
// (fillRow), what choosing and unchoosing do (choose, unchoose) and the close
// (close). Main thread only.
#include <vector>

#include "engine/ui/widget.h"

namespace eng::ui {
class ScrollPane;
}

namespace zib {

struct PetSlot;

class PetChooseItem : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "DiscoverPetChooseSlot.ExportJson";
    // Language text of a full expedition.
    static constexpr int TEXT_FULL = 56;
    static constexpr int MAX_PETS = 4;

    // Adopts the cloned row. Autoreleased; null without a row.
    static PetChooseItem* create(eng::ui::Widget* row);
    using eng::ui::Widget::init;
    virtual bool init(eng::ui::Widget* row);
    ~PetChooseItem() override;

    // Binds the row to a pet of the zone and fills it (fillRow).
    void setData(PetSlot* pet, int zone);
    // The choose button shows while not selected, the unchoose one while
    // selected; a pet that is not idle shows neither.
    void setSelected(bool selected);

    // The bound pet, looked up again by id (null when gone or never bound).
    PetSlot* pet() const;
    int petId() const { return petId_; }
    int zone() const { return zone_; }
    bool isSelected() const { return selected_; }
    eng::ui::Widget* row() const { return row_; }
    eng::ui::Widget* chooseButton() const { return chooseButton_; }
    eng::ui::Widget* unchooseButton() const { return unchooseButton_; }

protected:
    // The icon, name, value and state mark of the bound pet.
    virtual void fillRow();
    // "BtnChoose": onto the zone's expedition while it has room (else 56).
    virtual void choose();
    // "BtnChoosed": off the zone's expedition.
    virtual void unchoose();

private:
    int petId_ = 0;
    bool bound_ = false;
    eng::ui::Widget* row_ = nullptr;
    eng::ui::Widget* chooseButton_ = nullptr;
    // A row layout may lack it.
    eng::ui::Widget* unchooseButton_ = nullptr;
    bool selected_ = false;
    int zone_ = 0;
};

class PetChoosePanel : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "DiscoverPetChoosePanel.ExportJson";
    static constexpr const char* CLOSED_EVENT = "Update_Selected_Discover_Pet";
    static constexpr float ROW_PITCH = 77;

    // Autoreleased; null when init fails.
    static PetChoosePanel* create();
    bool init() override;
    ~PetChoosePanel() override;

    // Lists the zone's candidates (initPetList).
    void setData(int zone);
    // Appends one row per listed pet; earlier rows stay.
    void initPetList(int zone);

    eng::ui::Widget* root() const { return root_; }
    eng::ui::ScrollPane* petList() const { return list_; }
    // The rows made, in list order.
    std::vector<PetChooseItem*> rows() const;

protected:
    // The pets listed for the zone: those with an expedition talent, the
    // highest value first.
    virtual std::vector<PetSlot*> petList(int zone);
    // A row around a clone of the row template.
    virtual PetChooseItem* makeRow(eng::ui::Widget* row);
    // Whether the row starts selected.
    virtual bool isChosen(const PetSlot& pet, int zone);
    // "BtnSell": off the screen, then the closed event.
    virtual void close();
    // For a picker that builds its own look instead of this one's: the
    // root, list and row template it shows, each kept (and released by the
    // destructor) like this picker's own.
    void keepLayout(eng::ui::Widget* root, eng::ui::ScrollPane* list, eng::ui::Widget* rowTemplate);
    eng::ui::Widget* rowTemplate() const { return rowTemplate_; }

private:
    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;
    eng::ui::Widget* rowTemplate_ = nullptr;
};

}  // namespace zib
