#pragma once
// How text is measured. Labels ask a FontMetrics for advances and line
// heights; the default, FixedMetrics, depends on no font file, so layout
// results (line cuts, sizes) are the same on every machine. A FreeType
// provider can replace it behind the same interface.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The advance of one code point at the font size.
    virtual float advance(char32_t codePoint, float size) const = 0;
    virtual float lineHeight(float size) const = 0;

    // The metrics labels use; never null. Main thread only.
    static const FontMetrics& current();
    // Replaces them (null restores FixedMetrics).
    static void setCurrent(std::shared_ptr<const FontMetrics> metrics);
};

// 0.5 x size for code points below U+1100, 1.0 x size for all others (the
// CJK ranges and beyond); lines 1.25 x size high.
class FixedMetrics final : public FontMetrics {
public:
    float advance(char32_t codePoint, float size) const override {
        return codePoint < 0x1100 ? 0.5f * size : size;
    }
    float lineHeight(float size) const override { return 1.25f * size; }
};

struct TextLine {
    std::string text;  // UTF-8, as it is in the source text
    float width = 0;
};

// Lays text out in lines. "\n" always breaks. With maxWidth > 0 a line
// breaks before the space-separated word that would overflow it (the
// spaces at the break are dropped); characters from U+1100 on break
// anywhere; a word longer than the width is cut by characters (at least one
// per line). An empty text gives no lines.
std::vector<TextLine> layoutText(std::string_view text, float size, float maxWidth,
                                 const FontMetrics& metrics);

}  // namespace eng
