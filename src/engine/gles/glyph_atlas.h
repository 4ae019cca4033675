#pragma once
// Glyph pictures for labels: FreeType renders each glyph once per font and
// pixel size into texture pages the back end draws from. A label's own font
// file is used when it has one; otherwise, and for characters its font
// lacks, the default font (a CJK-capable system font). Main thread only,
// with the back end's context current.
#include <GLES2/gl2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace eng::gles {

struct Glyph {
    int page = 0;
    // The picture's corners in its page (v = 0 at the page's first row).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // In pixels: the picture's size, its left and top edges from the pen on
    // the baseline (y up), and the font's advance.
    int width = 0, height = 0;
    int left = 0, top = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The font used where a label names none or its font lacks a character.
    void setDefaultFont(std::string path);
    const std::string& defaultFont() const { return defaultFont_; }

    // The glyph of a code point in the font (empty path: the default font),
    // falling back to the default font; null when neither has it or no font
    // can be opened (logged once per font).
    const Glyph* glyph(const std::string& fontPath, char32_t codePoint, int pixelSize);
    // The ascender and descender (negative) in pixels of the font a label
    // would use.
    bool lineMetrics(const std::string& fontPath, int pixelSize, float* ascender, float* descender);
    GLuint pageTexture(int page) const;
    // The system fonts looked for when no default font was set.
    static std::string findSystemFont();

private:
    struct Face;
    Face* face(const std::string& path);
    const Glyph* render(Face& face, uint32_t faceIndex, char32_t cp, int pixelSize);
    bool place(int w, int h, int* page, int* x, int* y);

    void* library_ = nullptr;  // FT_Library
    std::string defaultFont_;
    std::map<std::string, std::unique_ptr<Face>> faces_;
    // (face number, pixel size, code point) -> glyph; null marks a code
    // point the face lacks.
    std::map<std::tuple<uint32_t, int, char32_t>, std::unique_ptr<Glyph>> glyphs_;
    std::vector<GLuint> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace eng::gles
