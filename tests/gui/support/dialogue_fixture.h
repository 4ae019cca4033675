#pragma once
// The stage of the dialogue widgets' tests: the bare stage with the talk
// sheets (portraits, bubbles, the plot layer's pictures) loaded too.
#include "data/package_loader.h"
#include "gui_fixture.h"

namespace gui_test {

class DialogueStage : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        for (const char* sheet : {"talk", "Talkback"})
            zib::PackageLoader::instance()->genUIPackage(sheet);
    }

    // Frames at 1/60 s for about the time.
    void seconds(double s) { app.step(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace gui_test
