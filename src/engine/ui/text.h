#pragma once
// A text widget over a Label (its protected renderer). The content size is
// the measured text (FontMetrics) while content adaptation is ignored (the
// default); otherwise the size set by hand, which the text wraps in. Touch
// off by default. Main thread only.
#include <string>

#include "engine/nodes/label.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// A name with a font-file extension (.ttf, .otf, .ttc, any case) is used as
// a TrueType file, falling back to the system font of that name when the
// file is missing; any other name is a system font.
// An empty name keeps the label's font.
void applyFont(Label& label, const std::string& fontName, float size);
// The size of whichever font the label uses now.
void applyFontSize(Label& label, float size);

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    // UTF-8, kept exactly.
    void setString(const std::string& text);
    const std::string& string() const;
    // In UTF-8 characters.
    size_t stringLength() const;

    // The name as given (also when the file fell back to a system font).
    void setFontName(const std::string& name);
    const std::string& fontName() const { return fontName_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color);
    const Color4B& textColor() const;
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = {0, 0, 0, 255}, const Size& offset = {2, -2},
                      int blur = 0);
    void disableEffect();

    // Fixes the label's box (zero parts are measured).
    void setTextAreaSize(const Size& size);
    Size textAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment textHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment a);
    TextVAlignment textVerticalAlignment() const;

    Label* renderer() const { return label_; }
    Size virtualRendererSize() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void textChanged();

    Label* label_ = nullptr;  // a protected child
    std::string fontName_;
    float fontSize_ = 10;
};

}  // namespace eng::ui
