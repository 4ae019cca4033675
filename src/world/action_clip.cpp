/*
 * Gives plot steps their common life and builds the step for a type number. action keeps the
 * step's texts and passes its delay to actionComplete, which completes at once or by a timer on
 * the game scheduler; either way doActionComplete runs the callback. destroy and skip cancel that
 * timer, and destroy also forgets the callback and texts. The helpers split the "var" text into
 * fields and find the unit a target name stands for in the current scene.
 */
#include "world/action_clip.h"

#include "app/game_context.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/sched/scheduler.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/action_clips.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "plot";
// Together with the clip's address this names the timer, so scheduling, cancelling and the pending
// check must all use the same key.
constexpr const char* kCompleteKey = "doActionComplete";

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// The scheduler retains what it has scheduled: a clip that goes has no
// timer left, so its end does not reach for the scheduler (which may be
// the one going).
ActionClip::~ActionClip() = default;

void ActionClip::action(const std::string* target, const std::string* var, float delay) {
    // Only the pointers are kept, so both texts must stay in place until destroy clears them or
    // another action replaces them.
    target_ = target;
    var_ = var;
    actionComplete(delay);
}

void ActionClip::destroy() {
    if (GameContext::gameScheduler) GameContext::gameScheduler->unschedule(kCompleteKey, this);
    // A new token gives up this clip's hold on the old one, so weak pointers taken from it expire
    // unless something else shares it.
    alive_ = std::make_shared<char>(0);
    completeCallback_ = nullptr;
    target_ = nullptr;
    var_ = nullptr;
}

void ActionClip::skip() {
    // Cancels the timer without running the callback, which stays set; whoever skips the step has
    // to move the plot on.
    if (GameContext::gameScheduler) GameContext::gameScheduler->unschedule(kCompleteKey, this);
}

void ActionClip::doActionComplete(float /*dt*/) {
    // Cancelled first, so a direct call while the timer is pending does not complete the step a
    // second time later.
    if (GameContext::gameScheduler) GameContext::gameScheduler->unschedule(kCompleteKey, this);
    if (!completeCallback_) return;
    // The callback may end the chapter and drop the player's hold on this
    // clip; it lives until the call returns.
    eng::RefPtr<ActionClip> self(this);
    // A copy is called because the callback may call destroy, which empties completeCallback_
    // while the call is still running.
    CompleteCallBack callback = completeCallback_;
    callback(this);
}

void ActionClip::actionComplete(float delay) {
    // Without a delay or a scheduler the callback runs inside this call, so it can be over, and
    // destroy already called, before action returns.
    if (delay <= 0.0f || !GameContext::gameScheduler) {
        doActionComplete(0.0f);
        return;
    }
    GameContext::gameScheduler->scheduleOnce([this](float dt) { doActionComplete(dt); }, this,
                                             delay, false, kCompleteKey);
}

bool ActionClip::isCompletePending() const {
    return GameContext::gameScheduler &&
           GameContext::gameScheduler->isScheduled(kCompleteKey, this);
}

GameScene* ActionClip::world() {
    return GameContext::gameScene;
}

Unit* ActionClip::getTarget(const std::string& name) {
    GameScene* scene = world();
    if (!scene) return nullptr;
    // The two fixed names are tried before ids. "boss" gives the first boss in the mob list, or
    // null, and never falls through to the id search.
    if (name == "boss") {
        for (Unit* mob : scene->getMobs())
            if (mob->isBoss()) return mob;
        return nullptr;
    }
    if (name == "self") return scene->heroUnit();
    // A mob of that id wins over an NPC of the same id.
    for (Unit* mob : scene->getMobs()) {
        const MobData* data = mob->getMobData();
        // Ids are compared as decimal text, so 12 matches "12" but not "012"; the first mob in
        // list order wins among equals.
        if (data && std::to_string(data->id) == name) return mob;
    }
    for (Unit* npc : scene->getNpcs())
        if (std::to_string(npc->getNpcId()) == name) return npc;
    return nullptr;
}

std::vector<std::string> ActionClip::fields(const std::string* var) {
    std::vector<std::string> out;
    // strsplit drops an empty last piece: "3|" gives one field, not two, so a missing field is an
    // ordinary case for fieldAt.
    if (var) strsplit(*var, '|', out);
    return out;
}

const std::string& ActionClip::fieldAt(const std::vector<std::string>& f, size_t i) {
    // The reference may point into f, so f must be a named vector that outlives it, not the
    // temporary returned by fields.
    return i < f.size() ? f[i] : emptyText();
}

void ActionClip::logShortVar(int type, const std::vector<std::string>& f, size_t need) {
    if (f.size() < need)
        ENG_LOGW(kTag, "plot step of type %d: \"var\" has %zu fields of %zu; the rest default",
                 type, f.size(), need);
}

const std::string& ActionClip::targetText() const {
    return target_ ? *target_ : emptyText();
}

const std::string& ActionClip::varText() const {
    return var_ ? *var_ : emptyText();
}

// ---- The factory ------------------------------------------------------------------------------

ActionClip* ActionClipFactory::make(int type) {
    switch (type) {
        case CREATE_MOB:
            return eng::createAuto<ActionClipCreateMob>();
        case TALK_DIALOG:
            return eng::createAuto<ActionClipTalkDialog>();
        case END_PLOT:
            return eng::createAuto<ActionClipEndPlot>();
        case TRIGGER_GUIDE:
            return eng::createAuto<ActionClipTriggerGuide>();
        case NPC_ATTACK:
            return eng::createAuto<ActionClipNpcAttack>();
        case MOB_DIE:
            return eng::createAuto<ActionClipMobDie>();
        case HIDE_TALK_DIALOG:
            return eng::createAuto<ActionClipHideTalkDialog>();
        case DELAY:
            return eng::createAuto<ActionClipDelay>();
        case TO_MENU_SCENE:
            return eng::createAuto<ActionClipToMenuScene>();
        case TRANSITION_EFFECT:
            return eng::createAuto<ActionClipTransitionEffect>();
        case TALK_SCENE:
            return eng::createAuto<ActionClipTalkScene>();
        case MOVE_CAMERA:
            return eng::createAuto<ActionClipMoveCamera>();
        case SCENE_EFFECT:
            return eng::createAuto<ActionClipSceneEffect>();
        case SHAKE:
            return eng::createAuto<ActionClipShake>();
        case SET_FACE:
            return eng::createAuto<ActionClipSetFace>();
        case PLAY_STATE_ANIM:
            return eng::createAuto<ActionClipPlayStateAnim>();
        case SCENE_FADE_IN:
            return eng::createAuto<ActionClipSceneFadeIn>();
        case SCENE_FADE_OUT:
            return eng::createAuto<ActionClipSceneFadeOut>();
        case PLAY_ANIMATION:
            return eng::createAuto<ActionClipPlayAnimation>();
        case SET_TARGET_ACTION:
            return eng::createAuto<ActionClipSetTargetAction>();
        case LOCK_CAMERA:
            return eng::createAuto<ActionClipLockCamera>();
        case TALK_POP:
            return eng::createAuto<ActionClipTalkPop>();
        case CLOSE_TALK_POP:
            return eng::createAuto<ActionClipCloseTalkPop>();
        case SCENE_SCALE:
            return eng::createAuto<ActionClipSceneScale>();
        case PLAY_BGM:
            return eng::createAuto<ActionClipPlayBgm>();
        case STOP_BGM:
            return eng::createAuto<ActionClipStopBgm>();
        case PLAY_EFFECT_SOUND:
            return eng::createAuto<ActionClipPlayEffectSound>();
        case CREATE_NPC:
            return eng::createAuto<ActionClipCreateNpc>();
        case CHANGE_CAMERA_FOCUS:
            return eng::createAuto<ActionClipChangeCameraFocus>();
        case SET_TARGET_POS:
            return eng::createAuto<ActionClipSetTargetPos>();
        case REMOVE_TARGET:
            return eng::createAuto<ActionClipRemoveTarget>();
        case VISIBLE_BATTLE_UI:
            return eng::createAuto<ActionClipVisibleBattleUI>();
        case CHECK_INPUT:
            return eng::createAuto<ActionClipCheckInput>();
        case TRANS_TOP_BOTTOM_BG:
            return eng::createAuto<ActionClipTransTopBottomBg>();
        case RESERVE_TOP_BOTTOM_BG:
            return eng::createAuto<ActionClipReserveTopBottomBg>();
        case TARGET_MOVE_TO:
            return eng::createAuto<ActionClipTargetMoveTo>();
        case TARGET_VISIBLE:
            return eng::createAuto<ActionClipTargetVisible>();
        case BATTLE_SCENE_RIPPLE:
            return eng::createAuto<ActionClipBattleSceneRipple>();
        case REMOVE_SCREEN_ANIM:
            return eng::createAuto<ActionClipRemoveScreenAnim>();
        case REMOVE_SCENE_EFFECT:
            return eng::createAuto<ActionClipRemoveSceneEffect>();
        default:
            // An unknown type still gets a clip: the base one does nothing but complete after its
            // delay, so its callback runs as for other steps. No warning is logged here, so a new
            // type needs its own case above.
            return eng::createAuto<ActionClip>();
    }
}

}  // namespace zib
