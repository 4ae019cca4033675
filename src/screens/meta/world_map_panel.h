#pragma once
// The world map panel of the menu scene: chapters and entrances.
#include "engine/core/scene.h"

namespace zib {

// not built yet: the world map, its chapter entrances and announcements; an
// empty layer until then.
class WorldMapPanel : public eng::Layer {
public:
    // The chapter chosen on the map; -1 none. Reset when an archive opens.
    static int selectedChapter;

    // Autoreleased; null when init fails.
    static WorldMapPanel* create() { return eng::createAuto<WorldMapPanel>(); }
    bool init() override;
};

}  // namespace zib
