/*
 * Layers a title over three pictures, for the normal, pressed and disabled looks, and shows at
 * most one picture at a time. init() creates these children, and the setters rely on them being
 * there. Changes pass through up to three steps: updateSizeFromRenderer() takes the size from the
 * normal picture or the title, layoutRenderers() centres the children in that size, and
 * applyLook() sets visibility, grey state and zoom from the current look.
 */
#include "engine/ui/button.h"

#include "engine/ui/text.h"

namespace eng::ui {
namespace {
constexpr int kPictureZ = -1;
constexpr int kTitleZ = 1;
}  // namespace

Button* Button::create() {
    return createAuto<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, ResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    normal_ = Picture::create();
    pressed_ = Picture::create();
    disabled_ = Picture::create();
    title_ = Label::create();
    // Nothing is attached until all four children exist, so a failed creation ends init() before
    // any of them is added.
    if (!normal_ || !pressed_ || !disabled_ || !title_) return false;
    addProtectedChild(normal_, kPictureZ);
    addProtectedChild(pressed_, kPictureZ);
    addProtectedChild(disabled_, kPictureZ);
    addProtectedChild(title_, kTitleZ);
    applyFont(*title_, titleFont_, titleSize_);
    setTouchEnabled(true);
    // From here the button's size follows virtualRendererSize() until adaptation is turned off, as
    // setScale9Enabled() does.
    ignoreContentAdaptWithSize(true);
    applyLook();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, ResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// Shared path of the three texture loaders. The slice mode and insets go in before the load, so a
// picture loaded late matches the earlier settings. The size is updated before the layout, which
// reads it, and the look comes last because it depends on which pictures are empty.
void Button::loadInto(Picture* picture, const std::string& name, ResType type) {
    picture->setScale9Enabled(scale9_);
    picture->setCapInsets(insets_);
    picture->load(name, type);
    updateSizeFromRenderer();
    layoutRenderers();
    applyLook();
}

void Button::loadTextureNormal(const std::string& name, ResType type) {
    loadInto(normal_, name, type);
}

void Button::loadTexturePressed(const std::string& name, ResType type) {
    loadInto(pressed_, name, type);
}

void Button::loadTextureDisabled(const std::string& name, ResType type) {
    loadInto(disabled_, name, type);
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    for (Picture* p : {normal_, pressed_, disabled_}) p->setScale9Enabled(on);
    // Turning slicing off again does not restore adaptation, so the button keeps a fixed size.
    if (on && isIgnoreContentAdaptWithSize()) {
        // Stretch to the size shown now unless one was set by hand.
        if (customSize().width <= 0 && customSize().height <= 0)
            Widget::setContentSize(contentSize());
        ignoreContentAdaptWithSize(false);
    }
    layoutRenderers();
    applyLook();
}

void Button::setCapInsets(const Rect& insets) {
    insets_ = insets;
    for (Picture* p : {normal_, pressed_, disabled_}) p->setCapInsets(insets);
}

void Button::setPressedActionEnabled(bool on) {
    pressedAction_ = on;
    applyLook();
}

void Button::setZoomScale(float scale) {
    zoom_ = scale;
    applyLook();
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    // The title decides the button's size only while there is no normal picture; otherwise new
    // text is just centred again.
    if (normal_->isEmpty()) updateSizeFromRenderer();
    layoutRenderers();
}

const std::string& Button::titleText() const {
    return title_->string();
}

void Button::setTitleColor(const Color3B& color) {
    // Only the colour changes; the alpha already on the title is carried over.
    Color4B c = title_->textColor();
    title_->setTextColor(Color4B(color, c.a));
}

Color3B Button::titleColor() const {
    return title_->textColor().rgb();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    applyFontSize(*title_, size);
    layoutRenderers();
}

void Button::setTitleFontName(const std::string& name) {
    titleFont_ = name;
    applyFont(*title_, titleFont_, titleSize_);
    layoutRenderers();
}

// The pressed and disabled pictures never count towards the size, so the button does not resize
// when its look changes. The null tests cover calls made before init() has created the children.
Size Button::virtualRendererSize() const {
    if (normal_ && !normal_->isEmpty()) return normal_->originalSize();
    return title_ ? title_->contentSize() : Size{};
}

void Button::onSizeChanged() {
    layoutRenderers();
}

void Button::layoutRenderers() {
    if (!normal_) return;
    const Size& s = contentSize();
    // While the button adapts to its content, the pictures get an empty preferred size; with a
    // fixed size they get the full content size to fill.
    const Size stretch = isIgnoreContentAdaptWithSize() ? Size{} : s;
    for (Picture* p : {normal_, pressed_, disabled_}) {
        p->setPreferredSize(stretch);
        p->setPosition(s.width / 2, s.height / 2);
    }
    title_->setAnchorPoint({0.5f, 0.5f});
    title_->setPosition(s.width / 2, s.height / 2);
}

// The argument is ignored because applyLook() reads look() itself, which lets the setters call it
// too.
void Button::onLookChanged(Look) {
    applyLook();
}

// The normal picture stands in for a missing pressed or disabled one. With no disabled picture, a
// disabled button shows the normal one in grey. Every property is set on each call, so returning
// to the normal look also removes the grey and the zoom.
void Button::applyLook() {
    if (!normal_) return;
    const Look l = look();
    const bool hasPressed = !pressed_->isEmpty();
    const bool hasDisabled = !disabled_->isEmpty();
    normal_->setVisible(l == Look::Normal || (l == Look::Pressed && !hasPressed) ||
                        (l == Look::Disabled && !hasDisabled));
    pressed_->setVisible(l == Look::Pressed && hasPressed);
    disabled_->setVisible(l == Look::Disabled && hasDisabled);
    normal_->setState(l == Look::Disabled && !hasDisabled ? NineSlice::State::Grey
                                                          : NineSlice::State::Normal);
    // The zoom is an addition to full size: a zoom_ of 0.1 gives a scale of 1.1. A real pressed
    // picture grows only with pressedAction_ on, while a normal picture standing in for it grows
    // regardless.
    const float zoomed = 1.0f + zoom_;
    normal_->setScale(l == Look::Pressed && !hasPressed ? zoomed : 1.0f);
    pressed_->setScale(l == Look::Pressed && pressedAction_ ? zoomed : 1.0f);
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    scale9_ = m->scale9_;
    insets_ = m->insets_;
    pressedAction_ = m->pressedAction_;
    zoom_ = m->zoom_;
    normal_->copyFrom(*m->normal_);
    pressed_->copyFrom(*m->pressed_);
    disabled_->copyFrom(*m->disabled_);
    titleFont_ = m->titleFont_;
    titleSize_ = m->titleSize_;
    const Label& t = *m->title_;
    // The font is applied from this button's own fields, so they must be copied first.
    applyFont(*title_, titleFont_, titleSize_);
    title_->setTextColor(t.textColor());
    if (t.isOutlineEnabled()) title_->enableOutline(t.outlineColor(), t.outlineSize());
    if (t.isShadowEnabled())
        title_->enableShadow(t.shadowColor(), t.shadowOffset(), t.shadowBlur());
    title_->setScale(t.scaleX(), t.scaleY());
    title_->setString(t.string());
    // This waits until the pictures and the title text are copied, since either may determine the
    // size.
    updateSizeFromRenderer();
    layoutRenderers();
    applyLook();
}

}  // namespace eng::ui
