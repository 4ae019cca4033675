#pragma once
// The battle world of one level: a plain object owned by its battle scene and
// deleted with it. It owns every scene object of the battle in per-kind
// lists, runs the battle frame in a fixed order, keeps the battle clock, the
// time limit and the battle state, and answers the combat code's queries
// (who is hostile, whether a mob is left, where the stage ends).
//
// Objects that enter during a frame join their lists at its end (mobs,
// friendly mobs and special mobs at once); objects whose removal is asked
// stay alive and updated until the start of the next frame, where each is
// exited and deleted once, however often it was queued. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/lotto_manager.h"
#include "engine/base/geometry.h"
#include "util/slow_motion.h"
#include "world/battle_statistics.h"
#include "world/event.h"
#include "world/object.h"

namespace eng {
class Node;
}

namespace skel {
class SkeletonNode;
}

namespace zib {

class BattleScene;
class BattleUILayer;
class Camera;
class CharInfo;
class FriendlyMob;
class GameObject;
class GroupBuff;
class InputLayer;
class Map;
class Mob;
class Npc;
class PickupObj;
class Portal;
class Reactor;
class Unit;
struct CutSceneData;
struct LevelData;
struct NpcData;
struct PortalData;
struct SceneData;
struct SpawnMob;
struct SpawnReactor;

class GameScene {
public:
    // The hit-stop's timeline: the units take the scale once the start timer
    // has run out, and get their own time scale back once the resume timer
    // has run out after it.
    struct HitStop {
        float startTimer = 0.0f;
        float resumeTimer = 0.0f;
        float scale = 1.0f;
        bool running() const { return startTimer > 0.0f || resumeTimer > 0.0f; }
    };

    enum BattleState { READY = 0, RUNNING = 1, HERO_DYING = 2, COMPLETE = 3 };
    // The third of a three-area map the hero is in.
    using AreaState = int;

    // Timed spawns: owned by the world until they enter, deleted with it.
    struct PendingMob {
        float delay = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        Unit* mob = nullptr;
        int effectKind = 0;
        std::string effectName;
        // -1 left, anything else right.
        int facing = 1;
    };
    struct PendingReactor {
        float delay = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        GameObject* reactor = nullptr;
    };
    struct PendingNpc {
        float delay = 0.0f;
        int facing = 1;
        float x = 0.0f;
        float y = 0.0f;
        Unit* npc = nullptr;
    };

    // The world of the level; scene (the owner) may be null for a world
    // without its scene. No object exists yet.
    GameScene(int levelId, BattleScene* scene);
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    // Slow motion off, every object exited and deleted (pending spawns
    // included), the level forgotten.
    virtual ~GameScene();

    // Installs the map of the level's first scene (the lowest scene id);
    // false when that map cannot be read. A level without scenes stands on
    // a bare ground (logged).
    virtual bool init();
    // Replaces the stage with the named map: the old scene's characters
    // (NPCs, friendly, special and live mobs) are deleted at once, without
    // their deaths, with every spawn still waiting; its stage leaves the
    // planes (pickups and projectiles stay). The scene's map configuration
    // is applied, the new map is read and staged on the battle scene's
    // planes (without a battle scene only its platforms and portals exist);
    // then the scene's NPCs (fixed, and a few drawn), its reactors not yet
    // destroyed, its portals with the scene's links and its special mobs;
    // the magic weapons act, the scene is locked, counted, and its music
    // plays. False, with no map left, when the map cannot be read.
    virtual bool changeMap(const std::string& mapName);
    // The black cover of a scene change: it fades in over 0.3 s, then sends
    // flow 12 (the level flow changes the scene on it); meanwhile the hero
    // is guarded (buff 1020, 0.3 s invincible). Replaces an older cover.
    void enterChangeEffect();
    // The cover fades out over 0.3 s, sends flow 13 and goes.
    void exitChangeEffect();
    bool isChangingScene() const { return changingScene_; }
    // Exits and deletes every object the world holds; the shader manager
    // forgets every unit.
    void cleanup();

    int getLevelId() const { return levelId_; }
    // The level's record; null when the content store has none.
    const LevelData* getLevelData() const { return levelData_; }
    BattleScene* getBattleScene() const { return scene_; }

    // ---- The frame -----------------------------------------------------------
    // One battle frame in 20 steps: the map; slow motion; the clock and the
    // time limit; the deletion of the objects removed last frame (units,
    // projectiles, pickups, reactors, NPCs, mobs, friendly mobs); the updates
    // (units, projectiles, NPCs, mobs, friendly mobs, special mobs, pickups,
    // reactors, portals, moving platforms), each over its list as it stood
    // when its pass began; the admission of what entered; debug boxes; the
    // camera; the combo; the level flow; the cooldown display; the unit
    // shadows; the pending mobs, reactors and NPCs; group buffs; the HUD's hp
    // animation; hit-stop; the plot; last the frame's joystick events are
    // cleared. A dt of 0 or less (or not finite) does nothing.
    void update(float dt);

    // ---- Battle state ----------------------------------------------------------
    // 0 ready, 1 running, 2 hero dying, 3 complete.
    int battleState = READY;
    // Ready -> running (once): the guide level's stand-in profile, the
    // hero and its controller, the scene scale, the return place of a
    // memento, a companion, the camera, the battle scene's own start, the
    // town blessings, the battle items, then the analytics ("LFT_<id>" on a
    // first entry) and the magic weapons' start.
    void battleStart();
    bool isBattleComplete() const { return battleState == COMPLETE; }
    // Running -> hero dying (not once complete).
    void enterDie();
    // The hero's death ended: deaths + 1, its buffs gone, the battle
    // paused with the back; then in a trial panel 43 (its last level) or 34,
    // in a boss rush panel 47, elsewhere the revive dialog.
    void heroDie();
    // The level is finished: while the hero is dying the end waits for his
    // revive (state 3); otherwise the end plot is asked for and, when none
    // plays, the end runs at once. The end runs once per battle, however
    // often this is called.
    void battleEnd();
    // The end itself: the completion and award, the end's slow motion, the
    // zoom back to 1.0 (then 0.6 s) or a 0.3 s wait, then scaleEndCallback;
    // the save. Once per battle.
    void _battleEnd();
    // The battle layer's size and anchor back as the end found them, then
    // the success overlay.
    void scaleEndCallback();
    // State 3, hp percent, the grade, the award, the records, every mob's
    // death, the level finished, the level mail, the battle items back.
    // Once per battle.
    void battleComplete();
    // The level's gold and experience by grade, the first-clear and the
    // grade draws into the bag, each accepted reward recorded with its slot;
    // a reward the bag refuses is told (prompt and log). Once per battle.
    void getBattleAward();
    bool isAwarded() const { return awarded_; }
    // Back to the memento's level or the menu, the battle items back (saved).
    void battleFailed();
    // The player leaves: the mission fails with "user quit", then
    // battleFailed.
    void battleQuit();
    // on: outside safe levels and the town, the ids of the equipped battle
    // items join the list (up to 5, each once). off: each listed id goes
    // back to the bar; with save a change is written. The list is kept.
    void setMagicItems(bool on, bool save);
    const std::vector<int>& getMagicItems() const { return magicItems_; }
    // Clears the reward (no draw).
    void lotto(Reward& reward, bool flag);
    // The prologue overlay: in levels 1, 6, 11, 16 and 21 language texts
    // id / 5 and id / 5 + 94, elsewhere the level's name alone.
    void showPrelog();
    // The guide level plays on a stand-in profile.
    bool isGuide() const { return guide_; }
    // While stopped the battle clock does not advance.
    void stopTime() { clockStopped_ = true; }
    void stopTime(bool stop) { clockStopped_ = stop; }
    void statisticTimeToZero() { statistics_.battleTime = 0.0f; }
    // Seconds; 0 is no limit.
    void setTimeLitmit(float seconds) { timeLimit_ = seconds; }
    void incTimeLimit(float seconds) { timeLimit_ += seconds; }
    float getTimeLimit() const { return timeLimit_; }
    float getBattleTime() const { return statistics_.battleTime; }
    BattleStatistics& getStatistics() { return statistics_; }
    const BattleStatistics& getStatistics() const { return statistics_; }

    // Pauses the battle scene (always; with the white back when asked), then
    // saves.
    void battlePause(bool withBack);
    void battleResume();
    // Pauses with the back and shows the account overlay.
    void battleAccount();
    // The cut-scene dialog (fresh: a new one; otherwise the shown one is
    // updated) and its removal.
    void showDialog(const CutSceneData* cutScene, bool fresh);
    void clearDialog();
    // Cleared when the boss cut-scene dialog has been called.
    bool bossDialogFlag = true;

    // ---- Objects ------------------------------------------------------------------
    // What an object's onEnterScene hands the world (the caller passes
    // itself), by kind: the hero, pets, assist units and companions wait for
    // the end of the frame, mobs join at once (a mob of the friendly side
    // joins the friendly mobs); projectiles, pickups, reactors and NPCs wait
    // for the end of the frame. The world takes the object and shows its
    // display on the battle layer.
    void enter(Object* object);
    // The special mobs' entry (their kind is the mobs'): at once.
    void enterSpecialMob(Unit* mob);
    // A unit waits for the end of the frame and is registered with the
    // shader manager (how the hero, pets, assist units and companions enter).
    void addUnit(Unit* unit);

    // What an object's preExitScene hands the world: its display leaves the
    // battle layer.
    void exit(Object* object);

    // Removal requests: the object stays alive and in its list until the
    // start of the next frame, where it is exited and deleted (once).
    void removeUnit(Unit* unit);
    // Also takes the pet's shadow off the battle layer at once.
    void removePet(Unit* pet);
    void removeMob(Unit* mob);
    void removeFriendlyMob(Unit* mob);
    void removeProjectile(GameObject* projectile);
    void removePickupObj(Object* pickup);
    void removeReactor(GameObject* reactor);
    void removeNpc(Unit* npc);
    // Every live pickup of that item goes, as if collected (once each).
    void removePickupObjsByItemId(int itemId);

    // The world takes each pending spawn; it enters once its delay has run
    // out during a frame.
    void addPendingMob(const PendingMob& pending);
    void addPendingReactor(const PendingReactor& pending);
    void addPendingNpc(const PendingNpc& pending);
    const std::vector<PendingMob>& getPendingMobs() const { return pendingMobs_; }
    const std::vector<PendingReactor>& getPendingReactors() const { return pendingReactors_; }
    const std::vector<PendingNpc>& getPendingNpcs() const { return pendingNpcs_; }
    // Facing (-1 left, anything else right), entry at (x, y, 0), then the
    // mob's entry effect of that kind.
    void mobEnterScene(Unit* mob, float x, float y, int effectKind, const std::string& effectName,
                       int facing);

    // ---- Making mobs ----------------------------------------------------------------
    // A mob of that MobData id, numbered from one counter for every mob the
    // world makes, initialised; it waits delay seconds as a pending spawn,
    // then enters at (x, y, 0) with the entry effect and facing (the depth
    // argument is not used). Null, nothing made, when its init fails.
    Mob* genMob(int mobId, float x, float y, float z, float delay, int effectKind,
                const std::string& effectName, int facing);
    // The same, entering at once.
    Mob* genMob(int mobId, float x, float y, int effectKind, const std::string& effectName,
                int facing);
    // A delayed mob at the map's mob spawn point of that index: a point of
    // type 1 stands from the hero (his x + its x offset; the ground's top +
    // its y offset - 5), any other at its own x and y. Null, logged, for an
    // index the map lacks.
    Mob* genMobBySpawn(int mobId, int spawnIndex, float delay, int effectKind,
                       const std::string& effectName, int facing);
    // Special mobs (numbers from 500) entering at once at the mob spawn
    // points their lines name; a line whose point or mob cannot be had is
    // logged and skipped.
    void genSpecialMobs(const std::vector<SpawnMob>& spawns);
    // A friendly mob (numbers from 600) entering at once at (x, y, 0),
    // facing right, without an entry effect; null when its init fails.
    FriendlyMob* genFriendlyMob(int mobId, float x, float y);
    // The companion of a magic weapon (the next companion number, from 300),
    // owned by the hero, entered behind it at (x, y) plus its offsets; null
    // when it cannot be made (no such weapon, record or skeleton).
    Unit* genElves(int weaponId, float x, float y);
    // The current companion leaves; outside trial levels one of the equipped
    // weapons, picked at random, brings its companion, at (x, y) or, when
    // both are 0, at the hero. Returns it or null.
    Unit* randomOneElves(float x, float y);

    // ---- Non-player characters ------------------------------------------------------
    // An NPC of that id (numbers from 1) waiting delay seconds, then
    // entering at (x, y, 0) with the facing (-1 left) and its display turned
    // by rotation degrees. Null, nothing made, for an id without a record,
    // a unique NPC whose scene reward is taken, or in a trial an NPC of
    // interaction 13 whose weapon piece is owned already.
    Npc* genNpc(int npcId, float x, float y, float delay, int facing, float rotation);
    // The same at the map's NPC point of that index (null, logged, when the
    // map lacks it).
    Npc* genNpc(int npcId, int spawnIndex, float delay, int facing, float rotation);
    // Up to two of the scene's random NPC lines, drawn uniformly, each once,
    // among those whose conditions hold; none in a passed scene.
    void genRandNpc(const SceneData& scene);

    // ---- Reactors -------------------------------------------------------------------
    // A reactor of the record (trap movement a, b, c): it enters at once, or
    // with smoke after the "afi_smoke" puff at (x, y) and 0.2 s. Null,
    // logged, when it cannot be made.
    Reactor* addReactor(int reactorId, float x, float y, float z, bool withSmoke, int unused, int a,
                        int b, int c);
    // Every reactor goes; then one per line at the map's item point it
    // names, on the mobs' side (250); lines whose point the map lacks are
    // logged and skipped.
    void showReactors(const std::vector<SpawnReactor>& spawns);
    // Every reactor, waiting ones included, is exited and deleted.
    void clearReactors();

    // ---- Pickups --------------------------------------------------------------------
    // What a drop asked of the pickup factory: each pickup's item, count and
    // size factor, in order.
    struct PickupMade {
        int itemId = 0;
        int count = 0;
        float scale = 1.0f;
    };
    // One drop: its rewards, where (the source's x + dx, its y), and the
    // pickups asked for.
    struct PickupDrop {
        std::vector<Reward> rewards;
        float x = 0.0f;
        float y = 0.0f;
        std::vector<PickupMade> made;
    };
    // The rewards fall as pickups from the source: from an NPC (kind 11)
    // as many copies of each as the magic weapons give (size 1.5); else one
    // pickup per reward whose item has a row, its count times the
    // weapons' multiplier (type-14 items, or money), size 2.0 when that is
    // above 1. Nothing without a source.
    void genPickupObjs(const std::vector<Reward>& rewards, const Object* source, float dx);
    // One pickup of the item at (x, y) with depth z, size 1.
    PickupObj* genPickupObjs(int itemId, int count, float x, float y, float z);
    // The drops of this battle, in order.
    const std::vector<PickupDrop>& pickupDrops() const { return pickupDrops_; }
    // Every pickup and projectile is exited and deleted, their removal
    // queues emptied.
    void clearDropoutObjs();

    // Null while no hero exists (the battle start makes it).
    Unit* heroUnit() const { return hero_; }
    Unit* getElves() const { return elves_; }
    const std::vector<Unit*>& getUnits() const { return units_; }
    const std::vector<Unit*>& getMobs() const { return mobs_; }
    const std::vector<Unit*>& getFriendlyMobs() const { return friendlyMobs_; }
    const std::vector<Unit*>& getSpecialMobs() const { return specialMobs_; }
    const std::vector<GameObject*>& getProjectiles() const { return projectiles_; }
    const std::vector<Object*>& getPickups() const { return pickups_; }
    const std::vector<GameObject*>& getReactors() const { return reactors_; }
    const std::vector<Unit*>& getNpcs() const { return npcs_; }

    // ---- Queries --------------------------------------------------------------------
    // Appends the units, then the live mobs, then the special mobs that
    // object is hostile to; entering units are left out, out is not cleared.
    // Worked out once for each side until the lists or a side change.
    void getOppositeUnits(const Object* object, std::vector<Unit*>& out) const;
    // Appends the live NPCs that can be attacked.
    void getAttackableObject(const Object* object, std::vector<Unit*>& out) const;
    // Appends the live NPCs, then the reactors, that can be attacked: what a
    // hero's hit may strike besides the hostile units.
    void getAttackableObject(const Object* object, std::vector<GameObject*>& out) const;
    // Appends the living mobs whose bodies push (MobData flag 0x4).
    void getBodyCollisionObj(std::vector<Unit*>& out) const;
    // No spawn pending and no live mob alive.
    bool isNoMob() const;
    // The hero when its identity is guid, else the first live mob with it.
    Unit* findUnitByGuid(const GUID& guid) const;
    void foreachMob(const std::function<void(Unit*)>& fn) const;
    // Every living mob dies.
    void killMobs();
    void provokeTogether();
    // Ends the battle-only buffs of the living mobs.
    void endRemoveBuff();
    // The level's kind is not 0.
    bool isDungeon() const;
    // The level's kind (0 when the content store does not know the level).
    int levelKind() const;
    bool isLoopMap() const;
    AreaState getAreaState() const { return areaState_; }
    void setAreaState(AreaState s) { areaState_ = s; }

    // ---- The stage --------------------------------------------------------------------
    Map* getMap() const { return map_.get(); }
    // The scene record of the map in place; null without one.
    const SceneData* getCurrentSceneData() const { return currentScene_; }
    // Replaces the map; units find their contact afresh in the next frame.
    void setMap(std::unique_ptr<Map> map);
    // Set by a map change; seen by the units in the frame that follows it.
    bool isMapChanged() const { return mapChanged_; }
    void clearMapChanged() { mapChanged_ = false; }
    // Whether the hero may touch several platforms at once.
    bool isMultiPlatform() const { return multiPlatform_; }
    void setMultiPlatform(bool on) { multiPlatform_ = on; }
    Camera* getCamera() const { return camera_.get(); }

    // ---- The camera and the view scale ------------------------------------------------
    // The battle layer's scale (1 at first); the camera works in scaled
    // map points.
    float getSceneScale() const { return sceneScale_; }
    // A new scale anchors the battle layer at its corner and scales it.
    void setSceneScale(float scale);
    // The configured scene scale (the scene's map configuration).
    void initConfig();
    // Forgets where the camera stood for the planes' parallax: a new map's
    // planes start aligned from the layer origin.
    void resetLastCameraPos() {
        lastCameraX_ = 0.0f;
        lastCameraY_ = 0.0f;
    }
    // Zooms the battle layer around the hero to scale over duration seconds,
    // waits delay seconds, then calls callback (may be empty). Nothing
    // without a map or with an empty map size.
    void scaleTo(float scale, float duration, float delay, std::function<void()> callback);
    // The map's action rectangle: right and left edges; maxY and minY are
    // both its bottom edge, and so are maxZ and minZ (depth is pinned).
    float maxX() const;
    float minX() const;
    float maxY() const;
    float minY() const;
    float maxZ() const { return maxY(); }
    float minZ() const { return minY(); }
    // The walkable x range, 60 inside the map's edges.
    void getCurrentBoundary(float& right, float& left) const;
    // x into [minX + 60, maxX - 60], z into [minZ, maxZ].
    void trimXZ(float& x, float& z) const;
    // Of a three-area map: 896, 1792 or 2688 (right) and 0, 896 or 1792
    // (left).
    float maxCurrentX() const;
    float minCurrentX() const;
    eng::Vec2 getPlatGroundSpawnPoint() const;
    // (0, 0) without a map.
    eng::Size getCurrentMapSize() const;

    // ---- The HUD and the controls (skipped while they are absent) --------------------------
    // The battle scene's HUD; null before the battle starts.
    BattleUILayer* getBattleUI() const;
    InputLayer* getInputLayer() const;
    // The boss bar's flag is false only in levels 2501 and 2502.
    void updateBossBar(int oldHp, int newHp, int maxHp, const std::string& name,
                       const std::string& icon);
    // The hero's bar, for unit kind 3 only.
    void updateBloodBar(int type, int oldPercent, int newPercent);
    // Both values unchanged to the HUD, which shows the second.
    void updateSpBar(int oldSp, int sp);
    void updateSpBtn(int sp);
    void updateHeroLv(bool flag);
    // On the battle layer at z 3.
    void addUnitHpBar(eng::Node* bar);
    void enableWarning(bool on);
    bool isWarningOn() const { return warningOn_; }
    // The hero's hit flourish (counted, then shown by the battle scene).
    void playCharming();
    int charmingCount() const { return charmings_; }
    // A world boss's bar and name: the HUD shows none of them.
    void updateWorldBossBar(int /*hp*/, int /*maxHp*/) {}
    void setWorldBossName(const std::string& /*name*/) {}
    void updateBonus() {}
    // Effects and music volume from the archive's switches.
    void resetMusicVolume();

    // ---- What units tell the world -------------------------------------------------------
    // A unit died: in states 1-2 a mob not on the hero's side counts a kill;
    // the kill that finishes the level ends the battle (battleEnd).
    void unitDie(Unit* unit);
    int getKillCount() const { return statistics_.kills; }
    // count -1 loops; otherwise once, then the callback and the node goes
    // (released at the start of the next frame). On the battle layer.
    void playSkeletonAnim(skel::SkeletonNode* node, const std::string& animation, int count,
                          std::function<void()> callback);
    // Refused (the node is not used) while the previous one it played is
    // still playing.
    void playSkeletonAnimOnlyOne(skel::SkeletonNode* node, const std::string& animation, int count);
    bool isOnlyOnePlaying() const { return onlyOneAnim_ != nullptr; }

    // ---- Combat feedback --------------------------------------------------------
    // While the battle runs, a hit by the hero's side: the combo goes up by
    // one at the battle clock and the highest combo follows it.
    void incComboNumber(int camp);
    // Hits of the current combo.
    int getComboCount() const { return comboCount_; }
    // The combo ends once more than 7 s of battle time passed since its last
    // hit (the frame asks), or at once with force; the HUD's counter goes.
    void updateComboNumber(bool force);
    float getComboTime() const { return comboTime_; }
    // A hit-stop: 0.02 s from now the units (not the companions) and the
    // live mobs run at scale, for duration seconds (0.02 when 0 or less). A
    // running one is ended first.
    void setUnitsTimeScale(float duration, float scale);
    const HitStop& hitStop() const { return hitStop_; }
    // The hit-stop's scale on the units but the companions, and the live
    // mobs.
    void updateUnitsTimeScale();
    // Every unit and live mob stands still (time scale 0); with keepHero the
    // hero and the companions go on.
    void stopUnits(bool keepHero);
    // Units and live mobs back at their own time scale; no hit-stop runs.
    void resumeUnitsTimeScale();
    // Slow motion of the whole game (types 0-3), advanced by the frame.
    void startSlowMotion(int type, float seconds);
    void resetSlowMotion();
    const SlowMotion& getSlowMotion() const { return slowMotion_; }
    // Darkens the map under every map object (true) or takes the cover away;
    // only while the battle scene exists.
    void darkMap(bool on);
    bool isMapDark() const;

    // A revive offer taken: the hero revives, the overlay goes, his town
    // blessings apply again and the battle runs on; an end that waited for
    // him runs now. After the battle's completion nothing changes.
    void heroRevive();
    // The end of automatic fishing: every pet of the world (type code 8) not
    // in state 34 enters it.
    void endPetsAutoFishing();

    // Of kind 2 only: stores the group buff under its id and applies it.
    // Null (the buff deleted unapplied) for another kind or a held id.
    GroupBuff* addGroupBuff(std::unique_ptr<GroupBuff> buff, int kind);
    // Of kind 2 only: the stored buff is taken off its units and deleted.
    void removeGroupBuff(int id, int kind);
    GroupBuff* getGroupBuff(int id) const;

    // ---- Portals (the map's, by name) --------------------------------------------------
    // The first portal of the links whose canChangeScene holds, once no mob
    // is left; null otherwise.
    Portal* checkEnterPortal(const std::vector<PortalData>& links, eng::Vec2 position);
    // Null for a name the map lacks.
    Portal* getPortByName(const std::string& name) const;
    // The lower-left corner of the portal's rect; (0, 0) for a name the map
    // lacks.
    eng::Vec2 getPortPos(const std::string& name) const;
    // Every portal's activation flag; switching on also opens every live
    // portal point (reactor kind 4) of the scene.
    void setPortalsActivate(bool on);
    void playPortalsGo();

    // ---- Debug drawing (the "visualbox" option) ----------------------------------------
    // A rectangle of positive area as a translucent red polygon on the
    // battle layer, remembered until cleanDebugBox.
    void drawDebugBox(const Rect2D& box);
    void cleanDebugBox();
    void drawAttackBox();
    void drawBodyBox();
    void showWalkArea();
    // A dot named "debug" on the battle layer.
    void drawDebugPoint(float x, float y);
    void cleanDebugDisplay();

private:
    template <typename T>
    void cleanRemovedObjects(std::vector<T*>& live, std::vector<T*>& entering,
                             std::vector<T*>& removed);
    void updatePendingSpawns(float dt);
    void updateClock(float dt);
    void updateCamera(float dt);
    void updateComboNumber(float dt);
    void updateHitStop(float dt);
    // Each stored group buff's frame, in id order.
    void updateGroupBuffs(float dt);
    void addUnitSprite(Unit* unit, int zGroup);
    void removeUnitSprite(Unit* unit);
    void showNode(eng::Node* node, int z);
    void createHero();
    bool npcIsWanted(const NpcData& data) const;
    PickupObj* makePickup(PickupDrop& drop, int itemId, int count, float scale);
    // Exits every object of the list, then deletes them.
    template <typename List>
    void dropAll(List& list);
    void releaseChangeCover();
    Mob* makeMob(int mobId, int number);
    // Deletes the NPCs, friendly, special and live mobs at once (a map
    // change), with their removal queues and every pending spawn.
    void deleteSceneCharacters();
    // The old map's nodes leave the planes, in the order they were staged.
    void takeMapOffStage();
    // The scene record whose map this is.
    const SceneData* sceneOfMap(const std::string& mapName) const;
    bool holds(const Object* object) const;
    eng::Node* battleLayer() const;

    int levelId_;
    BattleScene* scene_;  // the owner
    const LevelData* levelData_ = nullptr;
    std::unique_ptr<Camera> camera_;
    float sceneScale_ = 1.0f;
    // Where the camera stood at the previous frame (the parallax steps).
    float lastCameraX_ = 0.0f;
    float lastCameraY_ = 0.0f;
    SlowMotion slowMotion_;
    std::unique_ptr<Map> map_;
    const SceneData* currentScene_ = nullptr;
    bool mapChanged_ = false;
    bool multiPlatform_ = false;
    bool clockStopped_ = false;
    bool warningOn_ = false;
    AreaState areaState_ = 0;
    BattleStatistics statistics_;
    int startTime_ = 0;
    float timeLimit_ = 0.0f;
    // Counts down to the next refresh of the HUD's time meter.
    double meterTimer_ = 0.1;

    // Owned through units_ (or enteringUnits_ before it joins).
    Unit* hero_ = nullptr;
    Unit* elves_ = nullptr;
    // Every object below is owned, each once. An object queued for removal
    // stays in its live (or entering) list until the next frame's clean-up.
    std::vector<Unit*> enteringUnits_;
    std::vector<Unit*> units_;
    std::vector<Unit*> removedUnits_;
    std::vector<Unit*> mobs_;
    std::vector<Unit*> removedMobs_;
    std::vector<Unit*> friendlyMobs_;
    std::vector<Unit*> removedFriendlyMobs_;
    std::vector<Unit*> specialMobs_;
    // The units each side asked about is hostile to, as getOppositeUnits
    // gives them: kept while unitLists_ and the count of side changes stay
    // as they were when it was worked out. Every change to units_, mobs_ or
    // specialMobs_ counts in unitLists_.
    struct HostileList {
        int camp = 0;
        uint64_t lists = 0;
        uint64_t camps = 0;
        std::vector<Unit*> units;
    };
    mutable std::vector<HostileList> hostileLists_;
    uint64_t unitLists_ = 0;
    const std::vector<Unit*>& hostileTo(const Object& object) const;
    std::vector<GameObject*> enteringProjectiles_;
    std::vector<GameObject*> projectiles_;
    std::vector<GameObject*> removedProjectiles_;
    std::vector<Object*> enteringPickups_;
    std::vector<Object*> pickups_;
    std::vector<Object*> removedPickups_;
    std::vector<GameObject*> enteringReactors_;
    std::vector<GameObject*> reactors_;
    std::vector<GameObject*> removedReactors_;
    std::vector<Unit*> enteringNpcs_;
    std::vector<Unit*> npcs_;
    std::vector<Unit*> removedNpcs_;
    // Always empty: mobs, friendly mobs and special mobs join at once.
    std::vector<Unit*> noEntering_;
    std::vector<PendingMob> pendingMobs_;
    std::vector<PendingReactor> pendingReactors_;
    std::vector<PendingNpc> pendingNpcs_;
    std::vector<PickupDrop> pickupDrops_;

    std::map<int, std::unique_ptr<GroupBuff>> groupBuffs_;
    // The debug rectangles of the frame, retained.
    std::vector<eng::Node*> debugBoxes_;
    // The running only-one animation, retained.
    skel::SkeletonNode* onlyOneAnim_ = nullptr;
    std::unique_ptr<EventListener> heroLanded_;
    int comboCount_ = 0;
    float comboTime_ = 0.0f;
    HitStop hitStop_;
    int charmings_ = 0;
    // The scene-change cover while it stands, retained.
    eng::Node* changeCover_ = nullptr;
    bool changingScene_ = false;

    // The battle's start, end and award (game_scene_battle.cpp).
    // The guide level's stand-in profile goes and the player's own is the
    // active one again.
    void putBackProfile();
    // The hero's hp to the HUD as a percent.
    void refreshHeroHp();
    // The player's own profile while the guide level plays on its
    // stand-in (retained), put back when the world goes.
    CharInfo* savedCharInfo_ = nullptr;
    CharInfo* fakeCharInfo_ = nullptr;
    bool guide_ = false;
    // The battle items recorded at the start, in slot order.
    std::vector<int> magicItems_;
    // The end waits for the hero's revive.
    bool endDeferred_ = false;
    // battleEnd, _battleEnd, battleComplete and the award each run once.
    bool endAsked_ = false;
    bool endRan_ = false;
    bool completed_ = false;
    bool awarded_ = false;
    // The battle layer as the end found it, when the end zoom changed it.
    bool layerSaved_ = false;
    eng::Size savedLayerSize_;
    eng::Vec2 savedLayerAnchor_;
    // Expires with the world: the end's delayed calls on the battle layer
    // check it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zib
