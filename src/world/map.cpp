/*
 * Reads a stage's tile map into spawn points, portals, borderlines and an act area, and puts its
 * content on the planes of the battle scene. open reads what needs no scene; platforms,
 * interaction areas and lights are made only when their plane is staged. The map keeps lists of
 * the tiles, pictures, decorations, platforms and areas it places, and takes these off the stage
 * when it is destroyed. A map made by createFlat has no tile map, and the readers then see empty
 * groups.
 */
#include "world/map.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/files.h"
#include "engine/render/frame_store.h"
#include "engine/tmx/layer_node.h"
#include "engine/tmx/tmx_map.h"
#include "gui/light_layer.h"
#include "skeleton/skeleton_node.h"
#include "world/interaction_area.h"
#include "world/portal.h"

namespace zib {

namespace {

constexpr const char* kTag = "map";
// The sheet of the clouds every stage may draw, loaded before the map's own.
constexpr const char* kCloudSheet = "mapobj/yun.plist";
// Units stand this far into a surface.
constexpr float kSink = 5.0f;
// The design height: the height of a stage built in code.
constexpr float kDesignHeight = 480.0f;
// Z orders on the planes.
constexpr int kZTiles = 0;
constexpr int kZDecoration = 1;
constexpr int kZBattle = -1;
constexpr int kZPlatform = 5;
constexpr int kZFrontObjects = 1000;
constexpr int kZDebugPoint = 1000;

const std::vector<eng::ValueMap>& noObjects() {
    // A static, so that the reference handed out by objectsOf stays valid after the call.
    static const std::vector<eng::ValueMap> none;
    return none;
}

void runOnGameScheduler(eng::Node* node) {
    if (node && GameContext::gameScheduler) node->setScheduler(GameContext::gameScheduler);
}

void leave(eng::Node* node) {
    if (node) node->removeFromParent();
}

// Off the stage and unscheduled: a platform that steps itself would be kept
// alive by its scheduler otherwise.
void retire(PlatForm* platform) {
    if (!platform) return;
    platform->removeFromParent();
    platform->cleanup();
}

}  // namespace

std::unique_ptr<Map> Map::create(const std::string& mapName) {
    auto map = std::make_unique<Map>();
    if (!map->init(mapName)) return nullptr;
    return map;
}

std::unique_ptr<Map> Map::createFlat(float width, float groundTop) {
    auto map = std::make_unique<Map>();
    map->addPlatform(std::make_unique<PlatForm>(0.0f, 0.0f, width, groundTop, PlatForm::GROUND));
    // With a ground top of 150 both spawn points lie at y 145. The ground spawn is at mid-width
    // and the hero's at a fixed x of 200, which asks for a width above that.
    map->groundSpawn_ = Point{width / 2.0f, groundTop - kSink};
    map->heroSpawn_ = Point{200.0f, groundTop - kSink};
    map->actRect_ = Rect2D{0.0f, 0.0f, width, groundTop};
    map->mapWidth_ = static_cast<int>(width);
    map->mapHeight_ = static_cast<int>(kDesignHeight);
    return map;
}

Map::Map() = default;

Map::~Map() {
    // Portals on a scene leave it while they still exist; clearing portals_ then destroys them.
    for (auto& [name, portal] : portals_)
        if (portal->getScene()) portal->exitScene();
    portals_.clear();
    // Whatever the map put on a plane leaves it with the map, so the next
    // map does not draw over the old one's tiles.
    for (eng::Node* layer : tileLayers_) leave(layer);
    for (eng::Sprite* sprite : mapObjects_) leave(sprite);
    for (skel::SkeletonNode* decoration : spineObjects_) leave(decoration);
    for (PlatForm* platform : platforms_) retire(platform);
    retire(ground_.get());
    clearInteractionAreas();
}

// ---- Reading ------------------------------------------------------------------------

bool Map::init(const std::string& mapName) {
    mapName_ = mapName;
    return open(mapName + ".tmx", true);
}

bool Map::init(int n) {
    // Map number 7 reads map_7.tmx and goes without borderlines, so iscrossBorderline is false
    // everywhere on it.
    mapName_ = "map_" + std::to_string(n);
    return open(mapName_ + ".tmx", false);
}

bool Map::open(const std::string& file, bool withBorderlines) {
    if (!eng::Engine::current()) {
        ENG_LOGE(kTag, "no engine to read map \"%s\"", file.c_str());
        return false;
    }
    tileMap_ = eng::tmx::Map::open(file);
    if (!tileMap_) {
        ENG_LOGE(kTag, "map \"%s\" cannot be read", file.c_str());
        return false;
    }
    for (const std::string& problem : tileMap_->problems())
        ENG_LOGW(kTag, "%s: %s", file.c_str(), problem.c_str());
    // The size must be known before the act area, which falls back on it. The spawn and borderline
    // lists are appended to and not cleared, so a Map is opened once.
    initMapSize();
    loadMapObjScheme();
    loadActAreaInfo();
    loadSpawnInfo();
    loadItemSpawnInfo();
    if (withBorderlines) loadBordlineInfo();
    loadPortInfo();
    loadNpcSpawn();
    return true;
}

const std::vector<eng::ValueMap>& Map::objectsOf(const char* group, bool required) const {
    // A missing group reads as an empty list, so callers loop without a check; required only
    // decides whether that is logged. The returned reference points into tileMap_ and lasts no
    // longer than it does.
    const eng::tmx::ObjectGroup* g = tileMap_ ? tileMap_->objectGroup(group) : nullptr;
    if (g) return g->objects;
    if (required && tileMap_)
        ENG_LOGW(kTag, "map \"%s\" has no \"%s\" group; it reads as empty", mapName_.c_str(),
                 group);
    return noObjects();
}

void Map::initMapSize() {
    mapWidth_ = tileMap_->mapSize().width * tileMap_->tileSize().width;
    mapHeight_ = tileMap_->mapSize().height * tileMap_->tileSize().height;
}

void Map::loadMapObjScheme() {
    eng::Engine& engine = eng::Engine::get();
    // The frames must be registered before staging, as addMapObjOf finds its pictures by frame
    // name.
    std::vector<std::string> sheets = {kCloudSheet};
    for (const std::string& scheme : tileMap_->schemeNames()) {
        std::string base = scheme;
        // A scheme named after a picture loses the extension: "tree.png" and "tree" both give
        // "mapobj/tree.plist".
        if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0)
            base.resize(base.size() - 4);
        sheets.push_back("mapobj/" + base + ".plist");
    }
    for (const std::string& sheet : sheets) {
        // A tile set drawn from one picture has no sheet of its own.
        if (!engine.files().exists(sheet)) {
            ENG_LOGD(kTag, "map \"%s\": no sheet \"%s\"", mapName_.c_str(), sheet.c_str());
            continue;
        }
        engine.frames().addSheetFile(sheet);
    }
}

void Map::loadActAreaInfo() {
    for (const eng::ValueMap& o : objectsOf(ACT_AREA, true)) {
        if (o.at("name").asString() != ACT_AREA) continue;
        const float x = o.at("x").asFloat();
        // Depth counts double in the act area, width does not: a y of 20 with a height of 100
        // gives 40 to 240.
        const float y = o.at("y").asFloat();
        const float w = o.at("width").asFloat();
        const float h = o.at("height").asFloat();
        // The depth lane is drawn at half height in the map.
        actRect_ = Rect2D{x, 2.0f * y, x + w, 2.0f * (y + h)};
        return;
    }
    ENG_LOGW(kTag, "map \"%s\" has no \"actArea\" object; the act area is the whole map",
             mapName_.c_str());
    actRect_ = Rect2D{0.0f, 0.0f, static_cast<float>(mapWidth_), static_cast<float>(mapHeight_)};
}

void Map::loadSpawnInfo() {
    // Stays at the default point when the group has no hero entry; with several, the last one
    // wins.
    heroSpawn_ = Point{};
    for (const eng::ValueMap& o : objectsOf(SPAWN_INFO, true)) {
        const float x = o.at("x").asFloat();
        const float y = o.at("y").asFloat();
        if (o.at("name").asString() == HERO_SPAWN) {
            heroSpawn_ = Point{x, y};
            continue;
        }
        // The position in this list is the index getMobSpawnPoint takes, so the file's order
        // matters and hero entries do not count.
        SpawnPoint p;
        p.x = x;
        p.y = y;
        p.spawnX = o.at("spawnX").asFloat();
        p.spawnY = o.at("spawnY").asFloat();
        p.type = o.at("type").asInt();
        mobSpawns_.push_back(p);
    }
}

void Map::loadItemSpawnInfo() {
    for (const eng::ValueMap& o : objectsOf(ITEM, true)) {
        SpawnPoint p;
        p.x = o.at("x").asFloat();
        p.y = o.at("y").asFloat();
        // speed and distance are read only beside a moveType; without it the point keeps
        // SpawnPoint's defaults.
        if (o.contains("moveType")) {
            p.moveType = o.at("moveType").asInt();
            p.speed = o.at("speed").asInt();
            p.distance = o.at("distance").asInt();
        }
        itemSpawns_.push_back(p);
    }
}

void Map::loadNpcSpawn() {
    for (const eng::ValueMap& o : objectsOf(NPC_SPAWN, false)) {
        SpawnPoint p;
        p.x = o.at("x").asFloat();
        p.y = o.at("y").asFloat();
        npcSpawns_.push_back(p);
    }
}

void Map::loadBordlineInfo() {
    for (const eng::ValueMap& o : objectsOf(BORDERLINE, false)) {
        const float x = o.at("x").asFloat();
        const float y = o.at("y").asFloat();
        std::vector<Point> line;
        // An object at (100, 300) with a point offset of (50, 40) gives the point (150, 520).
        for (const eng::Value& v : o.at("polylinePoints").asValueVector()) {
            const eng::ValueMap& p = v.asValueMap();
            // Point offsets keep the file's downward y; the lane is doubled.
            line.push_back(Point{x + p.at("x").asFloat(), 2.0f * (y - p.at("y").asFloat())});
        }
        borderlines_.push_back(std::move(line));
    }
}

void Map::loadPortInfo() {
    for (const eng::ValueMap& o : objectsOf(PORT, true)) {
        const std::string name = o.at("name").asString();
        // The first portal of a name wins, since the name is the key getPortal looks up.
        if (portals_.count(name)) {
            ENG_LOGW(kTag, "map \"%s\": a second portal \"%s\" is not made", mapName_.c_str(),
                     name.c_str());
            continue;
        }
        std::unique_ptr<Portal> portal = Portal::make(o.at("type").asInt(), o.at("id").asInt());
        // A portal enters portals_ only once its init has succeeded, so getPortal does not hand
        // out one that failed.
        if (!portal->init(o)) {
            ENG_LOGW(kTag, "map \"%s\": portal \"%s\" cannot be made", mapName_.c_str(),
                     name.c_str());
            continue;
        }
        // Found on the stage by its name.
        if (eng::Node* display = portal->getPortalDisplay()) display->setName(name);
        portals_.emplace(name, std::move(portal));
    }
}

// ---- Staging ---------------------------------------------------------------------------

void Map::addTileLayer(eng::Node* node, const std::string& layerName, int z) {
    addTileLayerOf(tileMap_.get(), node, layerName, z, 0.0f);
}

void Map::addTileLayerOf(eng::tmx::Map* tileMap, eng::Node* node, const std::string& layerName,
                         int z, float dx) {
    // A stage may lack any of these layers, so a missing one is passed over without a log line.
    if (!node || !tileMap || !tileMap->layer(layerName)) return;
    eng::tmx::LayerNode* layer = tileMap->layerNode(layerName);
    if (!layer) return;
    if (dx != 0.0f) layer->setPositionX(layer->positionX() + dx);
    // The list keeps hold of the layer so that the destructor can take it off its plane.
    tileLayers_.pushBack(layer);
    node->addChild(layer, z);
}

void Map::addFarLayerToStage(eng::Node* node) {
    addTileLayer(node, "layer1", kZTiles);
    // Goes through the virtual method, which lets LoopMap add its second copy. A tile layer and an
    // object group may share the name "layer1", since they are looked up separately.
    addSpineObjToStage(node, "layer1", kZDecoration);
}

void Map::addMidLayer1ToStage(eng::Node* node) {
    addTileLayer(node, "layer2", kZTiles);
    addSpineObjToStage(node, "layer2", kZDecoration);
}

void Map::addMidLayer2ToStage(eng::Node* node) {
    addTileLayer(node, "layer3", kZTiles);
    addSpineObjToStage(node, "layer3", kZDecoration);
}

void Map::addLayerToStage(eng::Node* node) {
    // heroSpawn_ must have been read by now, because loadPlatInfo derives groundSpawn_ from it.
    // Each call makes new platforms and areas, so the plane is staged once unless those are
    // removed first.
    addMapObjToStage(node, "layer4", kZBattle);
    addSpineObjToStage(node, "layer4", kZBattle);
    addTileLayer(node, "layer5", kZBattle);
    addSpineObjToStage(node, "layer5", kZBattle);
    loadPlatInfo(node);
    loadInteractionArea(node);
    addMapObjToStage(node, "layer5_1", kZBattle);
    addSpineObjToStage(node, "layer5_1", kZBattle);
}

void Map::addLightLayerToStage(LightLayer* light) {
    loadLightInfo(light);
}

void Map::addFrontLayerToStage(eng::Node* node) {
    addMapObjToStage(node, "layer6", kZFrontObjects);
    addSpineObjToStage(node, "layer6", kZDecoration);
}

void Map::addFront2LayerToStage(eng::Node* node) {
    addMapObjToStage(node, "layer7", kZFrontObjects);
}

void Map::addMapObjToStage(eng::Node* node, const std::string& layerName, int z) {
    addMapObjOf(tileMap_.get(), node, layerName, z, 0.0f);
}

void Map::addMapObjOf(const eng::tmx::Map* tileMap, eng::Node* node, const std::string& layerName,
                      int z, float dx) {
    if (!node || !tileMap) return;
    const eng::tmx::TileLayer* layer = tileMap->layer(layerName);
    if (!layer) return;
    const int tw = tileMap->tileSize().width;
    const int th = tileMap->tileSize().height;
    // Remembers the frames already reported, so a missing picture used by many tiles is logged
    // once per call.
    std::set<std::string> missing;
    for (int row = 0; row < layer->rows; ++row) {
        for (int column = 0; column < layer->columns; ++column) {
            const uint32_t gid = layer->gidAt(column, row);
            if (gid == 0) continue;
            const std::string& frame = tileMap->frameNameForGid(gid);
            eng::SpriteFrame* sf =
                frame.empty() ? nullptr : eng::Engine::get().frames().find(frame);
            if (!sf) {
                if (missing.insert(frame).second)
                    ENG_LOGW(kTag, "map \"%s\", %s: no frame \"%s\" for tile %u", mapName_.c_str(),
                             layerName.c_str(), frame.c_str(), gid);
                continue;
            }
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(sf);
            if (!sprite) continue;
            // The lower left corner is the anchor because cells are placed by that corner. Rows
            // count from the top, so with 10 rows of height 32, row 0 lands at y 288 and row 9 at
            // 0, plus the layer's offset.
            sprite->setAnchorPoint({0.0f, 0.0f});
            // In 64 bits: a layer's offset in tiles is whatever the file says.
            sprite->setPosition(
                static_cast<float>((int64_t{column} + layer->tileX) * tw) + dx,
                static_cast<float>((int64_t{layer->rows} - row - 1 + layer->tileY) * th));
            node->addChild(sprite, z);
            mapObjects_.pushBack(sprite);
        }
    }
}

void Map::addSpineObjToStage(eng::Node* node, const std::string& layerName, int z) {
    addSpineObjOf(tileMap_.get(), node, layerName, z, 0.0f);
}

void Map::addSpineObjOf(const eng::tmx::Map* tileMap, eng::Node* node, const std::string& layerName,
                        int z, float dx) {
    if (!node || !tileMap) return;
    const eng::tmx::ObjectGroup* group = tileMap->objectGroup(layerName);
    if (!group) return;
    for (const eng::ValueMap& o : group->objects) {
        const std::string name = o.at("name").asString();
        // The object's name picks both the skeleton and the animation that loops on it.
        skel::SkeletonNode* decoration =
            name.empty() ? nullptr : ResourceManager::instance().makeSkeletonAnimation(name, 0);
        if (!decoration) {
            ENG_LOGW(kTag, "map \"%s\", %s: decoration \"%s\" is missing", mapName_.c_str(),
                     layerName.c_str(), name.c_str());
            continue;
        }
        runOnGameScheduler(decoration);
        decoration->setName(name);
        decoration->setAnimation(0, name, true);
        decoration->setPosition(o.at("x").asFloat() + dx, o.at("y").asFloat());
        // The tag is how LoopMap::moveLoop tells a decoration from other children and gives it
        // wider margins.
        node->addChild(decoration, z, DECORATION_TAG);
        spineObjects_.pushBack(decoration);
    }
}

void Map::keepPlatform(PlatForm* platform, eng::Node* node) {
    platforms_.pushBack(platform);
    // movingList_ holds bare pointers that platforms_ keeps alive, so a moving platform must stand
    // in both.
    if (platform->isMove()) movingList_.push_back(platform);
    if (node) node->addChild(platform, kZPlatform);
}

void Map::loadPlatInfo(eng::Node* node) {
    for (const eng::ValueMap& o : objectsOf(PLAT_INFO, false)) {
        PlatForm* platform = PlatForm::create(o);
        if (!platform) continue;
        if (!platform->isFloor()) {
            keepPlatform(platform, node);
            continue;
        }
        // A ground that is already there stays, whether it came from the file or from addPlatform.
        if (ground_) {
            ENG_LOGW(kTag, "map \"%s\": a second ground \"%s\" is not used", mapName_.c_str(),
                     platform->name().c_str());
            retire(platform);
            continue;
        }
        ground_ = platform;
        if (node) node->addChild(platform, kZBattle);
        // The hero's x counts from the ground's left edge: a ground at (0, 0) of height 150 and a
        // hero spawn x of 200 give (200, 145).
        groundSpawn_ =
            Point{platform->x() + heroSpawn_.x, platform->y() + platform->height() - kSink};
    }
}

void Map::loadInteractionArea(eng::Node* node) {
    for (const eng::ValueMap& o : objectsOf(INTERACTION_AREA, false)) {
        InteractionArea* area = InteractionArea::create(o);
        if (!area) {
            ENG_LOGW(kTag, "map \"%s\": interaction area \"%s\" cannot be made", mapName_.c_str(),
                     o.at("name").asString().c_str());
            continue;
        }
        interactionAreas_.pushBack(area);
        if (node) node->addChild(area, kZBattle);
    }
}

void Map::loadLightInfo(LightLayer* light) {
    for (const eng::ValueMap& o : objectsOf(LIGHT_INFO, false)) {
        ++lightCount_;
        if (light) light->addLightNode(o);
    }
}

// ---- Taking it off --------------------------------------------------------------------

void Map::removeMapObjFromStage(eng::Node* node) {
    // Only sprites whose parent is this node go, so other planes keep theirs. mapObjects_ still
    // holds the removed ones, which is why the loop may run over it.
    for (eng::Sprite* sprite : mapObjects_)
        if (node && sprite->parent() == node) sprite->removeFromParent();
}

void Map::removeSpineObjFromStage(eng::Node* node) {
    for (skel::SkeletonNode* decoration : spineObjects_)
        if (node && decoration->parent() == node) decoration->removeFromParent();
}

void Map::removeLightObjFromStage(LightLayer* light) {
    if (light) light->reset();
}

void Map::removePlatformObjFromStage(eng::Node* /*node*/) {
    // Platforms leave whatever plane they are on, regardless of the node passed, and the ground
    // goes with them. They are retired while the lists still hold them, and movingList_ is emptied
    // too so that updatePlatforms finds no dead pointer.
    for (PlatForm* platform : platforms_) retire(platform);
    retire(ground_.get());
    platforms_.clear();
    movingList_.clear();
    ground_ = nullptr;
}

void Map::clearInteractionAreas() {
    for (InteractionArea* area : interactionAreas_) leave(area);
    interactionAreas_.clear();
}

void Map::update(float dt) {
    // An area's teleport may not change the list, but a copy costs little.
    const std::vector<InteractionArea*> areas = interactionAreas_.raw();
    for (InteractionArea* area : areas) area->update(dt);
}

// ---- Queries -----------------------------------------------------------------------------

namespace {
const Map::SpawnPoint* pointAt(const std::vector<Map::SpawnPoint>& list, int i) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

const Map::SpawnPoint* Map::getMobSpawnPoint(int i) const {
    // Null for an index the file lacks; the pointer is borrowed and ends with the map.
    return pointAt(mobSpawns_, i);
}

const Map::SpawnPoint* Map::getItemSpawnPoint(int i) const {
    return pointAt(itemSpawns_, i);
}

const Map::SpawnPoint* Map::getNpcSpawnPoint(int i) const {
    return pointAt(npcSpawns_, i);
}

std::vector<std::string> Map::getMapObjSchemes() const {
    return tileMap_ ? tileMap_->schemeNames() : std::vector<std::string>{};
}

Portal* Map::getPortal(const std::string& name) const {
    auto it = portals_.find(name);
    return it == portals_.end() ? nullptr : it->second.get();
}

PlatForm* Map::addPlatform(std::unique_ptr<PlatForm> platform) {
    if (!platform) return nullptr;
    // The map takes over the maker's one reference.
    PlatForm* p = platform.release();
    addPlatform(p);
    // Released only after the map has taken its own reference; the other way round the platform
    // would be gone.
    p->release();
    return p;
}

PlatForm* Map::addPlatform(PlatForm* platform) {
    if (!platform) return nullptr;
    // The first floor becomes the ground; a further one is kept as an ordinary platform, where
    // loadPlatInfo would drop it. The platform joins no node here.
    if (platform->isFloor() && !ground_) {
        ground_ = platform;
    } else {
        keepPlatform(platform, nullptr);
    }
    return platform;
}

void Map::updatePlatforms(float dt) {
    // Iterates over a copy, so an update that changes movingList_ does not upset the loop.
    const std::vector<PlatForm*> moving = movingList_;
    for (PlatForm* p : moving) p->update(dt);
}

// ---- Geometry ------------------------------------------------------------------------------

float Map::mult(Point p1, Point p2, Point p0) {
    // Cross product of p1 - p0 and p2 - p0: positive when p2 lies to the left of the line from p0
    // to p1, 0 when the three are in line. With p0 (0, 0), p1 (1, 0) and p2 (0, 1) it gives 1.
    return (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
}

bool Map::segmentCross(Point a, Point b, Point c, Point d) {
    // Bounding boxes come first: for segments on one line the products below are all 0, and only
    // this test keeps (0, 0)-(1, 0) apart from (2, 0)-(3, 0). Touching ends count as a crossing.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    // Neither segment has both ends strictly on one side of the other.
    return mult(b, c, a) * mult(b, d, a) <= 0.0f && mult(d, a, c) * mult(d, b, c) <= 0.0f;
}

bool Map::pointInRect(const Rect2D& rect, Point p) {
    // A point on an edge counts as outside.
    return p.x > rect.minX && p.x < rect.maxX && p.y > rect.minY && p.y < rect.maxY;
}

bool Map::iscrossBorderline(float x1, float y1, float x2, float y2) const {
    const Point a{x1, y1};
    const Point b{x2, y2};
    for (const std::vector<Point>& line : borderlines_) {
        // A borderline of one point has no segment; the others still count.
        if (line.size() < 2) continue;
        // Only neighbouring points are joined: the line stays open, with no segment from its last
        // point to its first. The coordinates are in the doubled lane that loadBordlineInfo
        // stores.
        for (size_t i = 0; i + 1 < line.size(); ++i)
            if (segmentCross(a, b, line[i], line[i + 1])) return true;
    }
    return false;
}

void Map::drawDebugPoint(eng::Node* node, float x, float y) {
    if (!node) return;
    eng::ShapeNode* dot = eng::ShapeNode::create();
    if (!dot) return;
    dot->drawDot({x, y}, 4.0f, eng::Color4F(1.0f, 0.3f, 0.3f, 1.0f));
    // The map keeps no record of the dot, so it stays until the node drops it.
    node->addChild(dot, kZDebugPoint);
}

}  // namespace zib
