// Layout documents: the widget tree a document builds, shown on a headless
// engine, tapped and dragged at a few places, cloned, and run for frames.
#include <string>

#include "engine/testing/headless_app.h"
#include "engine/ui/layout_reader.h"
#include "fuzz_support.h"

namespace {

eng_testing::HeadlessApp& app() {
    static eng_testing::HeadlessApp* instance = new eng_testing::HeadlessApp();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the app, which would otherwise keep every log line of the run.
    (void)app();
    zib_fuzz::quietLog();
    app().engine().runWithScene(eng::Scene::create());
    app().step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zib_fuzz::bytesOf(data, size));
    (void)eng::ui::LayoutReader::textureList(text);
    eng::ui::Widget* root = eng::ui::LayoutReader::build("fuzz", text);
    if (!root) return 0;
    eng::Scene* scene = app().runningScene();
    scene->addChild(root);
    scene->addChild(root->clone());
    for (float x : {10.0f, 200.0f, 400.0f, 790.0f}) app().tap(x, 240.0f);
    app().touchBegin(1, 400, 240);
    app().touchMove(1, 300, 100);
    app().touchEnd(1, 300, 100);
    app().step(3);
    scene->removeAllChildren();
    app().step();
    return 0;
}
