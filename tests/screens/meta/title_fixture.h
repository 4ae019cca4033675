#pragma once
// The start screen and the archive screen inside the game over the demo
// content: reaching the title with a given configuration, tapping its parts
// by name, and reading what they left in the preferences, the prompts and
// the analytics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/game_context.h"
#include "app/welcome_scene.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "host/analytics/analytics_recorder.h"
#include "save/data_center.h"
#include "screens/meta/save_panel.h"
#include "screens/meta/welcome_layer.h"

namespace title_test {

using zib::GameContext;
using zib::SavePanel;
using zib::WelcomeLayer;

// The configuration of a title, applied before it is built.
struct Config {
    int checkLogin = 0;
    int needLogout = 0;
    int multyAccount = 0;
    int checkVerfied = 0;
    int hasGuide = 0;
};

class TitleRun : public app_test::AppRun {
public:
    // width x height: the frame (the harness's own size when 0).
    explicit TitleRun(int width = 0, int height = 0) : AppRun(demoContent(width, height)) {
        tdga::Recorder::instance().reset();
        // The content store is the process's: what the title and the menu
        // loaded (and a battle's level-up burst and iron gauge) goes with the
        // engine, so its pictures do not count as leaked.
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            for (const char* name : {"gameLogin", "warriornew", "guide_hand", "loadingSpine",
                                     "shengji", "iron_quan"}) {
                store.releaseSkelData(name);
                store.releaseAtlasData(std::string(name) + ".atlas");
            }
        });
    }

    static eng_testing::HeadlessOptions demoContent(int width, int height) {
        eng_testing::HeadlessOptions options;
        options.content = ZIB_CONTENT_DIR;
        if (width > 0 && height > 0) {
            options.width = width;
            options.height = height;
        }
        return options;
    }

    // Launched to the title, then a fresh title with this configuration
    // (the first one was built with the demo's).
    bool toTitleWith(const Config& config) {
        if (!toTitle()) return false;
        return retitle(config);
    }
    // A new title scene, as the next start of the game meets it.
    bool retitle(const Config& config) {
        GameContext::checkLogin = config.checkLogin;
        GameContext::needLogout = config.needLogout;
        GameContext::multyAccount = config.multyAccount;
        GameContext::checkVerfied = config.checkVerfied;
        zib::option::hasGuide = config.hasGuide;
        GameContext::switchToWelcomeScene(true);
        return runUntilScene("WelcomeScene");
    }

    WelcomeLayer* title() {
        auto* scene = dynamic_cast<zib::WelcomeScene*>(engine().runningScene());
        return scene ? scene->getWelcomeLayer() : nullptr;
    }
    SavePanel* archives() {
        WelcomeLayer* layer = title();
        return layer ? layer->getSavePanel() : nullptr;
    }

    // A tap on the node at the path, then a frame.
    bool tap(const std::string& path) {
        if (!app().tapNode(path)) return false;
        app().step();
        return true;
    }

    static eng::Preferences& prefs() { return eng::Engine::get().preferences(); }
    static int pref(const std::string& key) { return prefs().getInt(key, 0); }
    // The summary value of an archive ("Created", 2 -> "Created2").
    static int summary(const std::string& name, int archive) {
        return pref(SavePanel::summaryKey(name, archive));
    }

    // The analytics events sent since the run began, in order.
    static std::vector<std::string> events() {
        std::vector<std::string> ids;
        for (const auto& e :
             tdga::Recorder::instance().log().entries(tdga::Recorder::kChannel, "event")) {
            const std::string start = "{\"eventId\":\"";
            if (e.args.rfind(start, 0) != 0) continue;
            ids.push_back(
                e.args.substr(start.size(), e.args.find('"', start.size()) - start.size()));
        }
        return ids;
    }
    static size_t countEvent(const std::string& id) {
        size_t n = 0;
        for (const std::string& e : events()) n += e == id;
        return n;
    }

    // The prompts asked for since the run began.
    static const std::vector<std::string>& prompts() {
        return zib::ActionCaster::instance()->promptLog();
    }
    static bool prompted(const std::string& text) {
        for (const std::string& p : prompts())
            if (p == text) return true;
        return false;
    }

    // Alerts now on the feedback layer.
    size_t alerts() {
        size_t n = 0;
        if (eng::Node* layer = GameContext::getCastLayer())
            for (eng::Node* child : layer->children())
                n += child->name() == "SimpleAlertPanel" || child->name() == "AlertPanel";
        return n;
    }

    // The archive's database file.
    static std::string archiveFile(int archive) {
        return zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(archive);
    }
};

}  // namespace title_test
