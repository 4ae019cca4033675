#pragma once
// One entry of the magic-weapon screen's carousel, built on a copy of the
// layout's "GrpElvesDetail": the weapon's figure, a radial experience ring,
// the lock animation of a weapon not owned yet, the level-up and colour-break
// effects and, on the middle entry, the four places where the player puts
// the pets a colour break asks for. The placed pets live only here (never
// saved); they leave the hero only when the break succeeds. Main thread
// only.
#include <map>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "gui/custom_list_item_ui.h"

namespace eng {
class ProgressNode;
}  // namespace eng

namespace skel {
class SkeletonNode;
}  // namespace skel

namespace zib {

class ElvesSprite;
class FilterPetChoosePanel;
class MagicWeapon;
class MagicWeaponPanel;
struct PetSlot;

class MagicWeaponItemUI : public CustomListItemUI {
public:
    static constexpr int PLACES = 4;
    // Lock animation states.
    enum LockState { LOCK_NONE = 0, LOCK_IDLE = 1, LOCK_SHAKE = 2, LOCK_BREAK = 3 };
    // Seconds the ring takes per percent.
    static constexpr float RING_STEP = 0.008f;
    static constexpr int TEXT_NO_PET = 595;
    static constexpr const char* LOCK_SKELETON = "fabaojiesuo";
    static constexpr const char* LEVEL_UP_SKELETON = "magic_weapen_level_up";
    static constexpr const char* COLOR_UP_SKELETON = "magic_weapen_color_up";

    // Adopts the widget (a template copy) and binds the row (may be null).
    // Autoreleased; null without a widget.
    static MagicWeaponItemUI* create(eng::ui::Widget* layout, const eng::ValueMap* row);
    ~MagicWeaponItemUI() override;

    bool initView() override;
    void updateView() override;

    // Once after creation: side entries show no pet places.
    void delayInit(bool side);
    // The ring from the weapon's experience; animated after a level up.
    void updateExp(bool animated);
    // The pet places from the weapon's colour; clear empties them first.
    void updatePets(bool clear);
    // A tap on place k: takes its pet off, or opens the picker.
    void showPetChoosePanel(int place);
    // Empty name: one of the extra stand animations, then idle again.
    void setSpineAnimation(const std::string& name);
    void setLockAnimation(int state);
    void setLvUpAnimation(bool on);
    void setColorUpAnimation(bool on);
    // Every animation of the entry stops (its tab is hidden).
    void stopSpine();

    void setOwnerPanel(MagicWeaponPanel* panel) { owner_ = panel; }
    MagicWeaponPanel* ownerPanel() const { return owner_; }
    bool isSide() const { return side_; }
    // The placed pets for a colour break: every place that asks for a pet,
    // mapped to the pet put there or to null. A pet gone since is null.
    std::map<int, PetSlot*> placedPets() const;
    // The pet id on a place; 0 for none.
    int placedPetId(int place) const;
    const std::vector<std::string>& requiredPets() const { return required_; }
    eng::ui::Widget* place(int k) const;
    eng::ProgressNode* ring() const { return ring_; }
    ElvesSprite* figure() const { return figure_; }
    skel::SkeletonNode* lockAnimation() const { return lock_.get(); }
    FilterPetChoosePanel* picker() const { return picker_.get(); }
    MagicWeapon* weapon() const { return weapon_; }
    int shownPercent() const { return shownPercent_; }

    MagicWeaponItemUI() = default;

private:
    // The percent of the weapon's experience in its level.
    int percentOf(const MagicWeapon& weapon) const;
    void onLockComplete(int loopCount);
    void choosePet(int place, FilterPetChoosePanel* picker);
    // Clears the owner's busy flag (when there is an owner).
    void ownerIdle();

    // Place -> pet id (0: none) for the places that ask for a pet.
    std::map<int, int> placed_;
    std::vector<eng::ui::Widget*> places_;
    std::vector<eng::ui::Widget*> barSprites_;
    eng::ProgressNode* ring_ = nullptr;  // a child of the layout
    int shownPercent_ = 0;
    int shownLevel_ = 0;
    bool side_ = false;
    std::vector<std::string> required_;
    MagicWeapon* weapon_ = nullptr;  // held by the manager
    ElvesSprite* figure_ = nullptr;  // a child of the holder
    eng::ui::Widget* holder_ = nullptr;
    eng::ui::Widget* layout_ = nullptr;
    eng::RefPtr<FilterPetChoosePanel> picker_;
    MagicWeaponPanel* owner_ = nullptr;
    eng::RefPtr<skel::SkeletonNode> lock_;
};

}  // namespace zib
