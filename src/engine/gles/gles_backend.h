#pragma once
// The drawing back end: it executes each frame's sorted commands with
// OpenGL ES 2 into an offscreen picture the size of the view's frame.
// Textured triangles with their blend, colour and opacity; stencil clipping
// (inverted, alpha threshold); render targets as framebuffer objects, kept
// from frame to frame; the game's own shader programs, compiled from their
// sources when first drawn with (one that does not build is logged with its
// files and the driver's message, and its commands draw nothing); labels
// drawn with FreeType glyphs on the label's own layout; custom commands'
// gfx calls replayed in order.
//
// Headless it runs on EGL's surfaceless platform (Mesa's software
// rasteriser where there is no GPU); a window shows what readScreen()
// answers. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/image.h"

namespace eng {

class GlesBackend final : public RenderBackend {
public:
    // A back end with its own context, or null with *error set to one line
    // (no EGL, no surfaceless platform, no OpenGL ES 2).
    static std::shared_ptr<GlesBackend> create(std::string* error);
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    // Draws the commands into the screen picture, sized to the current
    // engine's frame (cleared to opaque black first).
    void execute(const std::vector<RenderCommand>& commands) override;

    // The screen as the last frame left it: RGBA rows top-down, opaque; an
    // invalid image before the first frame.
    Image readScreen();
    size_t framesDrawn() const;
    // The driver's name ("llvmpipe (...)").
    const std::string& rendererName() const;

    // The font labels use when they name none, and for characters their
    // font lacks; by default a CJK-capable system font.
    void setDefaultFont(std::string path);
    const std::string& defaultFont() const;

    // Ids of the programs that did not build (each was logged once).
    std::vector<int> failedPrograms() const;

private:
    GlesBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
