/*
 * Implements the shared content store: raw template tables, text documents, shaders, level
 * look-ups, skeletons and atlases. cacheMutex_ guards the raw tables, UI documents and preload
 * lists; skelMutex_ guards skeletons, atlases and the skeleton loader. Typed records, chapters and
 * shaders are used here without a lock, so filling them must not overlap with use on another
 * thread. File reads and the skeleton loader run outside the locks, and results are then stored or
 * looked up under a fresh lock.
 */
#include "data/resource_manager.h"

#include <optional>

#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib {

namespace {
constexpr const char* kTag = "ResourceManager";

// Where a program's vertex source comes from.
enum class Vertex { File, EngineMvp, EngineNoMvp };

// vertexFile is null for the two engine kinds, so test it before use; fragmentFile is set in every
// entry.
struct ShaderPair {
    int index;
    Vertex vertexKind;
    const char* vertexFile;
    const char* fragmentFile;
};

// Made in this order; a later program under a held index replaces it. There
// is no program 4.
constexpr ShaderPair kShaderPairs[] = {
    {0, Vertex::EngineNoMvp, nullptr, "blur.fsh"},
    {1, Vertex::File, "flash.vsh", "flash.fsh"},
    {20, Vertex::File, "flash_none.vsh", "flash_none.fsh"},
    {2, Vertex::File, "flash_none.vsh", "outline.fsh"},
    {3, Vertex::EngineMvp, nullptr, "gray.fsh"},
    {33, Vertex::EngineNoMvp, nullptr, "gray.fsh"},
    {5, Vertex::File, "PoisonShader.vsh", "PoisonShader.fsh"},
    {6, Vertex::File, "FireShader.vsh", "FireShader.fsh"},
    {7, Vertex::File, "BanishShader.vsh", "BanishShader.fsh"},
    {8, Vertex::File, "flash.vsh", "flash2.fsh"},
    {9, Vertex::File, "waveShader.vsh", "waveShader.fsh"},
    {10, Vertex::File, "gridRipple.vsh", "gridRipple.fsh"},
    {30, Vertex::File, "ripple.vsh", "ripple.fsh"},
    {99, Vertex::File, "blit.vsh", "blit.fsh"},
    {31, Vertex::File, "water_ripple.vsh", "water_ripple.fsh"},
};
}  // namespace

ResourceManager& ResourceManager::instance() {
    // Built on the first call; the language makes that first construction thread-safe.
    static ResourceManager store;
    return store;
}

ResourceManager::ResourceManager() = default;

// The records go with their tables here; nothing else is left to release.
ResourceManager::~ResourceManager() = default;

// --- Raw template tables -----------------------------------------------------

const eng::ValueMap& ResourceManager::getTempData(const std::string& fileName) {
    {
        // The braces end this lock before the file is read. loadTempData locks the same mutex,
        // which one thread may not lock twice.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = tempData_.find(fileName);
        // The reference is used after the lock is gone, so a stored table must not be changed or
        // removed while callers may hold it.
        if (it != tempData_.end()) return it->second;
    }
    // Read without the lock: another thread may store the same name first,
    // in which case loadTempData keeps that table and returns it.
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        ENG_LOGW(kTag, "no engine to read template %s", fileName.c_str());
        return emptyTemplate();
    }
    eng::Files& files = engine->files();
    // A missing file gives the shared empty table and nothing is cached, so the next request looks
    // for the file again.
    if (!files.exists(fileName)) return emptyTemplate();
    return loadTempData(fileName, files.readValueMap(fileName));
}

const eng::ValueMap& ResourceManager::loadTempData(const std::string& name,
                                                   const eng::ValueMap& table) {
    // An empty table is not stored, which leaves the name free for a later load that has content.
    if (table.empty()) return emptyTemplate();
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = tempData_.find(name);
    if (it != tempData_.end()) return it->second;
    return tempData_.emplace(name, table).first->second;
}

// The table is moved from only in the last line: if it is empty or the name is taken, the caller's
// table is left untouched.
const eng::ValueMap& ResourceManager::loadTempData(const std::string& name, eng::ValueMap&& table) {
    if (table.empty()) return emptyTemplate();
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = tempData_.find(name);
    if (it != tempData_.end()) return it->second;
    return tempData_.emplace(name, std::move(table)).first->second;
}

void ResourceManager::loadUICfg(const std::string& name, std::string document) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // emplace keeps the first document of a name; a later one is dropped without a log.
    uiCfg_.emplace(name, std::move(document));
}

std::string ResourceManager::getUICfg(const std::string& name) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = uiCfg_.find(name);
    // A copy is returned, so the caller's text does not depend on the lock. An unknown name and an
    // empty document look the same.
    return it == uiCfg_.end() ? std::string() : it->second;
}

bool ResourceManager::addPreLoadConfig(int id, std::string list) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // True when the id was new; otherwise the earlier list stays and false is returned.
    return preLoad_.emplace(id, std::move(list)).second;
}

std::string ResourceManager::getPreLoadConfig(int id) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = preLoad_.find(id);
    return it == preLoad_.end() ? std::string() : it->second;
}

std::string ResourceManager::getLangData(int id) {
    // Language rows are looked up by text, so id 104 is asked for as "104".
    return TemplateReader(*this).getLanguageById(to_string(id));
}

// --- Fonts and shaders -------------------------------------------------------

void ResourceManager::loadFontData() {
    // Only fixed values are assigned, so calling this again gives the same settings.
    font_.fontFilePath = "STXINGKA.TTF";
    font_.fontSize = 28;
    font_.glyphs = eng::GlyphCollection::Dynamic;
    font_.customGlyphs.clear();
    font_.distanceFieldEnabled = true;
    font_.outlineSize = 0;
}

// A program that cannot be read or built is logged and skipped, and the rest still load. On a
// second call, such a program leaves the one already held under its index in place.
void ResourceManager::loadShaders() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        ENG_LOGW(kTag, "no engine to read shaders from");
        return;
    }
    const eng::Files& files = engine->files();
    for (const ShaderPair& pair : kShaderPairs) {
        // Declared inside the loop so that no vertex source carries over from the previous
        // program.
        std::optional<std::string> vertex;
        switch (pair.vertexKind) {
            case Vertex::EngineMvp:
                vertex = eng::shaders::positionTextureColor;
                break;
            case Vertex::EngineNoMvp:
                vertex = eng::shaders::positionTextureColorNoMvp;
                break;
            case Vertex::File:
                vertex = files.readText(pair.vertexFile);
                break;
        }
        const std::optional<std::string> fragment = files.readText(pair.fragmentFile);
        // vertex can be empty only for Vertex::File, where vertexFile is set, so the warning never
        // prints a null name. When both sources are missing, only the vertex file is named.
        if (!vertex || !fragment) {
            ENG_LOGW(kTag, "shader %d left out: %s missing", pair.index,
                     !vertex ? pair.vertexFile : pair.fragmentFile);
            continue;
        }
        eng::ShaderProgram* program = eng::ShaderProgram::create(*vertex, *fragment);
        if (!program) {
            ENG_LOGW(kTag, "shader %d left out: its sources do not build", pair.index);
            continue;
        }
        // The null test matters because a std::string must not be built from a null pointer.
        // Program 0 is named "(engine vertex) + blur.fsh", program 2 "flash_none.vsh +
        // outline.fsh".
        program->setSourceName(std::string(pair.vertexFile ? pair.vertexFile : "(engine vertex)") +
                               " + " + pair.fragmentFile);
        shaders_[pair.index] = program;
    }
}

eng::ShaderProgram* ResourceManager::getShader(int index) const {
    auto it = shaders_.find(index);
    // Null for an index that was never built, including programs left out by loadShaders, so
    // callers must check.
    return it == shaders_.end() ? nullptr : it->second.get();
}

// --- Typed records -----------------------------------------------------------

int ResourceManager::getBookIdBySkillId(int skillId) const {
    auto it = skillBooks_.find(skillId);
    // 0 stands for a skill without a book.
    return it == skillBooks_.end() ? 0 : it->second;
}

const std::map<int, InfinityData*>& ResourceManager::getInfinityMap() const {
    static const std::map<int, InfinityData*> none;
    return none;
}

// --- Levels and chapters -------------------------------------------------------

bool ResourceManager::addLevelDescData(int id, int chapter, int type,
                                       RecordPtr<LevelDescData>&& desc) {
    // Refused before the chapter index is touched, so a null description never adds a level to
    // chapters_.
    if (!desc) return false;
    chapters_.add(id, chapter, type);
    return levelDescs_.insert(id, std::move(desc));
}

int ResourceManager::getLevelType(int levelId) const {
    return chapters_.levelType(levelId);
}

int ResourceManager::getChapterByLevel(int levelId) const {
    return chapters_.chapterOf(levelId);
}

const std::vector<int>* ResourceManager::getChapterLevelIds(int chapter) const {
    return chapters_.levelIds(chapter);
}

int ResourceManager::getNextChapterLevel(int chapter, int levelId) const {
    return chapters_.nextChapterLevel(chapter, levelId);
}

int ResourceManager::getLevelIdByChapterIndex(int chapter, int index) const {
    return chapters_.levelIdByChapterIndex(chapter, index);
}

LevelDescData* ResourceManager::getNextLevelDescData(int levelId) const {
    const int next = chapters_.nextLevelId(levelId);
    // An id of 0 from chapters_ means there is no next level, so no record is looked up.
    return next == 0 ? nullptr : getLevelDescData(next);
}

int ResourceManager::getLastBaseLevelId(int chapter) const {
    return chapters_.lastBaseLevelId(chapter);
}

bool ResourceManager::insertLevelData(int id, RecordPtr<LevelData>&& level) {
    // False for a null record or a taken id. The caller's pointer is empty afterwards in either
    // case, because insert either takes the record or destroys it.
    return levels_.insert(id, std::move(level));
}

bool ResourceManager::insertProjectileData(int id, RecordPtr<ProjectileData>&& data) {
    return projectiles_.insert(id, std::move(data));
}

bool ResourceManager::insertReactorData(int id, RecordPtr<ReactorData>&& data) {
    return reactors_.insert(id, std::move(data));
}

// --- Skeletons and atlases -------------------------------------------------------

void ResourceManager::loadSkelData(const std::string& key, SkeletonDataPtr data, int count) {
    if (!data) {
        ENG_LOGW(kTag, "no skeleton data to store under %s", key.c_str());
        return;
    }
    // Entries pushed out by the store call are collected here so that their destructors run with
    // the mutex free. Destroying them under the lock would hold up other threads, and a destructor
    // that called back into the store would block on the same mutex.
    std::vector<SkeletonDataPtr> dropped;
    std::lock_guard<std::mutex> lock(skelMutex_);
    skeletons_.store(key, std::move(data), count, dropped);
    // dropped is destroyed after the lock (declared before it).
}

void ResourceManager::loadAtlasData(const std::string& name, AtlasPtr atlas, int count) {
    if (!atlas) {
        ENG_LOGW(kTag, "no atlas to store under %s", name.c_str());
        return;
    }
    // Must stay above the lock: locals are destroyed in reverse order, so the mutex is released
    // first.
    std::vector<AtlasPtr> dropped;
    std::lock_guard<std::mutex> lock(skelMutex_);
    atlases_.store(name, std::move(atlas), count, dropped);
}

bool ResourceManager::isSkelDataLoaded(const std::string& key) const {
    std::lock_guard<std::mutex> lock(skelMutex_);
    // The answer can be outdated once the lock is released; to use the data, fetch it with
    // findSkeletonData and test the pointer.
    return skeletons_.contains(key);
}

SkeletonDataPtr ResourceManager::findSkeletonData(const std::string& key) const {
    std::lock_guard<std::mutex> lock(skelMutex_);
    // A plain look-up that never starts the loader, unlike getSkeletonData.
    return skeletons_.get(key);
}

bool ResourceManager::isAtlasLoaded(const std::string& name) const {
    std::lock_guard<std::mutex> lock(skelMutex_);
    return atlases_.contains(name);
}

SkeletonDataPtr ResourceManager::getSkeletonData(const std::string& name, int skin, int count) {
    // Skin -1 means the bare name; otherwise the skin number is appended, so "hero" with skin 2 is
    // stored under "hero2".
    const std::string key = skin == -1 ? name : name + to_string(skin);
    SkeletonLoader loader;
    {
        std::lock_guard<std::mutex> lock(skelMutex_);
        // A hit returns at once and leaves count unused; count matters only when the loader has to
        // run.
        if (SkeletonDataPtr data = skeletons_.get(key)) return data;
        // Copied under the lock and called outside it, so setSkeletonLoader may swap the loader
        // meanwhile without disturbing this call.
        loader = skeletonLoader_;
    }
    if (!loader) {
        // The package loader installs its skeleton loading here when it
        // starts (PackageLoader::init); before that a miss stays a miss.
        ENG_LOGW(kTag, "skeleton %s is not loaded and no loader is set", key.c_str());
        return nullptr;
    }
    // The loader stores through loadSkelData, which takes the lock itself.
    loader(name, skin, count);
    // The loader's result is picked up from the store, so it must have stored the data under this
    // same key; otherwise the caller gets null.
    std::lock_guard<std::mutex> lock(skelMutex_);
    return skeletons_.get(key);
}

skel::SkeletonNode* ResourceManager::makeSkeletonAnimation(const std::string& name, int count) {
    SkeletonDataPtr data = getSkeletonData(name, -1, count);
    // No node is made when the data can be neither found nor loaded, so callers must expect null.
    return data ? skel::SkeletonNode::create(std::move(data)) : nullptr;
}

AtlasPtr ResourceManager::getAtlasData(const std::string& name) const {
    std::lock_guard<std::mutex> lock(skelMutex_);
    // Atlases have no loader to fall back on: a miss returns whatever the table gives for an
    // absent name.
    return atlases_.get(name);
}

void ResourceManager::releaseSkelData(const std::string& key) {
    std::vector<SkeletonDataPtr> dropped;
    std::lock_guard<std::mutex> lock(skelMutex_);
    // key is the full stored key, skin number included, as getSkeletonData builds it.
    skeletons_.release(key, dropped);
}

void ResourceManager::releaseAtlasData(const std::string& name) {
    std::vector<AtlasPtr> dropped;
    std::lock_guard<std::mutex> lock(skelMutex_);
    atlases_.release(name, dropped);
}

void ResourceManager::autoReleaseSkeleton(bool atOnce) {
    std::vector<SkeletonDataPtr> dropped;
    std::lock_guard<std::mutex> lock(skelMutex_);
    // Skeletons and atlases are passed separately, each under its own lock, so another thread may
    // get in between the two calls.
    skeletons_.pass(atOnce, dropped);
}

void ResourceManager::autoReleaseAtlas(bool atOnce) {
    std::vector<AtlasPtr> dropped;
    std::lock_guard<std::mutex> lock(skelMutex_);
    atlases_.pass(atOnce, dropped);
}

std::optional<int> ResourceManager::skeletonCounter(const std::string& key) const {
    std::lock_guard<std::mutex> lock(skelMutex_);
    return skeletons_.counter(key);
}

bool ResourceManager::isSkeletonAwaitingRelease(const std::string& key) const {
    std::lock_guard<std::mutex> lock(skelMutex_);
    return skeletons_.isAwaiting(key);
}

void ResourceManager::setSkeletonLoader(SkeletonLoader loader) {
    std::lock_guard<std::mutex> lock(skelMutex_);
    // Affects later misses only; a call already under way keeps its own copy. Setting an empty
    // loader turns loading on demand off.
    skeletonLoader_ = std::move(loader);
}

}  // namespace zib
