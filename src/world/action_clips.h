#pragma once
// The plot steps, one clip per action type (ActionClipFactory::make). A
// step whose target is not found does what it can without it and
// completes; a short "var" takes the defaults (logged). Main thread only.
#include <string>

#include "engine/base/ref_containers.h"
#include "skeleton/skeleton_node.h"
#include "unit/unit.h"
#include "world/action_clip.h"

namespace zib {

// ---- Dialogue ------------------------------------------------------------------------------

// text|name|side|portrait|scale: the plot layer's talk dialog.
class ActionClipTalkDialog : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

class ActionClipHideTalkDialog : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// text|dx|dy[|size[|ms]]: completes once the last line has shown (2 s a
// line, size 20 by default), plus the delay.
class ActionClipTalkScene : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// text|ms|frame[|dx,dy[|size]]: the target's speech bubble; completes once
// typed, plus the delay. skip closes the target's bubbles.
class ActionClipTalkPop : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

class ActionClipCloseTalkPop : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// ---- Screen --------------------------------------------------------------------------------

class ActionClipTransitionEffect : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// r,g,b|ms
class ActionClipSceneFadeIn : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// ms
class ActionClipSceneFadeOut : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// skeleton|animation|dx|dy|ms: once for ms -1, else looping, removed after
// ms when it is above 0. skip removes it.
class ActionClipPlayAnimation : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void preLoad(const std::string* target, const std::string* var) override;
    void skip() override;
};

class ActionClipRemoveScreenAnim : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// skeleton|animation|x|y|ms[|scale], tagged by the target: played once
// for ms < 0, else looping and removed after ms. skip takes it away.
class ActionClipSceneEffect : public ActionClip {
public:
    ~ActionClipSceneEffect() override;
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
    void destroy() override;
    skel::SkeletonNode* effect() const { return effect_.get(); }

private:
    eng::RefPtr<skel::SkeletonNode> effect_;
};

// The battle scene's child tagged by the target goes (a positive number).
class ActionClipRemoveSceneEffect : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// ms
class ActionClipBattleSceneRipple : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// "0": the HUD hidden and the plot layer shown; else the reverse.
class ActionClipVisibleBattleUI : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

class ActionClipTransTopBottomBg : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

class ActionClipReserveTopBottomBg : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// ---- Sound ---------------------------------------------------------------------------------

// name|loop: "music/" + name, looping when loop is "-1".
class ActionClipPlayBgm : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

class ActionClipStopBgm : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

class ActionClipPlayEffectSound : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// ---- Flow ----------------------------------------------------------------------------------

// "PLOT_END": the chapter ends while this clip acts; it never completes.
class ActionClipEndPlot : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// guide id
class ActionClipTriggerGuide : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

class ActionClipDelay : public ActionClip {};

// Changes no scene (the end trigger does).
class ActionClipToMenuScene : public ActionClip {};

// key|direction: completes at the first press of the key in a plot frame,
// with direction "-1" at once, else only while that direction is held.
class ActionClipCheckInput : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void end() override;
    void check(float dt);
    int key() const { return key_; }
    const std::string& direction() const { return direction_; }

private:
    int key_ = -1;
    std::string direction_;
};

// ---- Units ---------------------------------------------------------------------------------

// x,y|relative|-|facing[|kind|p1|p2|p3]: the mob of the target's id, held
// by a plot controller. skip removes it.
class ActionClipCreateMob : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

// x|y|z|facing[|skeleton|animation|scale]: the NPC of the target's id
// (after its appearance played, with a skeleton); completes 0.2 s after it
// entered, or after the step's delay when it is not made. skip removes it.
class ActionClipCreateNpc : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void end() override;
    void destroy() override;
    void skip() override;
    void check(float dt);
    int npcId() const { return npcId_; }

private:
    void makeNpc(float x, float y, int facing);
    int npcId_ = 0;
};

// n: "self" attacks with skill n, else every mob of that id casts it.
class ActionClipNpcAttack : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void preLoad(const std::string* target, const std::string* var) override;
};

class ActionClipMobDie : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

class ActionClipSetFace : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// x|y
class ActionClipSetTargetPos : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

class ActionClipRemoveTarget : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// "1" shows the target, anything else hides it; skip shows it again.
class ActionClipTargetVisible : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

// animation|loops|mode[|p1[|p2]]
class ActionClipSetTargetAction : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// x|y[|no-wait[|run speed-up ms]]: walks the target to x; completes when it
// gets within 30, passes x (set onto it), or after 20 s.
class ActionClipTargetMoveTo : public ActionClip {
public:
    static constexpr float kNear = 30.0f;
    static constexpr float kTimeOut = 20.0f;

    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
    void destroy() override;
    bool isWalking() const;

private:
    void tick(float dt);
    void stopWalk();
    void completeOnce();
    UnitRef unit_;
    float destX_ = 0.0f;
    float destY_ = 0.0f;
    float walked_ = 0.0f;
    bool completed_ = false;
};

// Plays nothing; completes after its delay, so that a table using it does
// not hold its plot.
class ActionClipPlayStateAnim : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void resetAction(float dt);

private:
    int value_ = 0;
};

// ---- Camera --------------------------------------------------------------------------------

// x|y|moving[|speed]; skip: the camera follows the hero again.
class ActionClipMoveCamera : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

// type|duration
class ActionClipShake : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
};

// 1 locks the camera; skip unlocks it.
class ActionClipLockCamera : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

// scale|ms; skip: back to 1.0 over 0.1 s.
class ActionClipSceneScale : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

// offset: the camera follows the target; skip: the hero, offset 0.
class ActionClipChangeCameraFocus : public ActionClip {
public:
    void action(const std::string* target, const std::string* var, float delay) override;
    void skip() override;
};

}  // namespace zib
