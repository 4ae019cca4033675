#pragma once
// The base of the screen-space effects drawn over the battle: they sample the
// picture the battle scene renders its world into (the canvas texture) and
// draw through numbered shader programs. An effect whose lifetime ended says
// so with isFinished, and its owner removes it. Main thread only.
#include "engine/core/node.h"

namespace eng {
class Texture;
}

namespace zib {

class PostEffectBase : public eng::Node {
public:
    bool isFinished() const { return finished_; }

    // The running battle scene's canvas texture; null outside a battle or
    // while the canvas draws without one.
    static eng::Texture* canvasTexture();
    // Whether the battle lets screen effects draw now: the screen-shader
    // switch is on and the battle's lighting holds no light.
    static bool sceneAllowsEffects();
    // The window in pixels.
    static eng::Size windowSize();

protected:
    bool finished_ = false;
};

}  // namespace zib
