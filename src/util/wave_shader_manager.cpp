/*
 * Makes a ripple in two steps. createWaveNode takes a number and starts a screen capture; when the
 * capture answers, its callback hands the picture to afterCapture, which builds the sprite, hangs
 * it on the parent and records it under that number. update must run regularly to take finished
 * sprites off their parents, and clear takes off all recorded ones at once.
 */
#include "util/wave_shader_manager.h"

#include <string>

#include "data/resource_manager.h"
#include "data/wave_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "engine/render/render_target.h"
#include "engine/render/texture_store.h"
#include "util/shader_manager.h"
#include "util/test_shader_sprite.h"

namespace zib {

namespace {
constexpr const char* kTag = "WaveShaderManager";
}

WaveShaderManager* WaveShaderManager::instance_ = nullptr;

WaveShaderManager* WaveShaderManager::getInstance() {
    if (!instance_) instance_ = new WaveShaderManager();
    return instance_;
}

void WaveShaderManager::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

int WaveShaderManager::createWaveNode(int waveId, eng::Node* parent, ShadedUnit* unit) {
    const WaveData* data = ResourceManager::instance().getWaveData(waveId);
    // Refused before a number is taken, so -1 uses none up. A returned number does not promise a
    // sprite, as the capture may still fail.
    if (!data || !parent || !unit) return -1;
    const WaveData wave = *data;
    const int number = nextWaveNumber_++;
    eng::Engine& engine = eng::Engine::get();
    lastCaptureMs_ = engine.clock().monotonicMillis();
    const eng::View& view = engine.view();
    float sx = 0.0f;
    float sy = 0.0f;
    unit->shaderScreenPos(sx, sy);
    float vx = 0.0f;
    float vy = 0.0f;
    unit->shaderViewPos(vx, vy);
    ENG_LOGI(kTag, "wave %d (%d): capturing %dx%d at (%g, %g)", number, waveId, wave.width,
             wave.height, static_cast<double>(sx * view.scaleX()),
             static_cast<double>(sy * view.scaleY()));
    // The unit may be gone when the capture answers: only its place is kept.
    eng::RefPtr<eng::Node> keep(parent);
    // The callback holds copies of the record and of keep, so the parent stays alive until the
    // capture answers. The first number's picture is "100.jpg".
    eng::captureScreen(std::to_string(number) + ".jpg",
                       [this, number, wave, keep, vx, vy](bool ok, const std::string& path) {
                           if (!ok) {
                               ENG_LOGW(kTag, "wave %d: the screen capture failed", number);
                               return;
                           }
                           afterCapture(number, wave, keep.get(), path, vx, vy);
                       });
    return number;
}

void WaveShaderManager::afterCapture(int number, const WaveData& wave, eng::Node* parent,
                                     const std::string& path, float x, float y) {
    if (!parent) return;
    eng::Texture* picture = eng::Engine::get().textures().addImage(path);
    TestShaderSprite* sprite = TestShaderSprite::CreateSpriteWithWave(picture, wave, nullptr, 0);
    if (!sprite) return;
    const eng::View& view = eng::Engine::get().view();
    sprite->setSchedulerFromParent(parent->scheduler());
    // Cancels the view's scaling: with scaleX 2 the sprite is drawn at 0.5. A scale of 0 or less
    // falls back to 1, which avoids dividing by zero.
    sprite->setScale(view.scaleX() > 0.0f ? 1.0f / view.scaleX() : 1.0f,
                     view.scaleY() > 0.0f ? 1.0f / view.scaleY() : 1.0f);
    sprite->setPosition(x + static_cast<float>(wave.offsetX), y + static_cast<float>(wave.offsetY));
    parent->addChild(sprite, kRippleZOrder);
    ripples_[number] = sprite;
}

void WaveShaderManager::update(float /*dt*/) {
    for (auto it = ripples_.begin(); it != ripples_.end();) {
        if (it->second && !it->second->isFinished()) {
            ++it;
            continue;
        }
        // Taken off the parent before the erase lets go of the map's reference. erase returns the
        // next entry, so only kept ones advance the iterator.
        if (it->second) it->second->removeFromParent();
        it = ripples_.erase(it);
    }
}

void WaveShaderManager::clear() {
    for (auto& [number, node] : ripples_)
        if (node) node->removeFromParent();
    ripples_.clear();
    nextWaveNumber_ = kFirstWaveNumber;
}

}  // namespace zib
