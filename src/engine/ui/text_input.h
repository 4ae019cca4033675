#pragma once
// A one-field text input over a Label (its protected renderer). It shows the
// text, or its password mask, or, while empty, the placeholder in the
// placeholder colour. There is no keyboard headless: attachWithIME /
// insertText / deleteBackward / detachWithIME stand for what a keyboard
// does, and the harness types through them (HeadlessApp::typeText). A touch
// that ends inside attaches. Each step fires its event:
//   AttachWithIME 0, DetachWithIME 1, InsertText 2, DeleteBackward 3.
// With a maximum length, the text is kept to that many UTF-8 characters
// (setString included), cut at a character boundary. Touch on by default.
// Main thread only.
#include <functional>
#include <string>

#include "engine/nodes/label.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class TextInputEvent {
    AttachWithIME = 0,
    DetachWithIME = 1,
    InsertText = 2,
    DeleteBackward = 3
};

class TextInput : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, TextInputEvent event)>;

    static TextInput* create();
    static TextInput* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize);
    bool init() override;

    // No event.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // In UTF-8 characters.
    size_t stringLength() const;

    void setPlaceHolder(const std::string& text);
    const std::string& placeHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& placeHolderColor() const { return placeholderColor_; }
    void setTextColor(const Color4B& color);
    const Color4B& textColor() const { return textColor_; }

    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // Characters; below 0 counts as 0.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return password_; }
    // The mask character(s) shown per character of the text; default "*".
    void setPasswordStyleText(const std::string& mask);
    const std::string& passwordStyleText() const { return mask_; }

    void setFontName(const std::string& name);
    const std::string& fontName() const { return fontName_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);

    // The keyboard's steps. insertText appends as much as the maximum length
    // leaves room for; it fires InsertText when anything was added.
    // deleteBackward removes the last character (DeleteBackward when there
    // was one). Both attach first when detached.
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    void insertText(const std::string& text);
    void deleteBackward();

    // One listener; a new one replaces the old. Not copied by clone().
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    // The text shown now (mask or placeholder included).
    const std::string& shownText() const;
    Label* renderer() const { return label_; }
    Size virtualRendererSize() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void releaseUpEvent() override;

private:
    std::string clipped(const std::string& text) const;
    void refresh();
    void fire(TextInputEvent e);

    Label* label_ = nullptr;  // a protected child
    std::string text_;
    std::string placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{127, 127, 127, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool password_ = false;
    std::string mask_ = "*";
    std::string fontName_;
    float fontSize_ = 20;
    bool attached_ = false;
    EventCallback callback_;
};
using TextField = TextInput;

}  // namespace eng::ui
