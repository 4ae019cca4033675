#pragma once
// Particle systems made from particle property lists, simulated headless:
// counts, positions, sizes and colours advance with dt and each particle is
// drawn as one quad. Each system draws from its own random stream, seeded
// from the engine's seed and the number of systems the engine made before
// it, never from eng::Random, so effects do not shift the game's shared
// random sequence. A missing or corrupt file gives an empty system (it
// emits nothing) and one log line. Main thread only.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace eng {

class ParticleSystem : public Node {
public:
    enum class EmitterType { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were emitted in the world; Relative:
    // they follow the node's parent; Grouped: they follow the node.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;

    struct Particle {
        Vec2 position;  // from the emitter, before the position type applies
        Vec2 startPosition;
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 direction;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode.
        float angle = 0;
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    };

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const ValueMap& dict,
                                                const std::string& nameForLog = "(dictionary)");
    // A system that emits nothing until configured.
    static ParticleSystem* createWithTotalParticles(int count);

    bool init() override;
    // False (one log line) when the dictionary holds no system; the node
    // is then empty.
    bool initWithDictionary(const ValueMap& dict, const std::string& directory,
                            const std::string& nameForLog);

    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    // Removes the node from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType positionType() const { return positionType_; }
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    Vec2 sourcePosition() const { return sourcePosition_; }
    void setPosVar(Vec2 v) { posVar_ = v; }
    void setTotalParticles(int n);
    int totalParticles() const { return total_; }
    void setDuration(float d) { duration_ = d; }
    float duration() const { return duration_; }
    void setEmissionRate(float r) { emissionRate_ = r; }
    float emissionRate() const { return emissionRate_; }
    void setLife(float life, float variance = 0) {
        life_ = life;
        lifeVar_ = variance;
    }
    void setGravity(Vec2 g) { gravity_ = g; }
    void setSpeed(float s, float variance = 0) {
        speed_ = s;
        speedVar_ = variance;
    }
    void setAngle(float a, float variance = 0) {
        angle_ = a;
        angleVar_ = variance;
    }
    EmitterType emitterType() const { return emitterType_; }
    const BlendFunc& blendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* t) { texture_ = t; }

    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where each particle is drawn, in node space.
    std::vector<Vec2> particlePositions() const;
    // The seed of this system's own stream.
    uint32_t streamSeed() const { return seed_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& transform) override;

private:
    float random11();  // uniform in [-1, 1)
    void addParticle();
    Vec2 emitterPosition() const;

    std::mt19937 rng_;
    uint32_t seed_ = 0;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;

    int total_ = 0;
    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    EmitterType emitterType_ = EmitterType::Gravity;
    PositionType positionType_ = PositionType::Free;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    RefPtr<Texture> texture_;
};
using ParticleSystemQuad = ParticleSystem;

}  // namespace eng
