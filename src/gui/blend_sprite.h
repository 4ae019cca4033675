#pragma once
// A brightened copy of a picture: the picture drawn into a render texture
// with a colour added over it (source factor the destination colour,
// destination factor one), kept as one sprite. A highlighting button shows
// it while pressed. Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class RenderTarget;
class Sprite;
}  // namespace eng

namespace zib {

class BlendSprite : public eng::Node {
public:
    // Autoreleased; null when the node cannot be made (a missing frame gives
    // an empty picture).
    static BlendSprite* createWithContent(const std::string& frameName, const eng::Color4F& color);
    bool init(const std::string& frameName, const eng::Color4F& color);

    eng::Sprite* result() const { return result_.get(); }

private:
    using eng::Node::init;

    eng::RefPtr<eng::Sprite> result_;
    eng::RefPtr<eng::Sprite> colorSprite_;
    eng::RefPtr<eng::Sprite> source_;
    eng::RefPtr<eng::RenderTarget> composite_;
    eng::RefPtr<eng::RenderTarget> colorTarget_;
};

}  // namespace zib
