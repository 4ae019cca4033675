#pragma once
// The engine's shader programs compiled for OpenGL ES 2. The game's sources
// are compiled as they are, after a short header that declares what the
// engine provides to every program (the MVP matrix, the texture of unit 0, a
// default float precision for fragments). Main thread only, with the
// back end's context current.
#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {
class ShaderProgram;
}

namespace eng::gles {

class GlProgram {
public:
    // Null when a source does not compile or the program does not link; the
    // driver's message is in *error.
    static std::unique_ptr<GlProgram> build(const ShaderProgram& program, std::string* error);
    // The same from bare sources (the back end's own programs).
    static std::unique_ptr<GlProgram> build(std::string_view vertex, std::string_view fragment,
                                            std::string* error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    GLint mvpLocation() const { return mvp_; }
    GLint textureLocation() const { return texture_; }
    // The GL location of a uniform by its name or path ("a[2]", "s.x"), or
    // -1 when the linked program has none (unused uniforms are dropped).
    GLint location(const std::string& name);
    // The GL location of a location the engine handed out for this program.
    GLint locationOfEngine(int engineLocation) const;

private:
    GlProgram() = default;
    bool link(std::string_view vertex, std::string_view fragment,
              const std::unordered_map<std::string, int>& attributes, std::string* error);

    GLuint id_ = 0;
    GLint mvp_ = -1;
    GLint texture_ = -1;
    std::unordered_map<std::string, GLint> byName_;
    std::unordered_map<int, GLint> byEngine_;
};

// The source with the engine's header put in after any #version and
// #extension lines; a #line keeps the driver's line numbers those of the file.
std::string withEngineHeader(std::string_view source, bool fragment);

}  // namespace eng::gles
