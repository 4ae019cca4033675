#pragma once
// The start-up loading scene, the first the player sees. A worker thread
// opens the content packages and fills the content store while the main
// thread shows the splash (when "needSplash" is "1"), the notice and the
// animated logo. A 0.1 s poll moves on to the title scene once both the
// worker and the logo are done, exactly once.
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/scene.h"

namespace skel {
class SkeletonNode;
}

namespace zib {

class PackageLoader;

class DataLoadingScene : public eng::Scene {
public:
    // Reset when loading starts; the worker and the logo each add 1 when done.
    static std::atomic<int> updateState_;
    // Set by the worker when the content packages cannot be opened; then it
    // loads nothing, and the poll stops start-up (GameApplication::failStart)
    // instead of going to the title. Reset when loading starts.
    static std::atomic<bool> workerFailed_;

    // Autoreleased; null when init fails.
    static DataLoadingScene* create();
    // Starts the loading, then the splash or the notice.
    bool init() override;
    // Waits for the worker: a scene never outlives the thread that loads for it.
    ~DataLoadingScene() override;

    void processData();
    // The worker thread's body; touches only the content store, the loader's
    // preload lists and the counter.
    static void processDataThread(PackageLoader* loader);
    void upateProcess(float dt);
    void showSplash();
    void showNotice();
    void showLogo();

    // Whether the switch to the title has been asked for.
    bool hasSwitched() const { return switched_; }
    // Blocks until the worker, if any, has ended.
    void waitForWorker();
    // Whether a worker is still loading (its count may not be in yet); any
    // thread may ask.
    static bool workerRunning() { return workersRunning_.load() > 0; }

private:
    // Shows the picture for 2 s, fades it in 0.5 s, then runs next; a
    // missing picture goes straight on to next.
    void showPicture(const std::string& file, void (DataLoadingScene::*next)());

    static std::atomic<int> workersRunning_;
    // Why the worker failed; written before workerFailed_ is set, read after
    // the worker is joined.
    static std::string workerFailure_;

    std::thread worker_;
    // Retained for the worker until it is joined.
    PackageLoader* workerLoader_ = nullptr;
    // The logo animation (a child of its panel), and whether it has counted.
    skel::SkeletonNode* logo_ = nullptr;
    bool logoDone_ = false;
    bool switched_ = false;
    // Start-up stopped: the worker failed.
    bool stopped_ = false;
};

}  // namespace zib
