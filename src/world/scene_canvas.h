#pragma once
// The node of the battle scene that holds the world's layers. While screen
// shader effects are on, the map has no lights and the battle is not paused,
// it draws them into a render texture the size of the view's frame and
// shows that picture (at global z -1), so the post effects can sample it;
// otherwise its layers draw as usual.
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class RenderTarget;
}

namespace zib {

class BattleScene;
class LightLayer;

// not built yet: the picture's crop when a fixed-width view shows less than
// the design height, and drawSceneWithRenderTexture (shader 99).
class SceneCanvas : public eng::Node {
public:
    // Autoreleased; scene is the battle scene it draws for (not owned).
    static SceneCanvas* create(BattleScene* scene);
    bool init(BattleScene* scene);
    using eng::Node::init;
    ~SceneCanvas() override;

    void visit(eng::Renderer& renderer, const eng::Affine& parentTransform) override;
    // Whether the next visit goes through the render texture.
    bool drawsThroughTexture() const;
    eng::RenderTarget* getRenderTexture() const { return target_.get(); }

private:
    BattleScene* scene_ = nullptr;
    eng::RefPtr<eng::RenderTarget> target_;
};

}  // namespace zib
