// The option and physics documents and the preload lists: what a present
// document sets (a key it omits becomes 0), what a missing or malformed one
// leaves alone, and values of the wrong type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "data/game_options.h"
#include "data/resource_manager.h"
#include "engine/testing/headless_app.h"
#include "support/record_dump.h"

namespace {

namespace fs = std::filesystem;
namespace option = zib::option;
namespace env = zib::physics::env;
namespace combat = zib::physics::combat;

// Applies JSON documents to the option, environment and combat globals, either as text or as files
// that a store finds, and compares the globals afterwards. Those globals outlive a single test, so
// the fixture restores the built-in values on both sides of each one. A snapshot renders them as
// text, which lets a test show that a call changed nothing. For the file route, a temporary
// content root is written first, then an app is opened on it, its search path is set to "config",
// and only then does the store load.
void restoreAll() {
    option::restoreDefaults();
    env::restoreDefaults();
    combat::restoreDefaults();
}

// Every global, as text, to tell "nothing changed" at a glance.
std::string snapshot() {
    // A fresh store with nothing loaded adds the same text each time, so two snapshots differ only
    // when a global does.
    zib::ResourceManager none;
    return recdump::dumpOptions(none, {});
}

// Restoring before a test guards against values left by others, and restoring after it keeps its
// own from spreading. TearDown also runs when an ASSERT ends the test body early.
class GameOptions : public ::testing::Test {
protected:
    void SetUp() override { restoreAll(); }
    void TearDown() override { restoreAll(); }
};

// A content root of its own holding the given documents.
class Documents {
public:
    explicit Documents(std::initializer_list<std::pair<const char*, std::string>> files) {
        // The process id keeps test processes running side by side apart, and the counter
        // separates roots made within one process.
        root_ = fs::temp_directory_path() /
                ("zib_options_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(root_ / "config");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything can read it.
        for (const auto& [name, text] : files) std::ofstream(root_ / "config" / name) << text;
    }
    // Deletes the files, so the tests declare their Documents before the app that reads them and
    // thereby destroy it after the app.
    ~Documents() { fs::remove_all(root_); }
    std::string root() const { return root_.string(); }

private:
    static inline int counter_ = 0;
    fs::path root_;
};

}  // namespace

TEST_F(GameOptions, BuiltInValues) {
    EXPECT_EQ(option::db, "");
    EXPECT_EQ(option::petSpecEnableLv, 10);
    EXPECT_EQ(option::dgnLockID, 5);
    EXPECT_EQ(option::levelEnergy, 10);
    EXPECT_EQ(option::hasGuide, 1);
    EXPECT_EQ(option::multiThread, 1);
    EXPECT_EQ(option::isRelease, 1);
    EXPECT_EQ(option::isPlot, 1);
    EXPECT_EQ(option::showStatus, 1);
    EXPECT_EQ(option::dgnFree, 0);
    EXPECT_FLOAT_EQ(option::incExpRatio, 0.1f);
    EXPECT_FLOAT_EQ(option::recoverHpSpRatio, 0.05f);
    EXPECT_FLOAT_EQ(option::spRefillTime, 6.0f);
    EXPECT_EQ(option::spRefillRate, 1);
    EXPECT_FLOAT_EQ(env::walkSpeed, 400.0f);
    EXPECT_FLOAT_EQ(env::gravity, 3000.0f);
    EXPECT_FLOAT_EQ(env::frontSpeedY, -1.0f);
    EXPECT_FLOAT_EQ(combat::zTolerance, 10.0f);
    EXPECT_FLOAT_EQ(combat::airRushDis, -1.0f);
    EXPECT_FLOAT_EQ(combat::playerScale, 0.14f);
}

// A present document is a full statement of most options: levelEnergy drops from its built-in 10
// to 0 because the key is absent.
TEST_F(GameOptions, ADocumentWithOneKeySetsTheOthersToZero) {
    ASSERT_TRUE(option::applyDocument(R"([{"dgnFree": 1}])"));
    EXPECT_EQ(option::dgnFree, 1);
    EXPECT_EQ(option::hasGuide, 0);
    EXPECT_EQ(option::isPlot, 0);
    EXPECT_EQ(option::isRelease, 0);
    EXPECT_EQ(option::multiThread, 0);
    EXPECT_EQ(option::levelEnergy, 0);
    EXPECT_EQ(option::petSpecEnableLv, 0);
    EXPECT_EQ(option::incExpRatio, 0.0f);
    EXPECT_EQ(option::db, "");
    // Only a present key changes it.
    EXPECT_EQ(option::showStatus, 1);
    // Built-in only.
    EXPECT_FLOAT_EQ(option::spRefillTime, 6.0f);
}

TEST_F(GameOptions, MalformedDocumentsChangeNothing) {
    // A value that is neither the built-in 0 nor the document's 1 shows up a refused document that
    // still reset or wrote the option.
    option::dgnFree = 7;
    const std::string before = snapshot();
    // Deep nesting once overflowed the parser's stack; now it is refused.
    const std::string deep = "[{\"dgnFree\": " + std::string(300000, '[') + "}]";
    // The outer value must be an array whose first element is an object. So a bare object, an
    // empty array, a leading number and an array within the array are refused, as is text that
    // does not parse.
    for (std::string doc : {"{}", "[]", "", "[{\"dgnFree\": 1}", "not json", "[1, {}]",
                            "[[{\"dgnFree\": 1}]]", "{\"dgnFree\": 1}", deep.c_str()}) {
        EXPECT_FALSE(option::applyDocument(doc)) << doc.substr(0, 40);
        EXPECT_FALSE(env::applyDocument(doc)) << doc.substr(0, 40);
        EXPECT_FALSE(combat::applyDocument(doc)) << doc.substr(0, 40);
        // A fresh map per document. The check allows the list reader to accept a document,
        // provided that it yields no entry.
        std::map<int, std::string> lists;
        EXPECT_FALSE(zib::readPreLoadDocument(doc, lists) && !lists.empty()) << doc.substr(0, 40);
        EXPECT_EQ(snapshot(), before) << doc.substr(0, 40);
    }
}

TEST_F(GameOptions, AWronglyTypedValueKeepsItsOptionAndIsLogged) {
    eng_testing::HeadlessApp app;  // captures the log
    ASSERT_TRUE(option::applyDocument(R"([{
        "hasGuide": "1", "incExpRatio": "x", "db": 5, "levelEnergy": 12.0,
        "dgnLockID": 2.5, "isPlot": true, "multiThread": 4294967296, "isRelease": null,
        "visualbox": 1, "decDamageRatio": 2, "showStatus": 0}])"));
    // The built-in is also 1, so the value alone cannot show that the text "1" was refused; the
    // log count below does.
    EXPECT_EQ(option::hasGuide, 1);
    EXPECT_FLOAT_EQ(option::incExpRatio, 0.1f);
    EXPECT_EQ(option::db, "");
    // 12.0 is written as a fraction but is whole, so it is taken as 12. The 2.5 for dgnLockID is
    // not whole and leaves the built-in 5.
    EXPECT_EQ(option::levelEnergy, 12);
    EXPECT_EQ(option::dgnLockID, 5);
    EXPECT_EQ(option::isPlot, 1);
    // 4294967296 is 2 to the power 32, beyond a 32-bit int. Cutting it down would give 0, so the 1
    // shows that it was refused.
    EXPECT_EQ(option::multiThread, 1);
    // A null value counts as absent.
    EXPECT_EQ(option::isRelease, 0);
    EXPECT_EQ(option::visualbox, 1);
    EXPECT_FLOAT_EQ(option::decDamageRatio, 2.0f);
    EXPECT_EQ(option::showStatus, 0);
    // Each refused value is logged once under its key, with the type that was found.
    EXPECT_EQ(app.countLog("\"hasGuide\" is a text, not an integer"), 1u);
    EXPECT_EQ(app.countLog("\"incExpRatio\" is a text"), 1u);
    EXPECT_EQ(app.countLog("\"db\" is a number"), 1u);
    EXPECT_EQ(app.countLog("\"dgnLockID\" is a number"), 1u);
    EXPECT_EQ(app.countLog("\"isPlot\" is a boolean"), 1u);
    EXPECT_EQ(app.countLog("\"multiThread\" is a number"), 1u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST_F(GameOptions, ShowStatusChangesOnlyWhenPresent) {
    option::showStatus = 5;
    option::applyDocument(R"([{"showStatus": null}])");
    // Null counts as absent here too, but for this option absent means unchanged, so the 5 stays
    // where isRelease above fell to 0.
    EXPECT_EQ(option::showStatus, 5);
    option::applyDocument(R"([{"showStatus": 0}])");
    EXPECT_EQ(option::showStatus, 0);
}

TEST_F(GameOptions, PhysicsDocumentsSetTheirOwnKeysOnly) {
    ASSERT_TRUE(env::applyDocument(R"([{"gravity": 2500}])"));
    EXPECT_FLOAT_EQ(env::gravity, 2500.0f);
    // These have keys that the document omits, so they fall to 0 like the options do.
    for (float v : {env::walkSpeed, env::frictionGround, env::frictionAir, env::maxYVelocity,
                    env::joystickAngle})
        EXPECT_EQ(v, 0.0f);
    // The built-in values have no key.
    EXPECT_FLOAT_EQ(env::frictionWall, 3000.0f);
    EXPECT_FLOAT_EQ(env::focusOffX, 110.0f);
    EXPECT_FLOAT_EQ(combat::zTolerance, 10.0f);

    // Only the first object counts; the empty one after it does not reset anything.
    ASSERT_TRUE(combat::applyDocument(R"([{"zTolerance": 12.5, "floatDieVy": 700}, {}])"));
    EXPECT_FLOAT_EQ(combat::zTolerance, 12.5f);
    EXPECT_FLOAT_EQ(combat::floatDieVy, 700.0f);
    // floatHitVx has a key and was omitted, so it becomes 0. playerJumpVy keeps its 1361 through
    // the same document.
    EXPECT_EQ(combat::floatHitVx, 0.0f);
    EXPECT_FLOAT_EQ(combat::playerJumpVy, 1361.0f);
    // Still the value from the environment document: applying the combat one does not touch the
    // other group.
    EXPECT_FLOAT_EQ(env::gravity, 2500.0f);
}

TEST_F(GameOptions, TheEnvironmentDocumentSetsTheCameraValuesItStates) {
    ASSERT_TRUE(env::applyDocument(
        R"([{"gravity": 2500, "focusOffX": 90, "cameraFocusY": -1, "frontSpeedY": 0.5}])"));
    EXPECT_FLOAT_EQ(env::focusOffX, 90.0f);
    EXPECT_FLOAT_EQ(env::cameraFocusY, -1.0f);
    EXPECT_FLOAT_EQ(env::frontSpeedY, 0.5f);
    // What it leaves out keeps its value.
    EXPECT_FLOAT_EQ(env::sceneScale, 1.0f);
    EXPECT_FLOAT_EQ(env::farSpeedX, 0.15f);
    EXPECT_FLOAT_EQ(env::frontSpeedX, 1.4f);
    // A value of the wrong type is logged and keeps the value.
    eng_testing::HeadlessApp app;
    // So is one no float holds.
    ASSERT_TRUE(
        env::applyDocument(R"([{"gravity": 2500, "mid1SpeedX": "fast", "mid2SpeedY": -1e40}])"));
    // Neither the text nor -1e40 replaces the value. A float reaches only about 3.4e38 in
    // magnitude, so -1e40 has no float form.
    EXPECT_FLOAT_EQ(env::mid1SpeedX, 0.2f);
    EXPECT_FLOAT_EQ(env::mid2SpeedY, 0.4f);
    // The app was created after the first document, so its log covers the second one alone.
    EXPECT_EQ(app.countLog("mid1SpeedX"), 1u);
    EXPECT_EQ(app.countLog("\"mid2SpeedY\" is a number, not a number within a float's range"), 1u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST_F(GameOptions, TheStoreReadsTheDocumentsThroughTheSearchPaths) {
    // The combat document is missing: its values keep their built-ins.
    Documents docs({{"physicsEnv.json", R"([{"walkSpeed": 350, "gravity": 2800,
                       "frictionGround": 9, "frictionAir": 600, "maxYVelocity": 90,
                       "joystickAngle": 15}])"},
                    {"option.json", R"([{"db": "test", "hasGuide": 0}])"}});
    eng_testing::HeadlessApp app({.content = docs.root()});
    // The path is relative to the content root, so this points at the "config" folder that
    // Documents filled.
    app.engine().files().setSearchPaths({"config"});
    zib::ResourceManager store;
    store.loadPhysicsData();
    EXPECT_FLOAT_EQ(env::walkSpeed, 350.0f);
    EXPECT_FLOAT_EQ(env::joystickAngle, 15.0f);
    // The missing combat file leaves its values alone, whereas a present document without these
    // keys would have set zTolerance to 0.
    EXPECT_FLOAT_EQ(combat::zTolerance, 10.0f);
    EXPECT_FLOAT_EQ(combat::floatDieVx, 450.0f);
    EXPECT_EQ(app.countLog("physicsCombat.json: not found"), 1u);
    store.loadOptionData();
    EXPECT_EQ(option::db, "test");
    EXPECT_EQ(option::hasGuide, 0);
    // The option file exists but omits levelEnergy, so the rule for present documents applies and
    // gives 0, not the built-in 10.
    EXPECT_EQ(option::levelEnergy, 0);
    EXPECT_EQ(app.teardown(), 0);
}

TEST_F(GameOptions, NoDocumentsKeepEveryBuiltIn) {
    eng_testing::HeadlessApp app;
    const std::string before = snapshot();
    zib::ResourceManager store;
    store.loadOptionData();
    store.loadPhysicsData();
    store.loadPreLoadConfig();
    EXPECT_EQ(snapshot(), before);
    // An id without a list reads as empty text.
    EXPECT_EQ(store.getPreLoadConfig(9), "");
    EXPECT_EQ(app.teardown(), 0);
}

TEST_F(GameOptions, PreloadListsKeepTheFirstOfAnIdAndAtMostAHundred) {
    std::string many = "[";
    // Builds 150 entries with ids 100 to 249 and files "f0" to "f149", which is 50 more than are
    // kept.
    for (int i = 0; i < 150; ++i) {
        if (i) many += ",";
        many += R"({"id": )" + std::to_string(100 + i) + R"(, "file": "f)" + std::to_string(i) +
                R"("})";
    }
    many += "]";
    struct Case {
        std::string doc;
        std::map<int, std::string> lists;
        bool ok = true;
    };
    // In the first case the earlier entry of id 9 wins. In the second, entries without an integer
    // id and the bare 5 are dropped, while a missing or non-text "file" still makes an entry with
    // empty text. The last two are refused as a whole.
    const Case cases[] = {
        {R"([{"id": 9, "file": "a|b"}, {"id": 9, "file": "c"}, {"id": 7, "file": "d"}])",
         {{7, "d"}, {9, "a|b"}}},
        {R"([{"id": 8}, {"file": "x"}, 5, {"id": "6", "file": "y"}, {"id": 3, "file": 4}])",
         {{8, ""}, {3, ""}}},
        {R"({"id": 9})", {}, false},
        {"oops", {}, false},
    };
    for (const Case& c : cases) {
        std::map<int, std::string> lists;
        EXPECT_EQ(zib::readPreLoadDocument(c.doc, lists), c.ok) << c.doc;
        EXPECT_EQ(lists, c.lists) << c.doc;
    }
    std::map<int, std::string> lists;
    ASSERT_TRUE(zib::readPreLoadDocument(many, lists));
    EXPECT_EQ(lists.size(), 100u);
    // The first hundred entries stay: ids 100 to 199, with 199 holding "f99". Id 200 is the first
    // one past the limit.
    EXPECT_EQ(lists.at(199), "f99");
    EXPECT_FALSE(lists.contains(200));

    Documents docs(
        {{"preLoad.json", R"([{"id": 9, "file": "LangData"}, {"id": 9, "file": "x"}])"}});
    eng_testing::HeadlessApp app({.content = docs.root()});
    app.engine().files().setSearchPaths({"config"});
    zib::ResourceManager store;
    store.loadPreLoadConfig();
    EXPECT_EQ(store.getPreLoadConfig(9), "LangData");
    EXPECT_EQ(store.getPreLoadConfig(8), "");
    EXPECT_EQ(app.teardown(), 0);
}
