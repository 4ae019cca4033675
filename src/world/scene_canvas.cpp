/*
 * Draws the battle scene's layers either straight to the screen or through a render texture,
 * choosing anew on every visit. init makes the texture once from the view's frame size, and visit
 * asks drawsThroughTexture which path to take. The scene pointer is read on each of those checks,
 * so the scene must outlive its use here.
 */
#include "world/scene_canvas.h"

#include <cmath>

#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"
#include "gui/light_layer.h"
#include "world/battle_scene.h"

namespace zib {

SceneCanvas* SceneCanvas::create(BattleScene* scene) {
    return eng::createAuto<SceneCanvas>(scene);
}

bool SceneCanvas::init(BattleScene* scene) {
    if (!eng::Node::init()) return false;
    setName("SceneCanvas");
    scene_ = scene;
    const eng::Size& frame = eng::Engine::get().view().frameSize();
    target_ = eng::RenderTarget::create(static_cast<int>(std::lround(frame.width)),
                                        static_cast<int>(std::lround(frame.height)),
                                        eng::DepthStencilFormat::Depth24Stencil8);
    // A failed texture does not fail init: drawsThroughTexture then answers false and the layers
    // draw directly.
    if (target_) {
        target_->setKeepMatrix(true);
        // The picture covers the design area from its lower-left corner.
        if (eng::Sprite* picture = target_->sprite()) {
            picture->setAnchorPoint({0.0f, 0.0f});
            picture->setPosition(0.0f, 0.0f);
            picture->setGlobalZOrder(-1.0f);
        }
    }
    return true;
}

SceneCanvas::~SceneCanvas() = default;

bool SceneCanvas::drawsThroughTexture() const {
    if (!target_ || !scene_ || !GameContext::isOpenShaderEffect()) return false;
    const LightLayer* lights = scene_->getLightLayer();
    if (lights && lights->hasLights()) return false;
    return !scene_->isPaused();
}

void SceneCanvas::visit(eng::Renderer& renderer, const eng::Affine& parentTransform) {
    if (!isVisible()) return;
    if (!drawsThroughTexture()) {
        eng::Node::visit(renderer, parentTransform);
        return;
    }
    const eng::Affine world = parentTransform * nodeToParentTransform();
    // Cleared to transparent, so nothing of the previous frame's picture remains where no layer
    // draws.
    target_->beginWithClear(eng::Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    visitChildren(renderer, world);
    target_->end();
    // The children already carry the world transform inside the picture; passing it again here
    // would apply it twice.
    if (eng::Sprite* picture = target_->sprite()) picture->visit(renderer, eng::Affine::identity());
}

}  // namespace zib
