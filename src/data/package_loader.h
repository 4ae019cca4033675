#pragma once
// The package loader: brings packaged content into memory. At start-up the
// template tables and layout documents of the preload lists; on a scene
// switch the UI sprite sheets of the next scene; before a battle the
// skeletons, effects and sounds the level needs, one queue item per frame so
// that the loading view keeps animating. What it reads goes to the content
// store (tables, layouts, skeletons, atlases) or to the engine's texture and
// frame stores.
//
// Skeletons come from packages on the main thread, or, with the option
// "multiThread", from loose files: their pictures load asynchronously through
// the engine's texture store and their data is parsed on a few worker
// threads the loader keeps.
//
// Threads. Everything here runs on the main thread except:
// - loadTempPackage and loadUICfgPackage, which the start-up loader thread
//   calls (they touch only packages and the store's locked caches);
// - the skeleton workers, which read a file, parse it over an atlas made on
//   the main thread, store the result (the store locks its skeleton tables),
//   add the skeleton's projectile names to the current load under the one
//   mutex, and count the pending jobs down.
// A load that replaces another while jobs run keeps them: their pictures and
// skeletons finish into the new load, which waits for them; nothing a job
// writes to is freed under it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/resource_manager.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"

namespace eng {
class Texture;
}
namespace skel {
struct AtlasRegion;
}

namespace zib {

class PackageLoader;
struct SceneData;

// The work queues of one load. Made by the loader for every load and
// released when the load has finished (or another replaced it).
class LoaderData : public eng::Ref {
public:
    struct Skinned {
        std::string name;
        // -1: none.
        int skin = -1;
        bool operator==(const Skinned&) const = default;
    };
    // A skeleton whose pictures have loaded (multi-thread path), with the
    // retention it was asked for.
    struct Ready {
        std::string name;
        int skin = -1;
        int retention = 0;
    };

    // A new record with one reference, which the caller owns; queues empty.
    // The loader's store and battle sources are those of owner.
    static eng::RefPtr<LoaderData> make(PackageLoader& owner);

    // Empties every queue and count.
    void clearData();
    // The queues of a battle of the level: preLoad.
    void makeDgnLoaderData(int levelId);
    // Queues the level's mobs, their skills' effects, the scenes' reactors,
    // the hero's skills' effects and, once per process, the fixed battle
    // assets. A level without data queues nothing.
    void preLoad(int levelId);

    // Loaded without a skin, kept for good.
    std::vector<std::string> skeletons;
    std::vector<Ready> readySkeletons;
    std::vector<Skinned> mobSkeletons;
    std::set<std::string> effectNames;
    std::vector<std::string> reactorSkeletons;
    std::set<std::string> soundEffects;
    // Name -> retention count of the item when it is handled; a name without
    // one counts 0.
    std::map<std::string, int> effectCounts;
    std::map<std::string, int> reactorCounts;
    // By name + "_" + skin.
    std::map<std::string, int> keyedCounts;
    // Projectile ids (decimal) named by the "projectile" events of loaded
    // skeletons, and their counts. Guarded by the owner's mutex: skeleton
    // workers add to them.
    std::set<std::string> projectileNames;
    std::map<std::string, int> projectileCounts;
    // The skeletons that were there but could not be read during the load
    // (a package or loose files without their atlas, page or skeleton, a
    // picture or file that does not decode), by name (+ skin). Guarded like
    // the projectiles.
    std::vector<std::string> failures;

private:
    explicit LoaderData(PackageLoader& owner) : owner_(owner) {}
    // The skills' effect names into effects.
    void addSkillEffects(int skillId, std::set<std::string>& effects) const;

    PackageLoader& owner_;
};

// What a battle's preload needs from parts of the game outside the content
// store. An empty function gives nothing, except heroBattleSkills, which
// then asks the selected hero's profile (GameContext::charInfo, when set),
// and soundEffects, which then takes the game's grouped sound names
// (getSoundArr).
struct BattlePreloadSources {
    // Draws the random mob waves of a scene before its mobs are collected.
    std::function<void(SceneData& scene)> randMob;
    // The skill ids of the hero's battle skills.
    std::function<std::vector<int>()> heroBattleSkills;
    // The names of the battle's sound effects.
    std::function<void(std::set<std::string>& names)> soundEffects;
};

class PackageLoader : public eng::Ref {
public:
    using Callback = std::function<void()>;
    // Called with (0, 0.0, "") when a load has finished, or with
    // (LOAD_FAILED, 0.0, the names, "|" between them) when something it read
    // was there but could not be read. What is missing altogether is only
    // logged: the content may leave it out.
    using Handler = std::function<void(int, float, const std::string&)>;
    static constexpr int LOAD_FAILED = -1;
    // The loading view: startLoad hands a load over to it, and a battle load
    // ends it when it finishes. The game context's unless set otherwise.
    using EnterLoadingView =
        std::function<void(int mode, int loadType, int id, Callback onLoaded, bool showPanel)>;

    enum State { IDLE = 0, LOADING = 1, FINISHED = 2 };
    static constexpr int LOAD_BATTLE = 2;

    // The game's loader over ResourceManager::instance(), made on first use.
    // Make it on the main thread before any other thread asks for it.
    static PackageLoader* instance();
    // The game's loader if it was made; null otherwise (never makes one).
    static PackageLoader* existingInstance();
    // Waits for the skeleton workers, then drops the game's loader; for the
    // end of an engine (tests tear one down per test).
    static void destroyInstance();

    // A loader of its own over store (tests, tools), with one reference the
    // caller owns. Its last release joins its workers.
    static eng::RefPtr<PackageLoader> make(ResourceManager& store);
    ~PackageLoader() override;

    // Clears the load and runs loadUpdate every frame on the engine's root
    // scheduler; makes the store ask this loader for skeletons it lacks.
    void init();
    // Hands the load over to the loading view (mode 0).
    void startLoad(int loadType, int id, Callback onLoaded, bool showPanel);
    // Starts a load: a new loader data, for a battle (load type 2) filled for
    // the level id, whose finish then ends the loading view (or, when the
    // load failed and no view of its own is set, GameContext::
    // battleLoadFailed). Other loads queue nothing and finish two frames
    // later. Replaces a load that runs.
    void startRealLoad(int loadType, int id, int unused);
    // Starts a load with empty queues, for callers that fill them (the plot
    // player).
    void start();
    // The handler stays set for later loads.
    void setLoadFinishHandler(Handler handler) { finishHandler_ = std::move(handler); }
    // Where startLoad and a battle's finish go instead of the game context's
    // loading view (a loader of its own, tests); empty functions restore it.
    void setLoadingView(EnterLoadingView enter, Callback end);
    void setBattlePreloadSources(BattlePreloadSources sources) { sources_ = std::move(sources); }

    // One step of a load: at most one queue item per call.
    void loadUpdate(float dt);

    // The two packages every template table and layout comes from.
    static constexpr const char* kTempPackage = "temp.zib";
    static constexpr const char* kUICfgPackage = "uicfg.zib";
    // Start-up (any thread): whether both open as packages. False, with *why
    // naming the first that is missing or unreadable: a game without its
    // tables and layouts cannot be played.
    static bool checkStartPackages(std::string* why);
    // Start-up (any thread): every name of the preload list becomes the
    // template table name + ".plist" read from "temp.zib", or the layout
    // document name + ".ExportJson" read from "uicfg.zib".
    void loadTempPackage(int preloadId);
    void loadUICfgPackage(int preloadId);
    // The sprite sheet name + ".plist" and its picture name + ".png" from
    // name + ".zib" into the frame and texture stores, unless the sheet is
    // loaded.
    void genUIPackage(const std::string& name);

    // A skeleton from its package unless the store holds its key (name, or
    // name + skin): without a skin name + ".atlas" with its pages and the
    // binary name + ".skel"; with one, genSkelDataBySkinId.
    void genSkelPackage(const std::string& name, int skin, int retention);
    // The JSON skeleton name + ".json" over name + ".atlas", whose regions
    // take those of the companion atlases name + "Base", name + skin and
    // name + "Weapon" (each from the store or its own package).
    void genSkelDataBySkinId(const std::string& name, int skin, int retention);
    // A companion atlas from name + ".zib" (name + ".atlas" and its pages);
    // null when missing.
    AtlasPtr loadAtlasBinary(const std::string& name);
    // Copies page, placement, sizes, offsets, rotation and texture
    // coordinates (not the name).
    static void copyRegion(skel::AtlasRegion& to, const skel::AtlasRegion& from);
    // Reads the file through the engine's search paths: binary for ".skel",
    // JSON otherwise; scale 1. Any thread. Null when missing or malformed.
    static SkeletonDataPtr createSkeletonData(const AtlasPtr& atlas, const std::string& fileName);

    // Multi-thread path: the skeleton's pictures load asynchronously, then
    // loadUpdate builds its atlas and a worker its data. A key the store
    // holds only has its projectile names collected; a key already being
    // loaded is not loaded twice.
    void genSkelPackageThread(const std::string& name, int skin, int retention);
    // The atlas of a skeleton whose pictures are in, from the store or
    // name + ".atlas" (with a skin, with name + skin + ".atlas" copied in),
    // then a worker for name + ".skel".
    void genLoadedSkelDataBySkinId(const std::string& name, int skin, int retention);
    // Adds the projectile ids of the held skeleton's "projectile" events to
    // the current load, with the retention as their count when it is not 0.
    void genSkelProjectileLoader(const std::string& key, int retention);
    // A projectile id whose record is a sprite projectile (type 0) adds its
    // sprite to the current load's effects, and the retention as its count
    // when not 0.
    void getEffectByProjectile(const std::string& projectile, int retention);

    // Nothing calls this in this game.
    void loadPlayerPackage() {}

    int getState() const { return state_; }
    // Null when idle.
    LoaderData* data() const { return data_.get(); }
    // Picture and skeleton jobs started and not finished.
    int pendingCount() const { return pending_.load(std::memory_order_acquire); }
    // Pictures still awaited, by name + "_" + skin.
    const std::map<std::string, int>& imageWaits() const { return imageWait_; }
    // Queue items handled by loadUpdate since this loader was made.
    uint64_t itemsHandled() const { return itemsHandled_; }
    // Whether skeleton jobs are queued or running on the workers (any
    // thread may ask).
    bool workersBusy() const { return workers_.load(std::memory_order_acquire) > 0; }
    // Blocks until no skeleton worker runs.
    void waitForWorkers() const;
    // Stops the per-frame step, lets the workers finish what is queued and
    // joins them: for the end of the engine this loader runs in (skeletons
    // asked for later are read on the caller's thread). The scheduler holds
    // a reference while the step is scheduled.
    void stop();
    ResourceManager& store() const { return store_; }

private:
    friend class LoaderData;
    struct ImageJob;

    explicit PackageLoader(ResourceManager& store);
    // A skeleton queue item: the multi-thread path or the package path.
    void loadSkeleton(const std::string& name, int skin, int retention);
    // The first queue item that applies; false when every queue is empty.
    bool handleOneItem(LoaderData& d);
    void loadImgCallBack(const std::shared_ptr<ImageJob>& job, eng::Texture* texture);
    // One skeleton for a worker: its file read over an atlas made here.
    struct SkeletonJob {
        AtlasPtr atlas;
        std::string fileName;
        std::string key;
        int retention = 0;
    };
    // Starts the workers that are not running yet (none after stop()).
    void startWorkers();
    // Queues the job for the workers.
    void submitSkeletonJob(SkeletonJob job);
    void workerLoop();
    // A worker's whole job: read, store, collect projectiles, count down.
    void loadSkeletonThread(SkeletonJob job);
    // Ends a job that was counted as pending.
    void finishJob(const std::string& key);
    // Counts what could not be read against the current load (takes the
    // mutex; any thread).
    void noteFailure(const std::string& what);
    // Adds projectile ids to the current load (takes the mutex).
    void addProjectiles(const std::vector<std::string>& ids, int retention);
    // Starts a load over fresh queues, keeping the pictures awaited and the
    // skeletons ready of the load it replaces.
    void beginLoad(eng::RefPtr<LoaderData> data);
    void finishLoad();
    // Page picture by its name: the texture store's, else decoded from the
    // file (multi-thread path).
    static eng::Texture* pageTexture(const std::string& page, bool loadFile);

    ResourceManager& store_;
    // Written on the main thread under mutex_; workers read it under mutex_.
    eng::RefPtr<LoaderData> data_;
    int state_ = IDLE;
    std::atomic<int> pending_{0};
    // Skeleton jobs queued or running. A job counts itself down under mutex_
    // as the last thing it does, and the last one signals idle_.
    std::atomic<int> workers_{0};
    mutable std::condition_variable idle_;
    // The skeleton workers: a few threads kept until stop(), so a load does
    // not pay for starting a thread per skeleton.
    static constexpr size_t kWorkers = 2;
    std::vector<std::thread> pool_;
    std::condition_variable wake_;
    std::map<std::string, int> imageWait_;
    // The one mutex: guards every loader data's projectile names and counts,
    // data_ (for workers), loading_, missingPackages_ and the workers' queue.
    mutable std::mutex mutex_;
    // Skeleton keys with a job under way (multi-thread path).
    std::set<std::string> loading_;
    // Skeleton packages found missing since the current load began: a
    // battle asks for a missing hit effect at every hit, and each search
    // walks the search paths through the file system. Looked for again
    // from the next load on.
    std::set<std::string> missingPackages_;
    // The workers' queue, and whether stop() has been asked (no worker
    // starts after it; jobs then run on the caller).
    std::deque<SkeletonJob> jobs_;
    bool stopping_ = false;
    Handler finishHandler_;
    EnterLoadingView enterLoadingView_;
    Callback endLoadingView_;
    BattlePreloadSources sources_;
    bool battleAssetsQueued_ = false;
    uint64_t itemsHandled_ = 0;
    // Completions of picture requests hold this weakly, so that one arriving
    // after the loader is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zib
