#include "gui/cut_scene_panel.h"

#include "engine/base/log.h"
#include "engine/base/ref_containers.h"

namespace zib {

bool CutScenePanel::init() {
    if (!eng::Node::init()) return false;
    setName("CutScenePanel");
    ENG_LOGI("cutscene", "CutScenePanel is not built yet: its lines show nothing");
    return true;
}

void CutScenePanel::updateCutSceneView(const CutSceneData* line) {
    line_ = line;
    ++linesShown_;
}

void CutScenePanel::onSkipClick() {
    ++skips_;
    // The callback may end the dialog and take this panel with it.
    eng::RefPtr<CutScenePanel> hold(this);
    Callback finished = finished_;
    if (finished) finished();
}

}  // namespace zib
