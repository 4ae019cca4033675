#pragma once
// Tab 1 of the magic-weapon screen: the three positions on which the hero
// places owned magic weapons, the summed properties of the placed ones and a
// two-column list of every owned weapon ("GrpCenter" of
// "SanCaiZhen.ExportJson"). A tap on a list cell walks the weapon's figure
// to the first free position; a tap on a position walks it back. Every move
// is saved at once by MagicWeaponManager. Main thread only.
#include <map>
#include <string>
#include <vector>

namespace eng::ui {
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
    MagicWeaponTabHost& host_;
};

}  // namespace zib
