#pragma once
// The package loader: loads what a scene needs from the content packages, one
// item per frame, and reports when it is done. One per process, made on first
// use. Main thread only.
//
// not built yet: the package loader's queues (template tables, layouts, UI
// sheets, skeletons, the level preload, the multi-thread path). This stand-in
// keeps its state machine: a load started with startRealLoad finishes two
// frames later, and a battle load then ends its loading view.
#include <functional>
#include <string>

#include "engine/base/ref.h"

namespace zib {

class PackageLoader : public eng::Ref {
public:
    using Callback = std::function<void()>;
    // Called when a load has finished, with (0, 0.0, "").
    using FinishHandler = std::function<void(int, float, const std::string&)>;

    enum State { IDLE = 0, LOADING = 1, FINISHED = 2 };

    static PackageLoader* instance();
    // Drops the loader; for the end of an engine.
    static void destroyInstance();

    // Clears the state and runs loadUpdate every frame on the engine's
    // scheduler (once, from the start-up loading scene).
    void init();
    // Hands over to a loading view (GameContext::enterLoadingView, mode 0).
    void startLoad(int loadType, int id, Callback onLoaded, bool showPanel);
    // Starts the real load of a load type; a battle load (type 2) makes the
    // game context's endLoadingView its finish handler, which stays set.
    void startRealLoad(int loadType, int id, int unused);
    void loadUpdate(float dt);

    // Start-up: template tables and layout documents of a preload list.
    void loadTempPackage(int listId);
    void loadUICfgPackage(int listId);
    // Scene switches: a UI sprite-sheet package and a skeleton package.
    void genUIPackage(const std::string& name);
    void genSkelPackage(const std::string& name, int skin, int retention);

    int getState() const { return state_; }

private:
    PackageLoader() = default;

    int state_ = IDLE;
    FinishHandler finishHandler_;
};

}  // namespace zib
