#pragma once
// The battle world of one level: a plain object owned by its battle scene and
// deleted with it. It owns the units of the battle in per-kind lists, steps
// them once per battle frame, keeps the battle clock and state, and answers
// the units' queries (who is hostile, where the ground is). Objects removed
// during a frame are deleted at the start of the next; units that entered
// during a frame join at its end. Main thread only.
//
// not built yet: projectiles, pickups, reactors, NPCs, pending spawns,
// portals, map changes, the level flow, the HUD, the combo's expiry and
// display, slow motion, the hit-stop timeline, the dark-map cover, the charm
// effect and the battle's end; the map is a flat ground.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/event.h"

namespace eng {
class Node;
}
namespace skel {
class SkeletonNode;
}

namespace zib {

class BattleScene;
class Camera;
class GroupBuff;
class Map;
class Object;
class Unit;

// What the battle world counts of one battle.
struct BattleStatistics {
    int damageToMobs = 0;
    int damageToHero = 0;
    int highestCombo = 0;
};

class GameScene {
public:
    // A hit-stop the units asked for.
    struct HitStop {
        float duration = 0.0f;
        float scale = 0.0f;
    };

    enum BattleState { READY = 0, RUNNING = 1, HERO_DYING = 2, COMPLETE = 3 };

    GameScene(int levelId, BattleScene* scene);
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    virtual ~GameScene();

    int getLevelId() const { return levelId_; }
    BattleScene* getBattleScene() const { return scene_; }

    // 0 ready, 1 running, 2 hero dying, 3 complete.
    int battleState = READY;

    // Ready -> running, with the hero.
    void battleStart();
    // Pauses the battle on the game scheduler (with the flag also showing the
    // pause background), then saves. It always pauses.
    void battlePause(bool withBack);
    void battleResume();
    // Ends the battle-only buffs of the living mobs.
    void endRemoveBuff();

    // One battle frame: the clock, the removals of the last frame, every
    // unit and mob, the moving platforms, the units that entered, and last
    // the frame's joystick events.
    void update(float dt);

    // ---- Objects ------------------------------------------------------------
    // A unit entering the battle (its enterScene): mobs join their list at
    // once, other units at the end of the frame. The world takes the unit.
    void enter(Unit* unit);
    // Queued; the unit is exited and deleted at the start of the next frame
    // (once, however often it was queued).
    void removeUnit(Unit* unit);
    void removeMob(Unit* mob);
    void removePet(Unit* pet);
    // Null while no hero exists.
    Unit* heroUnit() const { return hero_; }
    const std::vector<Unit*>& getUnits() const { return units_; }
    const std::vector<Unit*>& getMobs() const { return mobs_; }
    // Appends the units, then the mobs, then the special mobs hostile to
    // object; entering units are left out.
    void getOppositeUnits(const Object* object, std::vector<Unit*>& out) const;

    // Takes the group buff; null when its id is held (the new one is kept
    // by nobody and deleted).
    GroupBuff* addGroupBuff(std::unique_ptr<GroupBuff> buff);
    GroupBuff* getGroupBuff(int id) const;

    // ---- The stage ------------------------------------------------------------
    Map* getMap() const { return map_.get(); }
    // Replaces the map; units find their contact afresh in the next frame.
    void setMap(std::unique_ptr<Map> map);
    bool isMapChanged() const { return mapChanged_; }
    // Whether the hero may touch several platforms at once.
    bool isMultiPlatform() const { return multiPlatform_; }
    void setMultiPlatform(bool on) { multiPlatform_ = on; }
    Camera* getCamera() const { return camera_.get(); }
    // The walkable x range, 60 inside the map's edges.
    void getCurrentBoundary(float& right, float& left) const;
    float minZ() const;
    float maxZ() const;

    // Battle seconds while running.
    float getBattleTime() const { return battleTime_; }

    // ---- What units tell the world -------------------------------------------
    // A unit died: in states 1-2 a mob not on the hero's side counts a kill.
    void unitDie(Unit* unit);
    int getKillCount() const { return kills_; }
    void updateBloodBar(int type, int oldPercent, int newPercent);
    void enableWarning(bool on) { warningOn_ = on; }
    bool isWarningOn() const { return warningOn_; }
    void updateSpBar(int oldSp, int newSp);
    void updateSpBtn(int sp);
    // A unit's hit-point bar joins the battle layer (z 3).
    void addUnitHpBar(eng::Node* node);
    // count -1 loops; otherwise once, then the callback and the node goes.
    void playSkeletonAnim(skel::SkeletonNode* node, const std::string& animation, int count,
                          std::function<void()> callback);
    void playSkeletonAnimOnlyOne(skel::SkeletonNode* node, const std::string& animation, int count);

    // not built yet: revives the hero at once (a revive offer), removes the
    // shadow overlay, applies the hero's blessings again and runs the battle
    // on (or ends it, when it was complete). Meanwhile logged.
    void heroRevive();
    // not built yet: the hero's new level on the HUD (with show, the level-up
    // effect too). Meanwhile nothing.
    void updateHeroLv(bool show);
    // The end of automatic fishing: every pet of the world (type code 8) not
    // in state 34 enters it.
    // not built yet: the world's pets; meanwhile logged "petsEndAutoFishing".
    void endPetsAutoFishing();

    void setPortalsActivate(bool on) { portalsActive_ = on; }
    bool portalsActive() const { return portalsActive_; }
    void playPortalsGo() { ++portalsGo_; }
    int portalsGoCount() const { return portalsGo_; }

    // ---- Combat feedback --------------------------------------------------------
    // While the battle runs, a hit by the hero's side: the combo goes up by
    // one at the battle clock and the highest combo follows it.
    void incComboNumber(int camp);
    // Hits of the current combo.
    int getComboCount() const { return comboCount_; }
    float getComboTime() const { return comboTime_; }
    BattleStatistics& getStatistics() { return statistics_; }
    const BattleStatistics& getStatistics() const { return statistics_; }
    // Units and mobs run at scale for duration seconds (0.02 when 0 or
    // less); the requests are kept in order.
    void setUnitsTimeScale(float duration, float scale);
    const std::vector<HitStop>& hitStops() const { return hitStops_; }
    // Darkens the map (true) or restores it.
    void darkMap(bool on) { mapDark_ = on; }
    bool isMapDark() const { return mapDark_; }
    // The hero's hit flourish.
    void playCharming() { ++charmings_; }
    int charmingCount() const { return charmings_; }

private:
    void cleanRemoved(std::vector<Unit*>& live, std::vector<Unit*>& removed);
    void cleanup();
    void addUnitSprite(Unit* unit, int zGroup);
    void createHero();

    int levelId_;
    BattleScene* scene_;  // the owner
    std::unique_ptr<Map> map_;
    std::unique_ptr<Camera> camera_;
    bool mapChanged_ = false;
    bool multiPlatform_ = false;
    float battleTime_ = 0.0f;
    int kills_ = 0;
    bool warningOn_ = false;
    // Owned through units_ (or enteringUnits_ before it joins).
    Unit* hero_ = nullptr;
    // Owned, each once.
    std::vector<Unit*> enteringUnits_;
    std::vector<Unit*> units_;
    std::vector<Unit*> mobs_;
    std::vector<Unit*> specialMobs_;
    // Queued for deletion at the next frame; owned through the live lists.
    std::vector<Unit*> removedUnits_;
    std::vector<Unit*> removedMobs_;
    std::map<int, std::unique_ptr<GroupBuff>> groupBuffs_;
    // The running only-one animation, retained.
    skel::SkeletonNode* onlyOneAnim_ = nullptr;
    std::unique_ptr<EventListener> heroLanded_;
    bool portalsActive_ = false;
    int portalsGo_ = 0;
    BattleStatistics statistics_;
    int comboCount_ = 0;
    float comboTime_ = 0.0f;
    std::vector<HitStop> hitStops_;
    bool mapDark_ = false;
    int charmings_ = 0;
};

}  // namespace zib
