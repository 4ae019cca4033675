#pragma once
// A pet's detail pop-up ("PetGropTips.ExportJson" over a dark veil) that
// drops in from above and leaves upwards: "BtnUp" levels the pet up,
// "BtnJinJie" asks for an advancement (which the pet manager does not have),
// "GrpCenter" closes, "BtnLeft0" to "BtnLeft2" would open the skill tips
// (nothing yet). Main thread only.
#include "engine/core/node.h"

namespace eng {
class Event;
class Touch;
namespace ui {
class Widget;
}
}  // namespace eng

namespace zib {

struct PetSlot;
class PetPanel;

class PetPop : public eng::Node {
public:
    static constexpr const char* LAYOUT = "PetGropTips.ExportJson";
    static constexpr float DROP = 480;
    static constexpr float SLIDE_SECONDS = 0.3f;

    static PetPop* create();
    bool init() override;

    // Only keeps the pet (by id).
    void setPet(PetSlot* pet);
    void setPetPanel(PetPanel* panel) { panel_ = panel; }
    void openAnimation();
    // Up and away, then off its parent.
    void closeAnimation();
    void openSkillTips(int /*index*/) {}
    // The pop-up claims no touch of its own.
    bool touchBegan(eng::Touch*, eng::Event*) { return false; }
    // "BtnUp".
    void levelUp();
    // "BtnJinJie".
    void advance();

    PetSlot* pet() const;
    eng::ui::Widget* content() const { return content_; }
    PetPanel* petPanel() const { return panel_; }

private:
    eng::ui::Widget* content_ = nullptr;
    int petId_ = 0;
    PetPanel* panel_ = nullptr;
};

}  // namespace zib
