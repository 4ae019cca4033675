#pragma once
// Screen-space shader effects over the battle: a shock wave centred on a
// point (ShaderEffectNode) and a whole-screen ripple (WaveRippleEffectNode).
#include "engine/core/node.h"

namespace zib {

// not built yet: the post effects' drawing (the canvas texture sampled
// through the shader programs, time and resolution uniforms); these nodes
// keep their timing and draw nothing.
class ShaderEffectNode : public eng::Node {
public:
    // Autoreleased; starts not playing.
    static ShaderEffectNode* create(int shader, float duration, eng::Vec2 centre);
    bool init(int shader, float duration, eng::Vec2 centre);
    using eng::Node::init;

    // Starts the effect at centre (screen pixels) for duration seconds.
    void play(float duration, eng::Vec2 centre);
    bool isPlaying() const { return playing_; }
    // The battle frame's step: the time runs and the effect stops at its end.
    void update(float dt) override;

protected:
    int shader_ = 0;
    float time_ = 0.0f;
    float remaining_ = 0.0f;
    eng::Vec2 centre_;
    bool playing_ = false;
};

// Starts playing at once and steps itself every frame.
class WaveRippleEffectNode : public ShaderEffectNode {
public:
    static WaveRippleEffectNode* create(float duration, eng::Vec2 centre);
    bool init(float duration, eng::Vec2 centre);
    using ShaderEffectNode::init;
};

}  // namespace zib
