/*
 * Creates OpenGL ES 2 contexts that have no surface, on one EGL display kept for the whole
 * process. create gets the display from acquireDisplay, chooses a configuration or does without,
 * creates the context and makes it current before asking for the renderer's name. The display and
 * its user count sit in a function-local static without a lock, so the calls must stay on one
 * thread. Dropping the last user unbinds the current context but leaves the display initialised.
 */
#include "engine/gles/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace eng::gles {
namespace {

// eglGetError reports the latest EGL call and clears the error, so this must run straight after
// the failed call, before any clean-up that calls EGL.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}

// Matches whole names in a space-separated list: "EGL_KHR_image" is not found in
// "EGL_KHR_image_base", where an underscore follows it. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// The surfaceless display is shared by every context of the process: EGL
// hands out one display per platform, and terminating it under one context
// would pull it from under the others. It stays initialised once made:
// terminating it unloads the driver, and a leak checker then cannot tell
// the driver's own leftovers from ours.
struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    // Can be 0 while display is set; acquireDisplay then reuses the open display.
    int users = 0;
};
SharedDisplay& shared() {
    static SharedDisplay s;
    return s;
}

// Needs a non-null error pointer, which create makes sure of. The shared state is filled in only
// after eglInitialize succeeds, so a failed attempt leaves it empty and a later call tries again
// from the start.
EGLDisplay acquireDisplay(std::string* error) {
    SharedDisplay& s = shared();
    if (s.display != EGL_NO_DISPLAY) {
        ++s.users;
        return s.display;
    }
    // Asking with EGL_NO_DISPLAY gives the client extensions, the only ones known before a display
    // exists. It may return null, which hasExtension takes as none.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        *error =
            "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless; install "
            "libegl1 and libgl1-mesa-dri)";
        return EGL_NO_DISPLAY;
    }
    // An extension function, so its address is asked for at run time instead of being linked.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *error = "EGL offers no eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) {
        *error = eglErrorText("opening the surfaceless EGL display");
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
        *error = eglErrorText("initialising the surfaceless EGL display");
        return EGL_NO_DISPLAY;
    }
    s.display = d;
    s.users = 1;
    return d;
}

void releaseDisplay() {
    SharedDisplay& s = shared();
    if (s.users <= 0) return;
    if (--s.users == 0) eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(std::string* error) {
    std::string scratch;
    // From here on error can be written without a null check, here and in acquireDisplay.
    if (!error) error = &scratch;
    EGLDisplay d = acquireDisplay(error);
    if (d == EGL_NO_DISPLAY) return nullptr;
    std::unique_ptr<EglContext> ctx(new EglContext());
    ctx->display_ = d;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *error = eglErrorText("binding the OpenGL ES API");
        releaseDisplay();
        return nullptr;
    }
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed without finding a match, so count is tested too.
    if (!eglChooseConfig(d, configAttrs, &config, 1, &count) || count < 1) {
        // Contexts without a config work where EGL_KHR_no_config_context is
        // offered; drawing goes to framebuffer objects anyway.
        config = nullptr;
        if (!hasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
            *error = "EGL offers no configuration for OpenGL ES 2";
            releaseDisplay();
            return nullptr;
        }
    }
    // Without the version attribute EGL would create an OpenGL ES 1 context.
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttrs);
    if (c == EGL_NO_CONTEXT) {
        *error = eglErrorText("creating an OpenGL ES 2 context");
        releaseDisplay();
        return nullptr;
    }
    // Stored before makeCurrent, which reads it, and so that the destructor destroys the context
    // if that call fails.
    ctx->context_ = c;
    if (!ctx->makeCurrent()) {
        *error = eglErrorText("making the OpenGL ES context current without a surface");
        return nullptr;  // the destructor releases context and display
    }
    // glGetString needs a current context, so it comes after makeCurrent.
    const GLubyte* r = glGetString(GL_RENDERER);
    ctx->renderer_ = r ? reinterpret_cast<const char*>(r) : "(unknown)";
    return ctx;
}

EglContext::~EglContext() {
    if (context_) {
        // EGL puts off destroying a context while it is current, so it is unbound first. Another
        // context that is current stays untouched.
        if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, static_cast<EGLContext>(context_));
    }
    releaseDisplay();
}

bool EglContext::makeCurrent() {
    // Skips the EGL call when there is nothing to switch, which keeps repeated calls cheap.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

}  // namespace eng::gles
