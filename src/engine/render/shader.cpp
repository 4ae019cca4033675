/*
 * Holds the built-in shader sources and learns what a program declares by scanning its text,
 * without compiling it. ShaderProgram strips comments, splits the text into tokens and gives
 * locations to the uniforms and attributes it finds. ProgramState stores uniform values for one
 * program and resolves a name through that program's uniformLocation when a value is set.
 * ProgramCache keeps programs by name and starts with the built-in ones. Programs enter and leave
 * a shared map of live programs without a lock, so they must be created and destroyed on one
 * thread.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"

namespace eng {

namespace shaders {
// The source uses u_MVPMatrix without declaring it, because init registers the engine's matrix and
// texture uniforms for every program.
const char* const positionTextureColor = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Positions pass through unchanged, so the vertices must already be in clip space.
const char* const positionTextureColorNoMvp = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The texel is multiplied by the vertex colour, so white vertices show the texture as it is.
const char* const positionTextureColorFragment = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299. The
// vertex colour is applied after the greying and can still tint the result; the texture's alpha is
// kept.
const char* const greyFragment = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_fragmentColor * vec4(grey, grey, grey, c.a);
}
)";

const char* const positionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const positionColorFragment = R"(
varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";
}  // namespace shaders

namespace {

// Relaxed ordering is enough, since the counter only has to hand out distinct numbers and
// publishes no other data.
std::atomic<int> g_nextProgramId{1};

// Live programs by id (main thread only, as programs are).
std::unordered_map<int, ShaderProgram*>& livePrograms() {
    // Never deleted, so a program destroyed during static teardown can still remove itself.
    static auto* live = new std::unordered_map<int, ShaderProgram*>();  // outlives statics
    return *live;
}

// Source text without comments, with preprocessor lines dropped (they hold
// no declarations we scan, and "#define X uniform" tricks are not followed).
std::string stripComments(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool lineStart = true;
    for (size_t i = 0; i < s.size();) {
        // Stops before the newline, which the next round copies. The line break thus survives, and
        // a "#" on the following line is still seen as starting a line.
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? s.size() : e + 2;
            out += ' ';
            continue;
        }
        // Leading blanks leave lineStart set, so an indented directive is dropped too.
        if (lineStart && s[i] == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (s[i] == '\n') {
            lineStart = true;
        } else if (!std::isspace(static_cast<unsigned char>(s[i]))) {
            lineStart = false;
        }
        out += s[i++];
    }
    return out;
}

bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Identifiers and numbers as one token each, any other character alone.
std::vector<std::string> tokenize(std::string_view s) {
    // "x = 1.5;" gives x, =, 1.5 and ;, while "v.xy" gives v, . and xy, because a dot is joined
    // only to a token that starts with a digit.
    std::vector<std::string> tokens;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (isIdentChar(c)) {
            size_t j = i;
            while (j < s.size() && (isIdentChar(s[j]) || s[j] == '.')) {
                // A dot only continues a number ("1.5").
                if (s[j] == '.' && !std::isdigit(static_cast<unsigned char>(s[i]))) break;
                ++j;
            }
            tokens.emplace_back(s.substr(i, j - i));
            i = j;
        } else {
            tokens.emplace_back(1, c);
            ++i;
        }
    }
    return tokens;
}

bool isPrecision(const std::string& t) {
    return t == "lowp" || t == "mediump" || t == "highp";
}

// Expects tokens from stripped text, so a main() inside a comment does not count.
bool definesMain(const std::vector<std::string>& tokens) {
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i] == "main" && tokens[i + 1] == "(") return true;
    return false;
}

bool isBlank(std::string_view s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// The part of a uniform path before any index or member ("a" of "a[3].b").
std::string_view baseIdentifier(std::string_view name) {
    size_t e = name.find_first_of("[.");
    return e == std::string_view::npos ? name : name.substr(0, e);
}

}  // namespace

// Registration happens before init runs, so byId can find a program whose init has not succeeded.
ShaderProgram::ShaderProgram() : id_(g_nextProgramId.fetch_add(1, std::memory_order_relaxed)) {
    livePrograms()[id_] = this;
}

// The map holds plain pointers and keeps no program alive; erasing the id here is what stops byId
// from returning a destroyed one.
ShaderProgram::~ShaderProgram() {
    livePrograms().erase(id_);
}

ShaderProgram* ShaderProgram::byId(int id) {
    auto& live = livePrograms();
    auto it = live.find(id);
    return it == live.end() ? nullptr : it->second;
}

ShaderProgram* ShaderProgram::create(std::string_view vertexSource,
                                     std::string_view fragmentSource) {
    return createAuto<ShaderProgram>(vertexSource, fragmentSource);
}

ShaderProgram* ShaderProgram::createFromFiles(const std::string& vertexFile,
                                              const std::string& fragmentFile) {
    // Files are read through the running engine, so without one there is nothing to load from and
    // the result is null.
    Engine* e = Engine::current();
    if (!e) return nullptr;
    auto vsh = e->files().readText(vertexFile);
    auto fsh = e->files().readText(fragmentFile);
    if (!vsh || !fsh) {
        ENG_LOGW("shader", "program %s + %s: missing file %s", vertexFile.c_str(),
                 fragmentFile.c_str(), !vsh ? vertexFile.c_str() : fragmentFile.c_str());
        return nullptr;
    }
    ShaderProgram* p = create(*vsh, *fsh);
    if (p) p->setSourceName(vertexFile + " + " + fragmentFile);
    return p;
}

bool ShaderProgram::init(std::string_view vertexSource, std::string_view fragmentSource) {
    // The checks come before any member is filled, so a refused program keeps no sources and lists
    // no uniforms.
    if (isBlank(vertexSource) || isBlank(fragmentSource)) {
        ENG_LOGW("shader", "program %d not compiled: %s source is empty", id_,
                 isBlank(vertexSource) ? "vertex" : "fragment");
        return false;
    }
    std::string v = stripComments(vertexSource), f = stripComments(fragmentSource);
    auto vt = tokenize(v), ft = tokenize(f);
    if (!definesMain(vt) || !definesMain(ft)) {
        ENG_LOGW("shader", "program %d not compiled: the %s source defines no main()", id_,
                 !definesMain(vt) ? "vertex" : "fragment");
        return false;
    }
    // The sources are kept as given, comments included; the scans below use the stripped copies.
    vsh_ = vertexSource;
    fsh_ = fragmentSource;
    // The engine provides these to every program, as a header would.
    uniforms_.push_back({shaders::kUniformMvp, "mat4", "", 0, nextLocation_++});
    // Both are registered before the scans, so a source that declares one of them itself adds no
    // second entry.
    uniforms_.push_back({shaders::kUniformTexture, "sampler2D", "", 0, nextLocation_++});
    scanUniforms(v);
    scanUniforms(f);
    // Only the vertex source is scanned, because vertex attributes are declared there; an "in" of
    // a fragment shader is an input from the vertex stage.
    scanAttributes(v);
    return true;
}

// Lists the uniforms of one source and reserves a run of locations for each array. If the next
// free location is 5, "uniform lowp vec4 a, b[3];" puts a at 5 and b at 6, with b covering 6 to 8,
// and leaves 9 as the next. An arraySize of 0 marks a plain uniform.
void ShaderProgram::scanUniforms(std::string_view source) {
    auto t = tokenize(source);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != "uniform") continue;
        size_t j = i + 1;
        std::string precision;
        if (j < t.size() && isPrecision(t[j])) precision = t[j++];
        if (j >= t.size()) break;
        std::string type = t[j++];
        if (j < t.size() && t[j] == "{") continue;  // a uniform block: not scanned
        // name [ '[' n ']' ] { ',' name [ '[' n ']' ] } ';'
        while (j < t.size() && t[j] != ";") {
            if (t[j] == ",") {
                ++j;
                continue;
            }
            // Anything that cannot start a name is stepped over, so the loop moves forward on
            // unexpected tokens as well.
            if (!isIdentChar(t[j][0]) || std::isdigit(static_cast<unsigned char>(t[j][0]))) {
                ++j;
                continue;
            }
            UniformInfo u{t[j], type, precision, 0, -1};
            ++j;
            if (j < t.size() && t[j] == "[") {
                int n = 0;
                if (j + 1 < t.size()) {
                    const std::string& num = t[j + 1];
                    std::from_chars(num.data(), num.data() + num.size(), n);
                }
                // from_chars leaves n at 0 when the size is not a literal number, as with a named
                // constant, and the array then counts as one element.
                u.arraySize = n > 0 ? n : 1;
                while (j < t.size() && t[j] != "]" && t[j] != ";") ++j;
                if (j < t.size() && t[j] == "]") ++j;
            }
            // A uniform declared in both sources is one uniform to the program, so the entry and
            // location from the first scan are kept.
            if (!uniform(u.name)) {
                u.location = nextLocation_;
                nextLocation_ += u.arraySize > 0 ? u.arraySize : 1;
                uniforms_.push_back(std::move(u));
            }
        }
        // Continues from the semicolon, so the names just read are not examined again.
        i = j;
    }
}

// Finds declarations at file scope by tracking brackets and statement starts. Standard names get
// their fixed locations, and others are numbered in the order they are declared.
void ShaderProgram::scanAttributes(std::string_view source) {
    auto t = tokenize(source);
    int braces = 0, parens = 0;
    bool statementStart = true;
    // Locations 0 to 2 belong to position, colour and texture coordinate, so the first attribute
    // of another name gets 3 and the next one 4.
    int next = 3;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string& k = t[i];
        if (k == "{") ++braces;
        if (k == "}") --braces;
        if (k == "(") ++parens;
        if (k == ")") --parens;
        // Read before the flag is updated, since it must say whether the previous token ended a
        // statement. Together with the bracket counts this keeps the "in" of a parameter list, as
        // in "void f(in vec2 p)", from being taken for an attribute.
        bool atStart = statementStart;
        statementStart = (k == ";" || k == "{" || k == "}");
        if (!atStart || braces != 0 || parens != 0) continue;
        if (k != "attribute" && k != "in") continue;
        size_t j = i + 1;
        if (j < t.size() && isPrecision(t[j])) ++j;
        // A type and a name must both follow; at a cut-off end of the text the scan stops instead
        // of reading past the tokens.
        if (j + 1 >= t.size()) break;
        std::string type = t[j], name = t[j + 1];
        int loc;
        if (name == shaders::kAttribPosition) {
            loc = shaders::kLocationPosition;
        } else if (name == shaders::kAttribColor) {
            loc = shaders::kLocationColor;
        } else if (name == shaders::kAttribTexCoord) {
            loc = shaders::kLocationTexCoord;
        } else {
            loc = next++;
        }
        attributes_.push_back({name, type, loc});
        i = j + 1;
    }
}

const UniformInfo* ShaderProgram::uniform(std::string_view baseName) const {
    for (const auto& u : uniforms_)
        if (u.name == baseName) return &u;
    return nullptr;
}

// Resolves a plain name, an array element or a member path. With b[3] at location 6, "b" gives 6,
// "b[2]" gives 8 and "b[3]" gives -1. A path such as "lights[1].pos" needs only lights to be
// declared; the member itself is not checked.
int ShaderProgram::uniformLocation(std::string_view name) const {
    std::string_view base = baseIdentifier(name);
    const UniformInfo* u = uniform(base);
    if (!u) return -1;
    if (base.size() == name.size()) return u->location;
    // A plain element "a[2]" of a scalar-element array lies inside the
    // array's range; member paths get their own stable locations.
    if (name.find('.') == std::string_view::npos && name.back() == ']') {
        int idx = -1;
        auto first = name.data() + base.size() + 1;
        auto r = std::from_chars(first, name.data() + name.size() - 1, idx);
        // The lower bound of 1 lets "a[0]" name a uniform that was declared without an array size.
        if (r.ec == std::errc() && idx >= 0 && idx < std::max(1, u->arraySize))
            return u->location + idx;
        return -1;
    }
    auto it = pathLocations_.find(name);
    if (it != pathLocations_.end()) return it->second;
    // A path takes the next free location when first asked for and keeps it afterwards. Asking can
    // therefore change the program although the method is const, and the numbers depend on the
    // order of the questions.
    int loc = nextLocation_++;
    pathLocations_.emplace(std::string(name), loc);
    return loc;
}

// The three standard names get their fixed locations even when the source does not declare them;
// any other name must have been found by the scan.
int ShaderProgram::attributeLocation(std::string_view name) const {
    if (name == shaders::kAttribPosition) return shaders::kLocationPosition;
    if (name == shaders::kAttribColor) return shaders::kLocationColor;
    if (name == shaders::kAttribTexCoord) return shaders::kLocationTexCoord;
    for (const auto& a : attributes_)
        if (a.name == name) return a.location;
    return -1;
}

// ---- ProgramState ----------------------------------------------------------

ProgramState* ProgramState::create(ShaderProgram* program) {
    return createAuto<ProgramState>(program);
}

ProgramState* ProgramState::clone() const {
    ProgramState* copy = create(program_.get());
    // The values are copied with their locations and not set again, which holds because both
    // states use the same program. Later changes to one state do not reach the other.
    if (copy) copy->values_ = values_;
    return copy;
}

bool ProgramState::init(ShaderProgram* program) {
    // Refusing null here is what lets set use program_ without a check.
    if (!program) return false;
    program_ = program;
    return true;
}

const UniformValue* ProgramState::value(std::string_view name) const {
    for (const auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

// The typed setters end here. The location is looked up once and stored with the value, and a name
// the program does not know is logged and changes nothing.
bool ProgramState::set(std::string_view name, UniformValue v) {
    int loc = program_->uniformLocation(name);
    if (loc < 0) {
        ENG_LOGW("shader", "program %d declares no uniform \"%.*s\"", program_->id(),
                 static_cast<int>(name.size()), name.data());
        return false;
    }
    v.name = name;
    v.location = loc;
    for (auto& old : values_) {
        // Values are matched by the full name, so "b" and "b[1]" are separate entries. Setting a
        // name again replaces its value in place and keeps its position in the list.
        if (old.name == name) {
            old = std::move(v);
            return true;
        }
    }
    values_.push_back(std::move(v));
    return true;
}

bool ProgramState::setUniformFloat(std::string_view name, float x) {
    UniformValue v;
    // The float setters leave kind at its default and differ only in how many floats they store.
    v.floats = {x};
    return set(name, std::move(v));
}
bool ProgramState::setUniformVec2(std::string_view name, Vec2 p) {
    UniformValue v;
    v.floats = {p.x, p.y};
    return set(name, std::move(v));
}
bool ProgramState::setUniformVec3(std::string_view name, float x, float y, float z) {
    UniformValue v;
    v.floats = {x, y, z};
    return set(name, std::move(v));
}
bool ProgramState::setUniformVec4(std::string_view name, float x, float y, float z, float w) {
    UniformValue v;
    v.floats = {x, y, z, w};
    return set(name, std::move(v));
}
bool ProgramState::setUniformInt(std::string_view name, int i) {
    UniformValue v;
    v.kind = UniformValue::Kind::Int;
    v.intValue = i;
    return set(name, std::move(v));
}
bool ProgramState::setUniformMat4(std::string_view name, const float* m) {
    UniformValue v;
    v.kind = UniformValue::Kind::Mat4;
    // A null matrix still creates or replaces the entry, but with no floats in it.
    if (m) v.floats.assign(m, m + 16);
    return set(name, std::move(v));
}
bool ProgramState::setUniformTexture(std::string_view name, const Texture* texture) {
    UniformValue v;
    v.kind = UniformValue::Kind::Texture;
    // Only the id is stored, so this value does not keep the texture alive; 0 stands for no
    // texture.
    v.textureId = texture ? texture->id() : 0;
    return set(name, std::move(v));
}

// ---- ProgramCache ----------------------------------------------------------

ProgramCache::ProgramCache() {
    // Programs may share a source: the grey one pairs the standard vertex shader with another
    // fragment shader. Should create return null, add logs it and the name stays absent.
    add(kPositionTextureColor, ShaderProgram::create(shaders::positionTextureColor,
                                                     shaders::positionTextureColorFragment));
    add(kPositionTextureColorNoMvp, ShaderProgram::create(shaders::positionTextureColorNoMvp,
                                                          shaders::positionTextureColorFragment));
    add(kGrey, ShaderProgram::create(shaders::positionTextureColor, shaders::greyFragment));
    add(kPositionColor,
        ShaderProgram::create(shaders::positionColor, shaders::positionColorFragment));
}

ProgramCache::~ProgramCache() = default;

void ProgramCache::add(const std::string& name, ShaderProgram* program) {
    if (!program) {
        ENG_LOGW("shader", "refused a null program under \"%s\"", name.c_str());
        return;
    }
    // An existing name is given the new program in place of the old one.
    programs_[name] = program;
}

ShaderProgram* ProgramCache::get(std::string_view name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ProgramCache::remove(const std::string& name) {
    programs_.erase(name);
}

// The built-in programs go as well; get answers null for their names until they are added again.
void ProgramCache::clear() {
    programs_.clear();
}

}  // namespace eng
