#include "engine/core/transition.h"

#include <algorithm>
#include <limits>

#include "engine/base/log.h"
#include "engine/render/renderer.h"

namespace eng {

bool TransitionScene::initWithDuration(float seconds, Scene* scene) {
    if (!scene) {
        ENG_LOGW("transition", "a transition needs a scene to bring in");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = seconds > 0 ? seconds : 0;
    in_ = scene;
    return true;
}

float TransitionScene::progress() const {
    if (duration_ <= 0) return 1.0f;
    // The same tolerance as every "has time T passed" test.
    if (elapsed_ >= duration_ - 1e-6f) return 1.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

FadeTransition* FadeTransition::create(float seconds, Scene* scene, const Color3B& color) {
    return createAuto<FadeTransition>(seconds, scene, color);
}

bool FadeTransition::init(float seconds, Scene* scene, const Color3B& color) {
    color_ = color;
    return initWithDuration(seconds, scene);
}

void FadeTransition::visitScenes(Renderer& renderer) {
    const float p = progress();
    Scene* shown = p < 0.5f ? outScene() : inScene();
    // Opacity of the colour over the shown scene: rising, then falling.
    const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    if (shown) shown->visit(renderer, Affine::identity());
    RenderCommand c;
    c.kind = CommandKind::QuadList;
    // Over everything the scene draws, whatever its global z.
    c.globalZ = std::numeric_limits<float>::max();
    c.node = this;
    c.rect = {0, 0, contentSize().width, contentSize().height};
    c.color = Color4B(color_, static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255.0f + 0.5f));
    c.blend = BlendFunc::alphaNonPremultiplied();
    renderer.emit(std::move(c));
}

}  // namespace eng
