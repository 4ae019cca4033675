#include "engine/tmx/layer_node.h"

#include <algorithm>
#include <cmath>

namespace eng::tmx {

LayerNode* LayerNode::create(const Map& map, const TileLayer& layer) {
    return createAuto<LayerNode>(map, layer);
}

bool LayerNode::init(const Map& map, const TileLayer& layer) {
    if (!Node::init() || layer.columns < 1 || layer.rows < 1) return false;
    columns_ = layer.columns;
    rows_ = layer.rows;
    tileSize_ = map.tileSize();
    setName(layer.name);
    setAnchorPoint(Vec2{0, 0});
    setContentSize(Size{static_cast<float>(columns_ * tileSize_.width),
                        static_cast<float>(rows_ * tileSize_.height)});
    setPosition(placeOf(map, layer));
    setVisible(layer.visible);
    const float opacity = std::clamp(layer.opacity, 0.0f, 1.0f);
    setOpacity(static_cast<uint8_t>(std::lround(opacity * 255.0f)));
    // The tiles inherit the layer's opacity.
    setCascadeOpacityEnabled(true);
    return true;
}

Vec2 LayerNode::placeOf(const Map& map, const TileLayer& layer) {
    const GridSize tile = map.tileSize();
    return Vec2{static_cast<float>(layer.tileX * tile.width + layer.offsetX),
                static_cast<float>(layer.tileY * tile.height - layer.offsetY)};
}

}  // namespace eng::tmx
