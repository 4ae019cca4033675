/*
 * Hosts the title layer, loops the title music and passes platform answers on to the layer. It
 * also holds the back-key handling shared with the menu scene, which ends in a quit request either
 * directly or through an alert's callback. The layer is created in init, before the callbacks that
 * need it.
 */
#include "app/welcome_scene.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/listeners.h"
#include "gui/action_caster.h"
#include "platform/platform_interface.h"
#include "save/data_center.h"
#include "screens/meta/welcome_layer.h"

namespace zib {

namespace {

constexpr const char* kTitleMusic = "music/title_loop";

}  // namespace

void handleBackKey(eng::Key key, eng::Event* event) {
    if (key != eng::Key::Back && key != eng::Key::Backspace) return;
    // Stopped before either branch, so the key counts as handled even when only the alert is
    // shown. Other keys have returned above and keep propagating.
    if (event) event->stopPropagation();
    if (GameContext::needQuit == "1") {
        PlatformInterface::quitRequest();
        return;
    }
    ActionCaster::instance()->showAlert(
        nullptr, TemplateReader::getInstance()->getLanguageById("580"),
        [] { PlatformInterface::quitRequest(); }, nullptr);
}

WelcomeScene* WelcomeScene::create() {
    return eng::createAuto<WelcomeScene>();
}

bool WelcomeScene::init() {
    if (!eng::Scene::init()) return false;
    setName("WelcomeScene");
    layer_ = WelcomeLayer::create();
    // Failing here leaves no listener registered and the save database untouched, since both steps
    // come later.
    if (!layer_) return false;
    layer_->setPosition(VisibleRect::getLayerOrigin());
    addChild(layer_);
    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::Key key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Engine::get().eventHub().addWithNodePriority(keys, this);
    DataCenter::instance()->closeDB();
    return true;
}

void WelcomeScene::onEnter() {
    eng::Scene::onEnter();
    Audio::preloadBackgroundMusic(kTitleMusic);
    Audio::playBackgroundMusic(kTitleMusic, true);
}

void WelcomeScene::loginSuccess() {
    // The null test lets a platform answer pass without effect when there is no title layer.
    if (layer_) layer_->loginSuccess();
}

void WelcomeScene::checkVerfiedBack() {
    if (layer_) layer_->checkVerfiedBack();
}

void WelcomeScene::onKeyReleased(eng::Key key, eng::Event* event) {
    handleBackKey(key, event);
}

}  // namespace zib
