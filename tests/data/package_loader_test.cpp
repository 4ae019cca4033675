// The package loader over the demo content and small packages made here:
// battle loads on both paths, menu loads, skeletons with and without skins,
// UI sheets, start-up tables and layouts, the level preload, and the bad
// input every step must survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <unistd.h>

#include "data/game_options.h"
#include "data/level_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/format/plist.h"
#include "engine/render/frame_store.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"
#include "package_writer.h"
#include "skeleton/attachment.h"
#include "skeleton/skeleton_data.h"
#include "support/loader_fixtures.h"
#include "support/record_fixtures.h"

namespace {

namespace fs = std::filesystem;
using loadfix::Held;
using recfix::row;
using recfix::table;
using zib::PackageLoader;
using zib::ResourceManager;

// One engine, one store and one loader of their own.
struct Rig {
    // Builds the engine over the given content folder, then the loader on this rig's store. The
    // handlers set below capture this, so a rig must stay where it was built for as long as the
    // loader can finish a load.
    explicit Rig(const std::string& content = ZIB_CONTENT_DIR) : app({.content = content}) {
        loader = PackageLoader::make(store);
        // init() schedules the loader's own step. The frame run next uses up the starting delay,
        // so tests can count frames exactly from startRealLoad.
        loader->init();
        // A step scheduled outside a frame first runs in the frame after next.
        app.step();
        // finishArgsOk is sticky: one finish with a code, a number or a text that is not zero or
        // empty turns it false for good. The last code and text are kept as well, for the test
        // that expects failures.
        loader->setLoadFinishHandler([this](int a, float b, const std::string& c) {
            ++finishes;
            finishArgsOk = finishArgsOk && a == 0 && b == 0.0f && c.empty();
            lastCode = a;
            lastFailures = c;
        });
        // A battle load's finish ends the loading view instead.
        loader->setLoadingView(nullptr, [this] { ++finishes; });
    }
    // The options are process-wide, and tests set multiThread after building their rig, so the
    // defaults must come back here or the next test would inherit the threaded path.
    ~Rig() { zib::option::restoreDefaults(); }
    // The loader goes before the engine and the store it works for.
    // The store's atlases hold textures of this engine.
    int64_t teardown() {
        // Call it last and once: store is a dangling reference after the reset. The returned value
        // is what the tests compare with 0. When a failed ASSERT skips this call, the members
        // still go in the same order, because they are destroyed in reverse: loader, storage, app.
        loader->stop();
        loader = nullptr;
        storage.reset();
        return app.teardown();
    }
    bool idle() const { return loader->getState() == PackageLoader::IDLE; }

    eng_testing::HeadlessApp app;
    // Held by pointer so that teardown can destroy the store while the engine still exists.
    std::unique_ptr<ResourceManager> storage = std::make_unique<ResourceManager>();
    // Bound to the object behind storage, so it has to be declared after storage.
    ResourceManager& store = *storage;
    eng::RefPtr<PackageLoader> loader;
    int finishes = 0;
    bool finishArgsOk = true;
    int lastCode = 0;
    std::string lastFailures;
};

// What one battle load left behind, copied out as plain values because the rig is gone when
// runBattle returns.
struct BattleResult {
    std::map<std::string, Held> held;
    // Starts at -1 so that a value never filled in cannot pass for "nothing pending".
    int pending = -1;
    int finishes = 0;
    bool finishArgsOk = false;
    // The most skeletons the store gained in one frame.
    int mostPerFrame = 0;
};

// Runs one battle load from start to finish in a rig of its own, so two calls share no store, and
// records the end state for comparison.
BattleResult runBattle(int levelId, bool multiThread) {
    Rig rig;
    zib::option::multiThread = multiThread ? 1 : 0;
    loadfix::loadDemoRecords(rig.app, rig.store, *rig.loader);
    BattleResult r;
    rig.loader->startRealLoad(PackageLoader::LOAD_BATTLE, levelId, 0);
    auto count = [&] {
        int n = 0;
        // The skeleton flag adds 0 or 1, so n is the number of names whose skeleton the store
        // holds.
        for (const auto& [name, h] : loadfix::heldBy(rig.store)) n += h.skeleton;
        return n;
    };
    // The baseline is taken before the first frame of the load; skeletons held earlier do not
    // count as a gain.
    int before = count();
    // The stop condition doubles as the sampler. With 3 skeletons at the last check and 4 now, the
    // gain is 1; a drop gives a negative gain, which max ignores.
    EXPECT_TRUE(loadfix::runUntil(rig.app, [&] {
        const int now = count();
        r.mostPerFrame = std::max(r.mostPerFrame, now - before);
        before = now;
        return rig.finishes > 0;
    }));
    // A few frames beyond the finish, so that a second finish or a late arrival would show in the
    // values recorded below.
    rig.app.step(3);
    r.held = loadfix::heldBy(rig.store);
    r.pending = rig.loader->pendingCount();
    r.finishes = rig.finishes;
    r.finishArgsOk = rig.finishArgsOk;
    EXPECT_TRUE(rig.idle());
    // A finished load gives up its data, so code that holds on to data() must not use it past the
    // finish.
    EXPECT_EQ(rig.loader->data(), nullptr);
    EXPECT_EQ(rig.teardown(), 0);
    return r;
}

}  // namespace

// Each level is loaded on both paths in separate rigs, and the two end states must be equal name
// by name: skeletons, atlases, counters and all else that Held compares.
TEST(PackageLoader, BattleLoadsEndTheSameWithAndWithoutWorkers) {
    for (int levelId : {1001, 1002, 1003}) {
        SCOPED_TRACE(levelId);
        const BattleResult plain = runBattle(levelId, false);
        const BattleResult threaded = runBattle(levelId, true);
        EXPECT_EQ(plain.held, threaded.held);
        for (const BattleResult* r : {&plain, &threaded}) {
            EXPECT_EQ(r->pending, 0);
            EXPECT_EQ(r->finishes, 1);
            EXPECT_TRUE(r->finishArgsOk);
        }
        // One queue item a frame: never two skeletons in one frame.
        EXPECT_EQ(plain.mostPerFrame, 1);

        // The fixed battle assets are kept for good; the level's mobs,
        // objects and effects go at the next clean-up.
        const Held& hero = plain.held.at("warriornew");
        // at() throws for an unknown name, so heldBy must list a name even when nothing was loaded
        // for it, as with shifaqian below.
        EXPECT_TRUE(hero.skeleton);
        EXPECT_TRUE(hero.atlas);
        // A counter of -1 marks an asset that clean-ups leave alone.
        EXPECT_EQ(hero.counter, -1);
        EXPECT_EQ(plain.held.at("baodian_fx").counter, -1);
        EXPECT_TRUE(plain.held.at("yan_end").skeleton);  // the hero's stop dust
        EXPECT_EQ(plain.held.at("yan_end").counter, -1);
        EXPECT_FALSE(plain.held.at("shifaqian").skeleton);  // no such package
    }
    // Level 1001: bandits and wolves, crates; the wolf's "projectile" event
    // names projectile 301, whose sprite is the arrow.
    const BattleResult r = runBattle(1001, false);
    for (const char* name : {"bandit", "wolf", "crate", "arrow"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(r.held.at(name).skeleton);
        EXPECT_TRUE(r.held.at(name).atlas);
        // The level's own assets have no counter at all, which is different from a counter of 0 or
        // -1; they are flagged as awaiting instead.
        EXPECT_FALSE(r.held.at(name).counter.has_value());
        EXPECT_TRUE(r.held.at(name).awaiting);
    }
}

// Pins the exact timing: the first frame takes the load from LOADING to FINISHED, the second calls
// the handler and returns the loader to IDLE. Both paths must keep to it, since a menu load gives
// the workers no skeletons.
TEST(PackageLoader, AMenuLoadFinishesTwoFramesAfterItsStart) {
    for (bool multiThread : {false, true}) {
        Rig rig;
        zib::option::multiThread = multiThread;
        loadfix::loadDemoRecords(rig.app, rig.store, *rig.loader);
        rig.loader->startRealLoad(1, 0, 0);
        // The state changes inside startRealLoad itself, before any frame has run.
        EXPECT_EQ(rig.loader->getState(), PackageLoader::LOADING);
        rig.app.step();
        EXPECT_EQ(rig.loader->getState(), PackageLoader::FINISHED);
        // FINISHED alone does not mean that the handler was called; that takes one more frame.
        EXPECT_EQ(rig.finishes, 0);
        rig.app.step();
        EXPECT_EQ(rig.finishes, 1);
        EXPECT_TRUE(rig.idle());
        // Further idle frames must not repeat the finish.
        rig.app.step(5);
        EXPECT_EQ(rig.finishes, 1);
        // The records are loaded, yet a menu load must bring in no skeleton.
        for (const auto& [name, h] : loadfix::heldBy(rig.store)) EXPECT_FALSE(h.skeleton) << name;
        // The handler stays for the next load.
        rig.loader->startRealLoad(1, 0, 0);
        rig.app.step(2);
        EXPECT_EQ(rig.finishes, 2);
        EXPECT_EQ(rig.teardown(), 0);
    }
}

// Loads a skeleton directly, then queues the same name for a normal load, and shows that the
// second load neither reads the file again nor touches what the store holds.
TEST(PackageLoader, ASkeletonAlreadyHeldIsNotLoadedAgain) {
    for (bool multiThread : {false, true}) {
        SCOPED_TRACE(multiThread);
        Rig rig;
        zib::option::multiThread = multiThread;
        loadfix::loadDemoRecords(rig.app, rig.store, *rig.loader);
        rig.app.clearLog();
        // Loads at once, without a frame: the skeleton is in the store when the call returns. The
        // 5 is the counter, checked again after the second load.
        rig.loader->genSkelPackage("bandit", -1, 5);
        ASSERT_TRUE(rig.store.isSkelDataLoaded("bandit"));
        EXPECT_EQ(rig.app.countLog("skeleton bandit read"), 1u);
        // Kept to compare pointers later: equal pointers prove that the data was not replaced by a
        // fresh copy.
        zib::SkeletonDataPtr first = rig.store.getSkeletonData("bandit", -1, 0);
        eng::TextureStore& textures = rig.app.engine().textures();
        // Cleared so that the count below covers the second load alone; the first read has already
        // logged its line.
        rig.app.clearLog();

        // start() opens an empty load whose queues the test fills by hand, without going through a
        // level.
        rig.loader->start();
        rig.loader->data()->mobSkeletons.push_back({"bandit", -1});
        // The same name goes into two different queues, so the check for held skeletons has to
        // work for mobs and for effects.
        rig.loader->data()->effectNames.insert("bandit");
        ASSERT_TRUE(loadfix::runUntil(rig.app, [&] { return rig.finishes == 1; }));
        EXPECT_EQ(rig.app.countLog("skeleton bandit read"), 0u);
        // No picture may be left on its way either: skipping the skeleton has to skip its texture
        // too.
        EXPECT_EQ(textures.pendingCount(), 0u);
        EXPECT_EQ(rig.store.getSkeletonData("bandit", -1, 0), first);
        // The queue entry must not reset the counter that the first load set.
        EXPECT_EQ(rig.store.skeletonCounter("bandit"), 5);
        EXPECT_EQ(rig.loader->pendingCount(), 0);
        // Our own reference has to go before teardown, or the skeleton would live on past its
        // store.
        first = nullptr;
        EXPECT_EQ(rig.teardown(), 0);
    }
}

// A skin is a variant of a skeleton, and its regions come from two atlases. The direct path and
// the multi-thread path use different pairs, so both are checked slot by slot through the page
// each region lies on.
TEST(PackageLoader, SkinnedSkeletonsTakeTheirRegionsFromTheCompanionAtlases) {
    Rig rig;
    loadfix::loadDemoRecords(rig.app, rig.store, *rig.loader);
    // The store asks the loader for a skeleton it lacks.
    zib::SkeletonDataPtr wolf1 = rig.store.getSkeletonData("wolf", 1, 3);
    ASSERT_NE(wolf1, nullptr);
    // The store's name for it is the skeleton name plus the skin number, "wolf" and 1 giving
    // "wolf1". Plain "wolf" is a separate entry and must not appear as a side effect.
    EXPECT_TRUE(rig.store.isSkelDataLoaded("wolf1"));
    EXPECT_FALSE(rig.store.isSkelDataLoaded("wolf"));
    EXPECT_TRUE(rig.store.isAtlasLoaded("wolfBase"));
    EXPECT_TRUE(rig.store.isAtlasLoaded("wolf1"));
    EXPECT_FALSE(rig.store.isAtlasLoaded("wolfWeapon"));  // optional, and absent

    // Finds the page that a slot's region was cut from. It relies on the attachment being named
    // like its slot. Anything but a region with a page gives an empty string, so a wrong skeleton
    // fails the comparison instead of crashing the test.
    auto pageOf = [](const zib::SkeletonDataPtr& data, const char* slot) -> std::string {
        const int index = data->findSlotIndex(slot);
        const auto* a =
            dynamic_cast<const skel::RegionAttachment*>(data->defaultSkin()->find(index, slot));
        if (!a || !a->region || !a->region->page) return "";
        return a->region->page->name();
    };
    // The skin's own picture wins over the base one, which fills the rest.
    EXPECT_EQ(pageOf(wolf1, "body"), "wolf1.png");
    // The skin's atlas has no arm, so the region falls back to the base atlas.
    EXPECT_EQ(pageOf(wolf1, "arm"), "wolfBase.png");
    ASSERT_NE(rig.app.engine().textures().get("wolf1.png"), nullptr);

    // The multi-thread path: the skin's loose atlas over the skeleton's own.
    zib::option::multiThread = 1;
    rig.loader->start();
    // Queued twice on purpose: the duplicate must not leave a job pending or hold up the finish.
    rig.loader->data()->mobSkeletons.push_back({"wolf", 2});
    rig.loader->data()->mobSkeletons.push_back({"wolf", 2});
    ASSERT_TRUE(loadfix::runUntil(rig.app, [&] { return rig.finishes == 1; }));
    zib::SkeletonDataPtr wolf2 = rig.store.getSkeletonData("wolf", 2, 0);
    ASSERT_NE(wolf2, nullptr);
    EXPECT_EQ(pageOf(wolf2, "body"), "wolf2.png");
    // Here the fallback is the skeleton's own loose atlas, wolf, and not wolfBase as on the direct
    // path.
    EXPECT_EQ(pageOf(wolf2, "arm"), "wolf.png");
    EXPECT_TRUE(rig.store.isAtlasLoaded("wolf2"));
    // This path leaves the skin's atlas known under two names, with and without the extension;
    // code that drops one has to think of the other.
    EXPECT_TRUE(rig.store.isAtlasLoaded("wolf2.atlas"));
    EXPECT_EQ(rig.loader->pendingCount(), 0);
    // Both references go before teardown, for the same reason as in the test above.
    wolf1 = wolf2 = nullptr;
    EXPECT_EQ(rig.teardown(), 0);
}

// Opens a sheet, opens it again, then asks for one that does not exist; neither of the last two
// calls may add anything.
TEST(PackageLoader, UISheetsOpenOnceAndAMissingOneIsLeftOut) {
    Rig rig;
    // This test loads no demo records, so it sets the search paths itself.
    rig.app.engine().files().setSearchPaths(recfix::searchPaths());
    eng::FrameStore& frames = rig.app.engine().frames();
    eng::TextureStore& textures = rig.app.engine().textures();
    rig.loader->genUIPackage("Common");
    ASSERT_TRUE(frames.isLoaded("Common.plist"));
    ASSERT_NE(frames.find("Common/btn_close.png"), nullptr);
    // The frame must share the texture the store knows by name, not carry a second copy of the
    // picture.
    EXPECT_EQ(frames.find("Common/btn_close.png")->texture(), textures.get("Common.png"));
    rig.app.clearLog();
    rig.loader->genUIPackage("Common");
    // No "UI sheet" line at all means that the second call stopped before opening the package.
    EXPECT_EQ(rig.app.countLog("UI sheet"), 0u);

    rig.app.clearLog();
    // A missing package is logged by name and leaves no half-registered sheet behind.
    rig.loader->genUIPackage("NoSuchSheet");
    EXPECT_FALSE(frames.isLoaded("NoSuchSheet.plist"));
    EXPECT_GE(rig.app.countLog("NoSuchSheet.zib"), 1u);
    EXPECT_EQ(rig.teardown(), 0);
}

// --- Small packages made for one test ------------------------------------------------

namespace {

// A content folder of its own for one test, removed with the object. It must outlive the rig that
// reads from it, so tests declare it first.
class TempContent {
public:
    TempContent() {
        // The process id keeps parallel test runs apart and the counter keeps objects within one
        // process apart, for example zib_loader_4711_0 and zib_loader_4711_1.
        root_ = fs::temp_directory_path() /
                ("zib_loader_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(root_);
    }
    ~TempContent() {
        // The error_code form of remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string root() const { return root_.string(); }

    // A package at the top of the content folder.
    void package(const std::string& name, const std::map<std::string, std::string>& files) const {
        // Writes the given files into one package, replacing an earlier one of that name.
        // ASSERT_TRUE needs a void function and returns from this one only; the test itself runs
        // on.
        zpak::PackageWriter writer(zpak::WriterOptions{});
        for (const auto& [file, bytes] : files) writer.add(file, bytes);
        ASSERT_TRUE(writer.writeTo((root_ / name).string()));
    }
    void file(const std::string& name, const std::string& bytes) const {
        // Binary mode, so that pictures and skeletons reach the disk byte for byte.
        std::ofstream out(root_ / name, std::ios::binary);
        out << bytes;
    }
    // A file of the built demo content.
    static std::string demo(const std::string& path) {
        // A file that cannot be opened gives an empty string, not an error, so callers have to
        // check the result.
        std::ifstream in(std::string(ZIB_CONTENT_DIR) + "/" + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static inline int counter_ = 0;
    fs::path root_;
};

}  // namespace

// Checks the two start-up tables of contents: the list read from preLoad.json, with its limit of
// 100 elements, and an entry added by code for the layouts.
TEST(PackageLoader, StartUpTablesAndLayoutsComeFromTheirPackages) {
    TempContent content;
    std::string preload = "[";
    std::map<std::string, std::string> tables;
    for (int i = 1; i <= 120; ++i) {
        if (i > 1) preload += ",";
        // Element 7, for example, becomes {"id": 7, "file": "T7"}, and the package gets a matching
        // T7.plist with one row of id 7.
        preload +=
            R"({"id": )" + std::to_string(i) + R"(, "file": "T)" + std::to_string(i) + R"("})";
        eng::ValueMap t = table({row({{"id", i}})});
        tables["T" + std::to_string(i) + ".plist"] = eng::plist::write(eng::Value(t));
    }
    // Element 121 repeats id 1 under another file name.
    preload += R"(, {"id": 1, "file": "Later"}])";
    // Given real content, so that loading it by mistake would leave a table that is not empty.
    tables["Later.plist"] = tables["T2.plist"];
    content.file("preLoad.json", preload);
    content.package("temp.zib", tables);
    content.package("uicfg.zib", {{"MainPanel.ExportJson", R"({"textures": ["Common.png"]})"},
                                  {"Other.ExportJson", "{}"}});
    Rig rig(content.root());
    rig.store.loadPreLoadConfig();
    // Ids 101 to 120 are asked for too: an id without a list must be harmless.
    for (int i = 1; i <= 120; ++i) rig.loader->loadTempPackage(i);
    // Only the first 100 elements are lists; the first element of an id wins.
    EXPECT_FALSE(rig.store.getTempData("T100.plist").empty());
    EXPECT_TRUE(rig.store.getTempData("T101.plist").empty());
    EXPECT_TRUE(rig.store.getTempData("T120.plist").empty());
    EXPECT_TRUE(rig.store.getTempData("Later.plist").empty());

    // One entry can name several files, split at the bar. Each name gets ".ExportJson" added
    // before it is looked up in uicfg.zib, so this asks for one layout that exists and one that
    // does not.
    rig.store.addPreLoadConfig(500, "MainPanel|Missing");
    rig.app.clearLog();
    rig.loader->loadUICfgPackage(500);
    EXPECT_EQ(rig.store.getUICfg("MainPanel.ExportJson"), R"({"textures": ["Common.png"]})");
    // Present in the package but not listed under 500, so it stays unloaded: the list decides, not
    // the package.
    EXPECT_EQ(rig.store.getUICfg("Other.ExportJson"), "");
    EXPECT_EQ(rig.app.countLog("Missing.ExportJson"), 1u);
    EXPECT_EQ(rig.teardown(), 0);
}

// One whole skeleton and six bad ones share a queue. Each bad one must drop out alone, with a log
// line, while the good one loads and the finish still comes, on both paths.
TEST(PackageLoader, BadSkeletonInputLeavesTheItemOutAndTheLoadFinishes) {
    TempContent content;
    const std::string atlas = TempContent::demo("spine/bandit.atlas");
    const std::string page = TempContent::demo("spine/bandit.png");
    const std::string skel = TempContent::demo("spine/bandit.skel");
    // Stops here when the demo content was not built. With an empty atlas text, find would return
    // npos and replace would throw.
    ASSERT_FALSE(atlas.empty() || page.empty() || skel.empty());
    // Each package named after what is wrong with it; "good" is whole.
    auto pkg = [&](const std::string& name, bool withAtlas, bool withPage, std::string skelBytes) {
        std::map<std::string, std::string> files;
        // The atlas text names its picture, so the name has to be changed along with the package;
        // 10 is the length of "bandit.png". Otherwise each atlas would look for bandit.png and
        // fail for the wrong reason.
        std::string text = atlas;
        const size_t at = text.find("bandit.png");
        text.replace(at, 10, name + ".png");
        if (withAtlas) files[name + ".atlas"] = text;
        if (withPage) files[name + ".png"] = page;
        // An empty string means that the skeleton file is left out altogether.
        if (!skelBytes.empty()) files[name + ".skel"] = skelBytes;
        content.package(name + ".zib", files);
        // The loose form of the multi-thread path.
        if (withAtlas) content.file(name + ".atlas", text);
        if (withPage) content.file(name + ".png", page);
        if (!skelBytes.empty()) content.file(name + ".skel", skelBytes);
    };
    pkg("good", true, true, skel);
    pkg("noatlas", false, true, skel);
    pkg("nopage", true, false, skel);
    pkg("noskel", true, true, "");
    // Cut in half: the file opens and starts well, then ends in the middle of the data.
    pkg("badskel", true, true, skel.substr(0, skel.size() / 2));
    // The loose broken picture is written by hand, and pkg is told to add none, so it stays in
    // place for the multi-thread path.
    content.file("badpage.png", "not a picture");
    pkg("badpage", true, false, skel);
    // Replaces the package that pkg has just written without a picture by one that contains the
    // broken picture, for the direct path.
    content.package("badpage.zib", {{"badpage.atlas",
                                     [&] {
                                         std::string t = atlas;
                                         t.replace(t.find("bandit.png"), 10, "badpage.png");
                                         return t;
                                     }()},
                                    {"badpage.png", "not a picture"},
                                    {"badpage.skel", skel}});
    // "missing" has neither a package nor loose files; the others have at least something on disk.
    const std::vector<std::string> bad = {"missing", "noatlas", "nopage",
                                          "noskel",  "badskel", "badpage"};
    for (bool multiThread : {false, true}) {
        SCOPED_TRACE(multiThread);
        Rig rig(content.root());
        zib::option::multiThread = multiThread;
        rig.loader->start();
        rig.loader->data()->effectNames.insert("good");
        for (const std::string& name : bad) rig.loader->data()->effectNames.insert(name);
        rig.app.clearLog();
        ASSERT_TRUE(loadfix::runUntil(rig.app, [&] { return rig.finishes == 1; }));
        EXPECT_TRUE(rig.store.isSkelDataLoaded("good"));
        for (const std::string& name : bad) {
            EXPECT_FALSE(rig.store.isSkelDataLoaded(name)) << name;
            // Every name left out must appear in the log, "missing" included, or content errors
            // would go unnoticed.
            EXPECT_GE(rig.app.countLog(name), 1u) << name;
        }
        // The finish names what was there but broken; what is missing
        // altogether is the content's to leave out.
        EXPECT_EQ(rig.lastCode, PackageLoader::LOAD_FAILED);
        std::set<std::string> failed;
        // Splits the failure text at the bars. For "a|b" it takes "a" from 0 to 1, then "b" from 2
        // to 3, and from becomes 4, past the size of 3. The set makes the order of failures
        // irrelevant, as workers may end in any order.
        for (size_t from = 0; from <= rig.lastFailures.size();) {
            const size_t bar = std::min(rig.lastFailures.find('|', from), rig.lastFailures.size());
            failed.insert(rig.lastFailures.substr(from, bar - from));
            from = bar + 1;
        }
        EXPECT_EQ(failed,
                  (std::set<std::string>{"noatlas", "nopage", "noskel", "badskel", "badpage"}));
        EXPECT_EQ(rig.loader->pendingCount(), 0);
        // A skeleton waiting for a picture that never arrives must not stay in the waiting list.
        EXPECT_TRUE(rig.loader->imageWaits().empty());
        EXPECT_EQ(rig.teardown(), 0);
    }
}

// Replaces a battle load three times while its jobs are running. The jobs cannot be called back,
// so the load that follows has to take in their results and still finish exactly once.
TEST(PackageLoader, ALoadStartedWhileJobsRunTakesThemOver) {
    Rig rig;
    zib::option::multiThread = 1;
    loadfix::loadDemoRecords(rig.app, rig.store, *rig.loader);
    rig.loader->startRealLoad(PackageLoader::LOAD_BATTLE, 1001, 0);
    // Run until some picture or skeleton job is under way, then replace the
    // load, several times over.
    for (int round = 0; round < 3; ++round) {
        // Waiting for a pending job makes sure that each replacement happens while work is under
        // way, not before it starts.
        ASSERT_TRUE(loadfix::runUntil(rig.app, [&] { return rig.loader->pendingCount() > 0; }));
        // Rounds 0 and 1 restart the same level, round 2 switches to another.
        rig.loader->startRealLoad(PackageLoader::LOAD_BATTLE, round == 2 ? 1002 : 1001, 0);
    }
    // Both conditions are needed: the finish must have come and the loader must have settled.
    ASSERT_TRUE(loadfix::runUntil(rig.app, [&] { return rig.finishes >= 1 && rig.idle(); }));
    // Four loads were started, but the three that were replaced must not report a finish.
    EXPECT_EQ(rig.finishes, 1);
    EXPECT_EQ(rig.loader->pendingCount(), 0);
    EXPECT_TRUE(rig.loader->imageWaits().empty());
    for (const char* name : {"warriornew", "bandit", "wolf", "arrow"})
        EXPECT_TRUE(rig.store.isSkelDataLoaded(name)) << name;
    EXPECT_EQ(rig.teardown(), 0);
}

// --- What a battle queues -------------------------------------------------------------

namespace {

// Checks what a battle load puts into its queues, using tables written in the test. The order is
// put, then load, then battle, as load reads the tables and battle reads the records made from
// them.
class Preload : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so the rig is always taken down in the right order.
    void TearDown() override { EXPECT_EQ(rig_.teardown(), 0); }

    // Stores the rows under the name the record loaders look for, without any file.
    void put(const char* name, const std::vector<eng::ValueMap>& rows) {
        rig_.store.loadTempData(std::string(name) + ".plist", table(rows));
    }
    // Turns the tables into records. Tables a test did not put are simply absent, so a test
    // supplies only those it is about.
    void load() {
        rig_.store.loadLevelDescData();
        rig_.store.loadLevelData();
        rig_.store.loadMobData();
        rig_.store.loadReactorData();
        rig_.store.loadProjctileData();
        rig_.store.loadSkillData();
    }
    // Starts the load without running a frame, so the queues are seen full. Read the reference
    // before the next load or frame, as the data does not outlast its load.
    zib::LoaderData& battle(int levelId) {
        rig_.loader->startRealLoad(PackageLoader::LOAD_BATTLE, levelId, 0);
        return *rig_.loader->data();
    }
    // Keeps order and duplicates, so a name queued twice would show up in the comparison.
    static std::vector<std::string> mobNames(const zib::LoaderData& d) {
        std::vector<std::string> out;
        for (const auto& m : d.mobSkeletons) out.push_back(m.name);
        return out;
    }

    Rig rig_;
};

}  // namespace

// Follows one level through its tables: scenes give mobs and objects, mobs give avatars and
// skills, skills give effects. The data holds duplicates and dangling ids at each stage.
TEST_F(Preload, ALevelQueuesItsMobsTheirEffectsAndItsObjects) {
    // Mobs 11 to 13 come from "mobs" and 14 from "mobs1". In the line of mob 12, entry_fx is
    // queued and "more" after the bar is not. Object 40 stands twice and 49 has no record.
    put("levelData", {row({{"id", 1},
                           {"level", 7001},
                           {"scene", 1},
                           {"mobs", "11,0,0\n12,1,0,1,1,entry_fx|more\n13,2,0"},
                           {"mobs1", "14,0,0"},
                           {"reactors", "40,0,a\n40,1,b\n41,2,c\n49,3,d"}}),
                      row({{"id", 2}, {"level", 7001}, {"scene", 2}, {"mobs", "11,0,0"}})});
    // Mobs 11 and 13 share the avatar m_a. The skill list of 11 is split at both the bar and the
    // comma, giving 100, 101 and 102, of which 102 has no record.
    put("MobData", {row({{"id", 11}, {"avatar", "m_a"}, {"skillId", "100|101,102"}}),
                    // Without skills: the others still count.
                    row({{"id", 12}, {"avatar", "m_b"}, {"skillId", ""}}),
                    row({{"id", 13}, {"avatar", "m_a"}, {"skillId", "103"}}),
                    row({{"id", 14}, {"avatar", "m_c"}})});
    // Effects come from three places in a skill: the hit, the effect of an act, and the
    // bar-separated preloadres. Skill 200 belongs to no mob and is reached through the hero's list
    // alone.
    put("SkillData",
        {row({{"id", 100}, {"act0", "a"}, {"hit0", "hit_a"}}),
         row({{"id", 101}, {"act0", "a"}, {"act0eff0", "fx_b"}, {"preloadres", "pre_1|pre_2"}}),
         row({{"id", 103}, {"act0", "a"}, {"hit0", "hit_c"}}),
         row({{"id", 200}, {"act0", "a"}, {"hit0", "hero_hit"}})});
    put("ReactorData", {row({{"id", 40}, {"type", 1}, {"sprite", "box"}}),
                        row({{"id", 41}, {"type", 1}, {"sprite", "barrel"}})});
    load();
    std::vector<int> scenesDrawn;
    // Callbacks stand in for the game. The hero's skill 999 has no record and must be passed over.
    rig_.loader->setBattlePreloadSources(
        {.randMob = [&](zib::SceneData& scene) { scenesDrawn.push_back(scene.scene); },
         .heroBattleSkills =
             [] {
                 return std::vector<int>{200, 999};
             },
         .soundEffects = [](std::set<std::string>& s) { s.insert("swing"); }});

    const zib::LoaderData& d = battle(7001);
    // The callback runs once for each scene row of the level, in row order.
    EXPECT_EQ(scenesDrawn, (std::vector<int>{1, 2}));
    // The order is that of first appearance, 11, 12, 13, 14, with the second m_a dropped.
    EXPECT_EQ(mobNames(d), (std::vector<std::string>{"m_a", "m_b", "m_c"}));
    for (const auto& m : d.mobSkeletons) EXPECT_EQ(m.skin, -1);
    EXPECT_EQ(d.reactorSkeletons, (std::vector<std::string>{"box", "barrel"}));
    // The whole set is compared, so an extra effect fails as surely as a lost one. Five names come
    // from the mobs' skills, one from mob 12's entry, one from the hero, and the rest are the
    // fixed battle effects.
    EXPECT_EQ(d.effectNames, (std::set<std::string>{"entry_fx", "hit_a", "fx_b", "pre_1", "pre_2",
                                                    "hit_c", "hero_hit", "yan_end", "yan_jump_1",
                                                    "yan_attack4", "yan_dodge", "yan_jumpend",
                                                    "yan_attackend", "baodian_fx", "shifaqian"}));
    EXPECT_EQ(d.effectCounts.at("shifaqian"), -1);
    // Effects of the level have no count entry, which sets them apart from the fixed ones marked
    // -1.
    EXPECT_FALSE(d.effectCounts.contains("hit_a"));
    EXPECT_EQ(d.skeletons, (std::vector<std::string>{"warriornew"}));
    EXPECT_EQ(d.soundEffects, (std::set<std::string>{"swing"}));

    // The fixed battle assets are queued by the first battle only.
    const zib::LoaderData& again = battle(7001);
    EXPECT_TRUE(again.skeletons.empty());
    EXPECT_TRUE(again.soundEffects.empty());
    EXPECT_FALSE(again.effectNames.contains("yan_end"));
    EXPECT_TRUE(again.effectNames.contains("hit_a"));
}

// Compares three levels that differ in their description and id, then one that does not exist, to
// show which skills are added to each.
TEST_F(Preload, TheHomeTownNeedsNoHeroSkillsAndTheTutorialItsOwn) {
    put("levelData", {row({{"id", 1}, {"level", 999}, {"scene", 1}}),
                      row({{"id", 2}, {"level", 9001}, {"scene", 1}}),
                      row({{"id", 3}, {"level", 7002}, {"scene", 1}})});
    put("levelDescData", {row({{"id", 999}, {"type", 4}}), row({{"id", 9001}, {"type", 1}})});
    put("SkillData", {row({{"id", 200}, {"act0", "a"}, {"hit0", "hero_hit"}}),
                      row({{"id", 10047}, {"act0", "a"}, {"hit0", "guide_hit"}})});
    load();
    // The other two sources are left unset, so the loader has to cope with empty callbacks.
    rig_.loader->setBattlePreloadSources(
        {.heroBattleSkills = [] { return std::vector<int>{200}; }});
    // Type 4 in the description marks the home town, and there the hero's list is not used.
    EXPECT_FALSE(battle(999).effectNames.contains("hero_hit"));
    const zib::LoaderData& guide = battle(9001);
    // The tutorial's skill 10047 comes on top of the hero's own skills, it does not replace them.
    EXPECT_TRUE(guide.effectNames.contains("hero_hit"));
    EXPECT_TRUE(guide.effectNames.contains("guide_hit"));
    // No description: not the home town.
    const zib::LoaderData& plain = battle(7002);
    EXPECT_TRUE(plain.effectNames.contains("hero_hit"));
    EXPECT_FALSE(plain.effectNames.contains("guide_hit"));
    // A level without data queues nothing.
    const zib::LoaderData& none = battle(4242);
    EXPECT_TRUE(none.effectNames.empty() && none.mobSkeletons.empty() && none.skeletons.empty());
}

// Follows the loading view from startLoad, which opens it, to the battle's finish, which closes
// it.
TEST_F(Preload, ABattleLoadEndsTheLoadingView) {
    int entered = 0, ended = 0;
    rig_.loader->setLoadingView(
        [&](int mode, int loadType, int id, PackageLoader::Callback, bool) {
            EXPECT_EQ(mode, 0);
            EXPECT_EQ(loadType, 2);
            EXPECT_EQ(id, 4242);
            ++entered;
        },
        [&] { ++ended; });
    // The view is entered inside the call, before any frame, with the type and id passed on
    // unchanged.
    rig_.loader->startLoad(2, 4242, nullptr, false);
    EXPECT_EQ(entered, 1);
    // Cleared to show that the battle load puts in its own handler for ending the view.
    rig_.loader->setLoadFinishHandler(nullptr);
    // An unknown level has nothing to load, so its finish comes after two frames, like that of a
    // menu load.
    battle(4242);
    rig_.app.step(2);
    EXPECT_EQ(ended, 1);
    // The battle's handler stays set: a later menu load ends the view too,
    // which the view must bear.
    rig_.loader->startRealLoad(1, 0, 0);
    rig_.app.step(2);
    EXPECT_EQ(ended, 2);
}
