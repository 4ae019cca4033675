#pragma once
// Shader programs as the engine knows them. "Compiling" here checks that
// both sources are non-empty and define main, so a missing or broken shader
// file fails without a GPU too. Uniform and attribute declarations are
// scanned so locations can be asked and recorded. A drawing back end
// compiles the sources for real when a command first uses the program.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/render/commands.h"

namespace eng {

class Texture;

namespace shaders {
// Attributes every program has at fixed locations.
inline constexpr const char* kAttribPosition = "a_position";
inline constexpr const char* kAttribColor = "a_color";
inline constexpr const char* kAttribTexCoord = "a_texCoord";
inline constexpr int kLocationPosition = 0;
inline constexpr int kLocationColor = 1;
inline constexpr int kLocationTexCoord = 2;
// Uniforms every program has: projection x model-view, and the texture of
// unit 0.
inline constexpr const char* kUniformMvp = "u_MVPMatrix";
inline constexpr const char* kUniformTexture = "u_texture";

// The engine's own sources.
extern const char* const positionTextureColor;          // vertex, with the MVP
extern const char* const positionTextureColorNoMvp;     // vertex, positions as given
extern const char* const positionTextureColorFragment;  // plain textured fragment
extern const char* const greyFragment;                  // luminance of the texture
extern const char* const positionColor;                 // vertex for untextured shapes
extern const char* const positionColorFragment;
}  // namespace shaders

struct UniformInfo {
    std::string name;  // the base identifier ("ripples" of "ripples[3]")
    std::string type;  // "vec4", "mat4", "sampler2D", a struct name ...
    std::string precision;
    int arraySize = 0;  // 0: not an array
    int location = -1;
};

struct AttributeInfo {
    std::string name;
    std::string type;
    int location = -1;
};

class ShaderProgram : public Ref {
public:
    // Autoreleased, or null (one log line) when a source is empty or has no
    // main function.
    static ShaderProgram* create(std::string_view vertexSource, std::string_view fragmentSource);
    // Reads both files through the engine's Files; null when either is
    // missing or does not "compile".
    static ShaderProgram* createFromFiles(const std::string& vertexFile,
                                          const std::string& fragmentFile);

    // Unique in the process, never reused, never below 1.
    int id() const { return id_; }

    // Declared uniforms of both sources (built-ins first), in declaration
    // order; a name declared in both appears once.
    const std::vector<UniformInfo>& uniforms() const { return uniforms_; }
    const UniformInfo* uniform(std::string_view baseName) const;
    // A stable location for a declared uniform; "ripples[3].center" answers
    // one as long as "ripples" is declared. -1 when undeclared.
    int uniformLocation(std::string_view name) const;

    // Position 0, colour 1, tex coord 2; other attributes ("attribute" or
    // "in" declarations of the vertex source) from 3 upwards in declaration
    // order. -1 when undeclared.
    int attributeLocation(std::string_view name) const;
    const std::vector<AttributeInfo>& attributes() const { return attributes_; }

    const std::string& vertexSource() const { return vsh_; }
    const std::string& fragmentSource() const { return fsh_; }
    // Where the sources came from ("a.vsh + a.fsh"), for diagnostics; empty
    // for sources given as text.
    const std::string& sourceName() const { return sourceName_; }
    void setSourceName(std::string name) { sourceName_ = std::move(name); }
    // The element and member paths ("ripples[3].center") given locations so
    // far, with those locations.
    const std::map<std::string, int, std::less<>>& uniformPaths() const { return pathLocations_; }

    // The live program of an id, or null; for back ends that resolve the
    // program ids of recorded commands while they execute them.
    static ShaderProgram* byId(int id);

    // The create() steps; use create().
    ShaderProgram();
    ~ShaderProgram() override;
    bool init(std::string_view vertexSource, std::string_view fragmentSource);

private:
    void scanUniforms(std::string_view source);
    void scanAttributes(std::string_view source);

    int id_ = 0;
    std::string vsh_;
    std::string fsh_;
    std::string sourceName_;
    std::vector<UniformInfo> uniforms_;
    std::vector<AttributeInfo> attributes_;
    // Locations handed out for element paths ("a[3].b").
    mutable std::map<std::string, int, std::less<>> pathLocations_;
    mutable int nextLocation_ = 0;
};

// A program with uniform values, as one node draws with it. Values are set
// by name and recorded into the node's draw commands.
class ProgramState : public Ref {
public:
    // Autoreleased; null for a null program.
    static ProgramState* create(ShaderProgram* program);
    // An autoreleased copy: the same program and values, set apart from these.
    ProgramState* clone() const;

    ShaderProgram* program() const { return program_.get(); }

    // False (one log line) for a name the program does not declare.
    bool setUniformFloat(std::string_view name, float v);
    bool setUniformVec2(std::string_view name, Vec2 v);
    bool setUniformVec3(std::string_view name, float x, float y, float z);
    bool setUniformVec4(std::string_view name, float x, float y, float z, float w);
    bool setUniformInt(std::string_view name, int v);
    // 16 floats, column-major.
    bool setUniformMat4(std::string_view name, const float* m);
    // The texture is recorded by id; the state does not keep it alive.
    bool setUniformTexture(std::string_view name, const Texture* texture);

    // The values set so far, in the order first set.
    const std::vector<UniformValue>& values() const { return values_; }
    const UniformValue* value(std::string_view name) const;

    bool init(ShaderProgram* program);

private:
    bool set(std::string_view name, UniformValue v);

    RefPtr<ShaderProgram> program_;
    std::vector<UniformValue> values_;
};

// Programs by name: the engine's built-ins and those the game adds.
class ProgramCache {
public:
    // Names of the built-in programs, made when the cache is.
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";
    static constexpr const char* kPositionTextureColorNoMvp = "PositionTextureColor_noMVP";
    static constexpr const char* kGrey = "PositionTextureColor_grey";
    static constexpr const char* kPositionColor = "PositionColor";

    ProgramCache();
    ~ProgramCache();

    // Retains the program; a name already held is replaced.
    void add(const std::string& name, ShaderProgram* program);
    // Null when absent.
    ShaderProgram* get(std::string_view name) const;
    void remove(const std::string& name);
    // Drops every program, the built-ins too (engine shutdown).
    void clear();
    // The grey program of nine-slice grey states.
    ShaderProgram* grey() const { return get(kGrey); }

private:
    std::map<std::string, RefPtr<ShaderProgram>, std::less<>> programs_;
};

}  // namespace eng
