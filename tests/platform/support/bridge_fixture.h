#pragma once
// A fresh engine per test with the simulated Java side connected, the game's
// native callbacks registered and the bridge's statics and the game
// context's platform fields forgotten before and after; an archive can be
// opened as the game opens one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/java/bridge.h"
#include "engine/testing/headless_app.h"
#include "gui/action_caster.h"
#include "host/java/simulated_java_side.h"
#include "package/zp_package.h"
#include "platform/net_time.h"
#include "platform/platform_interface.h"
#include "save/data_center.h"
#include "save/local_storage.h"
#include "sdk/java_names.h"

namespace platform_test {

// The demo content's language table in the game's store, as the start-up
// loading puts it there; the store keeps it for the rest of the run.
inline bool loadDemoLanguageTexts() {
    const std::string name = "LangData.plist";
    zp::IPackage* pkg = zp::open(ZIB_CONTENT_DIR "/temp/temp.zib", zp::kOpenReadOnly);
    if (!pkg) return false;
    std::string bytes;
    if (zp::IReadFile* f = pkg->openFile(name)) {
        bytes.resize(f->size());
        bytes.resize(f->read(reinterpret_cast<uint8_t*>(bytes.data()), f->size()));
        pkg->closeFile(f);
    }
    zp::close(pkg);
    eng::ValueMap table = eng::Files::valueMapFromBytes(bytes, name);
    return !zib::ResourceManager::instance().loadTempData(name, table).empty();
}

inline void forgetPlatformState() {
    zib::PlatformInterface::forget();
    zib::ActionCaster::instance()->reset();
    zib::NetTime::forget();
    zib::GameContext::accountId.clear();
    zib::GameContext::channelDes.clear();
    zib::GameContext::checkVerfied = 0;
    zib::GameContext::verifiedLevel = -1;
    zib::GameContext::IMSI = 0;
    zib::GameContext::curSave_ = 0;
    zib::GameContext::multyAccount = 0;
}

class BridgeFixture : public ::testing::Test {
protected:
    // The content's search folder of configuration files, as the game sets it.
    explicit BridgeFixture(std::string content = ZIB_CONTENT_DIR) : content_(std::move(content)) {}

    void SetUp() override {
        forgetPlatformState();
        eng_testing::HeadlessOptions o;
        o.content = content_;
        app_ = std::make_unique<eng_testing::HeadlessApp>(o);
        app_->engine().files().setSearchPaths({"config"});
        // The unasked device id is sent by the tests that want it.
        side->settings().deviceIdFrames = -1;
        app_->engine().java().setJavaSide(side);
        zib::PlatformInterface::registerNatives();
    }

    void TearDown() override {
        if (dc_) {
            dc_->closeDB();
            zib::localStorageFree();
        }
        zib::Audio::end();
        zib::GameContext::shutdown();
        EXPECT_EQ(app_->teardown(), 0);
        forgetPlatformState();
    }

    eng_testing::HeadlessApp& app() { return *app_; }
    // The prompt tips shown so far.
    const std::vector<std::string>& tips() const {
        return zib::ActionCaster::instance()->promptLog();
    }
    eng::RecordingAudio& player() {
        return dynamic_cast<eng::RecordingAudio&>(app_->engine().audio());
    }

    // Archive 1 with hero 0, as opening an archive does.
    bool openArchive() {
        dc_ = zib::DataCenter::instance();
        zib::GameContext::curSave_ = 1;
        return dc_->initDB(1, false) && dc_->initSelectedChar(0, false);
    }
    std::string archivePath() const {
        return zib::DataCenter::getWritableDBPath() + zib::DataCenter::getDBName(1);
    }

    // The calls the Java side received, "Class.method signature (args)" with
    // the class's short name.
    std::vector<std::string> invoked() const {
        std::vector<std::string> out;
        for (const auto& e : side->log().entries("javaside", "invoke")) {
            std::string args = e.args;
            size_t slash = args.rfind('/', args.find(' '));
            out.push_back(slash == std::string::npos ? args : args.substr(slash + 1));
        }
        return out;
    }
    // Sends a callback as the Java side would and runs the frame it arrives in.
    void fire(const char* name, eng::java::Args args) {
        side->fire(name, std::move(args));
        app_->step();
    }

    std::shared_ptr<host::SimulatedJavaSide> side = std::make_shared<host::SimulatedJavaSide>();
    zib::DataCenter* dc_ = nullptr;

private:
    std::string content_;
    std::unique_ptr<eng_testing::HeadlessApp> app_;
};

}  // namespace platform_test
