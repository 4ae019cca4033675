#pragma once
// A distorted after-image behind a unit's skill animation: each frame the
// skeleton is drawn at half size into an off-screen texture, and a quad over
// the unit samples the battle's canvas texture through shader 9, offset by
// that picture. It lives as long as the animation playing on the skeleton's
// track 0 when it was made, then reports itself finished and lets the
// skeleton go. Nothing is drawn while the battle has map lights or the
// screen-shader switch is off; the lifetime still runs. Main thread only.
#include "effect/post_effect_base.h"
#include "engine/base/ref_containers.h"

namespace eng {
class ShaderProgram;
}
namespace skel {
class SkeletonNode;
}

namespace zib {

class CustomRenderTexture;
class Unit;

class AfterimageDistort : public PostEffectBase {
public:
    static constexpr int kShader = 9;

    // Autoreleased, or null (logged) when shader 9 is missing. unit is not
    // owned; it must outlive the node (its display owns it).
    static AfterimageDistort* create(skel::SkeletonNode* skeleton, Unit* unit);
    bool init(skel::SkeletonNode* skeleton, Unit* unit);
    using eng::Node::init;

    void setColor(const eng::Color4F& color) { color_ = color; }
    using eng::Node::setColor;

    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::Affine& transform) override;

    float lifetime() const { return lifetime_; }
    skel::SkeletonNode* skeleton() const { return skeleton_.get(); }
    CustomRenderTexture* afterimage() const { return afterimage_.get(); }
    // As measured at the last draw.
    const eng::Rect& rect() const { return rect_; }
    int facing() const { return facing_; }
    // Looked up for the shader but given no value.
    int timeLocation() const { return uTime_; }

private:
    // The screen pass, run by the back end.
    void drawScreenPass(eng::Texture* canvas, eng::Vec2 unitScreen) const;

    eng::RefPtr<skel::SkeletonNode> skeleton_;
    Unit* unit_ = nullptr;
    float lifetime_ = 0.0f;
    eng::RefPtr<CustomRenderTexture> afterimage_;
    eng::RefPtr<eng::ShaderProgram> program_;
    eng::Vec2 scale_{1.0f, 1.0f};
    eng::Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    int facing_ = 1;
    eng::Color4F color_{1.0f, 1.0f, 1.0f, 1.0f};
    int aPosition_ = -1;
    int aTexCoord_ = -1;
    int aTexCoord1_ = -1;
    int aColor_ = -1;
    int uBaseTex_ = -1;
    int uDistortTex_ = -1;
    int uResolution_ = -1;
    int uDirection_ = -1;
    int uTime_ = -1;
};

}  // namespace zib
