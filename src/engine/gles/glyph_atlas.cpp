/*
 * Rasterises characters with FreeType and packs them into GL texture pages, so that drawing a
 * label needs only a texture and corner coordinates. A lookup goes from font path to an opened
 * face, then to a cache keyed by face number, pixel size and code point; a miss renders the
 * bitmap, finds it a spot on the newest page and uploads it. Failures are cached as null entries,
 * for fonts and glyphs alike, so neither is tried twice. Faces, glyphs and pages stay until the
 * destructor runs, which keeps returned glyph pointers valid for the atlas's lifetime.
 */
#include "engine/gles/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/base/log.h"

namespace eng::gles {
namespace {
constexpr int kPageSize = 1024;
// One empty texel to the right of and below a glyph, so linear filtering at its edge blends with
// transparency and not with a neighbour.
constexpr int kPadding = 1;
}  // namespace

struct GlyphAtlas::Face {
    FT_Face face = nullptr;
    uint32_t number = 0;
    int size = 0;  // the pixel size set last
};

GlyphAtlas::GlyphAtlas() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        ENG_LOGE("glyphs", "FreeType did not start: labels draw no text");
        lib = nullptr;
    }
    library_ = lib;
    defaultFont_ = findSystemFont();
}

// Faces go before the library, because FT_Done_FreeType also destroys the faces still open in it.
// A font that failed to open has a null entry, hence the check.
GlyphAtlas::~GlyphAtlas() {
    for (auto& [path, f] : faces_)
        if (f && f->face) FT_Done_Face(f->face);
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
    if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
}

std::string GlyphAtlas::findSystemFont() {
    // A CJK-capable font first: the game's texts are Chinese.
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : kCandidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return {};
}

// Glyphs already made stay cached under their own face's number, so older pointers survive the
// change; later lookups fall back to the new font.
void GlyphAtlas::setDefaultFont(std::string path) {
    defaultFont_ = std::move(path);
}

GlyphAtlas::Face* GlyphAtlas::face(const std::string& path) {
    if (path.empty() || !library_) return nullptr;
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second.get();
    FT_Face f = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &f) != 0) {
        ENG_LOGW("glyphs", "font %s cannot be opened: its labels use the default font",
                 path.c_str());
        faces_.emplace(path, nullptr);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->face = f;
    // Failed fonts count too, so numbers may skip but never repeat: with one failed entry in the
    // map, the next face gets 2.
    face->number = static_cast<uint32_t>(faces_.size() + 1);
    Face* raw = face.get();
    faces_.emplace(path, std::move(face));
    return raw;
}

bool GlyphAtlas::lineMetrics(const std::string& fontPath, int pixelSize, float* ascender,
                             float* descender) {
    Face* f = face(fontPath.empty() ? defaultFont_ : fontPath);
    if (!f && !fontPath.empty()) f = face(defaultFont_);
    if (!f) return false;
    const FT_Face ft = f->face;
    // Scales font units to pixels: 800 units of 1000 at size 20 give 16. A face that reports no
    // units counts as 1000, which avoids a division by zero.
    float upem = ft->units_per_EM > 0 ? static_cast<float>(ft->units_per_EM) : 1000.0f;
    *ascender = static_cast<float>(ft->ascender) * static_cast<float>(pixelSize) / upem;
    *descender = static_cast<float>(ft->descender) * static_cast<float>(pixelSize) / upem;
    return true;
}

const Glyph* GlyphAtlas::glyph(const std::string& fontPath, char32_t codePoint, int pixelSize) {
    const std::string& first = fontPath.empty() ? defaultFont_ : fontPath;
    const std::string* paths[] = {&first, &defaultFont_};
    for (const std::string* path : paths) {
        Face* f = face(*path);
        if (!f) continue;
        auto key = std::make_tuple(f->number, pixelSize, codePoint);
        auto it = glyphs_.find(key);
        if (it == glyphs_.end()) {
            const Glyph* g = render(*f, f->number, codePoint, pixelSize);
            // render() stores its result under this same key, null included, so the second find
            // always hits.
            it = glyphs_.find(key);
            if (!g) continue;
        }
        if (it->second) return it->second.get();
        // With an empty path the first entry is defaultFont_ itself, so comparing addresses spares
        // a second look in the same font.
        if (path == &defaultFont_) break;
    }
    return nullptr;
}

const Glyph* GlyphAtlas::render(Face& f, uint32_t faceIndex, char32_t cp, int pixelSize) {
    auto key = std::make_tuple(faceIndex, pixelSize, cp);
    FT_UInt index = FT_Get_Char_Index(f.face, static_cast<FT_ULong>(cp));
    if (index == 0) {
        glyphs_.emplace(key, nullptr);
        return nullptr;
    }
    if (f.size != pixelSize) {
        FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize));
        f.size = pixelSize;
    }
    if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER) != 0) {
        glyphs_.emplace(key, nullptr);
        return nullptr;
    }
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    auto g = std::make_unique<Glyph>();
    g->width = static_cast<int>(bm.width);
    g->height = static_cast<int>(bm.rows);
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->advance = static_cast<float>(slot->advance.x) / 64.0f;
    // A space has no bitmap but still yields a glyph, because its advance must move the pen; its
    // page and corners stay 0.
    if (g->width > 0 && g->height > 0) {
        int page = 0, x = 0, y = 0;
        if (!place(g->width, g->height, &page, &x, &y)) {
            glyphs_.emplace(key, nullptr);
            return nullptr;
        }
        // White, with the coverage as alpha, premultiplied.
        std::vector<uint8_t> rgba(static_cast<size_t>(g->width) * g->height * 4);
        // A negative pitch means rows are stored bottom-up: with pitch -8 and 3 rows, the top row
        // starts at byte 16. Mono bitmaps hold eight pixels a byte, highest bit first, so column
        // 10 is bit 5 of byte 1.
        const int pitch = bm.pitch;
        for (int row = 0; row < g->height; ++row) {
            const unsigned char* src =
                pitch >= 0 ? bm.buffer + row * pitch : bm.buffer + (g->height - 1 - row) * -pitch;
            for (int col = 0; col < g->width; ++col) {
                uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0)
                                : src[col];
                uint8_t* d = &rgba[(static_cast<size_t>(row) * g->width + col) * 4];
                d[0] = d[1] = d[2] = d[3] = a;
            }
        }
        glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, g->width, g->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
        g->page = page;
        g->u0 = static_cast<float>(x) / kPageSize;
        g->v0 = static_cast<float>(y) / kPageSize;
        g->u1 = static_cast<float>(x + g->width) / kPageSize;
        g->v1 = static_cast<float>(y + g->height) / kPageSize;
    }
    const Glyph* raw = g.get();
    glyphs_.emplace(key, std::move(g));
    return raw;
}

// Shelf packing: glyphs go left to right, and a full row starts a new one below its tallest glyph.
// At shelfX_ 1000 a glyph 30 wide needs 1031 of 1024, so it moves to x 0 of the next shelf. Once a
// new page is opened, earlier ones get no more glyphs. A side over 1023 pixels is refused.
bool GlyphAtlas::place(int w, int h, int* page, int* x, int* y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w + kPadding > kPageSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pages_.push_back(t);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    *page = static_cast<int>(pages_.size()) - 1;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

GLuint GlyphAtlas::pageTexture(int page) const {
    return page >= 0 && static_cast<size_t>(page) < pages_.size()
               ? pages_[static_cast<size_t>(page)]
               : 0;
}

}  // namespace eng::gles
