#pragma once
// The battle world of one level: a plain object owned by its battle scene and
// deleted with it. Main thread only.
//
// not built yet: the object lists, the per-frame update, spawning, the
// camera, the hero; this holds the battle state and the hooks the game
// context and the application call.
namespace zib {

class BattleScene;
class Unit;

class GameScene {
public:
    enum BattleState { READY = 0, RUNNING = 1, HERO_DYING = 2, COMPLETE = 3 };

    GameScene(int levelId, BattleScene* scene);
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    ~GameScene();

    int getLevelId() const { return levelId_; }
    BattleScene* getBattleScene() const { return scene_; }

    // 0 ready, 1 running, 2 hero dying, 3 complete.
    int battleState = READY;

    // Ready -> running.
    void battleStart();
    // Pauses the battle on the game scheduler (with the flag also showing the
    // pause background), then saves. It always pauses.
    void battlePause(bool withBack);
    void battleResume();
    // Ends the buffs that last only for the battle.
    void endRemoveBuff();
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
    // The hero unit; null while no hero exists.
    Unit* heroUnit() const { return nullptr; }

    void setPortalsActivate(bool on) { portalsActive_ = on; }
    bool portalsActive() const { return portalsActive_; }
    void playPortalsGo() { ++portalsGo_; }
    int portalsGoCount() const { return portalsGo_; }

private:
    int levelId_;
    BattleScene* scene_;  // the owner
    bool portalsActive_ = false;
    int portalsGo_ = 0;
};

}  // namespace zib
