#include "gui/light_layer.h"

namespace zib {

bool LightLayer::init() {
    if (!eng::Node::init()) return false;
    setName("LightLayer");
    setCascadeOpacityEnabled(true);
    lightHolder_ = eng::Node::create();
    return lightHolder_ != nullptr;
}

void LightLayer::addLightNode(const eng::ValueMap& record) {
    if (!lightHolder_) return;
    const bool dark = record.at("type").asInt() == 0;
    eng::ColorLayer* rect =
        eng::ColorLayer::create(dark ? eng::Color4B(0, 0, 0, 255) : eng::Color4B(255, 255, 255, 50),
                                record.at("width").asFloat(), record.at("height").asFloat());
    if (!rect) return;
    rect->setPosition(record.at("x").asFloat(), record.at("y").asFloat());
    lightHolder_->addChild(rect);
}

void LightLayer::reset() {
    if (lightHolder_) lightHolder_->removeAllChildren();
}

LightLayer::~LightLayer() {
    if (lightHolder_) {
        lightHolder_->removeAllChildren();
        lightHolder_->removeFromParent();
    }
}

}  // namespace zib
