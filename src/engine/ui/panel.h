#pragma once
// The layout widget: a container with an optional background colour (none,
// solid, or a gradient drawn as its start colour) at its own opacity, an
// optional background picture (plain or nine-slice, removable), and
// clipping of its children to its rect. Touch off by default; a
// touch-enabled panel takes (and, swallowing, masks) the touches on it.
// Anchor (0, 0). Main thread only.
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class BackgroundColorType { None = 0, Solid = 1, Gradient = 2 };

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;

    void setBackGroundColorType(BackgroundColorType type);
    BackgroundColorType backGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color);
    // A gradient is drawn as its start colour.
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& backGroundColor() const { return bgColor_; }
    const Color3B& backGroundEndColor() const { return bgEndColor_; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t backGroundColorOpacity() const { return bgOpacity_; }
    // The layer that draws the colour; null while the type is None.
    ColorLayer* backGroundColorLayer() const { return colorLayer_; }

    // A missing picture leaves no background picture (one log line).
    void setBackGroundImage(const std::string& name, ResType type = ResType::File);
    void setBackGroundImageScale9Enabled(bool on);
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(const Rect& insets);
    const Rect& backGroundImageCapInsets() const { return bgInsets_; }
    void removeBackGroundImage();
    // Null when there is none.
    Picture* backGroundImage() const { return bgImage_; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void visit(Renderer& renderer, const Affine& parentTransform) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void layoutBackground();

    BackgroundColorType colorType_ = BackgroundColorType::None;
    Color3B bgColor_{255, 255, 255};
    Color3B bgEndColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    ColorLayer* colorLayer_ = nullptr;  // a protected child
    Picture* bgImage_ = nullptr;        // a protected child
    bool bgScale9_ = false;
    Rect bgInsets_;
    bool clipping_ = false;
};
using Layout = Panel;

}  // namespace eng::ui
