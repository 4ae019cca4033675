#pragma once
// The home town's button bar ("HomeButton.ExportJson"): six buttons that
// open the hero, equipment, skill, achievement, settings and magic-weapon
// screens. The battle scene shows it only in the home town. Main thread
// only.
#include "engine/core/scene.h"

namespace eng::ui {
class Widget;
}

namespace zib {

class MainLayer : public eng::Layer {
public:
    static constexpr const char* kLayout = "HomeButton.ExportJson";
    // The magic-weapon button's prompt while the feature is closed.
    static constexpr int TEXT_WEAPONS_CLOSED = 589;
    static constexpr int PANEL_MAGIC_WEAPONS = 38;

    // Autoreleased; null when init fails.
    static MainLayer* create() { return eng::createAuto<MainLayer>(); }
    bool init() override;

    // The bar; null when its layout cannot be built.
    eng::ui::Widget* bar() const { return bar_; }

private:
    void bindButton(const char* name, int panelId);

    eng::ui::Widget* bar_ = nullptr;
};

}  // namespace zib
