#include "gui/light_layer.h"

namespace zib {

bool LightLayer::init() {
    if (!eng::Node::init()) return false;
    setName("LightLayer");
    setCascadeOpacityEnabled(true);
    lightHolder_ = eng::Node::create();
    return lightHolder_ != nullptr;
}

LightLayer::~LightLayer() {
    if (lightHolder_) {
        lightHolder_->removeAllChildren();
        lightHolder_->removeFromParent();
    }
}

}  // namespace zib
