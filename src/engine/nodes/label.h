#pragma once
// Text labels. A TTF label names a font file; when the file is missing (or
// is no font) it falls back to the system font of the same name, with one
// log line. Both kinds are measured by FontMetrics::current(), so sizes do
// not depend on a font file; the glyphs themselves are left to a drawing
// back end (the command carries the text). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/nodes/font_metrics.h"
#include "engine/render/commands.h"

namespace eng {

enum class GlyphCollection { Dynamic, Nehe, Ascii, Custom };
enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TtfConfig {
    std::string fontFilePath;
    float fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::Dynamic;
    std::string customGlyphs;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
};

class Label : public Node {
public:
    // An empty system-font label.
    static Label* create();
    static Label* createWithTTF(const TtfConfig& config, const std::string& text,
                                TextHAlignment align = TextHAlignment::Left, int maxLineWidth = 0);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& dimensions = {},
                                TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = {},
                                       TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);

    bool init() override;

    // UTF-8, kept exactly as given.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }

    // A missing or unreadable file falls back to the system font of that
    // name (one log line); false then.
    bool setTTFConfig(const TtfConfig& config);
    const TtfConfig& ttfConfig() const { return ttf_; }
    void setSystemFontName(const std::string& name);
    const std::string& systemFontName() const { return systemFont_; }
    void setSystemFontSize(float size);
    // The size of whichever font is in use.
    float fontSize() const { return isSystemFont() ? systemSize_ : ttf_.fontSize; }
    bool isSystemFont() const { return systemFontInUse_; }

    void setHorizontalAlignment(TextHAlignment a) {
        hAlign_ = a;
        layout_.reset();
    }
    void setVerticalAlignment(TextVAlignment a) {
        vAlign_ = a;
        layout_.reset();
    }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlign_ = h;
        vAlign_ = v;
        layout_.reset();
    }
    TextHAlignment horizontalAlignment() const { return hAlign_; }
    TextVAlignment verticalAlignment() const { return vAlign_; }

    // A fixed size: a positive width also wraps the text; a positive height
    // fixes the height. Zero parts are measured.
    void setDimensions(float width, float height);
    Size dimensions() const { return dimensions_; }
    // Wraps at this width when no dimension width is set (0: no wrapping).
    void setMaxLineWidth(float width);
    float maxLineWidth() const { return maxLineWidth_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }

    void enableOutline(const Color4B& color, int size);
    void enableShadow(const Color4B& color = {0, 0, 0, 255}, const Size& offset = {2, -2},
                      int blur = 0);
    void disableEffects();
    bool isOutlineEnabled() const { return outline_ > 0; }
    int outlineSize() const { return outline_; }
    const Color4B& outlineColor() const { return outlineColor_; }
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& shadowColor() const { return shadowColor_; }
    const Size& shadowOffset() const { return shadowOffset_; }
    int shadowBlur() const { return shadowBlur_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& textColor() const { return textColor_; }

    // The lines as laid out now, and their count.
    const std::vector<TextLine>& lines() const { return lines_; }
    size_t lineCount() const { return lines_.size(); }
    float lineHeight() const;

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    // The same text, font, layout and effects.
    Node* createCloneNode() const override;

private:
    void relayout();
    // The layout drawn commands carry; made on first use after a change.
    std::shared_ptr<const TextLayout> textLayout() const;

    std::string text_;
    TtfConfig ttf_;
    std::string systemFont_ = "Arial";
    float systemSize_ = 12;
    bool systemFontInUse_ = true;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Size dimensions_;
    float maxLineWidth_ = 0;
    int outline_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_;
    int shadowBlur_ = 0;
    Color4B textColor_{255, 255, 255, 255};
    std::vector<TextLine> lines_;
    mutable std::shared_ptr<const TextLayout> layout_;
};

}  // namespace eng
