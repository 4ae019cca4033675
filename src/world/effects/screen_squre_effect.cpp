/*
 * Builds a four-sprite frame from a single picture, placing one mirrored copy flush in each corner
 * of the layer.
 */
#include "world/effects/screen_squre_effect.h"

#include "app/visible_rect.h"
#include "engine/nodes/sprite.h"

namespace zib {

ScreenSqureEffect* ScreenSqureEffect::create(const std::string& picture) {
    return eng::createAuto<ScreenSqureEffect>(picture);
}

bool ScreenSqureEffect::init(const std::string& picture) {
    if (!eng::Node::init()) return false;
    setName("ScreenSqureEffect");
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Only the horizontal scale follows the screen's logic ratio; the height stays as drawn.
    const float r = VisibleRect::getLogicRatio().x;
    // Top left, bottom left, top right, bottom right: one picture mirrored.
    const float scales[4][2] = {{r, 1.0f}, {r, -1.0f}, {-r, 1.0f}, {-r, -1.0f}};
    eng::Sprite* corners[4] = {};
    for (int i = 0; i < 4; ++i) {
        corners[i] = eng::Sprite::create(picture);
        // The corners are added as children only after all four have loaded, so a failure leaves
        // none attached.
        if (!corners[i]) return false;
        corners[i]->setScale(scales[i][0], scales[i][1]);
    }
    const eng::Size& layer = VisibleRect::getLayerSize();
    const eng::Size& size = corners[0]->contentSize();
    // Half the drawn size, which puts the outer edges on the layer's border: with r 1.5 and a
    // picture 200 wide, hw is 150.
    const float hw = r * size.width / 2.0f;
    const float hh = size.height / 2.0f;
    corners[0]->setPosition(hw, layer.height - hh);
    corners[1]->setPosition(hw, hh);
    corners[2]->setPosition(layer.width - hw, layer.height - hh);
    corners[3]->setPosition(layer.width - hw, hh);
    for (eng::Sprite* s : corners) addChild(s);
    return true;
}

}  // namespace zib
