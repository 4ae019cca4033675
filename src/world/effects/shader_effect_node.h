#pragma once
// Screen-space shader effects over the battle: a shock wave centred on a
// point (ShaderEffectNode, one node reused for every play) and a
// whole-screen ripple (WaveRippleEffectNode, playing until its owner removes
// it). Both sample the battle's canvas texture through a numbered shader
// program and draw one window-sized quad. Main thread only.
#include <cstdint>

#include "effect/post_effect_base.h"
#include "engine/base/ref_containers.h"

namespace eng {
class ShaderProgram;
}

namespace zib {

class ShaderEffectNode : public PostEffectBase {
public:
    static constexpr float kSpeed = 1.5f;

    // Autoreleased; null (logged) when the shader is missing. Starts not
    // playing.
    static ShaderEffectNode* create(int shader, float duration, eng::Vec2 centre);
    virtual bool init(int shader, float duration, eng::Vec2 centre);
    using eng::Node::init;

    // Starts the effect at centre (screen pixels) for duration seconds.
    void play(float duration, eng::Vec2 centre);
    bool isPlaying() const { return playing_; }
    void setColor(const eng::Color4F& color) { color_ = color; }
    using eng::Node::setColor;
    // The battle frame's step: the time runs at kSpeed and the effect stops
    // once its duration ran out. It runs with or without drawing.
    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::Affine& transform) override;

    float time() const { return time_; }
    float remaining() const { return remaining_; }
    eng::Vec2 centre() const { return centre_; }
    // 1 for the first node of the process, then 2, 3 ...
    int instanceNumber() const { return instance_; }
    eng::ShaderProgram* program() const { return program_.get(); }
    // The window size in pixels at the last draw.
    eng::Vec2 resolution() const { return resolution_; }

protected:
    virtual bool loadShader(int shader);
    // Whether the effect draws this frame.
    virtual bool wantsDraw() const;
    // The draw itself, run by the back end.
    virtual void renderDistrot(const eng::Affine& transform, uint32_t flags);
    // With the program in use: the canvas texture on unit 0, the common
    // uniforms, the blend and the window quad.
    void drawWindowQuad(uint32_t canvasTextureId);

    int instance_ = 0;
    eng::RefPtr<eng::ShaderProgram> program_;
    int uTime_ = -1;
    int uResolution_ = -1;
    int uBaseTex_ = -1;
    int uCurWaveDis_ = -1;
    int uPosX_ = -1;
    int uPosY_ = -1;
    eng::Color4F color_{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Vec2 resolution_;
    float time_ = 0.0f;
    float remaining_ = 0.0f;
    float speed_ = kSpeed;
    eng::Vec2 centre_;
    bool playing_ = false;
    uint32_t canvasTextureId_ = 0;
};

// Plays from creation on, stepping itself every frame, with no end; it is
// drawn whatever the lighting and the screen-shader switch.
class WaveRippleEffectNode : public ShaderEffectNode {
public:
    static constexpr int kShader = 31;

    static WaveRippleEffectNode* create(float duration, eng::Vec2 centre);
    bool init(float duration, eng::Vec2 centre);
    bool init(int shader, float duration, eng::Vec2 centre) override;
    using eng::Node::init;

    void update(float dt) override;

protected:
    bool loadShader(int shader) override;
    bool wantsDraw() const override;
    void renderDistrot(const eng::Affine& transform, uint32_t flags) override;
};

}  // namespace zib
