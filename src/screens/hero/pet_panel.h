#pragma once
// The pet gallery ("PetPanel.ExportJson" in the common frame): the pets in a
// horizontal roll ("PetRoll") whose background ("ImgCenterBack") drifts
// slowly against the scroll, and "BtnPet", which puts a formation screen
// beside it. No registry id opens it; the gallery is filled by nothing yet
// (initPets stays empty). Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "gui/base_panel.h"

namespace eng::ui {
class ScrollPane;
enum class ScrollEvent;
}  // namespace eng::ui

namespace zib {

class PetPanel : public BasePanel {
public:
    static constexpr int kPanelId = 3;
    static constexpr const char* kName = "PetPanel";
    static constexpr const char* LAYOUT = "PetPanel.ExportJson";
    static constexpr float INNER_WIDTH = 2000;
    static constexpr float INNER_HEIGHT = 480;
    // How far the background drifts per scroll step.
    static constexpr float DRIFT = 0.2f;

    static PetPanel* create(const std::string& param) { return createPanel<PetPanel>(param); }
    PetPanel() { panelId_ = kPanelId; }
    bool init() override;

    void initPets() {}
    void scrollCallback(eng::ui::ScrollPane* roll, eng::ui::ScrollEvent event);
    // "BtnPet": a formation screen on the gallery's parent.
    void openFormation();

    eng::ui::Widget* root() const { return root_; }
    eng::ui::ScrollPane* roll() const { return roll_; }
    eng::ui::Widget* centerBack() const { return centerBack_; }

private:
    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* roll_ = nullptr;
    eng::ui::Widget* centerBack_ = nullptr;
    eng::Vec2 lastInner_;
};

}  // namespace zib
