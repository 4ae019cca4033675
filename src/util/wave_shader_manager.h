#pragma once
// Water ripples over a captured piece of the screen, for skills that have
// wave records. The wave table is never filled, so no ripple is ever made.
// Process-wide singleton; main thread only.
#include <map>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace zib {

class ShadedUnit;

class WaveShaderManager {
public:
    static constexpr int kFirstWaveNumber = 100;

    static WaveShaderManager* getInstance();
    static void destroyInstance();

    // The number of the ripple started for the wave record waveId under
    // parent, around the unit; -1 when there is no such record (always, as
    // the wave table is empty).
    int createWaveNode(int waveId, eng::Node* parent, ShadedUnit* unit);
    // Advances the recorded ripples and drops the finished ones.
    void update(float dt);
    // Removes every recorded ripple and numbers from kFirstWaveNumber again.
    void clear();

    size_t rippleCount() const { return ripples_.size(); }

private:
    WaveShaderManager() = default;

    static WaveShaderManager* instance_;
    int nextWaveNumber_ = kFirstWaveNumber;
    // Wave number -> its ripple node, held until it is dropped.
    std::map<int, eng::RefPtr<eng::Node>> ripples_;
};

}  // namespace zib
