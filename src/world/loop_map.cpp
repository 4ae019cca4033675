/*
 * Keeps two copies of one tile map on the stage and moves them past each other, so the scenery has
 * no end. Reading cuts one scaled map width into three zones; staging lets Map place the first
 * copy and then adds the second, loopWidth_ further right. Each update measures how far the battle
 * layer moved since the last one, and the sign of that shift tells moveLoop and updateUnitsPos
 * which side to recycle. init must come before staging, because the ground is built from the act
 * rectangle it sets.
 */
#include "world/loop_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/tmx/tmx_map.h"
#include "gui/light_layer.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/game_object.h"
#include "world/game_scene.h"
#include "world/plat_form.h"
#include "world/portal.h"

namespace zib {

namespace {

constexpr const char* kTag = "map";
// The copy's battle-plane content stands behind the units.
constexpr int kZCopy = -1;
constexpr int kZTiles = 0;

// Platforms and areas of the copy keep the file's object otherwise.
eng::ValueMap shifted(const eng::ValueMap& object, float dx) {
    eng::ValueMap copy = object;
    copy.set("x", eng::Value(object.at("x").asFloat() + dx));
    return copy;
}

}  // namespace

std::unique_ptr<LoopMap> LoopMap::create(const std::string& mapName) {
    auto map = std::make_unique<LoopMap>();
    if (!map->init(mapName)) return nullptr;
    return map;
}

LoopMap::LoopMap() = default;

LoopMap::~LoopMap() = default;

// ---- Reading ---------------------------------------------------------------------------

bool LoopMap::init(const std::string& mapName) {
    mapName_ = mapName;
    lastLayerX_ = 0.0f;
    const std::string file = mapName + ".tmx";
    if (!eng::Engine::current()) {
        ENG_LOGE(kTag, "no engine to read map \"%s\"", file.c_str());
        return false;
    }
    tileMap_ = eng::tmx::Map::open(file);
    copyMap_ = tileMap_ ? eng::tmx::Map::open(file) : nullptr;
    if (!tileMap_ || !copyMap_) {
        ENG_LOGE(kTag, "map \"%s\" cannot be read", file.c_str());
        return false;
    }
    for (const std::string& problem : tileMap_->problems())
        ENG_LOGW(kTag, "%s: %s", file.c_str(), problem.c_str());
    initMapSize();
    loadMapObjScheme();
    loadActAreaInfo();
    loadSpawnInfo();
    loadItemSpawnInfo();
    loadBordlineInfo();
    loadPortInfo();
    // The battle world's, set from the scene's configuration before the
    // map is made.
    GameScene* world = GameContext::gameScene;
    sceneScale_ = world ? world->getSceneScale() : physics::env::sceneScale;
    // Written as a negated comparison so that a NaN scale is caught along with zero and negative
    // ones; the scale is a divisor in fixBorder.
    if (!(sceneScale_ > 0.0f) || !std::isfinite(sceneScale_)) {
        ENG_LOGW(kTag, "map \"%s\": scene scale %g does not loop; 1 is used", mapName_.c_str(),
                 static_cast<double>(sceneScale_));
        sceneScale_ = 1.0f;
    }
    // Zones are measured in the battle layer's scaled pixels and together span one map width: a
    // loop of 3000 at scale 0.5 gives 0-500, 500-1000 and 1000-1500.
    const float s = static_cast<float>(loopWidth_) * sceneScale_;
    for (int i = 0; i < 3; ++i)
        zones_[static_cast<size_t>(i)] =
            Zone{static_cast<float>(i) * s / 3.0f, static_cast<float>(i + 1) * s / 3.0f};
    ENG_LOGI(kTag, "map \"%s\" loops every %d px", mapName_.c_str(), loopWidth_);
    return true;
}

void LoopMap::initMapSize() {
    // loopWidth_ is the true width of one copy, while mapWidth_ gets the huge constant, so bounds
    // taken from mapWidth_ do not end at the loop.
    loopWidth_ = tileMap_->mapSize().width * tileMap_->tileSize().width;
    mapWidth_ = LOOP_MAP_WIDTH;
    mapHeight_ = tileMap_->mapSize().height * tileMap_->tileSize().height;
}

void LoopMap::loadActAreaInfo() {
    constexpr float left = -static_cast<float>(LOOP_MAP_WIDTH / 2);
    constexpr float right = left + static_cast<float>(LOOP_MAP_WIDTH);
    // The first object of that name wins. Only its y and height count, and they are taken as
    // written, without the doubling Map::loadActAreaInfo applies.
    for (const eng::ValueMap& o : objectsOf(ACT_AREA, false)) {
        if (o.at("name").asString() != ACT_AREA) continue;
        const float y = o.at("y").asFloat();
        actRect_ = Rect2D{left, y, right, y + o.at("height").asFloat()};
        return;
    }
    ENG_LOGW(kTag,
             "looping map \"%s\" has no \"actArea\" object; the act area stands on 0 and is "
             "the map's height",
             mapName_.c_str());
    actRect_ = Rect2D{left, 0.0f, right, static_cast<float>(mapHeight_)};
}

void LoopMap::loadPortInfo() {
    Map::loadPortInfo();
    // Borrowed pointers into portals_, which owns them; the list is rebuilt from scratch so it
    // holds no portal twice.
    portalList_.clear();
    for (const auto& [name, portal] : portals_) portalList_.push_back(portal.get());
}

void LoopMap::loadPlatInfo(eng::Node* node) {
    Map::loadPlatInfo(node);
    const float dx = static_cast<float>(loopWidth_);
    if (const eng::tmx::ObjectGroup* group = copyMap_->objectGroup(PLAT_INFO)) {
        for (const eng::ValueMap& o : group->objects) {
            // The copy's ground is left out, since a single wide one replaces the first copy's
            // below.
            if (o.at("type").asInt() == PlatForm::GROUND) continue;
            PlatForm* platform = PlatForm::create(shifted(o, dx));
            if (!platform) continue;
            platforms_.pushBack(platform);
            if (o.at("moveType").asInt() != 0) movingList_.push_back(platform);
            if (node) node->addChild(platform, kZCopy);
        }
    }
    // One ground under the whole act rectangle instead of the first copy's.
    if (ground_) {
        ground_->removeFromParent();
        ground_->cleanup();
    }
    // groundSpawn_ keeps the value Map::loadPlatInfo took from the file's ground; only the
    // platform itself is swapped.
    PlatForm* ground =
        PlatForm::create(actRect_.minX, actRect_.minY, actRect_.width(), actRect_.height(),
                         PlatForm::GROUND, 0, PlatForm::STILL, 0, 0, "", {}, "");
    ground_ = ground;
    if (!ground) return;
    ground->setPosition(actRect_.minX, actRect_.minY);
    if (node) node->addChild(ground, kZCopy);
}

void LoopMap::loadLightInfo(LightLayer* light) {
    Map::loadLightInfo(light);
    const eng::tmx::ObjectGroup* group = copyMap_->objectGroup(LIGHT_INFO);
    if (!group) return;
    for (const eng::ValueMap& o : group->objects) {
        ++lightCount_;
        if (light) light->addLightNode(shifted(o, static_cast<float>(loopWidth_)));
    }
}

// ---- Staging: each plane gets both copies -------------------------------------------------

void LoopMap::addFarLayerToStage(eng::Node* node) {
    // Map's method reaches addSpineObjToStage through the virtual call, which already adds the
    // decorations of both copies, so only the copy's tile layer is left to add here. The same
    // holds for the two middle planes.
    Map::addFarLayerToStage(node);
    addTileLayerOf(copyMap_.get(), node, "layer1", kZTiles, static_cast<float>(loopWidth_));
}

void LoopMap::addMidLayer1ToStage(eng::Node* node) {
    Map::addMidLayer1ToStage(node);
    addTileLayerOf(copyMap_.get(), node, "layer2", kZTiles, static_cast<float>(loopWidth_));
}

void LoopMap::addMidLayer2ToStage(eng::Node* node) {
    Map::addMidLayer2ToStage(node);
    addTileLayerOf(copyMap_.get(), node, "layer3", kZTiles, static_cast<float>(loopWidth_));
}

void LoopMap::addLayerToStage(eng::Node* node) {
    // Platforms of the second copy arrive through the virtual loadPlatInfo; interaction areas are
    // placed from the first map alone.
    Map::addLayerToStage(node);
    addTileLayerOf(copyMap_.get(), node, "layer5", kZCopy, static_cast<float>(loopWidth_));
}

void LoopMap::addFrontLayerToStage(eng::Node* node) {
    // Nothing to add: this plane has no tile layer, and its pictures and decorations go through
    // the two overrides below, which place both copies.
    Map::addFrontLayerToStage(node);
}

void LoopMap::addSpineObjToStage(eng::Node* node, const std::string& layerName, int z) {
    Map::addSpineObjToStage(node, layerName, z);
    addSpineObjOf(copyMap_.get(), node, layerName, z, static_cast<float>(loopWidth_));
}

void LoopMap::addMapObjToStage(eng::Node* node, const std::string& layerName, int z) {
    Map::addMapObjToStage(node, layerName, z);
    addMapObjOf(copyMap_.get(), node, layerName, z, static_cast<float>(loopWidth_));
}

// ---- The loop ------------------------------------------------------------------------------

LoopMap::Planes LoopMap::planes() const {
    // Planes given through setPlanes win even when they are null. Without them and without a
    // battle scene, all stay null and nothing is recycled.
    if (planesSet_) return planes_;
    Planes p;
    GameScene* world = GameContext::gameScene;
    BattleScene* scene = world ? world->getBattleScene() : nullptr;
    if (!scene) return p;
    p.battle = scene->getBattleView();
    p.mid1 = scene->getMidLayer1();
    p.mid2 = scene->getMidLayer2();
    p.far = scene->getFarLayer();
    p.front = scene->getFrontLayer();
    return p;
}

float LoopMap::viewWidth() {
    return VisibleRect::kDesignWidth * VisibleRect::getLogicRatio().x;
}

void LoopMap::update(float dt) {
    Map::update(dt);
    const Planes p = planes();
    if (!p.battle) return;
    // The battle layer alone sets the shift. lastLayerX_ is stored while a plot plays too, so a
    // plot leaves no pent-up shift behind.
    const float layerX = p.battle->positionX();
    const float shift = layerX - lastLayerX_;
    lastLayerX_ = layerX;
    for (eng::Node* node : {p.battle, p.mid1, p.mid2, p.far, p.front}) moveLoop(node, shift);
    updateUnitsPos(shift);
}

void LoopMap::moveLoop(eng::Node* node, float shift) {
    if (!node || shift == 0.0f) return;
    const float span = static_cast<float>(loopWidth_);
    const float vw = viewWidth();
    // Moving a child does not change the list.
    const std::vector<eng::Node*> children = node->children();
    for (eng::Node* child : children) {
        if (child == ground_.get()) continue;
        const bool decoration = child->tag() == DECORATION_TAG;
        const float nearMargin = decoration ? NEAR_MARGIN : 0.0f;
        const float farMargin = decoration ? FAR_MARGIN : 0.0f;
        // A child's position is in its parent's space, so the plane converts it; planes that
        // scroll at different speeds are thus each judged by what the view shows.
        const float w = node->convertToWorldSpace(child->position()).x;
        if (shift < 0.0f) {
            // With a loop of 3000 at scale 1, a copy whose left edge stands at -3000 has just left
            // the view; 6000 further it stands at 3000, right behind the other copy at 0.
            if (w + span * node->scaleX() <= nearMargin)
                child->setPositionX(child->positionX() + 2.0f * span);
        } else if (w > vw + farMargin) {
            child->setPositionX(child->positionX() - 2.0f * span);
        }
    }
}

template <typename List>
void LoopMap::shiftObjects(const List& objects, const Zone& zone, bool left) {
    const float span = static_cast<float>(loopWidth_);
    for (auto* o : objects) {
        if (o->getType() == Object::HERO) continue;
        // Only one edge is tested, so an object that strayed beyond the zone's far edge is carried
        // along too.
        const float d = sceneScale_ * o->getPositionX();
        if (left && d < zone.maxX) {
            o->setPos(o->getPositionX() + span, o->getPositionY(), 0.0f);
        } else if (!left && d > zone.minX) {
            o->setPos(o->getPositionX() - span, o->getPositionY(), 0.0f);
        }
    }
}

void LoopMap::moveUnits(const Zone& zone, bool left) {
    GameScene* world = GameContext::gameScene;
    if (world) {
        shiftObjects(world->getMobs(), zone, left);
        shiftObjects(world->getReactors(), zone, left);
    }
    shiftObjects(portalList_, zone, left);
    if (world) shiftObjects(world->getFriendlyMobs(), zone, left);
}

template <typename List>
void LoopMap::fixBorder(const List& objects) {
    // updateUnitsPos keeps zones_ sorted from left to right, so the first and the last give the
    // outer edges.
    const float leftEdge = zones_[0].minX;
    const float rightEdge = zones_[2].maxX;
    for (auto* o : objects) {
        if (o->getType() == Object::HERO) continue;
        const float d = sceneScale_ * o->getPositionX();
        // The edges are scaled; the objects stand in world units.
        if (d < leftEdge) {
            o->setPos(rightEdge / sceneScale_, o->getPositionY(), 0.0f);
        } else if (d > rightEdge) {
            o->setPos(leftEdge / sceneScale_, o->getPositionY(), 0.0f);
        }
    }
}

void LoopMap::updateUnitsPos(float shift) {
    if (shift == 0.0f || GameContext::isPloting) return;
    const Planes p = planes();
    if (!p.battle) return;
    const float lx = p.battle->positionX();
    const float s = static_cast<float>(loopWidth_) * sceneScale_;
    if (shift < 0.0f) {
        // The view's left edge has passed the first zone. With zones 0-1000, 1000-2000 and
        // 2000-3000 and the layer at -1001, units left of 1000 go 3000 right and the zones become
        // 1000-2000, 2000-3000 and 3000-4000. One zone turns per call, so a long jump takes
        // several moving frames to catch up.
        if (-lx > zones_[0].maxX) {
            moveUnits(zones_[0], true);
            Zone z = zones_[0];
            z.minX += s;
            z.maxX += s;
            std::rotate(zones_.begin(), zones_.begin() + 1, zones_.end());
            zones_[2] = z;
        }
    } else if (viewWidth() - lx < zones_[2].minX) {
        // Mirrors the case above with the view's right edge; rotating by two brings the last zone
        // to the front.
        moveUnits(zones_[2], false);
        Zone z = zones_[2];
        z.minX -= s;
        z.maxX -= s;
        std::rotate(zones_.begin(), zones_.begin() + 2, zones_.end());
        zones_[0] = z;
    }
    GameScene* world = GameContext::gameScene;
    // Runs on every shift, not only after a turn, so units that walk out of the three zones come
    // back in at the opposite edge.
    if (world) fixBorder(world->getMobs());
    if (world) fixBorder(world->getFriendlyMobs());
    if (world) fixBorder(world->getReactors());
    fixBorder(portalList_);
}

void LoopMap::reset() {
    lastLayerX_ = 0.0f;
    const Planes p = planes();
    if (!p.battle || loopWidth_ <= 0) return;
    if (std::fabs(p.battle->positionX()) <= static_cast<float>(loopWidth_)) return;
    const std::vector<eng::Node*> children = p.battle->children();
    for (eng::Node* child : children) {
        if (child == ground_.get()) continue;
        // |whole part of x mod loopWidth|, in doubles so any x of a map is safe.
        const double x = child->positionX();
        // fmod of an infinite x would give NaN, so such a child stays where it is. With a loop of
        // 3000, an x of 7250.6 becomes 1250.
        if (!std::isfinite(x)) continue;
        child->setPositionX(static_cast<float>(
            std::fabs(std::fmod(std::trunc(x), static_cast<double>(loopWidth_)))));
    }
}

}  // namespace zib
