/*
 * Keeps the text, placeholder, mask and colours in fields and derives the label from them: a
 * setter that affects what is shown stores its value and calls refresh(), which picks string and
 * colour and then fits size and label. Text passes through clipped() before it is stored, so text_
 * stays within an enabled maximum. The keyboard steps change the state first and fire their event
 * last, so a listener sees the finished result. init() must have made the label before the font
 * and alignment setters run, since they use it unchecked.
 */
#include "engine/ui/text_input.h"

#include <algorithm>

#include "engine/base/utf8.h"
#include "engine/ui/label_box.h"
#include "engine/ui/text.h"

namespace eng::ui {

TextInput* TextInput::create() {
    return createAuto<TextInput>();
}

TextInput* TextInput::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
    TextInput* t = create();
    if (!t) return nullptr;
    // The size goes first because setFontName applies name and size together and so already uses
    // the final size.
    t->setFontSize(fontSize);
    t->setFontName(fontName);
    t->setPlaceHolder(placeholder);
    return t;
}

bool TextInput::init() {
    if (!Widget::init()) return false;
    label_ = Label::create();
    if (!label_) return false;
    addProtectedChild(label_, 0);
    applyFont(*label_, fontName_, fontSize_);
    setTouchEnabled(true);
    // Needs the label in place: the content size is taken from it at once through
    // virtualRendererSize().
    ignoreContentAdaptWithSize(true);
    refresh();
    return true;
}

// Steps over at most maxLength_ characters, so the cut never splits one. With a maximum of 2,
// "aéb" (4 bytes) moves pos 0, 1, 3 and gives "aé"; an enabled maximum of 0 gives an empty text.
std::string TextInput::clipped(const std::string& text) const {
    if (!maxLengthEnabled_) return text;
    size_t pos = 0;
    for (int n = 0; n < maxLength_ && pos < text.size(); ++n) utf8::next(text, pos);
    return text.substr(0, pos);
}

void TextInput::setString(const std::string& text) {
    text_ = clipped(text);
    refresh();
}

size_t TextInput::stringLength() const {
    return utf8::length(text_);
}

void TextInput::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextInput::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextInput::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

// Switching the limit on cuts the stored text for good; switching it off later does not bring the
// rest back.
void TextInput::setMaxLengthEnabled(bool on) {
    maxLengthEnabled_ = on;
    text_ = clipped(text_);
    refresh();
}

void TextInput::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    // While the limit is disabled this leaves the text whole and the number just waits.
    text_ = clipped(text_);
    refresh();
}

void TextInput::setPasswordEnabled(bool on) {
    password_ = on;
    refresh();
}

void TextInput::setPasswordStyleText(const std::string& mask) {
    mask_ = mask;
    refresh();
}

void TextInput::setFontName(const std::string& name) {
    fontName_ = name;
    applyFont(*label_, fontName_, fontSize_);
    refresh();
}

void TextInput::setFontSize(float size) {
    fontSize_ = size;
    applyFontSize(*label_, size);
    refresh();
}

void TextInput::setTextHorizontalAlignment(TextHAlignment a) {
    label_->setHorizontalAlignment(a);
}

void TextInput::setTextVerticalAlignment(TextVAlignment a) {
    label_->setVerticalAlignment(a);
}

void TextInput::attachWithIME() {
    if (attached_) return;
    // Set before the event, so a listener that calls attachWithIME() again returns at once.
    attached_ = true;
    fire(TextInputEvent::AttachWithIME);
}

void TextInput::detachWithIME() {
    if (!attached_) return;
    attached_ = false;
    fire(TextInputEvent::DetachWithIME);
}

void TextInput::insertText(const std::string& text) {
    // A listener may drop the last reference to this widget, and members are still used after the
    // events.
    RefPtr<TextInput> keep(this);
    attachWithIME();
    // Read after attaching, because the attach listener may itself have changed the text.
    const std::string before = text_;
    // With a maximum of 5, "abc" plus "defg" becomes "abcde"; a text already full stays the same
    // and fires nothing.
    text_ = clipped(text_ + text);
    refresh();
    if (text_ != before) fire(TextInputEvent::InsertText);
}

void TextInput::deleteBackward() {
    RefPtr<TextInput> keep(this);
    attachWithIME();
    if (text_.empty()) return;
    // Back to the start of the last character (skip continuation bytes).
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    // For "aé" (bytes 61 C3 A9) cut starts at 2, steps back to 1 and "a" remains.
    text_.erase(cut);
    refresh();
    fire(TextInputEvent::DeleteBackward);
}

void TextInput::releaseUpEvent() {
    RefPtr<TextInput> keep(this);
    Widget::releaseUpEvent();
    attachWithIME();
}

const std::string& TextInput::shownText() const {
    return label_->string();
}

void TextInput::refresh() {
    if (!label_) return;
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else if (password_) {
        std::string shown;
        // The mask repeats per character, not per byte: "é1" with mask "*" shows "**".
        for (size_t i = 0, n = utf8::length(text_); i < n; ++i) shown += mask_;
        label_->setString(shown);
        label_->setTextColor(textColor_);
    } else {
        label_->setString(text_);
        label_->setTextColor(textColor_);
    }
    // This does nothing while a hand-set size is in use, so the label is fitted by the direct call
    // that follows.
    updateSizeFromRenderer();
    onSizeChanged();
}

void TextInput::fire(TextInputEvent e) {
    if (!callback_) return;
    // A copy, so the listener may replace itself while it runs.
    EventCallback cb = callback_;
    cb(this, e);
}

Size TextInput::virtualRendererSize() const {
    return label_ ? label_->contentSize() : Size{};
}

void TextInput::onSizeChanged() {
    if (label_) fitLabelToBox(*label_, contentSize(), isIgnoreContentAdaptWithSize());
}

Widget* TextInput::createCloneInstance() const {
    return TextInput::create();
}

// Runs after the base properties are copied. Fields are assigned directly so that one refresh() at
// the end shows them all; the attached state is not copied, so a clone starts detached.
void TextInput::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const TextInput*>(model);
    if (!m) return;
    placeholder_ = m->placeholder_;
    placeholderColor_ = m->placeholderColor_;
    textColor_ = m->textColor_;
    maxLengthEnabled_ = m->maxLengthEnabled_;
    maxLength_ = m->maxLength_;
    password_ = m->password_;
    mask_ = m->mask_;
    fontName_ = m->fontName_;
    fontSize_ = m->fontSize_;
    applyFont(*label_, fontName_, fontSize_);
    label_->setAlignment(m->label_->horizontalAlignment(), m->label_->verticalAlignment());
    text_ = m->text_;
    refresh();
}

}  // namespace eng::ui
