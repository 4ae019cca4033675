#pragma once
// The stage of a scene that loops: its tile map repeats endlessly to the
// left and the right. The map is opened twice and the second copy stands
// one map width to the right of the first; as the camera moves, every piece
// of scenery that leaves the view on one side goes two map widths to the
// other side, and the mobs, friendly mobs, reactors and portals of a third
// of the two copies that is being recycled go one map width along with it
// (never the hero). The playable area and the ground are practically
// unbounded in x.
//
// The second copy's lights stand one map width to the right, like its
// tiles. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "world/map.h"

namespace zib {

class LoopMap : public Map {
public:
    // mapWidth of a looping map, and the act rectangle's width.
    static constexpr int LOOP_MAP_WIDTH = 999999999;
    // moveLoop's margins of decorations (tag 72) on the near and the far side.
    static constexpr float NEAR_MARGIN = 100.0f;
    static constexpr float FAR_MARGIN = 200.0f;

    // A third of the two copies; only its x extent counts.
    struct Zone {
        float minX = 0.0f;
        float maxX = 0.0f;
    };
    // The planes the loop moves (any may be null).
    struct Planes {
        eng::Node* battle = nullptr;
        eng::Node* mid1 = nullptr;
        eng::Node* mid2 = nullptr;
        eng::Node* far = nullptr;
        eng::Node* front = nullptr;
    };

    // Opens "<mapName>.tmx" twice; null (logged) when it cannot be read.
    static std::unique_ptr<LoopMap> create(const std::string& mapName);

    LoopMap();
    ~LoopMap() override;

    // Both copies, the size, frame sheets, act area, spawn points, item
    // points, borderlines and portals (no NPC points); the zones from the
    // scene scale.
    bool init(const std::string& mapName) override;

    void addFarLayerToStage(eng::Node* node) override;
    void addMidLayer1ToStage(eng::Node* node) override;
    void addMidLayer2ToStage(eng::Node* node) override;
    void addLayerToStage(eng::Node* node) override;
    void addFrontLayerToStage(eng::Node* node) override;
    void addSpineObjToStage(eng::Node* node, const std::string& layerName, int z) override;
    void addMapObjToStage(eng::Node* node, const std::string& layerName, int z) override;

    // The areas, then the scenery and the units by the battle layer's move
    // since the last frame.
    void update(float dt) override;
    // Scenery that left the view goes two map widths to the other side.
    void moveLoop(eng::Node* node, float shift);
    // Zone turns, then the border fix. Nothing for no shift or while a plot
    // plays.
    void updateUnitsPos(float shift);
    // left: those of the zone with scaled x left of its right edge go one
    // map width right; else those right of its left edge go one map width
    // left.
    void moveUnits(const Zone& zone, bool left);
    // A camera jump: the battle layer's children back into the first copy
    // when the layer stands farther than a map width from 0.
    void reset();

    int getLoopWidth() const { return loopWidth_; }
    float getLastLayerX() const { return lastLayerX_; }
    float getSceneScale() const { return sceneScale_; }
    const std::array<Zone, 3>& getZones() const { return zones_; }
    const std::vector<Portal*>& getPortalList() const { return portalList_; }
    const eng::tmx::Map* getCopyMap() const { return copyMap_.get(); }

    // The planes of the current battle scene unless set here.
    void setPlanes(const Planes& planes) {
        planes_ = planes;
        planesSet_ = true;
    }
    Planes planes() const;
    // The width of the camera's view: the design width by the screen's
    // logic ratio.
    static float viewWidth();

protected:
    void initMapSize();
    void loadActAreaInfo() override;
    void loadPortInfo() override;
    void loadPlatInfo(eng::Node* node) override;
    void loadLightInfo(LightLayer* light) override;

private:
    template <typename List>
    void fixBorder(const List& objects);
    template <typename List>
    void shiftObjects(const List& objects, const Zone& zone, bool left);

    std::unique_ptr<eng::tmx::Map> copyMap_;
    int loopWidth_ = 0;
    float lastLayerX_ = 0.0f;
    std::array<Zone, 3> zones_{};
    std::vector<Portal*> portalList_;
    float sceneScale_ = 1.0f;
    Planes planes_;
    bool planesSet_ = false;
};

}  // namespace zib
