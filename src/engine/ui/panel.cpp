/*
 * Draws a container widget's background and clips its children. The colour layer and the picture
 * are protected children made on demand; the setters store their value in a field and
 * layoutBackground pushes size, colour and opacity to whichever of the two exists. The fields
 * outlive the renderers, so a value set before a background exists is used once it is created.
 * With clipping on, visit wraps the children in a stencil pass.
 */
#include "engine/ui/panel.h"

#include "engine/render/renderer.h"

namespace eng::ui {
namespace {
// Backgrounds stay under every child, whatever z the game gives those.
constexpr int kColorZ = -(1 << 30);
// One step above the colour, so the picture is drawn over it.
constexpr int kImageZ = kColorZ + 1;
}  // namespace

Panel* Panel::create() {
    return createAuto<Panel>();
}

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    return true;
}

void Panel::setBackGroundColorType(BackgroundColorType type) {
    colorType_ = type;
    if (type == BackgroundColorType::None) {
        // The pointer is cleared right after the removal, as layoutBackground and the getter go by
        // it alone.
        if (colorLayer_) removeProtectedChild(colorLayer_);
        colorLayer_ = nullptr;
        return;
    }
    if (!colorLayer_) {
        colorLayer_ = ColorLayer::create(Color4B(bgColor_, bgOpacity_), contentSize().width,
                                         contentSize().height);
        if (colorLayer_) addProtectedChild(colorLayer_, kColorZ);
    }
    layoutBackground();
}

void Panel::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    layoutBackground();
}

void Panel::setBackGroundColor(const Color3B& start, const Color3B& end) {
    bgColor_ = start;
    bgEndColor_ = end;
    layoutBackground();
}

void Panel::setBackGroundColorOpacity(uint8_t opacity) {
    bgOpacity_ = opacity;
    layoutBackground();
}

void Panel::setBackGroundImage(const std::string& name, ResType type) {
    if (name.empty()) {
        removeBackGroundImage();
        return;
    }
    if (!bgImage_) {
        bgImage_ = Picture::create();
        if (!bgImage_) return;
        addProtectedChild(bgImage_, kImageZ);
    }
    // Mode and insets are set before the load, so the renderer that the load builds already has
    // them.
    bgImage_->setScale9Enabled(bgScale9_);
    bgImage_->setCapInsets(bgInsets_);
    if (!bgImage_->load(name, type)) {
        // A failed load drops the picture that was showing before as well; the old one does not
        // come back.
        removeBackGroundImage();
        return;
    }
    layoutBackground();
}

void Panel::setBackGroundImageScale9Enabled(bool on) {
    bgScale9_ = on;
    if (bgImage_) bgImage_->setScale9Enabled(on);
    layoutBackground();
}

void Panel::setBackGroundImageCapInsets(const Rect& insets) {
    bgInsets_ = insets;
    if (bgImage_) bgImage_->setCapInsets(insets);
}

void Panel::removeBackGroundImage() {
    if (bgImage_) removeProtectedChild(bgImage_);
    bgImage_ = nullptr;
}

void Panel::onSizeChanged() {
    layoutBackground();
}

void Panel::layoutBackground() {
    const Size& s = contentSize();
    if (colorLayer_) {
        colorLayer_->setContentSize(s);
        colorLayer_->setColor(bgColor_);
        colorLayer_->setOpacity(bgOpacity_);
    }
    if (bgImage_) {
        // A nine-slice background covers the panel; a plain one keeps its
        // own size, centred.
        bgImage_->setPreferredSize(bgScale9_ ? s : Size{});
        bgImage_->setPosition(s.width / 2, s.height / 2);
    }
}

// Without clipping the base class does the whole visit. With it, the order of commands matters:
// stencil begin, the mask quad between beginStencilMask and endStencilMask, the children, then
// stencil end.
void Panel::visit(Renderer& renderer, const Affine& parentTransform) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // This path does not go through Widget::visit, so the renderers are brought up to date here,
    // before the transform and size are read.
    adaptRenderers();
    const Affine world = parentTransform * nodeToParentTransform();
    RenderCommand begin;
    fillCommand(begin, CommandKind::StencilBegin, world);
    renderer.emit(std::move(begin));
    // The mask is the panel's own rect.
    renderer.beginStencilMask();
    RenderCommand mask;
    fillCommand(mask, CommandKind::QuadList, world);
    const Size& s = contentSize();
    mask.rect = {0, 0, s.width, s.height};
    const Color4B white;
    // Corners run bottom-left, bottom-right, top-left, top-right. The v coordinate is 1 at the
    // bottom and 0 at the top, against the upward y axis.
    mask.vertices = {{{0, 0}, {0, 1}, white},
                     {{s.width, 0}, {1, 1}, white},
                     {{0, s.height}, {0, 0}, white},
                     {{s.width, s.height}, {1, 0}, white}};
    renderer.emit(std::move(mask));
    renderer.endStencilMask();
    // Background and children are both visited inside the stencil, so both are cut to the panel's
    // rect.
    visitChildren(renderer, world);
    RenderCommand end;
    fillCommand(end, CommandKind::StencilEnd, world);
    renderer.emit(std::move(end));
}

Widget* Panel::createCloneInstance() const {
    return Panel::create();
}

void Panel::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const Panel*>(model);
    if (!m) return;
    clipping_ = m->clipping_;
    bgColor_ = m->bgColor_;
    bgEndColor_ = m->bgEndColor_;
    bgOpacity_ = m->bgOpacity_;
    // Comes after the colours and opacity, since it may create the layer from them.
    setBackGroundColorType(m->colorType_);
    bgScale9_ = m->bgScale9_;
    bgInsets_ = m->bgInsets_;
    // An old picture goes first, so a model without one leaves this panel without one too.
    removeBackGroundImage();
    if (m->bgImage_) {
        bgImage_ = Picture::create();
        if (bgImage_) {
            // The clone gets its own Picture with the same frame and look, and nothing is loaded
            // again by name.
            bgImage_->copyFrom(*m->bgImage_);
            addProtectedChild(bgImage_, kImageZ);
        }
    }
    layoutBackground();
}

}  // namespace eng::ui
