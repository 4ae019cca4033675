#pragma once
// The filtered pet picker: a modal list ("ElvesPetChoosePanel.ExportJson")
// of the hero's idle pets that pass the caller's filter, in pet id order, one
// row (FilterPetChooseItem, a clone of "ElvesPetChooseSlot.ExportJson") per
// pet. Up to max count pets may be chosen; a choose past that is refused
// without a word. The close (a tap outside the box, "BtnClose", or reaching
// max count with auto-close on) calls the close callback with the picker,
// whose chosen list the caller then reads. The picker changes no record:
// the caller decides what the chosen pets are for. Main thread only.
#include <functional>
#include <vector>

#include "screens/hero/pet_choose_panel.h"

namespace zib {

class FilterPetChooseItem : public PetChooseItem {
public:
    static constexpr const char* LAYOUT = "ElvesPetChooseSlot.ExportJson";
    // Asked with the row's pet before a choose or an unchoose changes the
    // row; false leaves the row as it is.
    using RowCallback = std::function<bool(PetSlot*)>;

    // Adopts the cloned row, unselected. Autoreleased; null without a row.
    static FilterPetChooseItem* create(eng::ui::Widget* row);
    using PetChooseItem::init;
    bool init(eng::ui::Widget* row) override;
    ~FilterPetChooseItem() override;

    void setCallback(RowCallback callback) { callback_ = std::move(callback); }

protected:
    // The icon, level, growth and the grey pictures of the talent kinds the
    // pet lacks.
    void fillRow() override;
    void choose() override;
    void unchoose() override;

private:
    void select(bool selected);

    RowCallback callback_;
};

class FilterPetChoosePanel : public PetChoosePanel {
public:
    static constexpr const char* LAYOUT = "ElvesPetChoosePanel.ExportJson";
    using Filter = std::function<bool(const PetSlot&)>;
    using CloseCallback = std::function<void(FilterPetChoosePanel*)>;

    // Autoreleased; null when init fails.
    static FilterPetChoosePanel* create();
    bool init() override;
    ~FilterPetChoosePanel() override;

    // Keeps the four and lists the pets again (initPetList). An empty filter
    // lets every idle pet through.
    void setFilter(Filter filter, int maxCount, bool autoClose, bool closeWhenEmpty);
    // Empties the chosen list and builds one row per listed pet; with
    // close-when-empty and nothing listed the picker closes at once. The
    // argument is not read.
    void initPetList(int unused);
    // Click sound, the close callback, off the screen.
    void close() override;

    void setCloseCallback(CloseCallback callback) { closeCallback_ = std::move(callback); }
    int listedCount() const { return listedCount_; }
    int maxCount() const { return maxCount_; }
    // The chosen pets' ids, in the order chosen.
    const std::vector<int>& chosen() const { return chosen_; }
    // The chosen pets, looked up again (a pet gone since is left out).
    std::vector<PetSlot*> chosenPets() const;

private:
    bool rowAsks(FilterPetChooseItem* row, PetSlot* pet);

    int maxCount_ = 0;
    int listedCount_ = 0;
    bool closeWhenEmpty_ = false;
    bool autoClose_ = false;
    std::vector<int> chosen_;
    Filter filter_;
    CloseCallback closeCallback_;
};

}  // namespace zib
