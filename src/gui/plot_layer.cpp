#include "gui/plot_layer.h"

#include <algorithm>

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "plot";
constexpr const char* kTalkSceneKey = "talkScene";

}  // namespace

bool PlotLayer::init() {
    if (!eng::Node::init()) return false;
    setName("PlotLayer");
    return true;
}

PlotLayer::~PlotLayer() {
    clearEventListeners();
}

void PlotLayer::sectionStart() {
    ENG_LOGI(kTag, "plot layer: section start");
    waiting_ = false;
    talkSceneShown_ = false;
    skipShown_ = false;
}

void PlotLayer::sectionEnd() {
    waiting_ = true;
    skipShown_ = !LevelManager::instance()->isGuideLevel();
    ENG_LOGI(kTag, "plot layer: section end, touch to go on%s", skipShown_ ? " or skip" : "");
}

void PlotLayer::actionHandler() {
    if (!waiting_) return;
    waiting_ = false;
    ENG_LOGI(kTag, "plot layer: next section");
    eng::Engine::get().eventHub().dispatchCustom("SECTION_NEXT");
}

void PlotLayer::skipHandle() {
    ENG_LOGI(kTag, "plot layer: skip");
    talkSceneShown_ = false;
    skipShown_ = false;
    waiting_ = false;
    eng::Engine::get().eventHub().dispatchCustom("PLOT_SKIP");
}

void PlotLayer::initEventListeners() {
    if (listener_) return;
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](eng::Touch*, eng::Event* event) {
        if (!GameContext::isPloting) return false;
        actionHandler();
        event->stopPropagation();
        return true;
    };
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this)) listener_ = listener;
}

void PlotLayer::clearEventListeners() {
    if (!listener_) return;
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
    listener_ = nullptr;
}

void PlotLayer::destroy() {
    ENG_LOGI(kTag, "plot layer: destroy");
    unschedule(kTalkSceneKey);
    talkSceneDone_ = nullptr;
    talkDialogShown_ = false;
    talkSceneShown_ = false;
    clearEventListeners();
}

void PlotLayer::showTalkDialog(const std::string& side, const std::string& text,
                               const std::string& name, const std::string& portrait, int scale,
                               Callback callback) {
    talkDialogShown_ = true;
    talkSide_ = side == "left" ? "left" : "right";
    ENG_LOGI(kTag, "plot layer: talk dialog %s \"%s\": \"%s\" (portrait %s, scale %d)",
             talkSide_.c_str(), name.c_str(), text.c_str(), portrait.c_str(), scale);
    if (callback) callback();
}

void PlotLayer::hideTalkDialog() {
    ENG_LOGI(kTag, "plot layer: talk dialog hidden");
    talkDialogShown_ = false;
}

void PlotLayer::showTalkScene(const std::string& text, float dx, float dy, float secondsPerLine,
                              Callback callback, int fontSize) {
    talkSceneShown_ = true;
    talkSceneText_ = text;
    talkSceneSeconds_ = secondsPerLine;
    talkSceneFont_ = fontSize;
    const long lines = 1 + std::count(text.begin(), text.end(), '\n');
    ENG_LOGI(kTag, "plot layer: talk scene \"%s\" at (%.0f, %.0f), %.1f s a line, size %d",
             text.c_str(), static_cast<double>(dx), static_cast<double>(dy),
             static_cast<double>(secondsPerLine), fontSize);
    talkSceneDone_ = std::move(callback);
    const float shown = std::max(0.0f, secondsPerLine) * static_cast<float>(lines);
    scheduleOnce(
        [this](float) {
            Callback done = std::move(talkSceneDone_);
            talkSceneDone_ = nullptr;
            if (done) done();
        },
        shown, kTalkSceneKey);
}

void PlotLayer::hideTalkScene() {
    ENG_LOGI(kTag, "plot layer: talk scene fades out");
    talkSceneShown_ = false;
}

void PlotLayer::playTransitionEffect() {
    ENG_LOGI(kTag, "plot layer: transition");
}

void PlotLayer::playFadeIn(eng::Color3B color, float seconds) {
    ENG_LOGI(kTag, "plot layer: fade in (%d, %d, %d) over %.2f s", color.r, color.g, color.b,
             static_cast<double>(seconds));
}

void PlotLayer::playFadeOut(float seconds) {
    ENG_LOGI(kTag, "plot layer: fade out over %.2f s", static_cast<double>(seconds));
}

void PlotLayer::playAnim(const std::string& skeleton, const std::string& animation, float dx,
                         float dy, int loopFlag) {
    screenAnim_ = skeleton + "/" + animation;
    ENG_LOGI(kTag, "plot layer: animation %s at (%.0f, %.0f)%s", screenAnim_.c_str(),
             static_cast<double>(dx), static_cast<double>(dy),
             loopFlag == 1 ? " once" : " looping");
}

void PlotLayer::removeAnim() {
    if (screenAnim_.empty()) return;
    ENG_LOGI(kTag, "plot layer: animation %s removed", screenAnim_.c_str());
    screenAnim_.clear();
}

void PlotLayer::transTopBottomBg() {
    ++barsIn_;
    ENG_LOGI(kTag, "plot layer: bars in");
}

void PlotLayer::reserveTopBottomBg() {
    --barsIn_;
    ENG_LOGI(kTag, "plot layer: bars out");
}

}  // namespace zib
