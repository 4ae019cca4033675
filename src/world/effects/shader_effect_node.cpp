#include "world/effects/shader_effect_node.h"

namespace zib {

namespace {
constexpr int kRippleShader = 31;
}

ShaderEffectNode* ShaderEffectNode::create(int shader, float duration, eng::Vec2 centre) {
    return eng::createAuto<ShaderEffectNode>(shader, duration, centre);
}

bool ShaderEffectNode::init(int shader, float /*duration*/, eng::Vec2 centre) {
    if (!eng::Node::init()) return false;
    setName("ShaderEffectNode");
    shader_ = shader;
    centre_ = centre;
    return true;
}

void ShaderEffectNode::play(float duration, eng::Vec2 centre) {
    time_ = 0.0f;
    remaining_ = duration;
    centre_ = centre;
    playing_ = true;
}

void ShaderEffectNode::update(float dt) {
    if (!playing_) return;
    time_ += dt;
    remaining_ -= dt;
    // A negative duration plays until the node goes.
    if (remaining_ <= 0.0f && remaining_ + dt > 0.0f) playing_ = false;
}

WaveRippleEffectNode* WaveRippleEffectNode::create(float duration, eng::Vec2 centre) {
    return eng::createAuto<WaveRippleEffectNode>(duration, centre);
}

bool WaveRippleEffectNode::init(float duration, eng::Vec2 centre) {
    if (!ShaderEffectNode::init(kRippleShader, duration, centre)) return false;
    setName("WaveRippleEffectNode");
    play(duration, centre);
    scheduleUpdate();
    return true;
}

}  // namespace zib
