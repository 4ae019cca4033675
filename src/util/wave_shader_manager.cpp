#include "util/wave_shader_manager.h"

namespace zib {

WaveShaderManager* WaveShaderManager::instance_ = nullptr;

WaveShaderManager* WaveShaderManager::getInstance() {
    if (!instance_) instance_ = new WaveShaderManager();
    return instance_;
}

void WaveShaderManager::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

int WaveShaderManager::createWaveNode(int /*waveId*/, eng::Node* /*parent*/, ShadedUnit* /*unit*/) {
    // not built yet: the wave records of the content store
    // (ResourceManager::getWaveData), the screen capture and the ripple
    // sprite (TestShaderSprite). The wave table is never filled, so there is
    // never a record and the answer is always -1.
    return -1;
}

void WaveShaderManager::update(float /*dt*/) {
    // not built yet: advancing a ripple sprite (TestShaderSprite) and asking
    // whether it finished; none is ever recorded while the wave table is
    // empty.
}

void WaveShaderManager::clear() {
    for (auto& [number, node] : ripples_)
        if (node) node->removeFromParent();
    ripples_.clear();
    nextWaveNumber_ = kFirstWaveNumber;
}

}  // namespace zib
