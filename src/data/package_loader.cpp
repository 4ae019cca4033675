/*
 * Loads skeletons with their atlases, effects, sounds, tables and UI sheets into the content store
 * and the engine. For a level, preLoad gathers the needed names in a LoaderData, beginLoad makes
 * it current, and loadUpdate takes one step per frame until nothing is queued or under way;
 * finishLoad then reports what failed. A skeleton comes either straight from its package on the
 * caller, or through asynchronous pictures and a worker that reads its file. Projectile names
 * found in skeletons feed back as further effects. mutex_ guards what the workers share with the
 * frame step: jobs, loading keys, failures and projectile names.
 */
#include "data/package_loader.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/projectile_data.h"
#include "data/skill_data.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/format/plist.h"
#include "engine/render/frame_store.h"
#include "engine/render/image.h"
#include "engine/render/texture_store.h"
#include "hero/char_info.h"
#include "package/zp_package.h"
#include "skeleton/atlas.h"
#include "skeleton/binary_reader.h"
#include "skeleton/json_reader.h"
#include "skeleton/skeleton_data.h"
#include "unit/base_sprite.h"
#include "unit/sound_names.h"
#include "unit/sp.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "PackageLoader";

PackageLoader* s_instance = nullptr;

// The tutorial level and the skills its hero always has (0 names none).
constexpr int kGuideLevel = 9001;
constexpr int kGuideSkills[] = {10047, 10015, 10017, 10005, 10011, 10006, 10007, 10008, 0};
// The level kind whose levels need no hero skills (the home town).
constexpr int kLevelTypeHome = 4;
// Kept for good once the first battle has queued them.
constexpr const char* kBattleSkeleton = "warriornew";
constexpr const char* kBattleEffects[] = {"yan_end",    "yan_jump_1",  "yan_attack4",
                                          "yan_dodge",  "yan_jumpend", "yan_attackend",
                                          "baodian_fx", "shifaqian"};

// The key a skeleton is stored under: "wolf" with skin 2 gives "wolf2", and skin -1, meaning no
// skin, gives plain "wolf".
std::string skeletonKey(const std::string& name, int skin) {
    return skin == -1 ? name : name + to_string(skin);
}

// The skin is written even when it is -1, as in "wolf_-1". The underscore keeps "wolf1" with skin
// 2 ("wolf1_2") apart from "wolf" with skin 12 ("wolf_12").
std::string waitKey(const std::string& name, int skin) {
    return name + "_" + to_string(skin);
}

int countOr(const std::map<std::string, int>& counts, const std::string& name, int fallback) {
    auto it = counts.find(name);
    return it == counts.end() ? fallback : it->second;
}

// A package opened for one item and closed when the item is done.
class OpenPackage {
public:
    explicit OpenPackage(const std::string& fileName)
        : name_(fileName), package_(zp::open(fileName, zp::kOpenReadOnly)) {}
    ~OpenPackage() {
        if (package_) zp::close(package_);
    }
    // A copy would close the same package a second time in its destructor.
    OpenPackage(const OpenPackage&) = delete;
    OpenPackage& operator=(const OpenPackage&) = delete;

    explicit operator bool() const { return package_ != nullptr; }
    bool has(const std::string& file) const { return package_ && package_->hasFile(file); }
    // The whole file; nothing when absent or unreadable (logged).
    std::optional<std::string> read(const std::string& file) const {
        // An absent file is reported by the empty result alone, so the caller decides whether it
        // matters; the two failures below are logged here because only this method knows the
        // cause.
        if (!package_ || !package_->hasFile(file)) return std::nullopt;
        zp::IReadFile* f = package_->openFile(file);
        if (!f) {
            ENG_LOGW(kTag, "%s: %s cannot be read", name_.c_str(), file.c_str());
            return std::nullopt;
        }
        // A file of zero bytes is a valid result: read is skipped, got equals the size, and the
        // caller receives an empty string rather than nothing.
        std::string bytes(f->size(), '\0');
        const uint32_t got =
            bytes.empty() ? 0 : f->read(reinterpret_cast<uint8_t*>(bytes.data()), f->size());
        // Closed before the length is checked, so the short-read return does not leave the file
        // open.
        package_->closeFile(f);
        if (got != bytes.size()) {
            ENG_LOGW(kTag, "%s: %s is cut short (%u of %zu bytes)", name_.c_str(), file.c_str(),
                     got, bytes.size());
            return std::nullopt;
        }
        return bytes;
    }

private:
    std::string name_;
    zp::IPackage* package_;
};

// The names of a preload list.
std::vector<std::string> preloadNames(const ResourceManager& store, int preloadId) {
    std::vector<std::string> names;
    strsplit(store.getPreLoadConfig(preloadId), '|', names);
    // Empty pieces are dropped, so "a||b" gives a and b. An empty list gives no names at all, and
    // both callers then return before they open a package.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
}

// Decodes the atlas pages of a package into the texture store under their
// own names; false (logged) when one is missing or undecodable, since an
// atlas without its picture shows nothing.
bool loadPackagedPages(const OpenPackage& pkg, const std::string& pkgName,
                       const std::string& atlasText) {
    eng::TextureStore& textures = eng::Engine::get().textures();
    for (const std::string& page : skel::atlasPageNames(atlasText)) {
        // Pages are shared by name: one that an earlier atlas brought in is used as it is and not
        // decoded again. Pages added before a later one fails stay in the texture store.
        if (textures.get(page)) continue;
        std::optional<std::string> bytes = pkg.read(page);
        if (!bytes) {
            ENG_LOGW(kTag, "%s: atlas page %s is missing", pkgName.c_str(), page.c_str());
            return false;
        }
        eng::Image image;
        if (!image.initWithBytes(*bytes, page) || !textures.addImage(image, page)) {
            ENG_LOGW(kTag, "%s: atlas page %s does not decode", pkgName.c_str(), page.c_str());
            return false;
        }
    }
    return true;
}

// The projectile ids named by a skeleton's "projectile" events.
std::vector<std::string> projectileIdsOf(const skel::SkeletonData& data) {
    std::vector<std::string> ids;
    sp::getEventsSpecialNames(data, BaseSprite::EVENT_NAME_PROJECTILE, ids);
    return ids;
}

}  // namespace

// A skeleton's pictures being loaded (multi-thread path). Main thread only.
struct PackageLoader::ImageJob {
    std::string name;
    int skin = -1;
    int retention = 0;
    // 1 for a plain skeleton and 2 with a skin. Both picture callbacks share this job, and the one
    // that brings the count to 0 decides what happens to it.
    int picturesLeft = 0;
    // Set by whichever picture fails, but acted on only after the last one has come in, so the job
    // ends once and not once per picture.
    bool failed = false;
};

// --- LoaderData ------------------------------------------------------------------

eng::RefPtr<LoaderData> LoaderData::make(PackageLoader& owner) {
    eng::RefPtr<LoaderData> data(new LoaderData(owner));
    data->release();  // the RefPtr holds the one reference
    return data;
}

void LoaderData::clearData() {
    skeletons.clear();
    readySkeletons.clear();
    mobSkeletons.clear();
    effectNames.clear();
    reactorSkeletons.clear();
    soundEffects.clear();
    effectCounts.clear();
    reactorCounts.clear();
    keyedCounts.clear();
    projectileNames.clear();
    projectileCounts.clear();
    failures.clear();
}

void LoaderData::makeDgnLoaderData(int levelId) {
    preLoad(levelId);
}

void LoaderData::addSkillEffects(int skillId, std::set<std::string>& effects) const {
    const SkillData* skill = owner_.store().getSkillData(skillId);
    // An id without a record adds nothing, so callers can pass ids from the tables unchecked.
    if (!skill) return;
    for (const std::string& name : skill->resources) effects.insert(name);
    std::vector<std::string> extra;
    strsplit(skill->preloadres, '|', extra);
    for (const std::string& name : extra)
        if (!name.empty()) effects.insert(name);
}

void LoaderData::preLoad(int levelId) {
    ResourceManager& store = owner_.store();
    LevelData* level = store.getLevelData(levelId);
    if (!level) {
        ENG_LOGW(kTag, "level %d has no data; nothing to preload", levelId);
        return;
    }
    const BattlePreloadSources& sources = owner_.sources_;
    // Runs before the walk below because that walk reads only each scene's waves and reactors. The
    // hook receives the store's own scene, not a copy, so waves it fills in stay there for whoever
    // reads the level later.
    if (sources.randMob)
        for (auto& [sceneId, scene] : level->scenes) sources.randMob(scene);

    std::set<int> mobIds;
    std::set<std::string> effects;
    std::vector<std::string> reactors;
    for (const auto& [sceneId, scene] : level->scenes) {
        for (const auto& wave : scene.waves) {
            for (const SpawnMob& spawn : wave) {
                mobIds.insert(spawn.mobId);
                // Only entry type 1 names an effect, and only the first piece counts: "dust|3"
                // adds "dust".
                if (spawn.entryType == 1) {
                    std::vector<std::string> names;
                    strsplit(spawn.entryName, '|', names);
                    if (!names.empty() && !names[0].empty()) effects.insert(names[0]);
                }
            }
        }
        for (const SpawnReactor& spawn : scene.reactors) {
            const ReactorData* reactor = store.getReactorData(spawn.reactorId);
            if (!reactor || reactor->sprite.empty()) continue;
            // A linear search instead of a set keeps the sprites in the order the scenes name them
            // while still dropping repeats.
            if (std::find(reactors.begin(), reactors.end(), reactor->sprite) == reactors.end())
                reactors.push_back(reactor->sprite);
        }
    }

    std::vector<Skinned> mobs;
    std::set<int> skillIds;
    for (int mobId : mobIds) {
        const MobData* mob = store.getMobData(mobId);
        if (!mob) continue;
        const Skinned skeleton{mob->avatar, mob->skin};
        // Different mobs may share one look, so avatar and skin are compared as a pair: two mobs
        // with avatar "wolf" and skin 2 give one entry, while skins 2 and 3 give two.
        if (!mob->avatar.empty() && std::find(mobs.begin(), mobs.end(), skeleton) == mobs.end())
            mobs.push_back(skeleton);
        // A mob without skills (a dummy, a boss phase) has none to add; the
        // level's other mobs and effects are still preloaded.
        std::vector<std::string> groups;
        // The skill text has two levels, groups split by "|" and ids split by ",": "101,102|103"
        // yields 101, 102 and 103. A 0 is skipped, and the set joins ids that several mobs have in
        // common.
        strsplit(mob->skillId, '|', groups);
        for (const std::string& group : groups) {
            std::vector<std::string> ids;
            strsplit(group, ',', ids);
            for (const std::string& id : ids) {
                const int skillId = to_int(id);
                if (skillId != 0) skillIds.insert(skillId);
            }
        }
    }
    for (int skillId : skillIds) addSkillEffects(skillId, effects);

    const LevelDescData* desc = store.getLevelDescData(levelId);
    // A level without a description is treated as a battle level, so the hero's skills are still
    // preloaded for it.
    if (!desc || desc->type != kLevelTypeHome) {
        std::vector<int> heroSkills;
        // A hook set in the sources wins over the character record. With neither present the list
        // stays empty and only the level's own effects are loaded.
        if (sources.heroBattleSkills) {
            heroSkills = sources.heroBattleSkills();
        } else if (GameContext::charInfo) {
            heroSkills = GameContext::charInfo->getBattleSkillIdList();
        }
        for (int skillId : heroSkills) addSkillEffects(skillId, effects);
        if (levelId == kGuideLevel) {
            for (int skillId : kGuideSkills) addSkillEffects(skillId, effects);
        }
    }

    // The flag belongs to the loader, not to the load, so only the first level that gets this far
    // queues these assets. It is set when they are queued, before any of them has loaded.
    if (!owner_.battleAssetsQueued_) {
        owner_.battleAssetsQueued_ = true;
        skeletons.push_back(kBattleSkeleton);
        if (sources.soundEffects) {
            sources.soundEffects(soundEffects);
        } else {
            getSoundArr(soundEffects);
        }
        for (const char* name : kBattleEffects) {
            effectNames.insert(name);
            // The count -1 travels with the name to loadSkeleton; a name without an entry here
            // gets 0.
            effectCounts[name] = -1;
        }
    }

    // Everything is appended, so a second call on the same data adds a level to what is already
    // queued instead of replacing it.
    mobSkeletons.insert(mobSkeletons.end(), mobs.begin(), mobs.end());
    effectNames.insert(effects.begin(), effects.end());
    reactorSkeletons.insert(reactorSkeletons.end(), reactors.begin(), reactors.end());
}

// --- The loader: lifetime and loads -----------------------------------------------

PackageLoader::PackageLoader(ResourceManager& store) : store_(store) {}

PackageLoader::~PackageLoader() {
    // After destroyInstance this is the second stop. It finds an empty pool and no job to wait
    // for, and returns at once.
    stop();
    // The store outlives its loaders; it must not call into this one.
    store_.setSkeletonLoader(nullptr);
}

PackageLoader* PackageLoader::instance() {
    // The pointer keeps the reference the object was created with; destroyInstance is what gives
    // it back.
    if (!s_instance) s_instance = new PackageLoader(ResourceManager::instance());
    return s_instance;
}

PackageLoader* PackageLoader::existingInstance() {
    return s_instance;
}

void PackageLoader::destroyInstance() {
    if (!s_instance) return;
    // The pointer is cleared first, so existingInstance gives null while the workers wind down.
    PackageLoader* loader = std::exchange(s_instance, nullptr);
    loader->stop();
    loader->release();
}

void PackageLoader::stop() {
    // Frame steps end before the workers do, so no step hands out new work during the shutdown.
    // The engine may already be gone, hence current() and the null check.
    if (eng::Engine* engine = eng::Engine::current()) engine->scheduler().unscheduleAll(this);
    std::vector<std::thread> pool;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // The threads are taken out under the lock but joined outside it: a worker needs mutex_ to
        // see stopping_ and leave, so joining with the lock held would wait for ever.
        pool.swap(pool_);
    }
    wake_.notify_all();
    // The workers finish the jobs queued before they leave.
    for (std::thread& t : pool) t.join();
    // Joining covers the pool's threads only; a job that runs on its caller because no worker took
    // it is covered by this count.
    waitForWorkers();
}

// Gives a loader that is separate from the shared instance: destroyInstance does not touch it, and
// it ends with its last reference. The release gives back the reference from creation, leaving the
// one the RefPtr took.
eng::RefPtr<PackageLoader> PackageLoader::make(ResourceManager& store) {
    eng::RefPtr<PackageLoader> loader(new PackageLoader(store));
    loader->release();
    return loader;
}

void PackageLoader::waitForWorkers() const {
    std::unique_lock<std::mutex> lock(mutex_);
    // workers_ counts jobs, not threads: it rises when a job is submitted and falls when the job
    // has ended, so idle threads waiting in the pool do not hold this up.
    idle_.wait(lock, [this] { return workers_.load(std::memory_order_acquire) == 0; });
}

void PackageLoader::init() {
    eng::RefPtr<LoaderData> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With data_ empty, jobs that finish from here on have nowhere to put projectile names or
        // failures, and those are dropped.
        dropped = std::exchange(data_, nullptr);
    }
    // Skeletons whose pictures arrived are counted as pending; with their
    // load gone they end here. Jobs still under way end when they finish.
    if (dropped) {
        for (const LoaderData::Ready& ready : dropped->readySkeletons)
            finishJob(skeletonKey(ready.name, ready.skin));
    }
    state_ = IDLE;
    // This hook takes the package path even when multiThread is on, because that path has done all
    // its work when it returns, while the other one only starts a job.
    store_.setSkeletonLoader([this](const std::string& name, int skin, int count) {
        genSkelPackage(name, skin, count);
    });
    // The workers start now, so the first battle does not wait for them.
    if (option::multiThread) startWorkers();
    eng::Scheduler& root = eng::Engine::get().scheduler();
    // init may run again to reset the loader, and the frame step must be registered only once.
    if (root.isUpdateScheduled(this)) return;
    root.scheduleUpdate(this, 0, false, [this](float dt) { loadUpdate(dt); });
}

void PackageLoader::setLoadingView(EnterLoadingView enter, Callback end) {
    enterLoadingView_ = std::move(enter);
    endLoadingView_ = std::move(end);
}

// Loads nothing itself: it passes the request on to the view, either the hook or the game's own.
// startRealLoad is what fills a LoaderData and begins the work.
void PackageLoader::startLoad(int loadType, int id, Callback onLoaded, bool showPanel) {
    if (enterLoadingView_) {
        enterLoadingView_(0, loadType, id, std::move(onLoaded), showPanel);
    } else {
        GameContext::enterLoadingView(0, loadType, id, std::move(onLoaded), showPanel);
    }
}

void PackageLoader::beginLoad(eng::RefPtr<LoaderData> data) {
    // Skeletons whose pictures arrived for the load being replaced are
    // counted as pending: they finish in this one, or it would never end.
    if (data_) {
        std::vector<LoaderData::Ready>& old = data_->readySkeletons;
        // Only work already under way is carried over. Names the old load had merely queued, such
        // as its mobs, effects and sounds, are dropped with it.
        data->readySkeletons.insert(data->readySkeletons.begin(), old.begin(), old.end());
        old.clear();
    }
    // Declared outside the locked block, so the old load is released after the lock is given back.
    eng::RefPtr<LoaderData> replaced;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (data_) {
            // Names that workers added but no frame resolved yet.
            data->projectileNames.insert(data_->projectileNames.begin(),
                                         data_->projectileNames.end());
            // A map insert keeps entries that exist, so a count the new load set for a name wins
            // over the carried one.
            data->projectileCounts.insert(data_->projectileCounts.begin(),
                                          data_->projectileCounts.end());
        }
        replaced = std::exchange(data_, std::move(data));
        // Each load gives a missing package one new try; within a load the list stops repeated
        // attempts.
        missingPackages_.clear();
    }
    // The pending count and the pictures awaited stay: they belong to jobs
    // still under way, which end into this load (zeroing them would let a
    // finishing job count below zero and the load never end).
    state_ = LOADING;
}

void PackageLoader::startRealLoad(int loadType, int id, int /*unused*/) {
    eng::RefPtr<LoaderData> data = LoaderData::make(*this);
    // For any other load type the queues stay empty and finishHandler_ is left as an earlier call
    // set it.
    if (loadType == LOAD_BATTLE) {
        data->makeDgnLoaderData(id);
        finishHandler_ = [this](int code, float, const std::string& failures) {
            // The end hook takes no arguments, so with it set success and failure end the same
            // way; only without it does a failed load go to battleLoadFailed with its names.
            if (endLoadingView_) {
                endLoadingView_();
            } else if (code == LOAD_FAILED) {
                GameContext::battleLoadFailed(failures);
            } else {
                GameContext::endLoadingView();
            }
        };
    }
    ENG_LOGD(kTag, "load type %d, id %d started", loadType, id);
    // Handed over last: until this call neither the workers nor the frame step can see the data,
    // so it could be filled without the lock.
    beginLoad(std::move(data));
}

void PackageLoader::start() {
    // Nothing is queued, but the load gives jobs under way a place for their results. It ends by
    // itself once none is pending.
    beginLoad(LoaderData::make(*this));
}

void PackageLoader::finishLoad() {
    // State and data are cleared before the handler runs, so a load the handler starts is not
    // wiped out when control returns here.
    state_ = IDLE;
    eng::RefPtr<LoaderData> done;
    std::string failures;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done = std::exchange(data_, nullptr);
        if (done) {
            // Joined with "|" and no leading separator: failures "wolf" and "yan" give "wolf|yan".
            for (const std::string& name : done->failures)
                failures += (failures.empty() ? "" : "|") + name;
        }
    }
    if (done) done->clearData();
    done = nullptr;
    if (!failures.empty()) ENG_LOGW(kTag, "the load ended without: %s", failures.c_str());
    if (finishHandler_) {
        // A copy: the handler may start the next load and set another.
        Handler handler = finishHandler_;
        handler(failures.empty() ? 0 : LOAD_FAILED, 0.0f, failures);
    }
}

void PackageLoader::noteFailure(const std::string& what) {
    // Takes mutex_, which is not recursive, so no caller may hold it. A failure noted while no
    // load is current is dropped.
    std::lock_guard<std::mutex> lock(mutex_);
    if (data_) data_->failures.push_back(what);
}

// --- One frame -------------------------------------------------------------------

void PackageLoader::loadSkeleton(const std::string& name, int skin, int retention) {
    // This branch returns before the skeleton is in the store; the rest follows over later frames.
    // The package path below is finished when it returns, so its projectiles can be read at once.
    if (option::multiThread) {
        genSkelPackageThread(name, skin, retention);
        return;
    }
    genSkelPackage(name, skin, retention);
    // The skeleton's projectiles need their effects as much on this path as
    // on the multi-thread one, which collects them for every skeleton.
    genSkelProjectileLoader(skeletonKey(name, skin), retention);
}

void PackageLoader::loadUpdate(float /*dt*/) {
    // FINISHED is set by one frame and acted on by the next, so finishLoad never runs in the step
    // that found the queues empty.
    if (state_ == FINISHED) {
        finishLoad();
        return;
    }
    if (state_ != LOADING || !data_) return;
    // Held for the step: a handler may replace the load meanwhile.
    eng::RefPtr<LoaderData> hold = data_;
    if (handleOneItem(*hold)) {
        ++itemsHandled_;
        return;
    }
    // A worker adds its projectile names before it counts itself done, so
    // once the count is 0 every name it added is seen here.
    if (pending_.load(std::memory_order_acquire) != 0 || !imageWait_.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock, because a worker may have added names after handleOneItem
    // looked. If there are any, the state stays LOADING and the next frame resolves them.
    if (hold->projectileNames.empty()) state_ = FINISHED;
}

// Takes one item from the first queue that has any and returns false only when all are empty.
// Skeletons whose pictures are ready go first, since the load cannot end while they are pending.
// Projectile names go before effects because resolving them adds effects.
bool PackageLoader::handleOneItem(LoaderData& d) {
    if (!d.readySkeletons.empty()) {
        const LoaderData::Ready ready = d.readySkeletons.back();
        d.readySkeletons.pop_back();
        genLoadedSkelDataBySkinId(ready.name, ready.skin, ready.retention);
        return true;
    }
    if (!d.skeletons.empty()) {
        const std::string name = d.skeletons.back();
        d.skeletons.pop_back();
        loadSkeleton(name, -1, -1);
        return true;
    }
    if (!d.mobSkeletons.empty()) {
        const LoaderData::Skinned mob = d.mobSkeletons.back();
        d.mobSkeletons.pop_back();
        // Picks the retention in two stages. A plain skeleton starts with its count from
        // effectCounts, a skinned one with 0. A negative start is final; otherwise an entry in
        // keyedCounts replaces it, looked up as "wolf" without a skin or "wolf_2" with skin 2.
        int retention = mob.skin == -1 ? countOr(d.effectCounts, mob.name, 0) : 0;
        if (retention >= 0) {
            retention = countOr(d.keyedCounts,
                                mob.skin == -1 ? mob.name : waitKey(mob.name, mob.skin), retention);
        }
        loadSkeleton(mob.name, mob.skin, retention);
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!d.projectileNames.empty()) {
            // mutex_ is held for the whole loop, so getEffectByProjectile must not lock it or call
            // anything here that does, such as noteFailure. All names are resolved in one step
            // because each costs only a table look-up.
            for (const std::string& name : d.projectileNames)
                getEffectByProjectile(name, countOr(d.projectileCounts, name, 0));
            d.projectileNames.clear();
            d.projectileCounts.clear();
            return true;
        }
    }
    if (!d.effectNames.empty()) {
        // Copied before the erase, which destroys the string inside the set.
        const std::string name = *d.effectNames.begin();
        d.effectNames.erase(d.effectNames.begin());
        loadSkeleton(name, -1, countOr(d.effectCounts, name, 0));
        return true;
    }
    if (!d.reactorSkeletons.empty()) {
        const std::string name = d.reactorSkeletons.back();
        d.reactorSkeletons.pop_back();
        loadSkeleton(name, -1, countOr(d.reactorCounts, name, 0));
        return true;
    }
    if (!d.soundEffects.empty()) {
        const std::string name = *d.soundEffects.begin();
        d.soundEffects.erase(d.soundEffects.begin());
        Audio::preloadEffect(name);
        return true;
    }
    return false;
}

// --- Start-up packages -------------------------------------------------------------

bool PackageLoader::checkStartPackages(std::string* why) {
    for (const char* name : {kTempPackage, kUICfgPackage}) {
        if (OpenPackage(name)) continue;
        eng::Engine* engine = eng::Engine::current();
        // Tells the two causes apart: a path that resolves means the file is there but did not
        // open as a package. Without an engine there is nothing to search, and the message says
        // missing.
        const bool found = engine && !engine->files().fullPathFor(name).empty();
        if (why) {
            *why = std::string("the content package \"") + name + "\" " +
                   (found ? "cannot be read as a package" : "is missing");
        }
        return false;
    }
    return true;
}

void PackageLoader::loadTempPackage(int preloadId) {
    const std::vector<std::string> names = preloadNames(store_, preloadId);
    // An empty list is not an error, so the package is neither opened nor missed.
    if (names.empty()) return;
    OpenPackage pkg(kTempPackage);
    if (!pkg) {
        ENG_LOGW(kTag, "temp.zib is missing: the tables of list %d are left out", preloadId);
        return;
    }
    for (const std::string& name : names) {
        const std::string file = name + ".plist";
        std::optional<std::string> bytes = pkg.read(file);
        // One absent table does not stop the others; it is logged and the loop goes on.
        if (!bytes) {
            ENG_LOGW(kTag, "temp.zib has no %s", file.c_str());
            continue;
        }
        // The table is stored under the file name with its extension, so list entry "shop" becomes
        // "shop.plist".
        store_.loadTempData(file, eng::plist::readDictionary(*bytes, file));
    }
}

void PackageLoader::loadUICfgPackage(int preloadId) {
    const std::vector<std::string> names = preloadNames(store_, preloadId);
    if (names.empty()) return;
    OpenPackage pkg(kUICfgPackage);
    if (!pkg) {
        ENG_LOGW(kTag, "uicfg.zib is missing: the layouts of list %d are left out", preloadId);
        return;
    }
    for (const std::string& name : names) {
        const std::string file = name + ".ExportJson";
        std::optional<std::string> text = pkg.read(file);
        if (!text) {
            ENG_LOGW(kTag, "uicfg.zib has no %s", file.c_str());
            continue;
        }
        // Unlike the tables above, the layout is handed over as raw text and is not parsed here.
        store_.loadUICfg(file, std::move(*text));
    }
}

void PackageLoader::genUIPackage(const std::string& name) {
    eng::Engine& engine = eng::Engine::get();
    const std::string sheetKey = name + ".plist";
    if (engine.frames().isLoaded(sheetKey)) return;
    std::optional<std::string> sheet, picture;
    {
        // The block closes the package as soon as both files are in memory, before the picture is
        // decoded.
        OpenPackage pkg(name + ".zib");
        if (!pkg) {
            ENG_LOGW(kTag, "UI package %s.zib is missing", name.c_str());
            return;
        }
        sheet = pkg.read(sheetKey);
        picture = pkg.read(name + ".png");
    }
    if (!sheet || !picture) {
        ENG_LOGW(kTag, "UI package %s.zib lacks %s", name.c_str(),
                 !sheet ? sheetKey.c_str() : (name + ".png").c_str());
        return;
    }
    eng::Image image;
    if (!image.initWithBytes(*picture, name + ".png")) return;
    eng::Texture* texture = engine.textures().addImage(image, name + ".png");
    const eng::ValueMap frames = eng::plist::readDictionary(*sheet, sheetKey);
    if (!texture || frames.empty()) return;
    if (engine.frames().addSheet(frames, texture, sheetKey))
        ENG_LOGD(kTag, "UI sheet %s opened", name.c_str());
}

// --- Skeletons from packages ----------------------------------------------------------

void PackageLoader::genSkelPackage(const std::string& name, int skin, int retention) {
    const std::string key = skeletonKey(name, skin);
    // Asking again for a stored skeleton costs one look-up, and the retention given with that
    // request is ignored.
    if (store_.isSkelDataLoaded(key)) return;
    if (skin != -1) {
        genSkelDataBySkinId(name, skin, retention);
        return;
    }
    const std::string pkgName = name + ".zib";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without this list, every request for an absent skeleton within one load would open the
        // package and log again.
        if (missingPackages_.count(pkgName)) return;
    }
    std::optional<std::string> atlasText, skelBytes;
    {
        OpenPackage pkg(pkgName);
        if (!pkg) {
            ENG_LOGW(kTag, "skeleton package %s is missing", pkgName.c_str());
            std::lock_guard<std::mutex> lock(mutex_);
            // A missing package is remembered but not noted as a failure, so the load can still
            // end with code 0. A package that opens but lacks a part, or whose part does not read,
            // is noted.
            missingPackages_.insert(pkgName);
            return;
        }
        atlasText = pkg.read(name + ".atlas");
        if (!atlasText) {
            ENG_LOGW(kTag, "%s has no %s.atlas", pkgName.c_str(), name.c_str());
            noteFailure(key);
            return;
        }
        // The pages must be in the texture store before the atlas is parsed: the page callback
        // below only looks them up and loads nothing.
        if (!loadPackagedPages(pkg, pkgName, *atlasText)) {
            noteFailure(key);
            return;
        }
        skelBytes = pkg.read(name + ".skel");
        if (!skelBytes) {
            ENG_LOGW(kTag, "%s has no %s.skel", pkgName.c_str(), name.c_str());
            noteFailure(key);
            return;
        }
    }
    AtlasPtr atlas = skel::Atlas::parse(
        *atlasText, [](const std::string& page) { return pageTexture(page, false); });
    if (!atlas) {
        ENG_LOGW(kTag, "%s: %s.atlas does not parse", pkgName.c_str(), name.c_str());
        noteFailure(key);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(skelBytes->data());
    // The reader needs the atlas to build the skeleton, so this comes before the atlas is moved
    // into the store. Nothing is stored until both have been read, so a failure here leaves no
    // atlas entry behind.
    SkeletonDataPtr data =
        skel::BinaryReader::read(std::span<const uint8_t>(bytes, skelBytes->size()), atlas, 1.0f);
    if (!data) {
        ENG_LOGW(kTag, "%s: %s.skel does not read", pkgName.c_str(), name.c_str());
        noteFailure(key);
        return;
    }
    ENG_LOGD(kTag, "skeleton %s read from %s", key.c_str(), pkgName.c_str());
    store_.loadAtlasData(name + ".atlas", std::move(atlas), retention);
    store_.loadSkelData(key, std::move(data), retention);
}

void PackageLoader::genSkelDataBySkinId(const std::string& name, int skin, int retention) {
    const std::string pkgName = name + ".zib";
    std::optional<std::string> atlasText, json;
    {
        OpenPackage pkg(pkgName);
        if (!pkg) {
            ENG_LOGW(kTag, "skeleton package %s is missing", pkgName.c_str());
            return;
        }
        atlasText = pkg.read(name + ".atlas");
        // The skinned path reads the skeleton from JSON, where the plain path reads a .skel file.
        json = pkg.read(name + ".json");
    }
    if (!atlasText || !json) {
        ENG_LOGW(kTag, "%s lacks %s.%s", pkgName.c_str(), name.c_str(),
                 !atlasText ? "atlas" : "json");
        noteFailure(skeletonKey(name, skin));
        return;
    }
    // The skinned atlas has no pictures of its own: every region it shows
    // comes from a companion.
    AtlasPtr atlas = skel::Atlas::parse(*atlasText, nullptr);
    if (!atlas) {
        ENG_LOGW(kTag, "%s: %s.atlas does not parse", pkgName.c_str(), name.c_str());
        noteFailure(skeletonKey(name, skin));
        return;
    }
    int companionsFound = 0;
    // Companions are applied in this order and a later one overwrites: a region found in both
    // "wolfBase" and "wolfWeapon" ends up with the weapon's picture. A region no companion has
    // keeps what the atlas text gave it.
    for (const std::string& companion : {name + "Base", name + to_string(skin), name + "Weapon"}) {
        AtlasPtr from = store_.getAtlasData(companion);
        if (!from) from = loadAtlasBinary(companion);
        // A companion that cannot be had is passed over and not noted as a failure. Even with none
        // found, the skeleton is still read and stored after the warning.
        if (!from) continue;
        ++companionsFound;
        for (skel::AtlasRegion& region : atlas->regions()) {
            if (const skel::AtlasRegion* source = from->findRegion(region.name))
                copyRegion(region, *source);
        }
        store_.loadAtlasData(companion, std::move(from), retention);
    }
    if (companionsFound == 0)
        ENG_LOGW(kTag, "%s skin %d: no companion atlas; it shows nothing", name.c_str(), skin);
    SkeletonDataPtr data = skel::JsonReader::read(*json, atlas, 1.0f);
    if (!data) {
        ENG_LOGW(kTag, "%s: %s.json does not read", pkgName.c_str(), name.c_str());
        noteFailure(skeletonKey(name, skin));
        return;
    }
    ENG_LOGD(kTag, "skeleton %s read from %s", skeletonKey(name, skin).c_str(), pkgName.c_str());
    store_.loadSkelData(skeletonKey(name, skin), std::move(data), retention);
}

AtlasPtr PackageLoader::loadAtlasBinary(const std::string& name) {
    const std::string pkgName = name + ".zib";
    std::optional<std::string> text;
    {
        OpenPackage pkg(pkgName);
        if (!pkg) return nullptr;  // a companion is optional
        text = pkg.read(name + ".atlas");
        if (!text) {
            ENG_LOGW(kTag, "%s has no %s.atlas", pkgName.c_str(), name.c_str());
            return nullptr;
        }
        // As in genSkelPackage, the pages go in before the parse, whose callback only finds
        // textures that are already loaded.
        if (!loadPackagedPages(pkg, pkgName, *text)) return nullptr;
    }
    AtlasPtr atlas =
        skel::Atlas::parse(*text, [](const std::string& page) { return pageTexture(page, false); });
    if (!atlas) ENG_LOGW(kTag, "%s: %s.atlas does not parse", pkgName.c_str(), name.c_str());
    return atlas;
}

// The name is not copied, since it is what the two regions were matched by. The page goes along
// with the rectangle and the texture coordinates, because those numbers only fit the picture they
// were taken from.
void PackageLoader::copyRegion(skel::AtlasRegion& to, const skel::AtlasRegion& from) {
    to.page = from.page;
    to.x = from.x;
    to.y = from.y;
    to.width = from.width;
    to.height = from.height;
    to.offsetX = from.offsetX;
    to.offsetY = from.offsetY;
    to.originalWidth = from.originalWidth;
    to.originalHeight = from.originalHeight;
    to.rotate = from.rotate;
    to.degrees = from.degrees;
    to.u = from.u;
    to.v = from.v;
    to.u2 = from.u2;
    to.v2 = from.v2;
}

SkeletonDataPtr PackageLoader::createSkeletonData(const AtlasPtr& atlas,
                                                  const std::string& fileName) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return nullptr;
    std::optional<std::string> bytes = engine->files().readBytes(fileName);
    if (!bytes) {
        ENG_LOGW(kTag, "skeleton file %s is missing", fileName.c_str());
        return nullptr;
    }
    // The length test comes first because size() - 5 would wrap round for a shorter name.
    // "wolf.skel" has 9 characters, so the comparison starts at 4; a name with any other ending is
    // read as JSON.
    const bool binary =
        fileName.size() >= 5 && fileName.compare(fileName.size() - 5, 5, ".skel") == 0;
    SkeletonDataPtr data;
    if (binary) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes->data());
        data = skel::BinaryReader::read(std::span<const uint8_t>(p, bytes->size()), atlas, 1.0f);
    } else {
        data = skel::JsonReader::read(*bytes, atlas, 1.0f);
    }
    if (!data) ENG_LOGW(kTag, "skeleton file %s does not read", fileName.c_str());
    return data;
}

eng::Texture* PackageLoader::pageTexture(const std::string& page, bool loadFile) {
    eng::TextureStore& textures = eng::Engine::get().textures();
    if (eng::Texture* texture = textures.get(page)) return texture;
    // With loadFile false a page that is not in the store gives null instead of a file access; the
    // package path relies on having added its pages already.
    return loadFile ? textures.addImage(page) : nullptr;
}

// --- Skeletons from loose files on workers -------------------------------------------

void PackageLoader::genSkelPackageThread(const std::string& name, int skin, int retention) {
    const std::string key = skeletonKey(name, skin);
    if (store_.isSkelDataLoaded(key)) {
        // Nothing has to be loaded, but the current load still needs the effects of this
        // skeleton's projectiles.
        genSkelProjectileLoader(key, retention);
        return;
    }
    eng::Engine& engine = eng::Engine::get();
    const std::string picture = name + ".png";
    const std::string skinPicture = skin == -1 ? std::string() : name + to_string(skin) + ".png";
    if (!engine.files().exists(picture) || (skin != -1 && !engine.files().exists(skinPicture))) {
        // Nothing to wait for: left out now, as a failed picture would be.
        ENG_LOGW(kTag, "skeleton %s skin %d has no picture %s", name.c_str(), skin,
                 (engine.files().exists(picture) ? skinPicture : picture).c_str());
        // With its atlas there the skeleton is broken, not left out.
        if (engine.files().exists(name + ".atlas")) noteFailure(key);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The same skeleton asked for twice before it is stored (a mob of
        // two waves) is loaded once.
        if (!loading_.insert(key).second) return;
    }
    auto job = std::make_shared<ImageJob>();
    job->name = name;
    job->skin = skin;
    job->retention = retention;
    job->picturesLeft = skin == -1 ? 1 : 2;
    // All counts are set before the pictures are asked for, so a callback that arrives straight
    // away finds its entry and its pending job.
    imageWait_[waitKey(name, skin)] = job->picturesLeft;
    pending_.fetch_add(1, std::memory_order_acq_rel);
    // A picture may arrive after the loader is gone. The callback tests this pointer before it
    // touches the loader through its captured this.
    std::weak_ptr<int> alive = alive_;
    auto done = [this, alive, job](eng::Texture* texture) {
        if (alive.expired()) return;
        loadImgCallBack(job, texture);
    };
    engine.textures().addImageAsync(picture, done);
    if (skin != -1) engine.textures().addImageAsync(skinPicture, done);
}

void PackageLoader::loadImgCallBack(const std::shared_ptr<ImageJob>& job, eng::Texture* texture) {
    if (!texture) {
        ENG_LOGW(kTag, "a picture of skeleton %s skin %d did not load", job->name.c_str(),
                 job->skin);
        job->failed = true;
    }
    const std::string wait = waitKey(job->name, job->skin);
    auto it = imageWait_.find(wait);
    // The entry is removed at 0 and not left there, because loadUpdate tests whether the map is
    // empty.
    if (it != imageWait_.end() && --it->second <= 0) imageWait_.erase(it);
    if (--job->picturesLeft > 0) return;
    if (job->failed) {
        // Without its picture the skeleton would show nothing: left out, and
        // its wait is over so the load still ends.
        noteFailure(skeletonKey(job->name, job->skin));
        finishJob(skeletonKey(job->name, job->skin));
        return;
    }
    if (!data_) {
        // Every load waits for its jobs, so one is current while any runs.
        finishJob(skeletonKey(job->name, job->skin));
        return;
    }
    // The atlas is built in a later frame step, not in this callback. The job stays counted as
    // pending until then, which keeps the load from ending in between.
    data_->readySkeletons.push_back({job->name, job->skin, job->retention});
}

void PackageLoader::genLoadedSkelDataBySkinId(const std::string& name, int skin, int retention) {
    const std::string key = skeletonKey(name, skin);
    if (store_.isSkelDataLoaded(key)) {
        // Stored meanwhile by the package path (a look-up that could not wait).
        genSkelProjectileLoader(key, retention);
        finishJob(key);
        return;
    }
    auto fileAtlas = [](const std::string& file) -> AtlasPtr {
        std::optional<std::string> text = eng::Engine::get().files().readText(file);
        if (!text) {
            ENG_LOGW(kTag, "atlas file %s is missing", file.c_str());
            return nullptr;
        }
        // The parse may succeed although a page had no texture, so the callback records the miss
        // here and the atlas is rejected afterwards.
        bool pagesFound = true;
        AtlasPtr atlas = skel::Atlas::parse(*text, [&](const std::string& page) {
            eng::Texture* texture = pageTexture(page, true);
            if (!texture) pagesFound = false;
            return texture;
        });
        if (!atlas) {
            ENG_LOGW(kTag, "atlas file %s does not parse", file.c_str());
        } else if (!pagesFound) {
            ENG_LOGW(kTag, "atlas file %s: a page picture is missing", file.c_str());
            atlas = nullptr;
        }
        return atlas;
    };

    const std::string atlasName = name + ".atlas";
    AtlasPtr atlas = store_.getAtlasData(atlasName);
    // Remembered so that a plain skeleton does not store again an atlas that came from the store.
    const bool stored = atlas != nullptr;
    if (!atlas) atlas = fileAtlas(atlasName);
    if (!atlas) {
        noteFailure(key);
        finishJob(key);
        return;
    }
    if (skin == -1) {
        if (!stored) store_.loadAtlasData(atlasName, atlas, retention);
    } else {
        const std::string companionName = name + to_string(skin) + ".atlas";
        AtlasPtr companion = store_.getAtlasData(companionName);
        // A missing companion is no failure here: the skin then keeps the regions of the base
        // atlas.
        if (!companion) companion = fileAtlas(companionName);
        // Regions are copied into an atlas of this skin's own: the stored
        // one may be in use by a worker or another skeleton.
        atlas = std::make_shared<skel::Atlas>(*atlas);
        if (companion) {
            for (skel::AtlasRegion& region : atlas->regions()) {
                if (const skel::AtlasRegion* source = companion->findRegion(region.name))
                    copyRegion(region, *source);
            }
            store_.loadAtlasData(companionName, companion, retention);
        }
        // For "wolf" with skin 2 the merged atlas goes under "wolf2" and the companion under
        // "wolf2.atlas", so neither name takes the other's place.
        store_.loadAtlasData(key, atlas, retention);
    }

    // All skins of a name read the same .skel file; only the atlas and the key differ. From here
    // on loadSkeletonThread is responsible for the finishJob call.
    submitSkeletonJob({std::move(atlas), name + ".skel", key, retention});
}

void PackageLoader::startWorkers() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Fills the pool up to kWorkers. submitSkeletonJob calls this for each job, so threads that
    // could not start earlier are tried again. After stopping_ none may start, because stop has
    // already taken the threads it will join.
    while (!stopping_ && pool_.size() < kWorkers) {
        try {
            pool_.emplace_back([this] { workerLoop(); });
        } catch (const std::system_error& e) {
            // The jobs go to the workers there are, or run on the caller.
            ENG_LOGW(kTag, "no new skeleton worker (%s)", e.what());
            return;
        }
    }
}

void PackageLoader::submitSkeletonJob(SkeletonJob job) {
    // Counted before the job is queued or run, so waitForWorkers cannot see 0 while this job is
    // still on its way.
    workers_.fetch_add(1, std::memory_order_acq_rel);
    startWorkers();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_) {
            // Both tests sit under the same lock as the push. A worker leaves only after stopping_
            // is set and the queue is empty, so a job queued here is sure to be taken.
            if (!pool_.empty()) {
                jobs_.push_back(std::move(job));
                wake_.notify_one();
                return;
            }
        }
    }
    // No worker at all (stopped, or none could start): read it here.
    loadSkeletonThread(std::move(job));
}

void PackageLoader::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The condition is tested before each wait, so a notification sent while this worker was
        // busy is not lost. A stopping worker still passes through for as long as jobs remain.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, nothing left
        SkeletonJob job = std::move(jobs_.front());
        jobs_.pop_front();
        // Reading happens without the lock, both to let other workers run and because
        // loadSkeletonThread locks mutex_ itself.
        lock.unlock();
        loadSkeletonThread(std::move(job));
        lock.lock();
    }
}

void PackageLoader::loadSkeletonThread(SkeletonJob job) {
    // Copied because the job is moved into the block below and destroyed there, while finishJob
    // needs the key afterwards.
    const std::string key = job.key;
    {
        SkeletonJob own = std::move(job);
        SkeletonDataPtr data = createSkeletonData(own.atlas, own.fileName);
        if (data) {
            ENG_LOGD(kTag, "skeleton %s read from %s", own.key.c_str(), own.fileName.c_str());
            // The ids are read while data is still held here; the next line moves it into the
            // store.
            const std::vector<std::string> ids = projectileIdsOf(*data);
            store_.loadSkelData(own.key, std::move(data), own.retention);
            addProjectiles(ids, own.retention);
        } else {
            noteFailure(own.key);
        }
        // Everything this job holds goes before it counts itself done.
    }
    // Must come after addProjectiles or noteFailure: loadUpdate takes a pending count of 0 as
    // proof that all results have been delivered, and could otherwise end the load without them.
    finishJob(key);
    std::lock_guard<std::mutex> lock(mutex_);
    // fetch_sub returns the value before the subtraction, so 1 means this was the last job.
    // Holding the lock keeps the change from falling between a waiter's test of the count and its
    // sleep, which would lose the wake-up.
    if (workers_.fetch_sub(1, std::memory_order_acq_rel) == 1) idle_.notify_all();
}

// Must be called exactly once for each job that raised pending_ in genSkelPackageThread, on
// failure as well. A missed call would keep the load from ever ending, and a second one would end
// it too early. mutex_ must not be held by the caller.
void PackageLoader::finishJob(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loading_.erase(key);
    }
    pending_.fetch_sub(1, std::memory_order_acq_rel);
}

void PackageLoader::addProjectiles(const std::vector<std::string>& ids, int retention) {
    if (ids.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Between loads there is no queue to add to, and the names are dropped.
    if (!data_) return;
    for (const std::string& id : ids) {
        data_->projectileNames.insert(id);
        // A retention of 0 writes nothing, so it cannot replace a count another skeleton gave the
        // same projectile. Among other values the latest wins.
        if (retention != 0) data_->projectileCounts[id] = retention;
    }
}

void PackageLoader::genSkelProjectileLoader(const std::string& key, int retention) {
    // Only a skeleton the store holds: looking must not start a load.
    if (SkeletonDataPtr data = store_.findSkeletonData(key))
        addProjectiles(projectileIdsOf(*data), retention);
}

void PackageLoader::getEffectByProjectile(const std::string& projectile, int retention) {
    int id = 0;
    const char* end = projectile.data() + projectile.size();
    auto [ptr, ec] = std::from_chars(projectile.data(), end, id);
    // The whole name must be a number: "120" passes, "12a" stops at the letter with ptr short of
    // the end, and an empty name gives an error code.
    if (ec != std::errc() || ptr != end) {
        ENG_LOGW(kTag, "projectile name %s is no id", projectile.c_str());
        return;
    }
    const ProjectileData* data = store_.getProjectileData(id);
    // Only a projectile of type 0 with a sprite adds an effect; the rest are passed over silently.
    if (!data || data->type != 0 || data->sprite.empty() || !data_) return;
    data_->effectNames.insert(data->sprite);
    // As in addProjectiles, 0 leaves an existing count alone, so an effect already marked -1 is
    // not lowered by a projectile without a retention of its own.
    if (retention != 0) data_->effectCounts[data->sprite] = retention;
}

}  // namespace zib
