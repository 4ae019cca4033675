#pragma once
// Water ripples over a captured piece of the screen, for skills that have
// wave records: the screen around the unit is captured to a picture, and a
// ripple sprite (TestShaderSprite) of that picture is laid over the place.
// The content store has no wave records, so no ripple is ever made in the
// game. Process-wide singleton; main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace zib {

class ShadedUnit;
class TestShaderSprite;
struct WaveData;

class WaveShaderManager {
public:
    static constexpr int kFirstWaveNumber = 100;
    static constexpr int kRippleZOrder = 9999;

    static WaveShaderManager* getInstance();
    static void destroyInstance();

    // The number of the ripple started for the wave record waveId under
    // parent, around the unit; -1 when there is no such record (always in
    // the game) or nothing to lay it on. The ripple shows once the screen
    // capture it waits for succeeded.
    int createWaveNode(int waveId, eng::Node* parent, ShadedUnit* unit);
    // Puts the ripple of the captured picture at path on parent, at the view
    // position (x, y) plus the record's offsets, under number.
    void afterCapture(int number, const WaveData& wave, eng::Node* parent, const std::string& path,
                      float x, float y);
    // Drops the ripples that finished (they step themselves).
    void update(float dt);
    // Removes every recorded ripple and numbers from kFirstWaveNumber again.
    void clear();

    size_t rippleCount() const { return ripples_.size(); }

private:
    WaveShaderManager() = default;

    static WaveShaderManager* instance_;
    int nextWaveNumber_ = kFirstWaveNumber;
    // Monotonic milliseconds of the last capture started.
    int64_t lastCaptureMs_ = 0;
    // Wave number -> its ripple sprite, held until it is dropped.
    std::map<int, eng::RefPtr<TestShaderSprite>> ripples_;
};

}  // namespace zib
