#pragma once
// Scene transitions. A transition is handed to Engine::replaceScene in place
// of the scene it brings in. When it starts (step 1 of a frame) the old
// scene gets onExitTransitionStarted and the new one onEnter, and from then
// on the engine's running scene is the new one. It advances in step 1 of the
// following frames by the unscaled dt; when its time is up the old scene
// gets onExit and cleanup, then the new one onEnterTransitionFinished.
// Input is ignored while it runs.
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float seconds, Scene* scene);

    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    // elapsed / duration in [0, 1]; 1 for a duration of 0.
    float progress() const;
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    bool isDone() const { return progress() >= 1.0f; }

    // Engine-side steps of the transition.
    void start(Scene* outgoing) { out_ = outgoing; }
    void advance(float dt) { elapsed_ += dt; }
    void finish() { out_ = nullptr; }
    // Draws both scenes as the transition shows them now.
    virtual void visitScenes(Renderer& renderer) = 0;

private:
    float duration_ = 0;
    float elapsed_ = 0;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
};

// First half: the old scene fades to the colour; second half: the new scene
// fades in from it.
class FadeTransition : public TransitionScene {
public:
    static FadeTransition* create(float seconds, Scene* scene,
                                  const Color3B& color = Color3B::black());
    bool init(float seconds, Scene* scene, const Color3B& color);
    void visitScenes(Renderer& renderer) override;
    const Color3B& fadeColor() const { return color_; }

private:
    using Scene::init;
    Color3B color_;
};
using TransitionFade = FadeTransition;

}  // namespace eng
