#pragma once
// The entrances of the world map: the small pop-up a group shows when the
// hero marker arrives ("DiscoverEnter.ExportJson"). A chapter's entrance
// enters the chapter's map level ("ChapterData" "map") and opens the pet
// expedition of its zone (panel 27, once the chapter's last level is open);
// the fishing entrance enters the fishing ground, the trial entrance the
// trial hub. The world map makes all ten hidden and toggles them. Main
// thread only.
#include "engine/ui/widget.h"

namespace eng {
class Sprite;
}

namespace zib {

class WorldMapEntrance : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "DiscoverEnter.ExportJson";
    static constexpr int PANEL_DISCOVER = 27;
    static constexpr int TEXT_DISCOVER_CLOSED = 75;
    // The chapter without an expedition.
    static constexpr int CHAPTER_NO_DISCOVER = 8;

    // Autoreleased; null when init fails.
    static WorldMapEntrance* create();
    // Loads the layout and binds its two buttons; a layout that cannot be
    // built leaves an empty widget (logged).
    bool init() override;
    ~WorldMapEntrance() override;

    // Binds the entrance to chapter (zone) n and the map that opens the
    // expedition screen over itself, then refresh.
    void setData(int chapter, eng::Node* owner);
    // The expedition-finished mark; chapter 8 shows no expedition button.
    void refresh();
    // The expedition button: panel 27 of the chapter over the map once the
    // chapter's last level is open at normal difficulty, else tip 75.
    void openDiscover();
    // The enter button: the chapter's map level, remembered as the map's
    // selected chapter. A chapter without a map level logs and stays.
    virtual void enter();

    int chapter() const { return chapter_; }
    eng::ui::Widget* layout() const { return layout_; }
    eng::ui::Widget* discoverButton() const { return discoverButton_; }
    eng::ui::Widget* enterButton() const { return enterButton_; }
    eng::Sprite* doneMark() const { return doneMark_; }

protected:
    eng::ui::Widget* layout_ = nullptr;  // retained
    int chapter_ = 0;
    eng::Node* owner_ = nullptr;       // the map, which outlives its entrances
    eng::Sprite* doneMark_ = nullptr;  // retained
    eng::ui::Widget* discoverButton_ = nullptr;
    eng::ui::Widget* enterButton_ = nullptr;
};

// The fishing group's entrance: the enter button only, to the fishing
// ground.
class FishEntrance : public WorldMapEntrance {
public:
    static constexpr int LEVEL_FISHING = 9002;

    static FishEntrance* create();
    bool init() override;
    void enter() override;
};

// The trial group's entrance: the fishing entrance's look, its enter button
// moved, to the trial hub (remembered, so the map comes back to it).
class TrialEntrance : public FishEntrance {
public:
    static constexpr int LEVEL_TRIAL_HUB = 9003;

    static TrialEntrance* create();
    bool init() override;
    void enter() override;
};

}  // namespace zib
