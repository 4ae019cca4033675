/*
 * Draws a check box from five overlaid pictures and flips its selection when a touch is released
 * inside. What shows depends on the selection flag and the base widget's look; applyLook turns the
 * two into visibility and grey states whenever either changes. Loading a picture, cloning and
 * resizing also go through layoutRenderers, which centres the pictures in the content size. The
 * loaders use the pictures without a check, so init must have succeeded before them.
 */
#include "engine/ui/check_box.h"

namespace eng::ui {

CheckBox* CheckBox::create() {
    return createAuto<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, ResType type) {
    CheckBox* c = create();
    // The cross goes third, before the disabled pictures; the empty names are the pressed
    // background, the disabled background and the disabled cross.
    if (c) c->loadTextures(background, {}, cross, {}, {}, type);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    back_ = Picture::create();
    backSelected_ = Picture::create();
    backDisabled_ = Picture::create();
    cross_ = Picture::create();
    crossDisabled_ = Picture::create();
    if (!back_ || !backSelected_ || !backDisabled_ || !cross_ || !crossDisabled_) return false;
    // Backgrounds sit at -2 and crosses at -1, so a cross draws over its box.
    addProtectedChild(back_, -2);
    addProtectedChild(backSelected_, -2);
    addProtectedChild(backDisabled_, -2);
    addProtectedChild(cross_, -1);
    addProtectedChild(crossDisabled_, -1);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    applyLook();
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, ResType type) {
    load(back_, background, type);
    load(backSelected_, backgroundSelected, type);
    load(cross_, cross, type);
    load(backDisabled_, backgroundDisabled, type);
    load(crossDisabled_, crossDisabled, type);
}

void CheckBox::load(Picture* p, const std::string& name, ResType type) {
    p->load(name, type);
    // Only the background sets the size, but any of the five may have changed, so layout and look
    // are redone for each load.
    updateSizeFromRenderer();
    layoutRenderers();
    applyLook();
}

void CheckBox::loadTextureBackGround(const std::string& name, ResType type) {
    load(back_, name, type);
}
void CheckBox::loadTextureBackGroundSelected(const std::string& name, ResType type) {
    load(backSelected_, name, type);
}
void CheckBox::loadTextureFrontCross(const std::string& name, ResType type) {
    load(cross_, name, type);
}
void CheckBox::loadTextureBackGroundDisabled(const std::string& name, ResType type) {
    load(backDisabled_, name, type);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, ResType type) {
    load(crossDisabled_, name, type);
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    applyLook();
}

void CheckBox::releaseUpEvent() {
    // Handlers run below may drop the last other reference to this box; this one keeps it alive
    // until the method returns.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    // Flipped after the base call, so a click handler still reads the old selection while the
    // listener gets the new one.
    selected_ = !selected_;
    applyLook();
    if (callback_) {
        // The copy lets a listener replace itself through addEventListener without destroying the
        // function being run.
        EventCallback cb = callback_;
        cb(this, selected_ ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
    }
}

Size CheckBox::virtualRendererSize() const {
    return back_ ? back_->originalSize() : Size{};
}

void CheckBox::onSizeChanged() {
    layoutRenderers();
}

void CheckBox::layoutRenderers() {
    // Size and look hooks may run before init has made the pictures.
    if (!back_) return;
    const Size& s = contentSize();
    const Size stretch = isIgnoreContentAdaptWithSize() ? Size{} : s;
    for (Picture* p : {back_, backSelected_, backDisabled_, cross_, crossDisabled_}) {
        p->setPreferredSize(stretch);
        p->setPosition(s.width / 2, s.height / 2);
    }
}

void CheckBox::onLookChanged(Look) {
    applyLook();
}

void CheckBox::applyLook() {
    if (!back_) return;
    const Look l = look();
    // A special picture counts only when loaded. A selected, disabled box without disabled
    // pictures therefore shows its normal background and cross, both grey.
    const bool pressedBack = l == Look::Pressed && !backSelected_->isEmpty();
    const bool disabledBack = l == Look::Disabled && !backDisabled_->isEmpty();
    back_->setVisible(!pressedBack && !disabledBack);
    back_->setState(l == Look::Disabled && !disabledBack ? NineSlice::State::Grey
                                                         : NineSlice::State::Normal);
    backSelected_->setVisible(pressedBack);
    backDisabled_->setVisible(disabledBack);
    const bool disabledCross = l == Look::Disabled && !crossDisabled_->isEmpty();
    cross_->setVisible(selected_ && !disabledCross);
    cross_->setState(l == Look::Disabled && !disabledCross ? NineSlice::State::Grey
                                                           : NineSlice::State::Normal);
    crossDisabled_->setVisible(selected_ && disabledCross);
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const CheckBox*>(model);
    if (!m) return;
    back_->copyFrom(*m->back_);
    backSelected_->copyFrom(*m->backSelected_);
    backDisabled_->copyFrom(*m->backDisabled_);
    cross_->copyFrom(*m->cross_);
    crossDisabled_->copyFrom(*m->crossDisabled_);
    selected_ = m->selected_;
    updateSizeFromRenderer();
    layoutRenderers();
    applyLook();
}

}  // namespace eng::ui
