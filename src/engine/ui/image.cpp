/*
 * Shows one picture as a widget and keeps the picture's layout in step with the widget's size.
 * Loading, cloning and nine-slice changes all end in onSizeChanged, which centres the picture and
 * either stretches it to the content size or leaves it unstretched.
 */
#include "engine/ui/image.h"

namespace eng::ui {

Image* Image::create() {
    return createAuto<Image>();
}

Image* Image::create(const std::string& name, ResType type) {
    Image* i = create();
    if (i) i->loadTexture(name, type);
    return i;
}

bool Image::init() {
    if (!Widget::init()) return false;
    renderer_ = Picture::create();
    if (!renderer_) return false;
    addProtectedChild(renderer_, -1);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool Image::loadTexture(const std::string& name, ResType type) {
    const bool ok = renderer_->load(name, type);
    updateSizeFromRenderer();
    // Called directly, so a new picture is laid out even when the content size stays the same.
    onSizeChanged();
    return ok;
}

void Image::setScale9Enabled(bool on) {
    renderer_->setScale9Enabled(on);
    if (on && isIgnoreContentAdaptWithSize()) {
        // Without a size set by hand, the current one is taken over first: a 64 by 32 image stays
        // 64 by 32 once adaptation stops.
        if (customSize().width <= 0 && customSize().height <= 0)
            Widget::setContentSize(contentSize());
        ignoreContentAdaptWithSize(false);
    }
    onSizeChanged();
}

Size Image::virtualRendererSize() const {
    return renderer_ ? renderer_->originalSize() : Size{};
}

void Image::onSizeChanged() {
    if (!renderer_) return;
    const Size& s = contentSize();
    renderer_->setPreferredSize(isIgnoreContentAdaptWithSize() ? Size{} : s);
    renderer_->setPosition(s.width / 2, s.height / 2);
}

Widget* Image::createCloneInstance() const {
    return Image::create();
}

void Image::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const Image*>(model);
    if (!m) return;
    renderer_->copyFrom(*m->renderer_);
    updateSizeFromRenderer();
    onSizeChanged();
}

}  // namespace eng::ui
