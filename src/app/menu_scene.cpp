/*
 * Shows the world map as the scene's main content and keeps it only while the scene is fully on
 * stage. Setup names the scene and, on three channels, listens for the back key; the panel and
 * music wait for the end of the enter transition. The start of the exit transition drops the
 * panel, so a later entry builds a new one.
 */
#include "app/menu_scene.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "app/welcome_scene.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/listeners.h"
#include "engine/sched/actions.h"
#include "screens/meta/world_map_panel.h"

namespace zib {

namespace {

constexpr const char* kMainMusic = "music/main";
constexpr int kCoverZ = 60;
constexpr int kWorldMapZ = 15;

}  // namespace

bool MenuScene::channelHasMenuBackKey(const std::string& channel) {
    return channel == "quvo" || channel == "quvotesh" || channel == "quvodral";
}

MenuScene* MenuScene::create() {
    return eng::createAuto<MenuScene>();
}

bool MenuScene::init() {
    if (!eng::Scene::init()) return false;
    setName("MenuScene");
    if (channelHasMenuBackKey(GameContext::channelDes)) {
        auto* keys = eng::KeyListener::create();
        keys->onKeyReleased = [this](eng::Key key, eng::Event* event) {
            onKeyReleased(key, event);
        };
        // The callback captures the bare scene pointer, so the listener is registered against this
        // scene node.
        eng::Engine::get().eventHub().addWithNodePriority(keys, this);
    }
    return true;
}

void MenuScene::onEnterTransitionFinished() {
    eng::Scene::onEnterTransitionFinished();
    const eng::View& view = eng::Engine::get().view();
    // Opaque black at z 60 covers the map at z 15, although the map is added later. The sequence
    // removes the cover after its 0.3 fade, so no invisible layer stays behind.
    auto* cover = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), view.visibleSize().width,
                                          view.visibleSize().height);
    cover->setName("menuCover");
    cover->setPosition(view.visibleOrigin());
    addChild(cover, kCoverZ);
    cover->runAction(eng::Sequence::create(eng::FadeOut::create(0.3), eng::RemoveSelf::create()));
    GameContext::getCastLayer();
    if (!worldMap_) {
        worldMap_ = WorldMapPanel::create();
        worldMap_->setPosition(VisibleRect::getLayerOrigin());
        addChild(worldMap_, kWorldMapZ);
    }
    Audio::preloadBackgroundMusic(kMainMusic);
    Audio::playBackgroundMusic(kMainMusic, true);
}

void MenuScene::onExitTransitionStarted() {
    eng::Scene::onExitTransitionStarted();
    if (worldMap_) {
        // The pointer is cleared with the removal because it is what the next entry tests before
        // building a panel.
        worldMap_->removeFromParent();
        worldMap_ = nullptr;
    }
}

void MenuScene::onKeyReleased(eng::Key key, eng::Event* event) {
    handleBackKey(key, event);
}

}  // namespace zib
