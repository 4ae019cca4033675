#pragma once
// One buff icon of the battle HUD's buff row: the buff's picture with a dark
// radial shade that grows as the buff runs out, an optional count (the
// buff's level) and a tip shown on a tap. Its tag is the buff id it stands
// for. Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/nodes/shape.h"
#include "engine/render/render_target.h"
#include "engine/ui/image.h"

namespace eng {
class Label;
class ProgressNode;
}  // namespace eng

namespace zib {

class BuffSprite : public eng::ui::Image {
public:
    // Autoreleased; null when the frame is not in the frame store.
    static BuffSprite* createWithSpriteFrameName(const std::string& frame);
    bool init(const std::string& frame);
    using eng::ui::Image::init;

    // The shade covers fraction (clamped to 0..1) of the disc.
    void setProgress(float fraction);
    void setTip(const std::string& tip) { tip_ = tip; }
    const std::string& tip() const { return tip_; }
    // The count label, made on the first text that is not empty.
    void setText(const std::string& text);

    // Null when the icon is too small for one.
    eng::ProgressNode* shade() const { return shade_; }
    eng::Label* countLabel() const { return count_; }

private:
    void showTip();

    std::string tip_;
    eng::Label* count_ = nullptr;
    eng::ProgressNode* shade_ = nullptr;
    eng::RefPtr<eng::ShapeNode> disc_;
    eng::RefPtr<eng::RenderTarget> discPicture_;
};

}  // namespace zib
