#pragma once
// An OpenGL ES 2 context without a window: EGL's surfaceless platform (Mesa;
// on a machine without a GPU its software rasteriser), drawing only into
// framebuffer objects. Main thread only.
#include <memory>
#include <string>

namespace eng::gles {

class EglContext {
public:
    // A current context, or null with *error set to one line saying what is
    // missing (no EGL, no surfaceless platform, no GLES 2 context).
    static std::unique_ptr<EglContext> create(std::string* error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current again (another one may have been since).
    bool makeCurrent();
    // "llvmpipe (LLVM 15.0.6, 256 bits)", ...
    const std::string& renderer() const { return renderer_; }

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
};

}  // namespace eng::gles
