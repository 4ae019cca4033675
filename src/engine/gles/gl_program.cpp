/*
 * Builds OpenGL programs from shader sources and answers uniform lookups. Each source first passes
 * through withEngineHeader, which adds the engine's uniforms and, for fragment shaders, a default
 * precision; link then compiles both, binds the attributes, links, and looks up the two engine
 * uniforms. Uniform locations are cached by name, and the build from a ShaderProgram also maps
 * engine location numbers to the driver's. A GL context must be current for building, for the
 * first lookup of a name and for destruction.
 */
#include "engine/gles/gl_program.h"

#include <cctype>
#include <vector>

#include "engine/render/shader.h"

namespace eng::gles {
namespace {

bool isIdent(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which bytes above
    // 127 are where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether the source declares the uniform itself: some statement starting
// with "uniform" names it. Comments are not stripped; a declaration inside
// one would only make us leave ours out and the compile report it.
bool declaresUniform(std::string_view src, std::string_view name) {
    for (size_t pos = src.find(name); pos != std::string_view::npos;
         pos = src.find(name, pos + 1)) {
        // Only whole identifiers count: a search for "u_tex" passes over "u_tex2" and "my_u_tex".
        if (pos > 0 && isIdent(src[pos - 1])) continue;
        if (pos + name.size() < src.size() && isIdent(src[pos + name.size()])) continue;
        // The statement holding the name starts after the last ';', '{' or '}'.
        size_t start = src.find_last_of(";{}", pos);
        start = start == std::string_view::npos ? 0 : start + 1;
        // Holds what stands before the name, such as "uniform mat4 " or, for a later name in a
        // list, "uniform vec2 a, ". Looking only at how it starts therefore covers precision
        // qualifiers and lists.
        std::string_view stmt = src.substr(start, pos - start);
        size_t i = 0;
        while (i < stmt.size() && std::isspace(static_cast<unsigned char>(stmt[i]))) ++i;
        // Skip preprocessor lines that precede the statement.
        while (i < stmt.size() && stmt[i] == '#') {
            size_t e = stmt.find('\n', i);
            if (e == std::string_view::npos) return false;
            i = e + 1;
            while (i < stmt.size() && std::isspace(static_cast<unsigned char>(stmt[i]))) ++i;
        }
        // The character after the word is checked so that an identifier merely beginning with
        // "uniform" does not count.
        if (stmt.substr(i, 7) == "uniform" && i + 7 < stmt.size() && !isIdent(stmt[i + 7]))
            return true;
    }
    return false;
}

// GLSL allows blanks on both sides of the hash sign, so "  #  version 100" has to match as well.
bool startsWithDirective(std::string_view line, std::string_view directive) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != '#') return false;
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.substr(i, directive.size()) == directive;
}

// Returns a shader that the caller must delete, or 0 with *error set; error must not be null.
GLuint compile(GLenum kind, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    // Null lengths tell GL to read up to a zero byte, which is why the source comes as a
    // std::string and not as a view.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the closing zero byte and may be 0. At least one byte is kept
    // for the buffer, and the trailing zeros and newlines are cut off below.
    std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
             (log.empty() ? "did not compile" : log);
    glDeleteShader(s);
    return 0;
}

}  // namespace

std::string withEngineHeader(std::string_view source, bool fragment) {
    std::string lead, body;
    bool inLead = true;
    // The bound includes source.size(), so an empty source or one ending in a newline gives a last
    // empty line; the loop then leaves through the break.
    for (size_t pos = 0; pos <= source.size();) {
        size_t e = source.find('\n', pos);
        std::string_view l =
            source.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos);
        if (inLead && (startsWithDirective(l, "version") || startsWithDirective(l, "extension"))) {
            lead.append(l).append("\n");
            body.append("\n");
        } else {
            body.append(l);
            if (e != std::string_view::npos) body.append("\n");
        }
        if (e == std::string_view::npos) break;
        pos = e + 1;
        std::string_view trimmed = l;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
            trimmed.remove_prefix(1);
        // Blank lines do not end the lead, any other line does. An #extension inside an #ifdef
        // therefore stays in the body and keeps its condition.
        if (!trimmed.empty() && !startsWithDirective(l, "version") &&
            !startsWithDirective(l, "extension"))
            inLead = false;
    }
    std::string header;
    if (fragment) {
        // Fragment shaders in GLSL ES have no default precision for float, while vertex shaders
        // do. A precision statement in the source comes later and overrides this one.
        header += "#ifdef GL_ES\nprecision mediump float;\n#endif\n";
    }
    if (!declaresUniform(source, shaders::kUniformMvp))
        header += std::string("uniform mat4 ") + shaders::kUniformMvp + ";\n";
    if (!declaresUniform(source, shaders::kUniformTexture))
        header += std::string("uniform sampler2D ") + shaders::kUniformTexture + ";\n";
    // The body starts again at line 1 of the file (the lead lines stay blank
    // in it), so the driver's messages point into the file.
    return lead + header + "#line 1\n" + body;
}

std::unique_ptr<GlProgram> GlProgram::build(const ShaderProgram& program, std::string* error) {
    std::unique_ptr<GlProgram> p(new GlProgram());
    std::unordered_map<std::string, int> attributes;
    for (const auto& a : program.attributes()) attributes[a.name] = a.location;
    if (!p->link(program.vertexSource(), program.fragmentSource(), attributes, error))
        return nullptr;
    // Engine locations of the declared uniforms, their elements and the
    // paths handed out so far.
    for (const auto& u : program.uniforms()) {
        if (u.arraySize <= 0) {
            p->byEngine_[u.location] = p->location(u.name);
            continue;
        }
        // Each element is looked up by name because OpenGL ES 2 does not promise consecutive
        // locations. An array of 3 at engine location 5 fills the keys 5, 6 and 7 from "[0]",
        // "[1]" and "[2]".
        for (int i = 0; i < u.arraySize; ++i)
            p->byEngine_[u.location + i] = p->location(u.name + "[" + std::to_string(i) + "]");
    }
    for (const auto& [path, loc] : program.uniformPaths()) p->byEngine_[loc] = p->location(path);
    return p;
}

// Has no engine locations to map, so locationOfEngine answers -1 for a program built this way; its
// uniforms are found by name.
std::unique_ptr<GlProgram> GlProgram::build(std::string_view vertex, std::string_view fragment,
                                            std::string* error) {
    std::unique_ptr<GlProgram> p(new GlProgram());
    if (!p->link(vertex, fragment, {}, error)) return nullptr;
    return p;
}

bool GlProgram::link(std::string_view vertex, std::string_view fragment,
                     const std::unordered_map<std::string, int>& attributes, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, withEngineHeader(vertex, false), error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, withEngineHeader(fragment, true), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Attribute bindings take effect only at the next link, so all of them must come before
    // glLinkProgram.
    glBindAttribLocation(id_, shaders::kLocationPosition, shaders::kAttribPosition);
    glBindAttribLocation(id_, shaders::kLocationColor, shaders::kAttribColor);
    glBindAttribLocation(id_, shaders::kLocationTexCoord, shaders::kAttribTexCoord);
    // Locations below 3 are passed over, which also keeps a negative one from reaching the
    // unsigned cast.
    for (const auto& [name, loc] : attributes)
        if (loc >= 3) glBindAttribLocation(id_, static_cast<GLuint>(loc), name.c_str());
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here and go away with the program, so both
    // outcomes of the link are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        *error = "link: " + (log.empty() ? std::string("failed") : log);
        // id_ stays set, and the destructor deletes the program that did not link.
        return false;
    }
    // Either may be -1 when the shaders do not use the uniform; glUniform calls ignore that
    // location.
    mvp_ = glGetUniformLocation(id_, shaders::kUniformMvp);
    texture_ = glGetUniformLocation(id_, shaders::kUniformTexture);
    return true;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::location(const std::string& name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name.c_str());
    // A result of -1 is cached too, so a name the program lacks costs one driver query and not one
    // per call.
    byName_.emplace(name, loc);
    return loc;
}

// Unknown engine locations give -1, the same answer as for a uniform the driver has dropped, so
// callers can pass it on to glUniform without a check.
GLint GlProgram::locationOfEngine(int engineLocation) const {
    auto it = byEngine_.find(engineLocation);
    return it == byEngine_.end() ? -1 : it->second;
}

}  // namespace eng::gles
