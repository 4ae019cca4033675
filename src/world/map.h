#pragma once
// The stage of one scene: it opens the scene's tile map ("<name>.tmx"), puts
// its tile layers, its tile-drawn map objects and its skeleton decorations on
// the planes of the battle scene, and reads the object groups that make the
// playable area, the platforms, the spawn points of the hero, mobs, items
// and non-player characters, the portals, the borderlines and the lights.
// The battle world builds one on every map change, stages it at once and
// asks it for spawn points, platforms and the act rectangle.
//
// Groups a map may lack ("spawnInfo", "item", "port", "actArea", "plat",
// "npc", "borderline", "light", decorations) give nothing; the first four
// are logged, and without "actArea" the act rectangle is the map's size.
//
// A stage can also be built in code (createFlat): a ground box and the
// platforms added to it, for tools and tests. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/base/value.h"
#include "world/plat_form.h"
#include "world/rect2d.h"

namespace eng {
class Node;
class Sprite;
namespace tmx {
class Map;
}
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

class InteractionArea;
class LightLayer;
class Portal;

class Map {
public:
    // Object groups.
    static constexpr const char* LIGHT_INFO = "light";
    static constexpr const char* PLAT_INFO = "plat";
    static constexpr const char* ACT_AREA = "actArea";
    static constexpr const char* SPAWN_INFO = "spawnInfo";
    static constexpr const char* ITEM = "item";
    static constexpr const char* NPC_SPAWN = "npc";
    static constexpr const char* INTERACTION_AREA = "interactionArea";
    static constexpr const char* PORT = "port";
    static constexpr const char* BORDERLINE = "borderline";
    // The object of "spawnInfo" that places the hero.
    static constexpr const char* HERO_SPAWN = "heroSpawn";
    // The tag of every decoration put on the stage.
    static constexpr int DECORATION_TAG = 72;

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    // Mobs fill x, y, spawnX, spawnY and type; items x, y and their movement
    // (0 without "moveType"); NPCs x and y.
    struct SpawnPoint {
        float x = 0.0f;
        float y = 0.0f;
        float spawnX = 0.0f;
        float spawnY = 0.0f;
        int type = 0;
        int moveType = 0;
        int speed = 0;
        int distance = 0;
    };

    // Opens "<mapName>.tmx" and reads it; null (logged) when the map cannot
    // be read.
    static std::unique_ptr<Map> create(const std::string& mapName);
    // A stage built in code: a ground box of that width whose top is
    // groundTop, the act rectangle over it, no tile map.
    static std::unique_ptr<Map> createFlat(float width, float groundTop);

    Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;
    // Every portal leaves the world and is deleted; whatever the map put on
    // a plane leaves it.
    virtual ~Map();

    // Stores the name, opens "<mapName>.tmx", then reads in order the size,
    // the frame sheets, the act area, the spawn points, the item points,
    // the borderlines, the portals and the NPC points. False when the map
    // cannot be read.
    virtual bool init(const std::string& mapName);
    // The same for "map_<n>.tmx", without borderlines.
    virtual bool init(int n);
    // The map's own frame: its interaction areas.
    virtual void update(float dt);

    // ---- Stage building (in this order; a null node stages nothing on it,
    // but the platforms are read all the same) ----------------------------------
    virtual void addFarLayerToStage(eng::Node* node);
    virtual void addMidLayer1ToStage(eng::Node* node);
    virtual void addMidLayer2ToStage(eng::Node* node);
    // Map objects and decorations of "layer4", "layer5" with its
    // decorations, the platforms, the interaction areas, then "layer5_1".
    virtual void addLayerToStage(eng::Node* node);
    void addLightLayerToStage(LightLayer* light);
    virtual void addFrontLayerToStage(eng::Node* node);
    virtual void addFront2LayerToStage(eng::Node* node);
    // The skeletons of the group named like the tile layer, at z, tag 72.
    virtual void addSpineObjToStage(eng::Node* node, const std::string& layerName, int z);
    // One sprite per tile of the tile layer, by the frame its gid names.
    virtual void addMapObjToStage(eng::Node* node, const std::string& layerName, int z);

    // ---- Taking it off (before another map replaces it) -------------------
    void removeMapObjFromStage(eng::Node* node);
    void removeSpineObjFromStage(eng::Node* node);
    void removeLightObjFromStage(LightLayer* light);
    // Every platform and the ground leave; the lists are emptied.
    void removePlatformObjFromStage(eng::Node* node);
    void clearInteractionAreas();

    // ---- Queries -----------------------------------------------------------------
    const std::string& getMapName() const { return mapName_; }
    // Null for a stage built in code.
    const eng::tmx::Map* getTMXMap() const { return tileMap_.get(); }
    const Rect2D& getActRect() const { return actRect_; }
    const Rect2D& getActionRect() const { return actRect_; }
    Point getHeroSpawnPosition() const { return heroSpawn_; }
    void setHeroSpawnPosition(Point p) { heroSpawn_ = p; }
    // On the ground below the hero's spawn x (its y is where units stand).
    Point getPlatGroundSpawnPoint() const { return groundSpawn_; }
    const std::vector<SpawnPoint>& getMobSpawnPoints() const { return mobSpawns_; }
    const std::vector<SpawnPoint>& getItemSpawnPoints() const { return itemSpawns_; }
    const std::vector<SpawnPoint>& getNpcSpawnPoints() const { return npcSpawns_; }
    // Null at or past the end.
    const SpawnPoint* getMobSpawnPoint(int i) const;
    const SpawnPoint* getItemSpawnPoint(int i) const;
    const SpawnPoint* getNpcSpawnPoint(int i) const;
    std::vector<std::string> getMapObjSchemes() const;
    // Size in pixels.
    int getMapWidth() const { return mapWidth_; }
    int getMapHeight() const { return mapHeight_; }
    float getWidth() const { return static_cast<float>(mapWidth_); }
    float getHeight() const { return static_cast<float>(mapHeight_); }

    // ---- Platforms -------------------------------------------------------------------
    // Null until the battle plane is staged (always there on a flat stage).
    PlatForm* getGroundPlatform() const { return ground_.get(); }
    // The platforms other than the ground, in map order.
    const std::vector<PlatForm*>& getPlatforms() const { return platforms_.raw(); }
    const std::vector<PlatForm*>& getMovingPlatforms() const { return movingList_; }
    // Takes a platform made in code; returns it.
    PlatForm* addPlatform(std::unique_ptr<PlatForm> platform);
    // Keeps (retains) a platform made by create, off the stage; returns it.
    PlatForm* addPlatform(PlatForm* platform);
    // One frame of the moving platforms.
    void updatePlatforms(float dt);

    // ---- Portals, borderlines, what is on the stage ---------------------------------
    // By name (the order the battle world steps them in).
    const std::map<std::string, std::unique_ptr<Portal>>& getPortals() const { return portals_; }
    // Null for a name the map does not have.
    Portal* getPortal(const std::string& name) const;
    // Each a polyline of at least one point.
    const std::vector<std::vector<Point>>& getBorderlines() const { return borderlines_; }
    const std::vector<eng::Sprite*>& getMapObjects() const { return mapObjects_.raw(); }
    const std::vector<skel::SkeletonNode*>& getSpineObjects() const { return spineObjects_.raw(); }
    // The tile layers the map put on a plane.
    const std::vector<eng::Node*>& getTileLayers() const { return tileLayers_.raw(); }
    // The "light" objects handed to the light layer.
    size_t lightCount() const { return lightCount_; }
    // The areas made with the battle plane, in map order.
    const std::vector<InteractionArea*>& getInteractionAreas() const {
        return interactionAreas_.raw();
    }

    // ---- Geometry ----------------------------------------------------------------------
    // (p1 - p0) x (p2 - p0).
    static float mult(Point p1, Point p2, Point p0);
    // Segments ab and cd cross or touch.
    static bool segmentCross(Point a, Point b, Point c, Point d);
    // p strictly inside.
    static bool pointInRect(const Rect2D& rect, Point p);
    // The segment crosses a segment of some borderline; a borderline of
    // fewer than two points is skipped and the rest still count.
    bool iscrossBorderline(float x1, float y1, float x2, float y2) const;
    // A dot of radius 4 at z 1000 (debug drawing).
    static void drawDebugPoint(eng::Node* node, float x, float y);

protected:
    bool open(const std::string& file, bool withBorderlines);
    void initMapSize();
    void loadMapObjScheme();
    virtual void loadActAreaInfo();
    void loadSpawnInfo();
    void loadItemSpawnInfo();
    void loadBordlineInfo();
    virtual void loadPortInfo();
    void loadNpcSpawn();
    virtual void loadPlatInfo(eng::Node* node);
    virtual void loadInteractionArea(eng::Node* node);
    virtual void loadLightInfo(LightLayer* light);
    void addTileLayer(eng::Node* node, const std::string& layerName, int z);
    // What the stage builders put on a plane, from one opening of the map,
    // shifted right by dx (a looping map adds its second copy this way).
    void addTileLayerOf(eng::tmx::Map* tileMap, eng::Node* node, const std::string& layerName,
                        int z, float dx);
    void addMapObjOf(const eng::tmx::Map* tileMap, eng::Node* node, const std::string& layerName,
                     int z, float dx);
    void addSpineObjOf(const eng::tmx::Map* tileMap, eng::Node* node, const std::string& layerName,
                       int z, float dx);
    void keepPlatform(PlatForm* platform, eng::Node* node);
    // The objects of a group; empty (and, when required, logged) without it.
    const std::vector<eng::ValueMap>& objectsOf(const char* group, bool required) const;

    std::vector<std::vector<Point>> borderlines_;
    std::unique_ptr<eng::tmx::Map> tileMap_;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    Rect2D actRect_;
    eng::RefPtr<PlatForm> ground_;
    std::string mapName_;
    Point heroSpawn_;
    Point groundSpawn_;
    eng::RefVector<PlatForm> platforms_;
    // Also in platforms_.
    std::vector<PlatForm*> movingList_;
    eng::RefVector<eng::Node> tileLayers_;
    std::vector<SpawnPoint> mobSpawns_;
    std::vector<SpawnPoint> itemSpawns_;
    std::vector<SpawnPoint> npcSpawns_;
    std::map<std::string, std::unique_ptr<Portal>> portals_;
    eng::RefVector<eng::Sprite> mapObjects_;
    eng::RefVector<skel::SkeletonNode> spineObjects_;
    size_t lightCount_ = 0;
    eng::RefVector<InteractionArea> interactionAreas_;
};

}  // namespace zib
