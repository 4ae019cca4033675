// The plot steps that talk, change what the screen shows, play sound or
// steer the plot itself.
#include "app/audio.h"
#include "app/game_context.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/sched/actions.h"
#include "gui/plot_layer.h"
#include "meta/guide_manager.h"
#include "skeleton/skeleton_node.h"
#include "unit/joystick.h"
#include "util/utils.h"
#include "world/action_clips.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "plot";
// Seconds each line of a talk scene stays when the var has fewer than five fields. A time given in
// the var is in milliseconds and is divided by 1000 first.
constexpr float kTalkSceneSeconds = 2.0f;
constexpr int kTalkSceneFont = 20;
constexpr int kTalkPopFont = 18;
// Loop argument for PlotLayer::playAnim. GameScene::playSkeletonAnim is passed -1 for looping, so
// the two sets of values are not interchangeable.
constexpr int kLoopOnce = 1;
constexpr int kLoopForever = 999;

// Can be null, so each caller tests the result. A step without a layer still calls actionComplete,
// otherwise the plot would stop at it.
PlotLayer* plotLayer() {
    return GameContext::getPlotLayer();
}

}  // namespace

// ---- Dialogue ------------------------------------------------------------------------------

void ActionClipTalkDialog::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(TALK_DIALOG, f, 5);
    // The var's order is text, name, side, portrait, scale, while showTalkDialog takes side first,
    // then text and name; keep the indexes in step with both. Completion follows the step's delay
    // and does not wait for the dialog to close, which is left to a later hide step.
    if (PlotLayer* layer = plotLayer()) {
        layer->setVisible(true);
        layer->showTalkDialog(fieldAt(f, 2), fieldAt(f, 0), fieldAt(f, 1), fieldAt(f, 3),
                              to_int(fieldAt(f, 4)), nullptr);
    }
    actionComplete(delay);
}

void ActionClipHideTalkDialog::action(const std::string* target, const std::string* var,
                                      float delay) {
    target_ = target;
    var_ = var;
    if (PlotLayer* layer = plotLayer()) layer->hideTalkDialog();
    actionComplete(delay);
}

void ActionClipTalkScene::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    // Kept in a member because the completion callback runs after this call has returned. The
    // delay therefore starts once the last line has shown, not when the step begins.
    delay_ = delay;
    const std::vector<std::string> f = fields(var);
    logShortVar(TALK_SCENE, f, 3);
    PlotLayer* layer = plotLayer();
    if (!layer) {
        actionComplete(delay);
        return;
    }
    // The optional fields are size and then time, the reverse of their order in the call below.
    // "Hi|0|40" gives 2 s a line at size 20; "Hi|0|40|24|1500" gives 1.5 s at size 24. To set the
    // time, the size has to be given too.
    const float seconds = f.size() >= 5 ? to_float(f[4]) / 1000.0f : kTalkSceneSeconds;
    const int font = f.size() >= 4 ? to_int(f[3]) : kTalkSceneFont;
    std::weak_ptr<char> alive = token();
    layer->showTalkScene(
        fieldAt(f, 0), to_float(fieldAt(f, 1)), to_float(fieldAt(f, 2)), seconds,
        [this, alive] {
            // The layer can outlive the clip's part in the chapter. After destroy the token has
            // expired, and the test must come before any use of this. The layer is looked up again
            // instead of being captured, as it may be gone by now.
            if (alive.expired()) return;
            if (PlotLayer* l = plotLayer()) l->hideTalkScene();
            actionComplete(delay_);
        },
        font);
}

void ActionClipTalkPop::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    delay_ = delay;
    // Found by name at each use and not stored in the clip, so a unit that has left since is
    // simply not found. Without a unit there is nothing to report that the text is typed, so the
    // step completes by its delay alone.
    Unit* unit = getTarget(targetText());
    if (!unit) {
        ENG_LOGI(kTag, "plot talk: no unit \"%s\"", targetText().c_str());
        actionComplete(delay);
        return;
    }
    const std::vector<std::string> f = fields(var);
    logShortVar(TALK_POP, f, 3);
    float dx = 0.0f;
    float dy = 0.0f;
    // The fourth field holds two sub-fields: "Hey|1500|frame|10,-20|22" types over 1.5 s with
    // offset 10, -20 and size 22. Without it the offset is 0, 0 and the size 18.
    if (f.size() >= 4) {
        std::vector<std::string> offset;
        strsplit(f[3], ',', offset);
        dx = to_float(fieldAt(offset, 0));
        dy = to_float(fieldAt(offset, 1));
    }
    const int font = f.size() >= 5 ? to_int(f[4]) : kTalkPopFont;
    std::weak_ptr<char> alive = token();
    unit->talkPop(fieldAt(f, 0), to_float(fieldAt(f, 1)) / 1000.0f, fieldAt(f, 2), dx, dy, font,
                  [this, alive] {
                      // Waits for the unit to report the text as typed, then for the step's delay.
                      // The token guards against a bubble that finishes after the clip's destroy.
                      if (!alive.expired()) actionComplete(delay_);
                  });
}

void ActionClipTalkPop::skip() {
    ActionClip::skip();
    // Looks the unit up again, since it may have been removed after the bubble opened. The name is
    // still there because only destroy forgets the target.
    if (Unit* unit = getTarget(targetText())) unit->closeTalkPop();
}

void ActionClipCloseTalkPop::action(const std::string* target, const std::string* var,
                                    float delay) {
    target_ = target;
    var_ = var;
    if (Unit* unit = getTarget(targetText())) unit->closeTalkPop();
    actionComplete(delay);
}

// ---- Screen --------------------------------------------------------------------------------

void ActionClipTransitionEffect::action(const std::string* target, const std::string* var,
                                        float delay) {
    target_ = target;
    var_ = var;
    if (PlotLayer* layer = plotLayer()) layer->playTransitionEffect();
    actionComplete(delay);
}

void ActionClipSceneFadeIn::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(SCENE_FADE_IN, f, 2);
    std::vector<std::string> rgb;
    strsplit(fieldAt(f, 0), ',', rgb);
    // Clamps before narrowing, since a bare cast to uint8_t would wrap 300 round to 44.
    // "300,-5,128" becomes 255, 0, 128.
    auto channel = [&rgb](size_t i) {
        const int v = to_int(fieldAt(rgb, i));
        return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    if (PlotLayer* layer = plotLayer()) {
        // An earlier step may have hidden the plot layer, as ActionClipVisibleBattleUI does when
        // it brings the HUD back.
        layer->setVisible(true);
        layer->playFadeIn(eng::Color3B{channel(0), channel(1), channel(2)},
                          to_float(fieldAt(f, 1)) / 1000.0f);
    }
    // The fade's length and the step's delay are independent. For "0,0,0|500" with delay 0 the
    // next step starts while the half-second fade is still running; a step that must wait needs a
    // delay of 0.5.
    actionComplete(delay);
}

void ActionClipSceneFadeOut::action(const std::string* target, const std::string* var,
                                    float delay) {
    target_ = target;
    var_ = var;
    if (PlotLayer* layer = plotLayer()) layer->playFadeOut(to_float(varText()) / 1000.0f);
    actionComplete(delay);
}

void ActionClipPlayAnimation::action(const std::string* target, const std::string* var,
                                     float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(PLAY_ANIMATION, f, 5);
    // Compared as text for the loop choice and read as a number for the removal. "-1" plays once
    // with no timer, "2500" loops and is removed after 2.5 s, and "0" loops until a remove step or
    // skip takes it away.
    const std::string& ms = fieldAt(f, 4);
    PlotLayer* layer = plotLayer();
    if (layer) {
        layer->playAnim(fieldAt(f, 0), fieldAt(f, 1), to_float(fieldAt(f, 2)),
                        to_float(fieldAt(f, 3)), ms == "-1" ? kLoopOnce : kLoopForever);
        const float seconds = to_float(ms) / 1000.0f;
        if (seconds > 0.0f) {
            // The timer runs on the layer and not on the clip, so it has no part in the step's
            // completion.
            layer->runAction(
                eng::Sequence::create(eng::DelayTime::create(seconds),
                                      eng::CallFunc::create([layer] { layer->removeAnim(); })));
        }
    }
    actionComplete(delay);
}

void ActionClipPlayAnimation::preLoad(const std::string* /*target*/, const std::string* var) {
    const std::vector<std::string> f = fields(var);
    if (f.empty() || f[0].empty()) return;
    PackageLoader* loader = PackageLoader::existingInstance();
    // Adds the name to the load that is being put together. With no loader, or no load data,
    // nothing is queued and action still asks for the skeleton by name.
    if (LoaderData* data = loader ? loader->data() : nullptr) data->skeletons.push_back(f[0]);
}

void ActionClipPlayAnimation::skip() {
    ActionClip::skip();
    if (PlotLayer* layer = plotLayer()) layer->removeAnim();
}

void ActionClipRemoveScreenAnim::action(const std::string* target, const std::string* var,
                                        float delay) {
    target_ = target;
    var_ = var;
    if (PlotLayer* layer = plotLayer()) layer->removeAnim();
    actionComplete(delay);
}

ActionClipSceneEffect::~ActionClipSceneEffect() = default;

void ActionClipSceneEffect::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(SCENE_EFFECT, f, 5);
    GameScene* scene = world();
    skel::SkeletonNode* node =
        scene ? ResourceManager::instance().makeSkeletonAnimation(fieldAt(f, 0), 0) : nullptr;
    // Covers both a missing world and a skeleton that could not be made, as node is null in either
    // case. Past this point scene is known to be set.
    if (!node) {
        ENG_LOGW(kTag, "plot scene effect: no skeleton \"%s\"", fieldAt(f, 0).c_str());
        actionComplete(delay);
        return;
    }
    // The clip holds its own reference so that skip can still reach the node. It is set before
    // playing starts, because the callbacks below clear it when the effect is over.
    effect_ = node;
    // The tag is how ActionClipRemoveSceneEffect finds a node later. That step accepts only tags
    // above 0, so an effect with an empty target, tagged -1, cannot be removed by it.
    node->setTag(targetText().empty() ? -1 : to_int(targetText()));
    node->setScale(f.size() >= 6 ? to_float(f[5]) : 1.0f);
    node->setPosition(
        {static_cast<float>(to_int(fieldAt(f, 2))), static_cast<float>(to_int(fieldAt(f, 3)))});
    node->setLocalZOrder(0);
    std::weak_ptr<char> alive = token();
    const float ms = to_float(fieldAt(f, 4));
    // Any negative time plays once and lets go at the end of the animation. Otherwise it loops
    // until the timer removes it: 3000 gives 3 s. Either way the step completes by its own delay,
    // so the effect can run on under later steps.
    if (ms < 0.0f) {
        scene->playSkeletonAnim(node, fieldAt(f, 1), 1, [this, alive] {
            if (!alive.expired()) effect_ = nullptr;
        });
    } else {
        scene->playSkeletonAnim(node, fieldAt(f, 1), -1, nullptr);
        node->runAction(eng::Sequence::create(eng::DelayTime::create(ms / 1000.0f),
                                              eng::RemoveSelf::create(),
                                              eng::CallFunc::create([this, alive] {
                                                  if (!alive.expired()) effect_ = nullptr;
                                              })));
    }
    actionComplete(delay);
}

void ActionClipSceneEffect::skip() {
    // Empty when the effect has already finished or was never made. The timer and both listeners
    // are dropped before the node is removed, so that none of them fires for an effect that was
    // skipped.
    if (effect_) {
        effect_->stopAllActions();
        effect_->setCompleteListener(nullptr);
        effect_->setEventListener(nullptr);
        effect_->removeFromParent();
        effect_ = nullptr;
    }
    ActionClip::skip();
}

void ActionClipSceneEffect::destroy() {
    // Gives up only the clip's reference. The node stays in the scene if it is still playing, and
    // its callbacks find the token expired and leave the clip alone.
    effect_ = nullptr;
    ActionClip::destroy();
}

void ActionClipRemoveSceneEffect::action(const std::string* target, const std::string* var,
                                         float delay) {
    target_ = target;
    var_ = var;
    // An empty target counts as 0, which removes nothing, as does a negative number. The step
    // completes all the same.
    const int tag = targetText().empty() ? 0 : to_int(targetText());
    if (tag > 0 && GameContext::battleScene) GameContext::battleScene->removeChildByTag(tag);
    actionComplete(delay);
}

void ActionClipBattleSceneRipple::action(const std::string* target, const std::string* var,
                                         float delay) {
    target_ = target;
    var_ = var;
    if (BattleScene* scene = GameContext::battleScene) {
        scene->showWaveRippleEffect();
        // The ripple ends by a timer on the scene, apart from the step's delay: "1500" hides it
        // after 1.5 s even when the plot has moved on.
        scene->runAction(eng::Sequence::create(
            eng::DelayTime::create(to_float(varText()) / 1000.0f),
            eng::CallFunc::create([scene] { scene->hideWaveRippleEffect(); })));
    }
    actionComplete(delay);
}

void ActionClipVisibleBattleUI::action(const std::string* target, const std::string* var,
                                       float delay) {
    target_ = target;
    var_ = var;
    // Only the exact text "0" hides the HUD; an empty var shows it. HUD and plot layer are always
    // switched to opposite states.
    const bool hide = varText() == "0";
    GameContext::setBattleUIVisible(!hide);
    if (PlotLayer* layer = plotLayer()) layer->setVisible(hide);
    actionComplete(delay);
}

void ActionClipVisibleBattleUI::skip() {
    ActionClip::skip();
    // Restores the state of normal play whichever way the step had switched, so a skipped chapter
    // does not leave the HUD hidden.
    if (PlotLayer* layer = plotLayer()) layer->setVisible(false);
    GameContext::setBattleUIVisible(true);
}

void ActionClipTransTopBottomBg::action(const std::string* target, const std::string* var,
                                        float delay) {
    target_ = target;
    var_ = var;
    if (PlotLayer* layer = plotLayer()) {
        layer->setVisible(true);
        layer->transTopBottomBg();
    }
    actionComplete(delay);
}

void ActionClipTransTopBottomBg::skip() {
    ActionClip::skip();
    // Uses the same call as the ActionClipReserveTopBottomBg step, which a skipped chapter may not
    // have reached.
    if (PlotLayer* layer = plotLayer()) layer->reserveTopBottomBg();
}

void ActionClipReserveTopBottomBg::action(const std::string* target, const std::string* var,
                                          float delay) {
    target_ = target;
    var_ = var;
    if (PlotLayer* layer = plotLayer()) {
        layer->setVisible(true);
        layer->reserveTopBottomBg();
    }
    actionComplete(delay);
}

// ---- Sound ---------------------------------------------------------------------------------

void ActionClipPlayBgm::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(PLAY_BGM, f, 1);
    // A non-empty first field also proves that f has an element, so f[0] below is valid.
    // "battle|-1" loops music/battle; any other second field, or none, plays it without looping.
    if (!fieldAt(f, 0).empty()) {
        const std::string path = "music/" + f[0];
        Audio::preloadBackgroundMusic(path);
        Audio::playBackgroundMusic(path, fieldAt(f, 1) == "-1");
    }
    actionComplete(delay);
}

void ActionClipStopBgm::action(const std::string* target, const std::string* var, float delay) {
    target_ = target;
    var_ = var;
    Audio::stopBackgroundMusic(false);
    actionComplete(delay);
}

void ActionClipPlayEffectSound::action(const std::string* target, const std::string* var,
                                       float delay) {
    target_ = target;
    var_ = var;
    // The whole var is the sound's path: it is not split at "|" and gets no folder prefix, unlike
    // the music step's name.
    if (!varText().empty()) Audio::playEffect(varText(), false, 1.0f, 0.0f, 1.0f);
    actionComplete(delay);
}

// ---- Flow ----------------------------------------------------------------------------------

void ActionClipEndPlot::action(const std::string* target, const std::string* var, float /*delay*/) {
    // Set before the event and not touched after it, because the chapter's end, which happens
    // inside the dispatch, makes the clip forget both.
    target_ = target;
    var_ = var;
    // The chapter ends inside this call; the player holds the clip until it
    // returns.
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().dispatchCustom("PLOT_END");
}

void ActionClipTriggerGuide::action(const std::string* target, const std::string* var,
                                    float delay) {
    target_ = target;
    var_ = var;
    GuideManager::instance()->guideStart(to_int(varText()), true);
    // Does not wait for the guide to finish; the plot goes on after the step's delay.
    actionComplete(delay);
}

void ActionClipCheckInput::action(const std::string* target, const std::string* var,
                                  float /*delay*/) {
    target_ = target;
    var_ = var;
    const std::vector<std::string> f = fields(var);
    logShortVar(CHECK_INPUT, f, 2);
    key_ = f.empty() ? Joystick::NONE : to_int(f[0]);
    direction_ = f.size() >= 2 ? f[1] : "-1";
    // There is one hook for the whole plot manager, and setting it replaces the previous one. It
    // holds a bare this with no token, so it must be cleared before the clip goes away; check does
    // so on success and end does so again.
    PlotManager::instance()->frameHook = [this](float dt) { check(dt); };
}

void ActionClipCheckInput::check(float /*dt*/) {
    const Joystick* joystick = Joystick::instance();
    for (const Joystick::Event& e : joystick->getEvents()) {
        // Releases and other keys are passed over, and the first press of the wanted key settles
        // the frame. With "3|LEFT", pressing 3 while LEFT is held completes the step; without LEFT
        // the loop returns and the hook stays for a later frame.
        if (e.key != key_ || !e.down) continue;
        // Stays NONE for a direction text that is not one of the four names. Apart from "-1", such
        // a text never passes the test below.
        int held = Joystick::NONE;
        if (direction_ == "UP")
            held = Joystick::UP;
        else if (direction_ == "DOWN")
            held = Joystick::DOWN;
        else if (direction_ == "LEFT")
            held = Joystick::LEFT;
        else if (direction_ == "RIGHT")
            held = Joystick::RIGHT;
        if (direction_ == "-1" || (held != Joystick::NONE && joystick->isHeld(held))) {
            // Off the hook first: the completion starts the next step.
            PlotManager::instance()->frameHook = nullptr;
            // Completes at once; the delay given to the step is not used.
            actionComplete(0.0f);
        }
        return;
    }
}

void ActionClipCheckInput::end() {
    // Clears the shared hook whoever set it, so this has to run before a following step installs
    // its own.
    PlotManager::instance()->frameHook = nullptr;
}

}  // namespace zib
