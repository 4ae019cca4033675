/*
 * Draws a frame's list of render commands with OpenGL ES 2 into an offscreen picture that can be
 * read back as an image. The frame step sweeps stale GL objects, clears the picture, then walks
 * the list: clip groups recurse through the stencil, target commands push and pop a stack of
 * bindings, and the rest become vertex arrays with a program, a texture and a blend. The top of
 * that stack decides which framebuffer, projection and clip depth a draw uses. GL textures and
 * programs are made on first use and kept by engine id. GL state lives in the context, so steps
 * that change it for themselves put back what later draws rely on.
 */
#include "engine/gles/gles_backend.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/core/engine.h"
#include "engine/core/view.h"
#include "engine/gles/egl_context.h"
#include "engine/gles/gl_program.h"
#include "engine/gles/glyph_atlas.h"
#include "engine/nodes/font_metrics.h"
#include "engine/render/gfx.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

using Mat4 = std::array<float, 16>;

// Column-major projection that maps left..right and bottom..top to -1..1. With ortho(0, 800, 0,
// 600), m[0] is 0.0025 and m[12] is -1, so x = 0 lands on -1, x = 400 on 0 and x = 800 on 1. The
// origin is at the bottom left.
Mat4 ortho(float left, float right, float bottom, float top) {
    Mat4 m{};
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -1.0f;
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[15] = 1.0f;
    return m;
}

// Spreads the 2D transform over a column-major matrix: x' = a*x + c*y + tx and y' = b*x + d*y +
// ty. The first column holds a and b, the second c and d, and the translation sits in elements 12
// and 13.
Mat4 fromAffine(const Affine& t) {
    Mat4 m{};
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[10] = 1.0f;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1.0f;
    return m;
}

// Computes x * y for column-major matrices, element (row, col) being at col * 4 + row. The product
// applies y to a point first and x second, so the projection has to be the left argument and the
// node's transform the right one.
Mat4 multiply(const Mat4& x, const Mat4& y) {
    Mat4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += x[k * 4 + row] * y[col * 4 + k];
            r[col * 4 + row] = s;
        }
    return r;
}

// One vertex as the standard attributes read it.
struct GlVertex {
    // The order and types of these fields are a contract with drawVertices, which passes the
    // addresses of x, r and u as attribute pointers, and with the brace list in glVertex. The
    // eight floats give a stride of 32 bytes.
    float x, y;
    float r, g, b, a;
    float u, v;
};

// Colours are straight in commands; a blend that takes the source as it is
// (premultiplied pictures) wants them multiplied by their alpha.
GlVertex glVertex(Vec2 p, Vec2 uv, Color4B c, bool premultiply) {
    float a = c.a / 255.0f;
    // With premultiply, a red of 255 at alpha 128 becomes about 0.502 instead of 1.0; without it
    // the factor is 1 and red stays 1.0. Alpha itself is the same either way.
    float k = premultiply ? a : 1.0f;
    return {p.x, p.y, c.r / 255.0f * k, c.g / 255.0f * k, c.b / 255.0f * k, a, uv.x, uv.y};
}

// Used to write clip masks by the alpha of a picture: a discarded fragment never reaches the
// stencil, so its bit stays as it was cleared. An alpha equal to the threshold is discarded too,
// so a threshold of 0 drops just the fully transparent pixels. u_texture is not declared here
// because the engine's header, put in when the program is built, provides it.
const char* const kAlphaTestFragment = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform float u_alphaValue;
void main() {
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    if (c.a <= u_alphaValue) discard;
    gl_FragColor = c;
}
)";

// Texture entries wider than this many quads are drawn in parts, so 16-bit
// indices always suffice.
constexpr size_t kQuadsPerDraw = 16000;

}  // namespace

// All GL state of the back end. Its methods, except for init and the destructor, expect init to
// have succeeded, and those that call GL expect the context to be current; frame, readScreen and
// the destructor see to that themselves.
struct GlesBackend::Impl {
    // A framebuffer: the screen's picture or a render target's texture,
    // with a stencil buffer for clipping.
    struct Surface {
        // fbo and stencil are owned by the surface and freed by releaseSurface. The colour texture
        // is not: it belongs to screenTexture or to the TextureEntry that holds the surface.
        GLuint fbo = 0;
        GLuint stencil = 0;
        int width = 0, height = 0;
        // Number of clip levels now open on this surface, from 0 to 8. Level n (from 0) owns
        // stencil bit n, so the count also tells which bits applyClip has to test. It is kept per
        // surface so that an outer clip resumes when a render target ends.
        int clipDepth = 0;
        bool complete = false;
    };
    // The GL side of one engine texture. version is the pixelsVersion of the last upload and means
    // something only while uploaded is true; a texture that is just drawn into may never have
    // either set.
    struct TextureEntry {
        GLuint texture = 0;
        int width = 0, height = 0;
        uint32_t version = 0;
        bool uploaded = false;
        // Set once the texture has been drawn into as a render target.
        Surface surface;
    };
    // What is bound while commands run: the surface, its projection and
    // viewport, and how many design units one of its pixels is.
    struct Binding {
        // Points at the screen's surface or into an entry of the textures map, without owning it.
        Surface* surface = nullptr;
        Mat4 projection{};
        GLint vx = 0, vy = 0;
        GLsizei vw = 0, vh = 0;
        float pixelsPerUnit = 1;
    };

    // Declared first and so destroyed last: the members below hold GL objects that live in this
    // context.
    std::unique_ptr<gles::EglContext> context;
    Surface screen;
    GLuint screenTexture = 0;
    GLuint white = 0;
    std::unique_ptr<gles::GlProgram> textured;
    std::unique_ptr<gles::GlProgram> alphaTest;
    // Bindings keep pointers to surfaces inside these entries. That works because an unordered_map
    // does not move its elements when others are inserted; erasing is left to sweep, which runs
    // before a frame sets up its bindings.
    std::unordered_map<uint32_t, TextureEntry> textures;
    std::unordered_map<int, std::unique_ptr<gles::GlProgram>> programs;
    // Ids of programs whose build failed. They are not tried again while the engine's program
    // exists, which spares a compile and a log line on every draw.
    std::set<int> failed;
    std::unique_ptr<gles::GlyphAtlas> glyphs;
    // The stack of nested targets, the current one at the back. The first element is the screen,
    // and endTarget refuses to pop it, so bound() has something to return for the whole run of a
    // frame.
    std::vector<Binding> bindings;
    // Counts frames drawn to the end; one given up for lack of a context, size or framebuffer is
    // not counted. readScreen returns an empty image while it is 0.
    size_t frames = 0;
    bool deepClipLogged = false;
    std::set<uint32_t> incompleteLogged;

    // ---- set-up -------------------------------------------------------------

    bool init(std::string* error) {
        context = gles::EglContext::create(error);
        if (!context) return false;
        glGenTextures(1, &white);
        // This single white pixel stands for texture id 0. Multiplying by white leaves the vertex
        // colour as it is, so plain coloured shapes can go through the same textured program as
        // pictures.
        glBindTexture(GL_TEXTURE_2D, white);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        setSampling();
        std::string why;
        textured = gles::GlProgram::build(shaders::positionTextureColor,
                                          shaders::positionTextureColorFragment, &why);
        if (textured)
            alphaTest =
                gles::GlProgram::build(shaders::positionTextureColor, kAlphaTestFragment, &why);
        // The second build is tried only when the first succeeded, so why holds the message of the
        // one that failed. error is written without a null check: the caller must pass a valid
        // pointer.
        if (!textured || !alphaTest) {
            *error = "the back end's own program did not build: " + why;
            return false;
        }
        glyphs = std::make_unique<gles::GlyphAtlas>();
        return true;
    }

    ~Impl() {
        // Also runs after an init that failed half way, when context may be null or later members
        // were not made yet; hence the tests before each delete. The GL calls below act on the
        // current context, so it is made current first.
        if (!context || !context->makeCurrent()) return;
        glyphs.reset();
        for (auto& [id, e] : textures) release(e);
        textures.clear();
        programs.clear();
        textured.reset();
        alphaTest.reset();
        releaseSurface(screen);
        if (screenTexture) glDeleteTextures(1, &screenTexture);
        if (white) glDeleteTextures(1, &white);
    }

    // Acts on the texture bound to the active unit, so it must follow glBindTexture. ES 2 samples
    // a texture without mipmaps, or one whose sides are not powers of two, as black unless the
    // filter avoids mipmaps and the wrap is clamp to edge; GL's defaults fail both conditions.
    static void setSampling() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    static void releaseSurface(Surface& s) {
        if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
        if (s.stencil) glDeleteRenderbuffers(1, &s.stencil);
        // Resetting the whole struct also clears the size, the clip depth and complete, so a zero
        // fbo is enough to tell that the surface has to be made.
        s = Surface{};
    }

    static void release(TextureEntry& e) {
        // The framebuffer goes before the texture attached to it, since a texture still attached
        // to a framebuffer that is not bound would keep its storage until that framebuffer is
        // deleted.
        releaseSurface(e.surface);
        if (e.texture) glDeleteTextures(1, &e.texture);
        e.texture = 0;
    }

    // A framebuffer over the texture with a stencil buffer of its size.
    static bool makeSurface(Surface& s, GLuint texture, int w, int h) {
        releaseSurface(s);
        s.width = w;
        s.height = h;
        glGenFramebuffers(1, &s.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glGenRenderbuffers(1, &s.stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, s.stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  s.stencil);
        s.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        return s.complete;
    }

    // The screen's picture at the frame size; remade when the frame changes.
    bool ensureScreen(int w, int h) {
        // For an unchanged size the earlier result is returned, a failed one included, so a size
        // the driver refuses is tried and logged once and not on each frame.
        if (screen.fbo && screen.width == w && screen.height == h) return screen.complete;
        if (!screenTexture) glGenTextures(1, &screenTexture);
        glBindTexture(GL_TEXTURE_2D, screenTexture);
        // The storage is given before makeSurface attaches the texture; a null pointer leaves the
        // contents undefined, and frame clears them before anything is drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setSampling();
        if (!makeSurface(screen, screenTexture, w, h)) {
            ENG_LOGE("gles", "the screen's framebuffer of %dx%d is not complete", w, h);
            return false;
        }
        return true;
    }

    // Drops what belongs to textures and programs that no longer exist.
    void sweep() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!Texture::byId(it->first)) {
                release(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = programs.begin(); it != programs.end();) {
            if (!ShaderProgram::byId(it->first))
                it = programs.erase(it);
            else
                ++it;
        }
        for (auto it = failed.begin(); it != failed.end();) {
            if (!ShaderProgram::byId(*it))
                it = failed.erase(it);
            else
                ++it;
        }
    }

    // ---- resources ------------------------------------------------------------

    // The texture's GL picture, uploaded or renewed when its pixels changed;
    // a texture without a picture is transparent (until drawn into). Null
    // for a texture that no longer exists.
    TextureEntry* entry(uint32_t id) {
        // Binds the texture to whichever unit is active, as a side effect, even when nothing is
        // uploaded. Callers that need another texture on that unit must bind it afterwards.
        Texture* t = Texture::byId(id);
        if (!t) return nullptr;
        TextureEntry& e = textures[id];
        bool fresh = !e.texture;
        if (fresh) {
            glGenTextures(1, &e.texture);
            e.width = t->width();
            e.height = t->height();
        }
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // The uploaded flag covers the first upload, the version later changes. With a stored
        // version of 3, a texture still at 3 is only bound, while one at 4 is sent again.
        if (t->hasPixels() && (!e.uploaded || e.version != t->pixelsVersion())) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, t->pixels().data());
            setSampling();
            e.uploaded = true;
            e.version = t->pixelsVersion();
        } else if (fresh) {
            // glTexImage2D with a null pointer would leave the pixels undefined, so zeros are sent
            // to make the new texture transparent.
            std::vector<uint8_t> clear(static_cast<size_t>(e.width) * e.height * 4, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         clear.data());
            setSampling();
        }
        return &e;
    }

    // Id 0 means no texture and gives the white pixel. A GL name of 0 is returned for a texture
    // the engine no longer has, and draw skips the command on it.
    GLuint textureFor(uint32_t id) {
        if (id == 0) return white;
        TextureEntry* e = entry(id);
        return e ? e->texture : 0;
    }

    // The program of an id, built on first use; null (logged once) when it
    // does not build or no longer exists.
    gles::GlProgram* program(int id) {
        if (id < 0) return textured.get();
        // Asked before the lookup and the build, so a broken program costs one compile and not one
        // for every draw that uses it. A negative id has already been given the back end's own
        // textured program.
        if (failed.count(id)) return nullptr;
        auto it = programs.find(id);
        if (it != programs.end()) return it->second.get();
        ShaderProgram* p = ShaderProgram::byId(id);
        if (!p) return nullptr;
        std::string error;
        auto built = gles::GlProgram::build(*p, &error);
        if (!built) {
            failed.insert(id);
            ENG_LOGE("shader", "program %d (%s) does not build, its draws show nothing: %s", id,
                     p->sourceName().empty() ? "sources given as text" : p->sourceName().c_str(),
                     error.c_str());
            return nullptr;
        }
        // The plain pointer stays valid after the move, because only the ownership passes to the
        // map. It holds until sweep drops the program, so callers may use it within a frame but
        // not keep it longer.
        gles::GlProgram* raw = built.get();
        programs.emplace(id, std::move(built));
        return raw;
    }

    // ---- binding ----------------------------------------------------------------

    Binding& bound() { return bindings.back(); }

    // Sets all that depends on the target: framebuffer, viewport and stencil test. It has to be
    // called whenever the top of the stack changes; the projection needs no call, as each draw
    // reads it from bound().
    void apply(const Binding& b) {
        glBindFramebuffer(GL_FRAMEBUFFER, b.surface->fbo);
        glViewport(b.vx, b.vy, b.vw, b.vh);
        applyClip(*b.surface);
    }

    // The stencil test of the surface's clip depth.
    static void applyClip(const Surface& s) {
        if (s.clipDepth <= 0) {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        // With three clips open, bit is 4 and all is 7, so a pixel passes only where the bits of
        // all three levels are set: nested clips intersect. Bits of closed levels may hold
        // leftovers and are masked out of the comparison.
        const GLuint bit = 1u << (s.clipDepth - 1);
        const GLuint all = bit | (bit - 1);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(all), all);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // Content is tested against the stencil but must not change it. The zero mask also holds
        // for glClear, so code that clears or writes the stencil has to set its own mask first.
        glStencilMask(0);
    }

    void beginTarget(const RenderCommand& c) {
        TextureEntry* e = entry(c.textureId);
        if (!e) {
            // Keep the stack balanced: draw into nothing until the end.
            bindings.push_back(bound());
            return;
        }
        // The framebuffer is made when a texture is first drawn into and then kept, so ordinary
        // pictures never get a stencil buffer. Its stencil need not be cleared here even if the
        // command asks for no clear, since clip clears the bit of its level before using it.
        if (!e->surface.fbo) makeSurface(e->surface, e->texture, e->width, e->height);
        if (!e->surface.complete && incompleteLogged.insert(c.textureId).second)
            ENG_LOGE("gles", "render target %u: its framebuffer is not complete", c.textureId);
        Binding b;
        b.surface = &e->surface;
        // Inside a target one design unit is one pixel, so fonts and lines drawn there are sized
        // by the transform alone.
        b.projection = ortho(0, static_cast<float>(e->width), 0, static_cast<float>(e->height));
        b.vw = e->width;
        b.vh = e->height;
        b.pixelsPerUnit = 1;
        bindings.push_back(b);
        // The binding is pushed and applied before the clear, because clearBound acts on the
        // framebuffer GL has bound and resets the clip depth of bound().
        apply(b);
        if (c.clearTarget) clearBound(c.clearColor, true);
    }

    void endTarget() {
        if (bindings.size() <= 1) return;  // an end without a begin
        bindings.pop_back();
        // Applying the outer binding brings back its framebuffer and viewport and, through the
        // surface's own clip depth, any clip that was open around the target.
        apply(bound());
    }

    void clearBound(const Color4F& color, bool stencilToo) {
        // glClear obeys the scissor and the write masks. Both are opened here, since a scissor
        // would cut the fill and a stencil mask of 0, which applyClip leaves behind, would keep
        // the stencil as it was.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        GLbitfield bits = GL_COLOR_BUFFER_BIT;
        if (stencilToo) {
            glStencilMask(0xff);
            glClearStencil(0);
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(bits);
        if (stencilToo) {
            // With every bit wiped no clip level has a mask any more; a depth above 0 would make
            // the test fail everywhere.
            bound().surface->clipDepth = 0;
            applyClip(*bound().surface);
        }
    }

    // ---- drawing ----------------------------------------------------------------

    // Draws vertices (quads when `quads`: 4 per quad, bottom-left,
    // bottom-right, top-left, top-right) with the program, texture and
    // blend; uniforms of the command are set first.
    void drawVertices(gles::GlProgram& prog, GLuint texture, const BlendFunc& blend,
                      const Affine& transform, const std::vector<UniformValue>* uniforms,
                      const std::vector<GlVertex>& v, GLenum mode, const uint16_t* indices,
                      size_t indexCount, float alphaThreshold = -1) {
        if (v.empty()) return;
        // glUniform calls write to the program in use, so this comes before any of them. The
        // command's own uniforms are set last and may therefore replace what the back end has set.
        glUseProgram(prog.id());
        const Mat4 mvp = multiply(bound().projection, fromAffine(transform));
        if (prog.mvpLocation() >= 0)
            glUniformMatrix4fv(prog.mvpLocation(), 1, GL_FALSE, mvp.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (prog.textureLocation() >= 0) glUniform1i(prog.textureLocation(), 0);
        // A negative threshold means that the program has no alpha test; only the alpha test
        // program is given a value here.
        if (alphaThreshold >= 0) glUniform1f(prog.location("u_alphaValue"), alphaThreshold);
        if (uniforms) setUniforms(prog, *uniforms);
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
        const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
        glEnableVertexAttribArray(shaders::kLocationPosition);
        glEnableVertexAttribArray(shaders::kLocationColor);
        glEnableVertexAttribArray(shaders::kLocationTexCoord);
        // These are addresses in client memory, which GL reads during the draw call below. The
        // vertices and indices must live until that call returns and may be freed right after it.
        glVertexAttribPointer(shaders::kLocationPosition, 2, GL_FLOAT, GL_FALSE, stride, &v[0].x);
        glVertexAttribPointer(shaders::kLocationColor, 4, GL_FLOAT, GL_FALSE, stride, &v[0].r);
        glVertexAttribPointer(shaders::kLocationTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &v[0].u);
        if (indices)
            glDrawElements(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
        else
            glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
        glActiveTexture(GL_TEXTURE0);
    }

    // Quads as two triangles each, in parts small enough for 16-bit indices.
    void drawQuads(gles::GlProgram& prog, GLuint texture, const BlendFunc& blend,
                   const Affine& transform, const std::vector<UniformValue>* uniforms,
                   const std::vector<GlVertex>& v, float alphaThreshold = -1) {
        const size_t quads = v.size() / 4;
        for (size_t first = 0; first < quads; first += kQuadsPerDraw) {
            // 40000 quads go out as parts of 16000, 16000 and 8000. A full part has 64000
            // vertices, so its highest index is 63999 and fits in 16 bits. Each part is copied so
            // that its indices start from 0 again.
            const size_t n = std::min(kQuadsPerDraw, quads - first);
            std::vector<GlVertex> part(v.begin() + static_cast<long>(first * 4),
                                       v.begin() + static_cast<long>((first + n) * 4));
            std::vector<uint16_t> idx;
            idx.reserve(n * 6);
            for (size_t q = 0; q < n; ++q) {
                const auto b = static_cast<uint16_t>(q * 4);
                // The quad starting at b gives the triangles b, b+1, b+2 and b+2, b+1, b+3, which
                // share the edge from bottom right to top left. For the second quad these are 4,
                // 5, 6 and 6, 5, 7.
                idx.insert(idx.end(), {b, static_cast<uint16_t>(b + 1),
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 2),
                                       static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 3)});
            }
            drawVertices(prog, texture, blend, transform, uniforms, part, GL_TRIANGLES, idx.data(),
                         idx.size(), alphaThreshold);
        }
    }

    void setUniforms(gles::GlProgram& prog, const std::vector<UniformValue>& values) {
        // Unit 0 holds the draw's main texture, so extra textures start at 1 and take a unit each
        // in the order of the list. Uniforms the program lacks use up no unit.
        GLint unit = 1;
        for (const UniformValue& u : values) {
            const GLint loc = prog.location(u.name);
            if (loc < 0) continue;  // declared but unused: the driver dropped it
            switch (u.kind) {
                case UniformValue::Kind::Float:
                    setFloats(loc, u.floats);
                    break;
                case UniformValue::Kind::Int:
                    glUniform1i(loc, u.intValue);
                    break;
                case UniformValue::Kind::Mat4:
                    if (u.floats.size() == 16)
                        glUniformMatrix4fv(loc, 1, GL_FALSE, u.floats.data());
                    break;
                case UniformValue::Kind::Texture: {
                    // The unit is switched before textureFor is called, because that call may bind
                    // and upload; on unit 0 it would replace the main texture. Unit 0 is made
                    // active again afterwards, as the rest of the code expects.
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, u.textureId ? textureFor(u.textureId) : white);
                    glUniform1i(loc, unit);
                    ++unit;
                    glActiveTexture(GL_TEXTURE0);
                    break;
                }
            }
        }
    }

    // The number of floats chooses the GL type: 1 to 4 for a float or vector, 16 for a matrix.
    // Another count, such as 5, sets nothing and the uniform keeps its value.
    static void setFloats(GLint loc, const std::vector<float>& f) {
        switch (f.size()) {
            case 1:
                glUniform1fv(loc, 1, f.data());
                break;
            case 2:
                glUniform2fv(loc, 1, f.data());
                break;
            case 3:
                glUniform3fv(loc, 1, f.data());
                break;
            case 4:
                glUniform4fv(loc, 1, f.data());
                break;
            case 16:
                glUniformMatrix4fv(loc, 1, GL_FALSE, f.data());
                break;
            default:
                break;
        }
    }

    // A drawable command (quads, triangles, lines, a label's text); into the
    // stencil only when `mask`.
    void draw(const RenderCommand& c, bool mask, float alphaThreshold) {
        // A mask with a threshold below 1 is cut by the picture's alpha, so it needs the alpha
        // test program in place of the command's own. At 1 or above the command's program runs and
        // the whole shape counts, transparent pixels too, unless that program discards them. The
        // command's uniforms are meant for its own program and are left out with it.
        const bool testAlpha = mask && alphaThreshold < 1;
        gles::GlProgram* prog = testAlpha ? alphaTest.get() : program(c.programId);
        if (!prog) return;
        const std::vector<UniformValue>* uniforms = testAlpha ? nullptr : &c.uniforms;
        const float threshold = testAlpha ? alphaThreshold : -1;
        // Text is decided by the layout and not by the command's kind, so this has to come before
        // the switch.
        if (c.textLayout && !c.text.empty()) {
            drawText(c, *prog, uniforms, threshold);
            return;
        }
        const GLuint texture = textureFor(c.textureId);
        if (!texture) return;
        const bool pm = c.blend.src == BlendFunc::kOne;
        std::vector<GlVertex> v;
        switch (c.kind) {
            case CommandKind::QuadList: {
                if (c.vertices.empty()) {
                    // A plain rect in the command's colour (colour layers).
                    const Rect& r = c.rect;
                    // The corners follow the order drawQuads expects. v is 1 at the bottom and 0
                    // at the top, because pictures are uploaded with their top row first.
                    v = {glVertex({r.minX(), r.minY()}, {0, 1}, c.color, pm),
                         glVertex({r.maxX(), r.minY()}, {1, 1}, c.color, pm),
                         glVertex({r.minX(), r.maxY()}, {0, 0}, c.color, pm),
                         glVertex({r.maxX(), r.maxY()}, {1, 0}, c.color, pm)};
                } else {
                    v.reserve(c.vertices.size());
                    for (const Vertex& x : c.vertices)
                        v.push_back(glVertex(x.position, x.texCoord, x.color, pm));
                }
                drawQuads(*prog, texture, c.blend, c.transform, uniforms, v, threshold);
                break;
            }
            case CommandKind::Triangles: {
                if (c.mesh) {
                    const TriangleMesh& m = *c.mesh;
                    const size_t n = m.positions.size() / 2;
                    v.reserve(n);
                    for (size_t i = 0; i < n; ++i) {
                        // A mesh with fewer texture coordinates than positions gets (0, 0) for the
                        // vertices left over, so the uvs are never read past their end.
                        Vec2 uv = 2 * i + 1 < m.uvs.size() ? Vec2{m.uvs[2 * i], m.uvs[2 * i + 1]}
                                                           : Vec2{};
                        v.push_back(glVertex({m.positions[2 * i], m.positions[2 * i + 1]}, uv,
                                             c.color, pm));
                    }
                    std::vector<uint16_t> idx;
                    idx.reserve(m.indices.size());
                    for (uint16_t i : m.indices)
                        if (i < n) idx.push_back(i);
                    idx.resize(idx.size() / 3 * 3);
                    drawVertices(*prog, texture, c.blend, c.transform, uniforms, v, GL_TRIANGLES,
                                 idx.data(), idx.size(), threshold);
                } else {
                    for (const Vertex& x : c.vertices)
                        v.push_back(glVertex(x.position, x.texCoord, x.color, pm));
                    // Cuts off an unfinished triangle at the end: 7 vertices become 6.
                    v.resize(v.size() / 3 * 3);
                    drawVertices(*prog, texture, c.blend, c.transform, uniforms, v, GL_TRIANGLES,
                                 nullptr, 0, threshold);
                }
                break;
            }
            case CommandKind::Lines: {
                for (const Vertex& x : c.vertices)
                    v.push_back(glVertex(x.position, x.texCoord, x.color, pm));
                // Cuts off a last point without a partner: 5 vertices become 4, which is two
                // lines.
                v.resize(v.size() / 2 * 2);
                // The width is given in design units and GL takes pixels. At 1.5 pixels per unit a
                // width of 2 becomes 3; thin lines are kept at one pixel or more.
                glLineWidth(std::max(1.0f, c.lineWidth * bound().pixelsPerUnit));
                drawVertices(*prog, texture, c.blend, c.transform, uniforms, v, GL_LINES, nullptr,
                             0, threshold);
                break;
            }
            default:
                break;
        }
    }

    // A label's glyphs, placed on its layout: each character takes the cell
    // the label's metrics gave it (a glyph wider than its cell is narrowed
    // to fit), lines are aligned in the label's box as the label aligns
    // them; shadow and outline are drawn under the text.
    void drawText(const RenderCommand& c, gles::GlProgram& prog,
                  const std::vector<UniformValue>* uniforms, float threshold) {
        const TextLayout& L = *c.textLayout;
        if (L.lines.empty() || !(c.fontSize > 0)) return;
        const Affine& t = c.transform;
        // The square root of the determinant is the transform's mean scale, and a mirrored node
        // gives the same value as a plain one. Scaled by 2 both ways, at 1.5 pixels per unit, the
        // scale is 3.
        const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c)) * bound().pixelsPerUnit;
        // Glyphs are rasterised at the size they have on the surface, so that they stay sharp.
        // Font size 20 at a scale of 3 gives 60 pixels, and unit is then 1/3. Beyond the limit of
        // 512 the text keeps its right size but is magnified from smaller glyphs.
        const int px = std::clamp(static_cast<int>(std::lround(c.fontSize * scale)), 1, 512);
        const float unit = c.fontSize / static_cast<float>(px);  // node units per glyph pixel
        float asc = 0, desc = 0;
        if (!glyphs->lineMetrics(L.fontPath, px, &asc, &desc)) {
            static bool logged = false;
            if (!logged)
                ENG_LOGW("glyphs", "no font to draw labels with (looked for %s)",
                         glyphs->defaultFont().empty() ? "a system font"
                                                       : glyphs->defaultFont().c_str());
            logged = true;
            return;
        }
        asc *= unit;
        desc *= unit;
        const FontMetrics& metrics = FontMetrics::current();
        const float cw = c.rect.size.width, ch = c.rect.size.height;
        const float o = L.outline, lh = L.lineHeight;
        const float blockH = static_cast<float>(L.lines.size()) * lh;
        // The top edge of the first line, with y pointing up. In a box 100 high with 40 of text,
        // centred text starts at 70 and ends at 30. At the top or the bottom the width of the
        // outline is kept free.
        float top = ch - o;
        if (L.vAlign == TextLayout::VAlign::Center) top = (ch + blockH) / 2;
        if (L.vAlign == TextLayout::VAlign::Bottom) top = blockH + o;

        // Glyph quads per atlas page, in node space, white.
        std::unordered_map<int, std::vector<GlVertex>> pages;
        // The glyphs are laid out once in white, and each pass below recolours and shifts a copy.
        const Color4B w{255, 255, 255, 255};
        for (size_t i = 0; i < L.lines.size(); ++i) {
            const TextLayout::Line& line = L.lines[i];
            const float lineTop = top - static_cast<float>(i) * lh;
            // Centres the font's height within the line; asc - desc is that height, desc being
            // negative below the baseline. With lh 24, asc 16 and desc -4 the height is 20, so 2
            // units stay free above and below and the baseline lies 18 under the line's top.
            const float baseline = lineTop - (lh - (asc - desc)) / 2 - asc;
            float x = o;
            if (L.hAlign == TextLayout::HAlign::Center) x = (cw - line.width) / 2;
            if (L.hAlign == TextLayout::HAlign::Right) x = cw - o - line.width;
            for (size_t pos = 0; pos < line.text.size();) {
                // next moves pos past the character it decodes, which is why the loop has no step
                // of its own.
                const char32_t cp = utf8::next(line.text, pos);
                const float cell = metrics.advance(cp, c.fontSize);
                // Control characters below 0x20 draw nothing but still take their cell. A glyph
                // without pixels, such as a space, is treated alike.
                const gles::Glyph* g = cp >= 0x20 ? glyphs->glyph(L.fontPath, cp, px) : nullptr;
                if (g && g->width > 0 && g->height > 0) {
                    const float adv = g->advance * unit;
                    // A glyph that advances 12 in a cell of 8 is narrowed to 2/3. One that
                    // advances 6 keeps its width and is centred with 1 unit on each side, so
                    // glyphs are never widened.
                    const float sx = adv > cell && adv > 0 ? cell / adv : 1.0f;
                    const float x0 =
                        x + (cell - adv * sx) / 2 + static_cast<float>(g->left) * unit * sx;
                    const float x1 = x0 + static_cast<float>(g->width) * unit * sx;
                    // top counts glyph pixels from the baseline up to the upper edge of the
                    // bitmap. The quad hangs down from there, so v0, the upper edge in the atlas,
                    // belongs to y1.
                    const float y1 = baseline + static_cast<float>(g->top) * unit;
                    const float y0 = y1 - static_cast<float>(g->height) * unit;
                    auto& q = pages[g->page];
                    q.push_back(glVertex({x0, y0}, {g->u0, g->v1}, w, false));
                    q.push_back(glVertex({x1, y0}, {g->u1, g->v1}, w, false));
                    q.push_back(glVertex({x0, y1}, {g->u0, g->v0}, w, false));
                    q.push_back(glVertex({x1, y1}, {g->u1, g->v0}, w, false));
                }
                // The pen moves by the cell and not by the font's own advance, which keeps the
                // drawn line as wide as the layout measured it.
                x += cell;
            }
        }
        const float opacity = c.color.a / 255.0f;
        // Draws all the glyphs once in one colour, shifted by offset in node units. It works on a
        // copy, so the white quads in pages stay as they are for the next pass.
        auto pass = [&](Color4B color, Vec2 offset) {
            const bool pm = c.blend.src == BlendFunc::kOne;
            for (auto& [page, quads] : pages) {
                std::vector<GlVertex> v = quads;
                for (GlVertex& x : v) {
                    GlVertex k = glVertex({x.x + offset.x, x.y + offset.y}, {x.u, x.v}, color, pm);
                    x = k;
                }
                drawQuads(prog, glyphs->pageTexture(page), c.blend, c.transform, uniforms, v,
                          threshold);
            }
        };
        // Fades shadow and outline along with the text. With a text alpha of 128, a shadow alpha
        // of 200 becomes 100.
        auto faded = [&](Color4B col) {
            col.a = static_cast<uint8_t>(std::lround(col.a * opacity));
            return col;
        };
        if (L.shadow) pass(faded(L.shadowColor), L.shadowOffset);
        if (o > 0) {
            const Color4B oc = faded(L.outlineColor);
            // The outline is the text drawn eight times around its place, o away in x, in y or in
            // both; the middle is left to the final pass in the text's own colour. Each pass
            // blends over the ones before, so the order shadow, outline, text matters.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) pass(oc, {dx * o, dy * o});
        }
        pass(c.color, {});
    }

    // ---- clipping ---------------------------------------------------------------

    static bool opens(const RenderCommand& c) { return c.kind == CommandKind::StencilBegin; }
    static bool closes(const RenderCommand& c) { return c.kind == CommandKind::StencilEnd; }

    // The index of the StencilEnd closing the group opened at `begin`, or
    // `end` when it is not closed.
    static size_t groupEnd(const std::vector<RenderCommand>& cmds, size_t begin, size_t end) {
        // The StencilBegin at begin brings depth to 1, and inner groups raise and lower it. For
        // begin, begin, end, end the result is index 3 and not 2.
        int depth = 0;
        for (size_t i = begin; i < end; ++i) {
            if (opens(cmds[i])) ++depth;
            if (closes(cmds[i]) && --depth == 0) return i;
        }
        return end;
    }

    static bool drawable(const RenderCommand& c) {
        return c.kind == CommandKind::QuadList || c.kind == CommandKind::Triangles ||
               c.kind == CommandKind::Lines;
    }

    // The clip group [begin, end]: the mask's commands write this level's
    // stencil bit, then the content runs where every level's bit is set.
    void clip(const std::vector<RenderCommand>& cmds, size_t begin, size_t end) {
        const RenderCommand& b = cmds[begin];
        Surface& s = *bound().surface;
        // The stencil has 8 bits and each level takes one, so a ninth level has none left. Its
        // content is still run, under the eight clips already open.
        if (s.clipDepth >= 8) {
            if (!deepClipLogged) ENG_LOGW("gles", "clips nested deeper than 8: drawn unclipped");
            deepClipLogged = true;
            runContent(cmds, begin + 1, end);
            return;
        }
        const GLuint bit = 1u << s.clipDepth;
        glEnable(GL_STENCIL_TEST);
        glStencilMask(bit);
        // This level's bit starts cleared (set when inverted) everywhere.
        glDisable(GL_SCISSOR_TEST);
        // The stencil mask set above limits the clear to this level's bit, so the bits of the
        // outer clips survive although the clear value covers all eight.
        glClearStencil(b.inverted ? 0xff : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // GL_NEVER makes every mask fragment fail, and the operation for a failed test writes the
        // bit: to 1 normally, to 0 when inverted. At depth 2 the bit is 4. A mask may write
        // outside the outer clips, which does no harm because content is tested against all
        // levels.
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        glStencilOp(b.inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (size_t i = begin + 1; i < end; ++i) {
            const RenderCommand& c = cmds[i];
            if (opens(c) && !c.stencilMask) {
                // Its masks belong to that inner clip and would otherwise widen this one. The
                // index lands on the closing StencilEnd, and the loop's own step goes past it.
                i = groupEnd(cmds, i, end);  // a clip inside the content
                continue;
            }
            if (c.stencilMask && drawable(c)) {
                glStencilMask(bit);
                glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
                glStencilOp(b.inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
                draw(c, true, b.alphaThreshold);
            }
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Raised only after the mask is drawn: from here on applyClip tests this level's bit and
        // closes the stencil to writing. A clip inside the content then takes the next bit.
        ++s.clipDepth;
        applyClip(s);
        runContent(cmds, begin + 1, end);
        // Lowering the depth is enough to end the clip. Its bit keeps old values, which are not
        // tested any more and are cleared when the level is opened again.
        --s.clipDepth;
        applyClip(s);
    }

    // Runs the commands of [begin, end) that are not a mask's.
    void runContent(const std::vector<RenderCommand>& cmds, size_t begin, size_t end) {
        for (size_t i = begin; i < end;) {
            const RenderCommand& c = cmds[i];
            if (c.stencilMask) {
                // A clip group that is itself part of a mask is skipped as a whole. When the group
                // is not closed the index becomes end + 1, which also ends the loop.
                i = opens(c) ? groupEnd(cmds, i, end) + 1 : i + 1;
                continue;
            }
            i = run(cmds, i, end);
        }
    }

    // Runs the command at i (a whole clip group when it opens one) and
    // returns the index after it.
    size_t run(const std::vector<RenderCommand>& cmds, size_t i, size_t end) {
        const RenderCommand& c = cmds[i];
        switch (c.kind) {
            case CommandKind::StencilBegin: {
                const size_t e = groupEnd(cmds, i, end);
                // For a group that is not closed e equals end, so the clip covers the rest of the
                // range and that end is returned as it is.
                clip(cmds, i, e);
                return e < end ? e + 1 : e;
            }
            case CommandKind::StencilEnd:
                return i + 1;  // without a begin
            case CommandKind::TargetBegin:
                beginTarget(c);
                return i + 1;
            case CommandKind::TargetEnd:
                endTarget();
                return i + 1;
            case CommandKind::Clear:
                glStencilMask(0);
                glDisable(GL_SCISSOR_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
                // glClear takes no notice of the viewport or the stencil test, so the colour fills
                // the whole bound surface even while a clip is open. The mask and test that the
                // open clips need are set again after it.
                glClear(GL_COLOR_BUFFER_BIT);
                applyClip(*bound().surface);
                return i + 1;
            case CommandKind::Custom:
                custom(c);
                return i + 1;
            default:
                draw(c, false, 1);
                return i + 1;
        }
    }

    // ---- custom commands ----------------------------------------------------------

    // Runs the callback with its gfx calls collected, then replays them.
    void custom(const RenderCommand& c) {
        if (!c.callback) return;
        std::vector<GfxCall> calls;
        {
            // The inner scope ends the collecting before the replay starts. The callback does not
            // draw by itself here: its calls land in the list and become GL calls below, under the
            // binding of this command.
            gfx::ScopedSink sink(&calls, c);
            c.callback();
        }
        // Each callback starts from the textured program and the command's blend. Changes it makes
        // to these two hold for its later calls only and do not reach the next command.
        gles::GlProgram* prog = textured.get();
        BlendFunc blend = c.blend;
        for (const GfxCall& g : calls) {
            switch (g.op) {
                case GfxCall::Op::BindTexture:
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(std::clamp(g.unit, 0, 7)));
                    glBindTexture(GL_TEXTURE_2D, g.textureId ? textureFor(g.textureId) : white);
                    glActiveTexture(GL_TEXTURE0);
                    break;
                case GfxCall::Op::UseProgram:
                    // May give null for a program that did not build. Uniforms and draws are then
                    // skipped until another UseProgram call brings a usable one.
                    prog = program(g.programId);
                    if (prog) glUseProgram(prog->id());
                    break;
                case GfxCall::Op::Uniform:
                case GfxCall::Op::UniformMat4: {
                    if (!prog) break;
                    // Needed although UseProgram may have done it: before the first such call GL
                    // still has the program of some earlier draw, and the uniform would go there.
                    glUseProgram(prog->id());
                    // The callback knows the engine's numbers for uniforms, which differ from
                    // those the driver gave out at linking. -1 means that the linked program has
                    // no such uniform.
                    const GLint loc = prog->locationOfEngine(g.location);
                    if (loc < 0) break;
                    if (g.op == GfxCall::Op::UniformMat4) {
                        if (g.floats.size() == 16)
                            glUniformMatrix4fv(loc, 1, GL_FALSE, g.floats.data());
                    } else if (!g.ints.empty()) {
                        glUniform1i(loc, g.ints[0]);
                    } else {
                        setFloats(loc, g.floats);
                    }
                    break;
                }
                case GfxCall::Op::Blend:
                    blend = g.blend;
                    break;
                case GfxCall::Op::DrawArrays:
                case GfxCall::Op::DrawIndexed:
                    if (prog) customDraw(*prog, blend, g);
                    break;
                case GfxCall::Op::ModelView:
                    break;  // each draw carries the transform it was made under
                case GfxCall::Op::Clear:
                    glStencilMask(0);
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    glClearColor(g.color.r, g.color.g, g.color.b, g.color.a);
                    glClear(GL_COLOR_BUFFER_BIT);
                    applyClip(*bound().surface);
                    break;
                case GfxCall::Op::CopyToTexture: {
                    TextureEntry* e = g.textureId ? entry(g.textureId) : nullptr;
                    if (!e) break;
                    glBindTexture(GL_TEXTURE_2D, e->texture);
                    const GLint x = static_cast<GLint>(g.rect.minX());
                    const GLint y = static_cast<GLint>(g.rect.minY());
                    // The copy starts at the texture's corner and is cut to the texture's size,
                    // since GL rejects a region reaching past it. A rect 500 wide copied into a
                    // texture of 256 takes its left 256 columns. The source position is in pixels
                    // of the bound framebuffer.
                    const GLsizei cw = std::min(static_cast<GLsizei>(g.rect.size.width), e->width);
                    const GLsizei ch =
                        std::min(static_cast<GLsizei>(g.rect.size.height), e->height);
                    if (cw > 0 && ch > 0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, cw, ch);
                    break;
                }
            }
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void customDraw(gles::GlProgram& prog, const BlendFunc& blend, const GfxCall& g) {
        size_t stride = 0;
        // The number of floats per vertex. A layout of 2, 4 and 2 gives 8, so 24 floats are 3
        // vertices; a remainder too short for a whole vertex is not counted. A stride of 0 returns
        // below, before the division.
        for (const auto& a : g.layout) stride += static_cast<size_t>(std::max(0, a.floats));
        if (stride == 0 || g.floats.size() < stride) return;
        const size_t count = g.floats.size() / stride;
        glUseProgram(prog.id());
        const Mat4 mvp = multiply(bound().projection, fromAffine(g.transform));
        if (prog.mvpLocation() >= 0)
            glUniformMatrix4fv(prog.mvpLocation(), 1, GL_FALSE, mvp.data());
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
        GLint maxAttribs = 8;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs);
        // Earlier draws leave their arrays enabled with pointers to vertices that may be gone by
        // now. Only what this layout names may stay enabled, or GL would read from them.
        for (GLint i = 0; i < maxAttribs; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
        // Attributes the layout leaves out read white (colour) or zero.
        glVertexAttrib4f(shaders::kLocationColor, 1, 1, 1, 1);
        size_t offset = 0;
        for (const auto& a : g.layout) {
            // An attribute GL could not take is left out, but the offset below still moves past
            // its floats, so the attributes after it read from their right places.
            if (a.location >= 0 && a.location < maxAttribs && a.floats > 0 && a.floats <= 4) {
                glEnableVertexAttribArray(static_cast<GLuint>(a.location));
                glVertexAttribPointer(static_cast<GLuint>(a.location), a.floats, GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(stride * sizeof(float)),
                                      g.floats.data() + offset);
            }
            offset += static_cast<size_t>(std::max(0, a.floats));
        }
        const GLenum mode =
            g.primitive == GfxCall::Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
        if (g.op == GfxCall::Op::DrawIndexed) {
            std::vector<uint16_t> idx;
            idx.reserve(g.indices.size());
            // Indices at or past the vertex count are left out, so that GL does not read beyond
            // the floats collected.
            for (uint16_t i : g.indices)
                if (i < count) idx.push_back(i);
            if (!idx.empty())
                glDrawElements(mode, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_SHORT,
                               idx.data());
        } else {
            glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        }
        // The pointers lead into the collected calls, which are freed when custom returns. The
        // standard draws enable the three arrays they use by themselves.
        for (GLint i = 0; i < maxAttribs; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
    }

    // ---- the frame -------------------------------------------------------------------

    void frame(const std::vector<RenderCommand>& cmds) {
        if (!context->makeCurrent()) {
            ENG_LOGE("gles", "the back end's context cannot be made current: frame not drawn");
            return;
        }
        sweep();
        Engine* e = Engine::current();
        int w = 0, h = 0;
        Rect viewport;
        Size design;
        if (e) {
            const View& v = e->view();
            w = static_cast<int>(std::lround(v.frameSize().width));
            h = static_cast<int>(std::lround(v.frameSize().height));
            viewport = v.viewport();
            design = v.windowSize();
        }
        if (w <= 0 || h <= 0 || !ensureScreen(w, h)) return;
        // Without a usable design size, design units are frame pixels, and without a viewport the
        // whole frame is used. This also keeps the divisions in ortho and pixelsPerUnit away from
        // zero. The negated tests catch NaN as well.
        if (!(design.width > 0) || !(design.height > 0)) design = {float(w), float(h)};
        if (!(viewport.size.width > 0) || !(viewport.size.height > 0))
            viewport = {0, 0, float(w), float(h)};

        Binding b;
        b.surface = &screen;
        b.vw = w;
        b.vh = h;
        // A first binding covers the whole frame to clear it to opaque black; what lies outside
        // the view's viewport keeps that black as a border unless a command clears the colour
        // again.
        bindings.assign(1, b);
        apply(bound());
        screen.clipDepth = 0;
        clearBound({0, 0, 0, 1}, true);

        b.projection = ortho(0, design.width, 0, design.height);
        b.vx = static_cast<GLint>(std::lround(viewport.origin.x));
        b.vy = static_cast<GLint>(std::lround(viewport.origin.y));
        b.vw = static_cast<GLsizei>(std::lround(viewport.size.width));
        b.vh = static_cast<GLsizei>(std::lround(viewport.size.height));
        // A design 960 wide shown in a viewport of 1440 pixels gives 1.5. It is taken from the
        // width alone and sizes glyphs and lines; positions go through the projection and the
        // viewport.
        b.pixelsPerUnit = viewport.size.width / design.width;
        bindings.assign(1, b);
        apply(bound());

        // run returns the index to go on from, which lies past the whole group when a command
        // opens a clip.
        for (size_t i = 0; i < cmds.size();) i = run(cmds, i, cmds.size());
        // Targets left open by an unbalanced list end here.
        while (bindings.size() > 1) endTarget();
        // Render targets outlive the frame, so their clip depth is set back for the next one.
        for (auto& [id, t] : textures) t.surface.clipDepth = 0;
        glDisable(GL_STENCIL_TEST);
        glFlush();
        ++frames;
    }

    Image readScreen() {
        Image img;
        // Gives an empty image until a frame has been drawn. Afterwards it shows the last frame
        // drawn, at that frame's size, even if the view has changed since.
        if (!frames || !context->makeCurrent() || !screen.fbo) return img;
        const int w = screen.width, h = screen.height;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
        // Makes GL write the rows without padding, as the buffer's size and the row copies below
        // assume.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL's rows are bottom-up. The screen is opaque: what blending left
        // in its alpha channel is no part of the picture.
        std::vector<uint8_t> rows(px.size());
        const size_t stride = static_cast<size_t>(w) * 4;
        // Row y is taken from row h - 1 - y: in a picture 4 high, row 0 comes from GL's row 3, the
        // top one.
        for (int y = 0; y < h; ++y)
            std::copy_n(px.data() + static_cast<size_t>(h - 1 - y) * stride, stride,
                        rows.data() + static_cast<size_t>(y) * stride);
        for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
        img.initWithRgba(w, h, std::move(rows));
        return img;
    }
};

GlesBackend::GlesBackend() : impl_(std::make_unique<Impl>()) {}

// Defined here and not inline because destroying impl_ needs the complete Impl, which only this
// source file has.
GlesBackend::~GlesBackend() = default;

std::shared_ptr<GlesBackend> GlesBackend::create(std::string* error) {
    std::string scratch;
    // init writes its message without testing the pointer, so a caller that passes null gets a
    // local string in its place.
    if (!error) error = &scratch;
    std::shared_ptr<GlesBackend> b(new GlesBackend());
    // A back end is handed out only after init has succeeded. The accessors below rely on this
    // when they use the context and the glyph atlas without a test.
    if (!b->impl_->init(error)) return nullptr;
    return b;
}

void GlesBackend::execute(const std::vector<RenderCommand>& commands) {
    impl_->frame(commands);
}

Image GlesBackend::readScreen() {
    return impl_->readScreen();
}

size_t GlesBackend::framesDrawn() const {
    return impl_->frames;
}

const std::string& GlesBackend::rendererName() const {
    return impl_->context->renderer();
}

void GlesBackend::setDefaultFont(std::string path) {
    impl_->glyphs->setDefaultFont(std::move(path));
}

const std::string& GlesBackend::defaultFont() const {
    return impl_->glyphs->defaultFont();
}

// The ids come in ascending order, as the set keeps them. A program appears here only after a draw
// has tried to use it, and goes at the first frame swept after the engine has dropped it.
std::vector<int> GlesBackend::failedPrograms() const {
    return {impl_->failed.begin(), impl_->failed.end()};
}

}  // namespace eng
