#pragma once
// One step of a plot as it runs: made from the step's action type, told to
// act once with the step's target and parameters, it reports back when it
// is complete (at once, after the step's delay, or when something in the
// world has happened). Between its completion and the chapter's end it
// keeps its effects, so that a skip can undo them. Delayed completions run
// on the game scheduler and so wait while the battle is paused; skip and
// destroy cancel them. Main thread only.
//
// Parameters ("var") are fields split at "|", sub-fields at ","; times in
// them are milliseconds; the step's own delay arrives in seconds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace zib {

class GameScene;
class Unit;

enum ActionType {
    CREATE_MOB = 0,
    TALK_DIALOG = 1,
    END_PLOT = 2,
    TRIGGER_GUIDE = 3,
    NPC_ATTACK = 4,
    MOB_DIE = 5,
    HIDE_TALK_DIALOG = 6,
    DELAY = 7,
    TO_MENU_SCENE = 8,
    TRANSITION_EFFECT = 9,
    TALK_SCENE = 10,
    MOVE_CAMERA = 11,
    SCENE_EFFECT = 12,
    SHAKE = 13,
    SET_FACE = 14,
    PLAY_STATE_ANIM = 15,
    SCENE_FADE_IN = 19,
    SCENE_FADE_OUT = 20,
    PLAY_ANIMATION = 21,
    SET_TARGET_ACTION = 22,
    LOCK_CAMERA = 23,
    TALK_POP = 24,
    CLOSE_TALK_POP = 25,
    SCENE_SCALE = 26,
    PLAY_BGM = 27,
    STOP_BGM = 28,
    PLAY_EFFECT_SOUND = 29,
    CREATE_NPC = 30,
    CHANGE_CAMERA_FOCUS = 31,
    SET_TARGET_POS = 32,
    REMOVE_TARGET = 33,
    VISIBLE_BATTLE_UI = 34,
    CHECK_INPUT = 35,
    TRANS_TOP_BOTTOM_BG = 36,
    RESERVE_TOP_BOTTOM_BG = 37,
    TARGET_MOVE_TO = 38,
    TARGET_VISIBLE = 39,
    BATTLE_SCENE_RIPPLE = 40,
    REMOVE_SCREEN_ANIM = 41,
    REMOVE_SCENE_EFFECT = 42,
};

class ActionClip : public eng::Ref {
public:
    using CompleteCallBack = std::function<void(ActionClip*)>;

    ActionClip() = default;
    ~ActionClip() override;

    virtual bool init() { return true; }
    // Keeps target and var (both outlive the clip), then completes after
    // delay seconds.
    virtual void action(const std::string* target, const std::string* var, float delay);
    // Right after the completion (the player calls it).
    virtual void end() {}
    // The chapter's end: a pending completion is cancelled, target and var
    // forgotten; nothing of the clip's callbacks reaches it afterwards.
    virtual void destroy();
    // Before the chapter plays: skeletons the step will need join the
    // package loader's current load.
    virtual void preLoad(const std::string* /*target*/, const std::string* /*var*/) {}
    // The chapter is skipped: a pending completion is cancelled and the
    // clip undoes what it did.
    virtual void skip();
    // Tells the completion callback (once a delayed completion fires).
    virtual void doActionComplete(float dt);

    // At once for a delay of 0 (or less), else after delay seconds of game
    // time, once.
    void actionComplete(float delay);
    void setActionCompleteCallBack(CompleteCallBack callback) {
        completeCallback_ = std::move(callback);
    }
    bool isCompletePending() const;

    // "boss": the first boss among the mobs; "self": the hero; anything
    // else: the mob, else the NPC, whose id written in decimal is the name.
    // Null when none matches or no battle world exists.
    static Unit* getTarget(const std::string& name);
    static GameScene* world();

    // The fields of var at "|" (none for an empty or absent var).
    static std::vector<std::string> fields(const std::string* var);
    // Field i of f, or the empty text past its end.
    static const std::string& fieldAt(const std::vector<std::string>& f, size_t i);
    // Logs a step of the given type whose var has fewer than need fields:
    // it goes on with the defaults for the rest.
    static void logShortVar(int type, const std::vector<std::string>& f, size_t need);
    const std::string& targetText() const;
    const std::string& varText() const;

protected:
    // Expires with destroy: callbacks handed to others check it.
    std::weak_ptr<char> token() const { return alive_; }
    const std::string* target_ = nullptr;
    const std::string* var_ = nullptr;
    float delay_ = 0.0f;
    bool done_ = false;

private:
    CompleteCallBack completeCallback_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

class ActionClipFactory {
public:
    // The clip of that action type (autoreleased); 16-18 and types outside
    // 0-42 give a plain clip that only waits its delay.
    static ActionClip* make(int type);
};

}  // namespace zib
