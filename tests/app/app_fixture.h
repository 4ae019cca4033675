#pragma once
// A run of the whole application for the shell's tests: a headless engine
// with the simulated Java side, the game launched on it, helpers to reach the
// title, an archive, the menu or a battle, and the game's shared state reset
// at teardown so nothing points into the destroyed engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/data_loading_scene.h"
#include "app/game_application.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/java/bridge.h"
#include "engine/testing/headless_app.h"
#include "gui/loading_layer.h"
#include "host/java/simulated_java_side.h"
#include "save/data_center.h"
#include "world/battle_scene.h"

namespace app_test {

using zib::GameContext;

// The configuration of "gameConfig.xml" back at its built-in values.
inline void resetConfiguration() {
    GameContext::versionDes.clear();
    GameContext::channelDes.clear();
    GameContext::needSplash.clear();
    GameContext::versionCheckFlag.clear();
    GameContext::needQuit.clear();
    GameContext::needOrderCheck.clear();
    GameContext::multyAccount = 0;
    GameContext::needLogout = 0;
    GameContext::checkLogin = 0;
    GameContext::checkVerfied = 0;
    GameContext::versionCheckState = 0;
    GameContext::isPloting = false;
}

// The levels the shell's tests enter (a battle, the home town, the
// tutorial), described with no level before them, so the open archive's
// account lets them in. The content store keeps the first description of an
// id for the process, so they are put in once.
inline void describeTestLevels() {
    static bool described = false;
    if (described) return;
    described = true;
    for (int id : {101, 999, 9001}) {
        auto desc = zib::makeRecord<zib::LevelDescData>();
        desc->id = id;
        desc->type = 1;
        zib::ResourceManager::instance().addLevelDescData(id, 0, 1, std::move(desc));
    }
}

// The language texts the shell's tests show (the content store keeps the
// first "LangData" it reads for the process, so every test writes the same).
inline const std::map<int, std::string>& shellTexts() {
    static const std::map<int, std::string> texts = {
        {504, "先通关{levelName}"},    {577, "版本过旧"},   {578, "正在检查版本"},
        {580, "确定退出游戏吗？"},     {605, "试炼未开启"}, {900, "存档失败，进度已保留"},
        {573, "存档无法打开（{num}）"}, {901, "战斗无法载入，返回主菜单"}};
    return texts;
}

// A content root of its own, written by the test; removed at the end.
class ContentDir {
public:
    ContentDir() {
        char tmpl[] = "/tmp/zibcontent-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        path_ = dir ? dir : "/tmp/zibcontent-fallback";
    }
    ~ContentDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const;
    // A copy of a file of the demo content.
    void copyFromDemo(const std::string& name) const;
    // "temp/LangData.plist" with these language texts.
    void writeLanguage(const std::map<int, std::string>& texts) const;
    // "config/gameConfig.xml" with these text keys.
    void writeGameConfig(const std::vector<std::pair<std::string, std::string>>& texts) const;

private:
    std::string path_;
};

// Start-up stops without the template and layout packages: writes an empty
// "temp/temp.zib" and "uicfg/uicfg.zib" into a content root that lacks them.
void addStartPackages(const std::string& root);

class AppRun {
public:
    // Without a content root in the options the run gets one of its own;
    // either way the root gets the two start-up packages unless it has them
    // or startPackages is false.
    explicit AppRun(eng_testing::HeadlessOptions options = {}, bool startPackages = true);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    eng_testing::HeadlessApp& app() { return app_; }
    eng::Engine& engine() { return app_.engine(); }
    host::SimulatedJavaSide& java() { return *java_; }

    // Launches the game and waits for the start-up worker, so the frames
    // that follow do not depend on the thread's speed.
    void launch();
    // The scene of that name is in place and no transition runs.
    bool inPlace(const std::string& name);
    bool runUntilScene(const std::string& name, int maxFrames = 900);
    // Launch to the title scene.
    bool toTitle();
    // From the title: archive n opened and the menu scene in place.
    bool toMenu(int archive = 1);
    // From anywhere with an archive open: the battle of the level in place
    // and started.
    bool toBattle(int levelId, bool showLoading = true);

    // How often the Java side was asked to run the method.
    size_t javaCalls(const std::string& method) const;
    // The loading view's progress values, each with the frame it first showed,
    // while frames run until the scene of that name is in place.
    struct Progress {
        int value;
        uint64_t frame;
    };
    std::vector<Progress> recordProgressUntil(const std::string& scene, int maxFrames = 300);
    // The same, and the fade that brings the scene in.
    struct Switch {
        std::vector<Progress> progress;
        float fade = -1;
        std::string fadeTo;
    };
    Switch traceSwitch(const std::string& scene, int maxFrames = 300);

private:
    static eng_testing::HeadlessOptions prepared(eng_testing::HeadlessOptions options,
                                                 const ContentDir* own, bool startPackages);

    // The content root made when the options named none; before app_, which
    // searches it.
    std::unique_ptr<ContentDir> ownContent_;
    eng_testing::HeadlessApp app_;
    std::shared_ptr<host::SimulatedJavaSide> java_;
};

}  // namespace app_test
