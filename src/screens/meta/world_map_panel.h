#pragma once
// The world map panel of the menu scene: chapters and entrances.
#include "engine/core/scene.h"

namespace zib {

// not built yet: the world map, its chapter entrances and announcements;
// until then a backdrop with the map's name and the "HomeButton" bar as a
// picture.
class WorldMapPanel : public eng::Layer {
public:
    // The chapter chosen on the map; -1 none. Reset when an archive opens.
    static int selectedChapter;

    // Autoreleased; null when init fails.
    static WorldMapPanel* create() { return eng::createAuto<WorldMapPanel>(); }
    bool init() override;
};

}  // namespace zib
