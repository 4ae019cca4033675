#pragma once
// A water-ripple record: the captured area, how long the effect runs, the
// ripples' strength and radius, the grid the picture is cut into, and when
// and where each ripple starts. The content store has no such table, so
// ResourceManager::getWaveData always answers none.
#include <vector>

namespace zib {

struct WaveData {
    struct Wave {
        // Design units within the captured area.
        int x = 0;
        int y = 0;
        // Seconds after the effect started.
        float startTime = 0.0f;
    };

    int id = 0;
    // The captured area in design units, and where it sits from the unit.
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    // Seconds the effect runs.
    float lastTime = 0.0f;
    float strength = 0.0f;
    float radius = 0.0f;
    // Grid size.
    int numX = 1;
    int numY = 1;
    // The ripples' RIPPLE_TYPE.
    int sType = 0;
    std::vector<Wave> waves;
};

}  // namespace zib
