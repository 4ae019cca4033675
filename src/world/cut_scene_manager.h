#pragma once
// Steps through a dialogue cut scene while the level manager is in cut-scene
// mode: every 0.1 s it shows the step it is at once, the "UIEvent" flow 7
// (the dialog's end) moves it on, and past the last step the dialog goes and
// the stepper either changes scene or returns the level to battle mode (cut
// scene 101 then fades to white and leaves for the menu). A stepper without
// its record returns to battle mode at once. Main thread only.
#include <string>

namespace zib {

struct CutSceneData;

class CutSceneManager {
public:
    static constexpr float STEP_INTERVAL = 0.1f;
    // The boss dialog's cut scene, which ends the battle in white.
    static constexpr int WHITE_OUT_CUT_SCENE = 101;

    // Step 1 of the cut scene of that id (the content store's record).
    void init(unsigned id);
    // The same, and the scene change that follows its end.
    void init(unsigned id, int targetScene, const std::string& targetPortalName);
    // Step 1 of that record (borrowed), for a record the store does not
    // hold, and the scene change that follows its end (none for 0).
    void initWithData(unsigned id, const CutSceneData* data, int targetScene = 0,
                      const std::string& targetPortalName = "");
    void update(float dt);
    // The shown step ended: the next one.
    void nextStep();

    int getStep() const { return step_; }
    int getCutSceneId() const { return cutSceneId_; }
    bool isDialogShown() const { return dialogShown_; }
    int getTargetScene() const { return targetScene_; }

private:
    void end();

    float timer_ = 0.0f;
    int cutSceneId_ = 0;
    int step_ = 1;
    bool dialogShown_ = false;
    const CutSceneData* data_ = nullptr;
    int targetScene_ = 0;
    std::string targetPortalName_;
};

}  // namespace zib
