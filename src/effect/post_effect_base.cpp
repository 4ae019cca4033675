/*
 * Gives screen effects their shared view of the battle: its canvas texture, its permission to draw
 * and the window size, looked up afresh on each call.
 */
#include "effect/post_effect_base.h"

#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/render/render_target.h"
#include "gui/light_layer.h"
#include "world/battle_scene.h"
#include "world/scene_canvas.h"

namespace zib {

eng::Texture* PostEffectBase::canvasTexture() {
    BattleScene* scene = GameContext::battleScene;
    if (!scene || !scene->getCanvas()) return nullptr;
    eng::RenderTarget* target = scene->getCanvas()->getRenderTexture();
    return target ? target->texture() : nullptr;
}

// Without a battle scene there are no lights to object, so the switch alone decides.
bool PostEffectBase::sceneAllowsEffects() {
    if (!GameContext::enableShader) return false;
    BattleScene* scene = GameContext::battleScene;
    const LightLayer* lights = scene ? scene->getLightLayer() : nullptr;
    return !(lights && lights->hasLights());
}

eng::Size PostEffectBase::windowSize() {
    return eng::Engine::get().view().frameSize();
}

}  // namespace zib
