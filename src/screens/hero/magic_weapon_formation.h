#pragma once
// Tab 1 of the magic-weapon screen: the three positions on which the hero
// places owned magic weapons, the summed properties of the placed ones and a
// two-column list of every owned weapon ("GrpCenter" of
// "SanCaiZhen.ExportJson"). A tap on a list cell walks the weapon's figure
// to the first free position; a tap on a position walks it back. Every move
// is saved at once by MagicWeaponManager. Main thread only.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/base/value.h"

namespace eng::ui {
class ScrollPane;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class ElvesSprite;

// What the formation tab needs of the screen that holds it.
class MagicWeaponTabHost {
public:
    virtual ~MagicWeaponTabHost() = default;
    // An animation runs: taps are ignored while set.
    virtual bool isBusy() const = 0;
    virtual void setBusy(bool busy) = 0;
    // A placement changed: the screen picks a new companion when it is left.
    virtual void setChanged() = 0;
    // Every weapon id of the template, ascending.
    virtual const std::vector<int>& weaponIds() const = 0;
    // The weapon's figure in holder, named "icon" (made when missing; then
    // created is true).
    virtual ElvesSprite* weaponFigure(eng::ui::Widget* holder, const std::string& skeleton,
                                      int colour, float scale, bool& created) = 0;
};

class MagicWeaponFormation {
public:
    explicit MagicWeaponFormation(MagicWeaponTabHost& host);
    ~MagicWeaponFormation();
    MagicWeaponFormation(const MagicWeaponFormation&) = delete;
    MagicWeaponFormation& operator=(const MagicWeaponFormation&) = delete;

    // Builds the tab once on its sub-panel.
    void initSelectPanel(eng::ui::Widget* subPanel);
    // Positions, totals and the list from the manager's placement.
    void updateSelectPanel();
    // The list cell of a weapon, made when missing.
    eng::ui::Widget* getSelectItemUI(int id);
    void selectListItem(eng::ui::Widget* cell);
    void selectEquipItem(eng::ui::Widget* position, int index);
    // Stops the per-frame update of every figure this tab made (while the
    // other tab is shown).
    void stopFigures();

private:
    static constexpr int SKILL_LINES = 3;
    static constexpr int TOTALS = 4;
    // The text widgets: skill line j of position i at 3 i + j, then the four
    // totals, then the three position names.
    static constexpr int TEXT_TOTAL = 9;
    static constexpr int TEXT_NAME = TEXT_TOTAL + TOTALS;
    static constexpr int TEXT_COUNT = TEXT_NAME + 3;
    // The key of the figures this tab made.
    static constexpr int FIGURES = 1;

    // The owned weapons, in the host's id order.
    std::vector<int> ownedIds() const;
    // The weapon's figure in holder; a new one is kept among the tab's.
    ElvesSprite* figureIn(eng::ui::Widget* holder, const eng::ValueMap& row, int colour);
    // A figure left on a position that is empty now (its walk back was cut
    // short) goes back into its weapon's cell.
    void takeBackFigure(eng::ui::Widget* position);
    void setText(int index, const std::string& text);
    // The ends of the two moves.
    void placed(ElvesSprite* figure);
    void returned(ElvesSprite* figure, eng::ui::Widget* cell);

    MagicWeaponTabHost& host_;
    bool built_ = false;
    std::array<eng::ui::Text*, TEXT_COUNT> texts_{};
    // Kept, like the cells, so the tab can let go of their taps whenever it
    // goes.
    std::array<eng::RefPtr<eng::ui::Widget>, 3> positions_;
    eng::RefVector<eng::ui::Widget> cells_;
    eng::ui::ScrollPane* list_ = nullptr;
    // The first cell; kept while it waits outside the list for a weapon.
    eng::RefPtr<eng::ui::Widget> cellTemplate_;
    // A copy of the cell as the layout has it, which later cells are cloned
    // from (the first may be holding a figure).
    eng::RefPtr<eng::ui::Widget> cellModel_;
    eng::Size cellSize_;
    std::map<int, std::vector<eng::RefPtr<ElvesSprite>>> figures_;
};

}  // namespace zib
