/*
 * Shows a string through one protected Label and keeps the widget's size and the label's fit in
 * step with it. The font name and size are stored here and pushed to the label by applyFont and
 * applyFontSize, which handle both font files and system fonts. Setters that can alter the text's
 * extent end in textChanged, which updates the widget's size and then refits the label; colour,
 * shadow and alignment go straight to the label.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>

#include "engine/base/utf8.h"
#include "engine/ui/label_box.h"

namespace eng::ui {

// The name's extension picks the kind of font, whatever its case: "Title.TTF" yields "ttf" and
// loads as a font file, while "Arial" has no dot and is taken as a system font name. An empty name
// keeps the label's present font and changes only its size.
void applyFont(Label& label, const std::string& fontName, float size) {
    if (fontName.empty()) {
        applyFontSize(label, size);
        return;
    }
    std::string ext;
    if (size_t dot = fontName.rfind('.'); dot != std::string::npos) ext = fontName.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of a non-ASCII name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "ttf" || ext == "otf" || ext == "ttc") {
        // Starting from the label's current config preserves the fields not set here. On success
        // the size has gone in with it, so the system font size is left alone.
        TtfConfig config = label.ttfConfig();
        config.fontFilePath = fontName;
        config.fontSize = size;
        if (label.setTTFConfig(config)) return;
        // The label fell back to the system font of that name.
    } else {
        label.setSystemFontName(fontName);
    }
    label.setSystemFontSize(size);
}

void applyFontSize(Label& label, float size) {
    if (label.isSystemFont()) {
        label.setSystemFontSize(size);
        return;
    }
    TtfConfig config = label.ttfConfig();
    config.fontSize = size;
    label.setTTFConfig(config);
}

Text* Text::create() {
    return createAuto<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // The size goes first because setFontName applies the stored size together with the name, so
    // the named font is set up at its final size.
    t->setFontSize(fontSize);
    t->setFontName(fontName);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    label_ = Label::create();
    if (!label_) return false;
    addProtectedChild(label_, 0);
    applyFont(*label_, fontName_, fontSize_);
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    textChanged();
}

const std::string& Text::string() const {
    return label_->string();
}

size_t Text::stringLength() const {
    return utf8::length(label_->string());
}

void Text::setFontName(const std::string& name) {
    fontName_ = name;
    applyFont(*label_, fontName_, fontSize_);
    textChanged();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    applyFontSize(*label_, fontSize_);
    textChanged();
}

void Text::setTextColor(const Color4B& color) {
    label_->setTextColor(color);
}

const Color4B& Text::textColor() const {
    return label_->textColor();
}

void Text::enableOutline(const Color4B& color, int size) {
    label_->enableOutline(color, size);
    textChanged();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blur) {
    label_->enableShadow(color, offset, blur);
}

void Text::disableEffect() {
    label_->disableEffects();
    textChanged();
}

void Text::setTextAreaSize(const Size& size) {
    // The label gets its box before textChanged measures it.
    label_->setDimensions(size.width, size.height);
    setContentSize(size);
    textChanged();
}

Size Text::textAreaSize() const {
    return label_->dimensions();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    label_->setHorizontalAlignment(a);
}

TextHAlignment Text::textHorizontalAlignment() const {
    return label_->horizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
    label_->setVerticalAlignment(a);
}

TextVAlignment Text::textVerticalAlignment() const {
    return label_->verticalAlignment();
}

Size Text::virtualRendererSize() const {
    return label_ ? label_->contentSize() : Size{};
}

void Text::textChanged() {
    updateSizeFromRenderer();
    // Called directly because new text can leave the widget's size as it was, and the label must
    // still be refitted.
    onSizeChanged();
}

void Text::onSizeChanged() {
    // The label is null until init creates it, and a size change may come earlier.
    if (label_) fitLabelToBox(*label_, contentSize(), isIgnoreContentAdaptWithSize());
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    const Label& l = *m->label_;
    fontName_ = m->fontName_;
    fontSize_ = m->fontSize_;
    // Works on the label directly instead of through the setters, so the single textChanged at the
    // end measures and fits once, with font, box, effects and string all in place.
    applyFont(*label_, fontName_, fontSize_);
    label_->setDimensions(l.dimensions().width, l.dimensions().height);
    label_->setAlignment(l.horizontalAlignment(), l.verticalAlignment());
    label_->setTextColor(l.textColor());
    if (l.isOutlineEnabled()) label_->enableOutline(l.outlineColor(), l.outlineSize());
    if (l.isShadowEnabled())
        label_->enableShadow(l.shadowColor(), l.shadowOffset(), l.shadowBlur());
    label_->setString(l.string());
    textChanged();
}

}  // namespace eng::ui
