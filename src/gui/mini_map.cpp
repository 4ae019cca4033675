/*
 * Draws the hero and the living mobs near him as markers on a narrow strip laid over a frame node.
 * init and initMapInfo store the screen and map widths; each update places the hero's marker from
 * them and then sets the mobs' markers relative to it. The mob sprites are pooled by kind: update
 * hides them all, and getMobSpByType hands out hidden ones again or makes a new one.
 */
#include "gui/mini_map.h"

#include <string>

#include "app/game_context.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/view.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "unit/mob.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "mini map";
constexpr const char* kHeroMarker = "Battle/role.png";
const eng::Vec2 kStripOffset{30.0f, 15.0f};

// A flying elite counts as flying. The result is both the pool's key and the number in the
// picture's name.
int kindOf(const Mob& mob) {
    const MobData* data = mob.getData();
    if (data && data->fly) return MiniMap::MOB_FLYING;
    if (mob.isElite()) return MiniMap::MOB_ELITE;
    return MiniMap::MOB_NORMAL;
}

}  // namespace

MiniMap* MiniMap::create(eng::Node* frame) {
    if (!frame) return nullptr;
    return eng::createAuto<MiniMap>(frame);
}

bool MiniMap::init(eng::Node* frame) {
    if (!eng::Node::init()) return false;
    setName("MiniMap");
    frame_ = frame;
    frame_->setVisible(true);
    const eng::Size& size = frame_->contentSize();
    // For a frame anchored at its middle this is its lower left corner plus the offset.
    setPosition(frame_->position() - eng::Vec2{size.width / 2.0f, size.height / 2.0f} +
                kStripOffset);
    screenWidth_ = static_cast<int>(eng::Engine::get().view().windowSize().width);
    hero_ = eng::Sprite::createWithSpriteFrameName(kHeroMarker);
    hero_->setName("HeroMarker");
    hero_->setAnchorPoint({0.5f, 0.0f});
    addChild(hero_, 1);
    initMapInfo();
    return true;
}

void MiniMap::initMapInfo() {
    const GameScene* world = GameContext::gameScene;
    mapWidth_ = world ? static_cast<int>(world->maxX()) : 0;
    // At least two screens, so that the two end zones in heroMarkerX cannot overlap: a map of 1500
    // with a screen of 1000 counts as 2000.
    if (mapWidth_ < 2 * screenWidth_) mapWidth_ = 2 * screenWidth_;
    looping_ = world && world->isLoopMap();
    // On a looping map update() leaves the hero's marker at this middle position.
    if (hero_) hero_->setPositionX(static_cast<float>(kHalfWidth));
}

void MiniMap::setVisible(bool visible) {
    eng::Node::setVisible(visible);
    if (frame_) frame_->setVisible(visible);
}

float MiniMap::heroMarkerX(float x, float w, float m) {
    // The marker rests in the middle and moves only within one screen of either end. With w = 1000
    // and m = 4000, x = 500 gives d = 0.25, 1000 to 3000 give 0.5, and 3500 gives 0.75; the result
    // runs from 0 to twice kHalfWidth.
    float d = 0.5f;
    if (x < w)
        d = x / w * 0.5f;
    else if (x > m - w)
        d = 1.0f - (m - x) / w * 0.5f;
    return 2.0f * d * static_cast<float>(kHalfWidth);
}

int MiniMap::mobMarkerX(float heroMarker, float mobX, float heroX, float w) {
    // One screen of distance in the world is kHalfWidth on the strip.
    return static_cast<int>(heroMarker + (mobX - heroX) / w * static_cast<float>(kHalfWidth));
}

eng::Sprite* MiniMap::getMobSpByType(int kind) {
    std::vector<eng::Sprite*>& pool = markers_[kind];
    for (eng::Sprite* marker : pool) {
        // Hidden means free, so this relies on update() having hidden the last frame's markers. A
        // pool grows to the most markers of its kind shown at once.
        if (marker->isVisible()) continue;
        marker->setVisible(true);
        return marker;
    }
    const std::string name = "Battle/enemy" + std::to_string(kind) + ".png";
    if (!eng::Engine::get().frames().find(name)) {
        ENG_LOGW(kTag, "no marker picture \"%s\"", name.c_str());
        return nullptr;
    }
    eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName(name);
    marker->setTag(kind);
    marker->setAnchorPoint({0.5f, 0.0f});
    addChild(marker);
    pool.push_back(marker);
    return marker;
}

// Not run by the scheduler: the HUD steps it with the battle frame.
void MiniMap::update(float /*dt*/) {
    const GameScene* world = GameContext::gameScene;
    if (!world) return;
    // Comes before the visibility test, so a map change seen while the strip is hidden is still
    // taken in.
    if (world->isMapChanged()) initMapInfo();
    const Unit* hero = world->heroUnit();
    if (!isVisible() || !hero || screenWidth_ <= 0) return;
    const float w = static_cast<float>(screenWidth_);
    const float heroX = hero->getPositionX();
    if (!looping_) hero_->setPositionX(heroMarkerX(heroX, w, static_cast<float>(mapWidth_)));
    for (auto& [kind, pool] : markers_)
        for (eng::Sprite* marker : pool) marker->setVisible(false);
    for (Unit* unit : world->getMobs()) {
        auto* mob = dynamic_cast<Mob*>(unit);
        if (!mob || !mob->isAlive()) continue;
        const int x = mobMarkerX(hero_->positionX(), mob->getPositionX(), heroX, w);
        // Mobs beyond the strip's ends take no marker from the pool.
        if (x < 0 || x > kWidth) continue;
        if (eng::Sprite* marker = getMobSpByType(kindOf(*mob)))
            marker->setPositionX(static_cast<float>(x));
    }
}

}  // namespace zib
