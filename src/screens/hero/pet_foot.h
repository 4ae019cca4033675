#pragma once
// A pet's small tips ("PetTips.ExportJson": level, title and the pet group),
// shown 30 points left of where it is put. What it would show of a pet is
// not decided yet: setInfo keeps nothing. Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Text;
}

namespace zib {

struct PetSlot;
class PetPanel;

class PetFoot : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "PetTips.ExportJson";
    static constexpr float SHIFT = 30;

    static PetFoot* create();
    bool init() override;

    void setInfo(const std::string& /*name*/, eng::Vec2 /*from*/, eng::Vec2 /*to*/,
                 PetSlot* /*pet*/, PetPanel* /*panel*/) {}

    eng::ui::Widget* root() const { return root_; }
    eng::ui::Text* levelText() const { return levelText_; }
    eng::ui::Text* titleText() const { return titleText_; }
    eng::ui::Widget* petGroup() const { return petGroup_; }

private:
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* levelText_ = nullptr;
    eng::ui::Text* titleText_ = nullptr;
    eng::ui::Widget* petGroup_ = nullptr;
};

}  // namespace zib
