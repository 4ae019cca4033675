/*
 * Runs the whole game without a display for the app tests and writes the content files they need.
 * Building an AppRun prepares a content folder, then the engine, then connects a simulated Java
 * side; toTitle, toMenu and toBattle then step frames until the wanted scene has settled. toMenu
 * launches the game itself, while toBattle expects a running one. Much game state belongs to the
 * process, so a teardown hook clears it between runs.
 */
#include "app/app_fixture.h"

#include <charconv>
#include <fstream>

#include "data/resource_manager.h"
#include "engine/core/transition.h"
#include "package_writer.h"
#include "platform/platform_interface.h"
#include "screens/meta/world_map_panel.h"

namespace app_test {

// The name may hold subfolders; they are made first because ofstream creates none. A file already
// there is replaced.
void ContentDir::write(const std::string& name, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Keeps the same relative path; copy_file throws if the demo content has no such file.
void ContentDir::copyFromDemo(const std::string& name) const {
    std::filesystem::path to = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(ZIB_CONTENT_DIR) / name, to,
                               std::filesystem::copy_options::overwrite_existing);
}

// Each id appears twice, as the entry's key and as its id field: 605 gives key 605 holding id 605
// and its text. Texts are inserted unescaped, so they must already be valid XML.
void ContentDir::writeLanguage(const std::map<int, std::string>& texts) const {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [id, text] : texts) {
        const std::string key = std::to_string(id);
        xml += "<key>" + key + "</key><dict><key>id</key><integer>" + key +
               "</integer><key>name</key><string>" + text + "</string></dict>\n";
    }
    xml += "</dict>\n</plist>\n";
    write("temp/LangData.plist", xml);
}

void ContentDir::writeGameConfig(
    const std::vector<std::pair<std::string, std::string>>& texts) const {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : texts)
        xml += "<key>" + key + "</key><string>" + value + "</string>\n";
    xml += "</dict>\n</plist>\n";
    write("config/gameConfig.xml", xml);
}

void addStartPackages(const std::string& root) {
    for (const char* name : {"temp/temp.zib", "uicfg/uicfg.zib"}) {
        const std::filesystem::path path = std::filesystem::path(root) / name;
        // A package the content brings itself is kept; only a missing one is filled in with an
        // empty package.
        if (std::filesystem::exists(path)) continue;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(zpak::PackageWriter().writeTo(path.string())) << path;
    }
}

// Called while app_ is being initialised, so the folder is complete before the engine is built on
// it.
eng_testing::HeadlessOptions AppRun::prepared(eng_testing::HeadlessOptions options,
                                              const ContentDir* own, bool startPackages) {
    if (own) options.content = own->path();
    if (startPackages) addStartPackages(options.content);
    return options;
}

// ownContent_ must be initialised before app_: it reads options.content before options is moved
// from, and its path goes into prepared.
AppRun::AppRun(eng_testing::HeadlessOptions options, bool startPackages)
    : ownContent_(options.content.empty() ? std::make_unique<ContentDir>() : nullptr),
      app_(prepared(std::move(options), ownContent_.get(), startPackages)) {
    resetConfiguration();
    describeTestLevels();
    java_ = std::make_shared<host::SimulatedJavaSide>();
    app_.engine().java().setJavaSide(java_);
    app_.onTeardown([] {
        // The content store is the process's: the skeletons of the world
        // map, which every menu shows, go with the engine.
        zib::ResourceManager& store = zib::ResourceManager::instance();
        for (const std::string& name : zib::WorldMapPanel::skeletonNames()) {
            store.releaseSkelData(name);
            store.releaseAtlasData(name + ".atlas");
        }
        GameContext::shutdown();
        // What the Java side's answers left in the bridge.
        zib::PlatformInterface::forget();
    });
}

AppRun::~AppRun() {
    EXPECT_EQ(app_.teardown(), 0) << "Ref objects leaked";
}

void AppRun::launch() {
    ASSERT_TRUE(app_.launch(createGameApplication()));
    auto* loading = dynamic_cast<zib::DataLoadingScene*>(engine().pendingScene());
    ASSERT_NE(loading, nullptr);
    loading->waitForWorker();
}

// A scene counts only when no fade runs and no other scene is pending; otherwise a test could act
// on one about to be replaced.
bool AppRun::inPlace(const std::string& name) {
    eng::Scene* scene = engine().runningScene();
    return scene && scene->name() == name && !engine().isTransitionRunning() &&
           !engine().pendingScene();
}

bool AppRun::runUntilScene(const std::string& name, int maxFrames) {
    return app_.runUntil([&] { return inPlace(name); }, maxFrames);
}

bool AppRun::toTitle() {
    launch();
    return runUntilScene("WelcomeScene");
}

bool AppRun::toMenu(int archive) {
    if (!toTitle()) return false;
    if (!GameContext::initDataBase(archive)) return false;
    // 0 enters the archive afresh, which reports its hero to the Java side; tests coming back from
    // a battle pass 1.
    GameContext::switchToMenuScene(0);
    return runUntilScene("MenuScene");
}

bool AppRun::toBattle(int levelId, bool showLoading) {
    GameContext::switchToBattleScene(levelId, showLoading, false, 0, false);
    return app_.runUntil([&] { return inPlace("BattleScene") && GameContext::gameScene; });
}

size_t AppRun::javaCalls(const std::string& method) const {
    size_t n = 0;
    // The dot and the space enclose the name, so a longer method name that merely contains it is
    // not counted.
    for (const auto& e : java_->log().entries("javaside", "invoke"))
        if (e.args.find("." + method + " ") != std::string::npos) ++n;
    return n;
}

std::vector<AppRun::Progress> AppRun::recordProgressUntil(const std::string& scene, int maxFrames) {
    return traceSwitch(scene, maxFrames).progress;
}

AppRun::Switch AppRun::traceSwitch(const std::string& scene, int maxFrames) {
    Switch out;
    // Starting at the current log size leaves out progress lines from earlier switches.
    size_t seen = app_.logLines().size();
    const std::string prefix = "progress ";
    for (int i = 0; i < maxFrames && !inPlace(scene); ++i) {
        app_.step();
        std::vector<eng_testing::LogLine> lines = app_.logLines();
        for (; seen < lines.size(); ++seen) {
            const eng_testing::LogLine& l = lines[seen];
            if (l.tag != "loading" || l.text.rfind(prefix, 0) != 0) continue;
            // Stays 0 if no number follows the prefix, as from_chars then leaves it unchanged.
            int value = 0;
            const char* first = l.text.data() + prefix.size();
            std::from_chars(first, l.text.data() + l.text.size(), value);
            out.progress.push_back({value, engine().frameCount()});
        }
        // A negative fade means none was seen yet, so only the first transition is recorded.
        if (eng::TransitionScene* t = engine().runningTransition(); t && out.fade < 0) {
            out.fade = t->duration();
            out.fadeTo = t->inScene() ? t->inScene()->name() : "";
        }
    }
    return out;
}

}  // namespace app_test
