/*
 * Shows a unit as an animated skeleton and reports what the animation does back to the unit. A
 * state animation plays alone, while a skill runs as a chain of steps: each counted completion
 * arrives in eventCompleteListener, which sends an event and lets switchAnimation start the next
 * step. Skeleton events are translated by name into SpriteEvents on the way to
 * Unit::handleAnimationEvent. Effects, buffs, ice and distortions hang on the sprite as child
 * nodes; after-images go to its parent layer. A skill effect that ends is only set aside in its
 * own callback and is removed by update(), which must therefore run each frame.
 */
#include "unit/unit_sprite.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/buff_data.h"
#include "data/game_options.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "effect/afterimage_distort.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "skeleton/skeleton_node.h"
#include "unit/sprite_event.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "sprite";
constexpr const char* kIceHide = "iceHide";
constexpr const char* kShadowPicture = "Battle/shadow.png";

// Skeleton event names and the sprite event each one becomes, in the order
// they are tried; a prefix row matches every name that begins with it.
struct EventRow {
    std::string_view name;
    int type;
    bool prefix;
};
// The first matching row wins, so an exact name that begins with the text of a prefix row has to
// stand before that row.
constexpr EventRow kEventRows[] = {
    {BaseSprite::EVENT_NAME_SOUND, SpriteEvent::SOUND, false},
    {BaseSprite::EVENT_NAME_ATTACK_BEGIN, SpriteEvent::ATTACK_BEGIN, false},
    {BaseSprite::EVENT_NAME_ATTACK_END, SpriteEvent::ATTACK_END, false},
    {BaseSprite::EVENT_NAME_STUN_END, SpriteEvent::STUN_END, false},
    {BaseSprite::EVENT_NAME_PROJECTILE, SpriteEvent::PROJECTILE, true},
    {BaseSprite::EVENT_NAME_RELOCATE, SpriteEvent::RELOCATE, false},
    {BaseSprite::EVENT_NAME_CAMERA_SHAKE, SpriteEvent::CAMERA_SHAKE_HEAVY, true},
    {BaseSprite::EVENT_NAME_ADD_BUFF, SpriteEvent::ADD_BUFF, true},
    {BaseSprite::EVENT_NAME_REMOVE_BUFF, SpriteEvent::REMOVE_BUFF, true},
    {BaseSprite::EVENT_NAME_ADD_HP, SpriteEvent::ADD_HP, false},
    {BaseSprite::EVENT_NAME_COOLDOWN, SpriteEvent::COOLDOWN_CD, false},
    {BaseSprite::EVENT_NAME_GATHER_MOB_START, SpriteEvent::GATHER_MOB_START, false},
    {BaseSprite::EVENT_NAME_SKILL_PAUSE, SpriteEvent::SKILL_PAUSE, false},
    {BaseSprite::EVENT_NAME_MAP_DARK_END, SpriteEvent::MAP_DARK_END, false},
    {BaseSprite::EVENT_NAME_MAP_DARK_START, SpriteEvent::MAP_DARK_START, false},
    {BaseSprite::EVENT_NAME_ATTACK_MOVE, SpriteEvent::ATTACK_MOVE, false},
    {BaseSprite::EVENT_NAME_BLINK_CENTER, SpriteEvent::BLINK_CENTER, false},
    {BaseSprite::EVENT_NAME_SUMMON_MOB, SpriteEvent::SUMMON_MOB, true},
    {BaseSprite::EVENT_NAME_KILL_SELF, SpriteEvent::KILL_SELF, false},
    {BaseSprite::EVENT_NAME_RAND_PROJECTILE, SpriteEvent::RAND_PROJECTILE, false},
    {BaseSprite::EVENT_NAME_PHONE_SHAKE, SpriteEvent::PHONE_SHAKE, false},
    {BaseSprite::EVENT_NAME_RAND_MOB, SpriteEvent::RAND_MOB, false},
    {BaseSprite::EVENT_NAME_BUFFER_BEGIN, SpriteEvent::BUFFER_BEGIN, false},
    {BaseSprite::EVENT_NAME_BUFFER_END, SpriteEvent::BUFFER_END, false},
    {BaseSprite::EVENT_NAME_ADD_WAVE, SpriteEvent::ADD_WAVE, false},
    {BaseSprite::EVENT_NAME_STATIC_START, SpriteEvent::STATIC_START, false},
    {BaseSprite::EVENT_NAME_STATIC_END, SpriteEvent::STATIC_END, false},
    {BaseSprite::EVENT_NAME_ADD_EFFECT, SpriteEvent::ADD_EFFECT, false},
    {BaseSprite::EVENT_NAME_SPIT_START, SpriteEvent::SPIT_START, false},
    {BaseSprite::EVENT_NAME_ADD_FISH, SpriteEvent::ADD_FISH, false},
    {BaseSprite::EVENT_NAME_HIDE_FISH, SpriteEvent::HIDE_FISH, false},
};

// The rest of a "camera_shake..." name: its strength, then its axis.
int cameraShakeType(std::string_view rest) {
    // Relies on the x and y variants following each strength's value directly: "_light_x" gives
    // CAMERA_SHAKE_LIGHT + 1, and "_y" alone gives CAMERA_SHAKE_HEAVY + 2, heavy being the
    // default.
    int type = SpriteEvent::CAMERA_SHAKE_HEAVY;
    // A matched word is cut off the front so that the axis test sees what follows it; the last
    // call below is made only for that cut.
    auto strength = [&rest](std::string_view word) {
        if (!rest.starts_with(word)) return false;
        rest.remove_prefix(word.size());
        return true;
    };
    if (strength("_light")) {
        type = SpriteEvent::CAMERA_SHAKE_LIGHT;
    } else if (strength("_medium")) {
        type = SpriteEvent::CAMERA_SHAKE_MEDIUM;
    } else {
        strength("_heavy");
    }
    if (rest.starts_with("_x")) return type + 1;
    if (rest.starts_with("_y")) return type + 2;
    return type;
}

float randomIn(int lo, int hi) {
    eng::Engine* engine = eng::Engine::current();
    return engine ? static_cast<float>(engine->random().intIn(lo, hi)) : 0.0f;
}

// Keeps a node that goes from inside its own callback alive to the end of
// the frame.
void removeLater(eng::Node* node) {
    // The retain has to come before the removal, which may drop the last other reference.
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

}  // namespace

int UnitSprite::eventTypeOf(std::string_view name) {
    for (const EventRow& row : kEventRows) {
        if (row.prefix ? name.starts_with(row.name) : name == row.name) {
            if (row.type == SpriteEvent::CAMERA_SHAKE_HEAVY)
                return cameraShakeType(name.substr(row.name.size()));
            return row.type;
        }
    }
    return -1;
}

// ---- Life ----------------------------------------------------------------------

UnitSprite* UnitSprite::createWithName(const std::string& name, int skin, float scale, Unit* unit) {
    return createFor<UnitSprite>(unit, name, skin, scale);
}

UnitSprite* UnitSprite::createWithData(SkeletonDataPtr data, float scale, Unit* unit) {
    return createFor<UnitSprite>(unit, std::move(data), scale);
}

UnitSprite::UnitSprite() = default;

// The end and complete listeners capture this, so they come off before the lists are emptied: a
// node still referenced elsewhere could otherwise call into a destroyed sprite.
UnitSprite::~UnitSprite() {
    for (auto& node : skillEffects_) node->setEndListener(nullptr);
    for (auto& node : finishedEffects_) node->setEndListener(nullptr);
    for (auto& node : oneShotBuffEffects_) node->setCompleteListener(nullptr);
    skillEffects_.clear();
    finishedEffects_.clear();
    keyedBuffEffects_.clear();
    oneShotBuffEffects_.clear();
    currentLoopEffect_ = nullptr;
    buffStack_.clear();
    waves_.clear();
    clearAfterImageCache();
    // The shadow is shown by the battle layer, but it is this sprite's.
    if (shadowNode_) shadowNode_->removeFromParent();
    shadowNode_ = nullptr;
    shadowSprite_ = nullptr;
    unit_ = nullptr;
}

// A missing skeleton is logged but still returns true, so a unit can exist without a picture; this
// is why the methods below test skeleton_ before using it. A negative skin leaves the skeleton's
// skin unset.
bool UnitSprite::init(const std::string& name, int skin, float scale) {
    if (!GameNode::init()) return false;
    name_ = name;
    skin_ = skin;
    SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(name, skin, 0);
    if (!data)
        ENG_LOGW(kTag, "no skeleton %s (skin %d): the unit shows nothing", name.c_str(), skin);
    prepareMainUnit(std::move(data), scale);
    if (skeleton_ && skin >= 0) skeleton_->setSkin(std::string(SKIN_NAME) + to_string(skin));
    selfUpdate();
    return true;
}

bool UnitSprite::init(SkeletonDataPtr data, float scale) {
    return BaseSprite::init(std::move(data), scale);
}

void UnitSprite::prepareMainUnit(SkeletonDataPtr data, float scale) {
    BaseSprite::prepareMainUnit(std::move(data), scale);
    if (option::visualbox) {
        // A red dot where the unit stands, for checking boxes by eye.
        eng::ShapeNode* dot = eng::ShapeNode::create();
        dot->drawDot({0.0f, 0.0f}, 3.0f, {1.0f, 0.0f, 0.0f, 1.0f});
        addChild(dot, 100);
    }
}

void UnitSprite::setupMainUnit() {
    BaseSprite::setupMainUnit();
    findBones();
}

// The bone pointers belong to the current skeleton, so this must run again whenever its data
// changes. A missing bone stays null. The skeleton is shifted against its root: a root at x 10
// with scale 0.5 moves it to -5.
void UnitSprite::findBones() {
    rootBone_ = findBone("root");
    headBone_ = findBone("htgr");
    hpBone_ = findBone("hptgr");
    // The root bone sits at the sprite's origin.
    if (skeleton_ && rootBone_)
        skeleton_->setPosition(-rootBone_->x * scale_, -rootBone_->y * scale_);
}

void UnitSprite::onSkeletonDataChanged() {
    BaseSprite::onSkeletonDataChanged();
    findBones();
}

void UnitSprite::sendToUnit(const SpriteEvent& event) {
    if (unit_) unit_->handleAnimationEvent(event);
}

const MobData* UnitSprite::mobData() const {
    return unit_ ? unit_->getMobData() : nullptr;
}

float UnitSprite::unitScale() const {
    return unit_ ? unit_->scale : scale_;
}

// Without the bone or the skeleton the sprite's own origin is used, so numbers and tips still
// appear at the unit.
eng::Vec2 UnitSprite::boneWorld(skel::Bone* bone) const {
    if (!bone || !skeleton_) return convertToWorldSpace({0.0f, 0.0f});
    return skeleton_->convertToWorldSpace({bone->worldX, bone->worldY});
}

// ---- Listeners -------------------------------------------------------------------

void UnitSprite::eventStartListener(int /*track*/) {
    SpriteEvent e;
    e.type = SpriteEvent::ANIM_START;
    sendToUnit(e);
}

void UnitSprite::eventEndListener(int /*track*/) {}

// With loopsWanted_ at 0 or below, each completion is reported and nothing ends. Otherwise passes
// are counted: with 3 wanted, the first two only restart the root motion, and the third frees the
// root, reports ANIM_COMPLETE and asks for the next step.
void UnitSprite::eventCompleteListener(int /*track*/, int /*loopCount*/) {
    if (loopsWanted_ <= 0) {
        dispatchAnimCompleteEvent();
        return;
    }
    ++loopsDone_;
    resetRootBone();
    if (loopsDone_ < loopsWanted_) return;
    freeRootBone();
    // Cleared before the event goes out, because the unit may start another animation while
    // handling it and the new counters must survive.
    loopsDone_ = loopsWanted_ = 0;
    dispatchAnimCompleteEvent();
    // Does nothing after a state animation, since inChain_ is false then.
    switchAnimation();
}

void UnitSprite::eventCustomListener(int /*track*/, const skel::Event& event) {
    const int type = eventTypeOf(event.name);
    if (type < 0) return;
    SpriteEvent e;
    e.type = type;
    e.text = event.string.value_or("");
    e.intValue = event.intValue;
    e.floatValue = event.floatValue;
    // The attack and gather boxes are named by the event's text.
    if (type == SpriteEvent::ATTACK_BEGIN || type == SpriteEvent::GATHER_MOB_START)
        getCustomBoundingBox(e.text, e.box, BOUNDING_BOX_ATTACK);
    sendToUnit(e);
}

void UnitSprite::dispatchAnimCompleteEvent() {
    SpriteEvent e;
    e.type = SpriteEvent::ANIM_COMPLETE;
    sendToUnit(e);
}

// Sent by switchAnimation when a step is asked for beyond the last one, so after a counted last
// step it follows that step's own ANIM_COMPLETE.
void UnitSprite::dispatchAllAnimCompleteEvent() {
    SpriteEvent e;
    e.type = SpriteEvent::ALL_ANIM_COMPLETE;
    sendToUnit(e);
}

// ---- Placement -------------------------------------------------------------------

void UnitSprite::setPos(float x, float y) {
    setPosition(x, y);
}

// The facing becomes the horizontal scale itself, so it has to be 1 or -1, and the child effects
// are mirrored along with the skeleton.
void UnitSprite::setFacing(int facing) {
    if (facingLocked_) return;
    setScaleX(static_cast<float>(facing));
}

// ---- Animations --------------------------------------------------------------------

bool UnitSprite::startTrack0(const std::string& name, bool loop, int repeat, bool endless) {
    if (!skeleton_) return false;
    // The old tracks go before the new name is tried, so a name that fails does not leave the old
    // animation running.
    skeleton_->clearTracks();
    return skeleton_->setAnimation(0, name, loop, repeat, endless) != nullptr;
}

// Leaves the skill chain, so later completions do not start skill steps; chainData_ stays for
// playLastAnimation. loops of 0 or below plays endlessly, 1 plays a single pass, and 3 plays
// looped with a repeat of 3.
void UnitSprite::playStateAnimation(const std::string& name, int loops) {
    const std::string anim = nameSuffix_.empty() ? name : name + nameSuffix_;
    inChain_ = false;
    currentAnimName_ = anim;
    loopsDone_ = 0;
    loopsWanted_ = loops;
    currentStep_ = nullptr;
    startTrack0(anim, loops != 1, std::max(loops, 1), loops <= 0);
}

// Only the pointer is kept, and currentStep_ later points into the same data, so the skill data
// must outlive the chain.
void UnitSprite::playSkillAnimation(const SkillData* data) {
    if (!data) return;
    inChain_ = true;
    chainData_ = data;
    chainSkillId_ = data->id;
    chainIndex_ = 0;
    switchAnimation();
}

void UnitSprite::playNextAnimation() {
    switchAnimation();
}

// Starts the next step of the chain, or reports ALL_ANIM_COMPLETE when none is left. It is reached
// from a completed step and from playNextAnimation, which cuts a running step short; a stopped
// sprite ignores both.
void UnitSprite::switchAnimation() {
    if (isStop_ || !inChain_ || !chainData_) return;
    currentStep_ = nullptr;
    const int steps = std::clamp(chainData_->stepCount, 0, SkillData::kMaxSteps);
    if (chainIndex_ >= steps) {
        dispatchAllAnimCompleteEvent();
        return;
    }
    clearAllWaves();
    loopsDone_ = 0;
    // The index moves on before the step starts and before the unit hears of it, so a handler that
    // asks for the next animation gets the following step and not this one again.
    const int index = chainIndex_++;
    const SkillAnimationData::AnimationData& step = chainData_->steps[index];
    loopsWanted_ = step.loop;
    startStep(step);
    // NEXT_ACTION carries the zero-based number of the step that has just started: 0 for the
    // first.
    SpriteEvent e;
    e.type = SpriteEvent::NEXT_ACTION;
    e.intValue = index;
    sendToUnit(e);
}

// Jumps to the final step without sending NEXT_ACTION. With chainIndex_ set past the end, the next
// switchAnimation in the chain reports that everything is complete.
void UnitSprite::playLastAnimation() {
    clearAllWaves();
    loopsDone_ = 0;
    if (!chainData_) return;
    const int steps = std::clamp(chainData_->stepCount, 0, SkillData::kMaxSteps);
    if (steps == 0) return;
    const SkillAnimationData::AnimationData& step = chainData_->steps[steps - 1];
    loopsWanted_ = step.loop;
    startStep(step);
    chainIndex_ = steps;
}

void UnitSprite::startStep(const SkillAnimationData::AnimationData& step) {
    currentStep_ = &step;
    currentAnimName_ = step.act.value_or("");
    // A step of loop -1 plays until the skill moves the chain on.
    const bool endless = step.loop == -1;
    // An endless step is given 999 repeats, but its loopsWanted_ is -1, so eventCompleteListener
    // reports its passes without ever advancing the chain. A step with loop 3 plays three times
    // and then advances.
    if (!startTrack0(currentAnimName_, endless, endless ? 999 : step.loop, false))
        ENG_LOGW(kTag, "skill %d: step animation \"%s\" does not play on %s", chainSkillId_,
                 currentAnimName_.c_str(), name_.c_str());
    playCurrAniEff();
}

std::string UnitSprite::currentAnimationName() const {
    return skeleton_ ? skeleton_->currentAnimationName(0) : std::string();
}

bool UnitSprite::hasEntries() const {
    return skeleton_ && skeleton_->hasEntries();
}

void UnitSprite::setToSetupPose() {
    if (skeleton_) skeleton_->setToSetupPose();
}

// Reaches the skill effects running at this moment as well, so they keep pace with the body; buff
// effects and the ice keep their own speed.
void UnitSprite::setTimeScale(float scale) {
    if (skeleton_) skeleton_->setTimeScale(scale);
    for (auto& node : skillEffects_) node->setTimeScale(scale);
}

float UnitSprite::getTimeScale() const {
    return skeleton_ ? skeleton_->timeScale() : 1.0f;
}

// ---- Root motion ---------------------------------------------------------------------

void UnitSprite::lockRootBone() {
    if (skeleton_) skeleton_->lockRootMotion();
}

void UnitSprite::resetRootBone() {
    if (skeleton_) skeleton_->resetRootMotion();
}

// Ends the hold of lockRootBone. eventCompleteListener calls this by itself after the last counted
// pass, so a lock does not outlast such an animation.
void UnitSprite::freeRootBone() {
    if (skeleton_) skeleton_->freeRootMotion();
}

// The movement is passed on as the skeleton gives it, without scale_ applied; it is zero without a
// skeleton.
eng::Vec2 UnitSprite::getDeltaRootPos() {
    if (!skeleton_) return {0.0f, 0.0f};
    const skel::RootDelta d = skeleton_->readRootDelta();
    return {d.x, d.y};
}

// ---- Boxes and points ------------------------------------------------------------------

bool UnitSprite::getBodyBox(Rect2D& out) {
    return getCustomBoundingBox(BOUNDING_BOX_BATTACK, out, BOUNDING_BOX_BATTACK);
}

// The point is relative to the skeleton, with scale_ applied, and both outputs are written even
// without the bone, as 0, 0.
void UnitSprite::getHitTrigPos(float& x, float& y) const {
    x = y = 0.0f;
    if (!headBone_) return;
    x = headBone_->worldX * scale_;
    y = headBone_->worldY * scale_;
}

// ---- Effect skeletons -----------------------------------------------------------------------

void UnitSprite::playEffect(const std::string& skeleton, const std::string& animation, int type,
                            int loops, float x, float y) {
    if (skeleton.empty()) return;
    SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(skeleton, -1, 0);
    if (!data) {
        ENG_LOGW(kTag, "no effect skeleton %s", skeleton.c_str());
        return;
    }
    playEffect(std::move(data), animation, type, loops, x, y);
}

// type chooses the place: 0 in front of the skeleton, 1 behind it, 2 on the battle layer, and
// other values at depth 0. An x of -1 leaves the position of the node unset, and loops of -1
// repeats a child effect until it is cleared.
void UnitSprite::playEffect(SkeletonDataPtr data, const std::string& animation, int type, int loops,
                            float x, float y) {
    if (!data) return;
    skel::SkeletonNode* node = skel::SkeletonNode::create(std::move(data));
    if (!node) return;
    if (x != -1.0f) node->setPosition(x, y);
    node->setScale(effectScale_);
    if (type == 2) {
        // Played on the battle layer where the unit stands, so it stays
        // behind when the unit moves on.
        GameScene* world = unit_ ? unit_->getScene() : nullptr;
        BattleScene* scene = world ? world->getBattleScene() : nullptr;
        if (!scene) return;
        // The battle layer is not mirrored with the unit as the sprite's children are, so the
        // facing has to be put into the scale here.
        node->setScaleX(effectScale_ * static_cast<float>(unit_->getFacing()));
        node->setPosition(unit_->getPositionX(), unit_->getPositionY());
        scene->playSkeletonAnim(node, animation, loops, nullptr);
        return;
    }
    effectStart(node, animation, type == 1 ? -1 : (type == 0 ? 1 : 0), loops);
}

void UnitSprite::playCurrAniEff() {
    // effStay lets the effects of the step before run on under the new one; otherwise all of them
    // are removed first.
    if (!currentStep_ || !currentStep_->effStay) clearEffect(true);
    if (!currentStep_) return;
    const int count = std::clamp(currentStep_->effectCount, 0, SkillAnimationData::kMaxEffects);
    for (int i = 0; i < count; ++i) {
        const SkillAnimationData::Effect& eff = currentStep_->effects[i];
        playEffect(eff.eff, eff.ani, eff.type, eff.effloop, 0.0f, 0.0f);
        if (!GameContext::isOpenShaderEffect() || !eff.waveEff || eff.waveEff->empty()) continue;
        // That device cannot afford the distortions.
        if (GameContext::deviceVersion == "iPhone12") return;
        skel::SkeletonNode* wave =
            ResourceManager::instance().makeSkeletonAnimation(*eff.waveEff, 0);
        if (!wave) continue;
        // Running the wave as an effect lets clearEffect remove it too. It has to be started
        // before addAfterimageDistort, which files the distortion under the name of the animation
        // then playing.
        effectStart(wave, eff.waveAni.value_or(""), -1, eff.effloop);
        wave->setVisible(false);
        addAfterimageDistort(wave);
    }
}

void UnitSprite::effectStart(skel::SkeletonNode* node, const std::string& animation, int z,
                             int loops) {
    if (!node) return;
    skillEffects_.emplace_back(node);
    // This can run inside the node's own update, so the node is not removed here. It is copied to
    // finishedEffects_ before it leaves skillEffects_, which keeps a reference to it until
    // update() clears that list.
    node->setEndListener([this, node](int) {
        auto it = std::find_if(skillEffects_.begin(), skillEffects_.end(),
                               [node](const auto& p) { return p.get() == node; });
        if (it == skillEffects_.end()) return;
        finishedEffects_.push_back(*it);
        skillEffects_.erase(it);
    });
    node->setAnimation(0, animation, loops == -1);
    addChild(node, z);
}

void UnitSprite::removeEffectNode(skel::SkeletonNode* node) {
    node->setEndListener(nullptr);
    node->removeFromParent();
}

// Each list is swapped into a local one first, so nothing that happens during a removal can change
// the list being walked. With all false only the effects that have ended go.
void UnitSprite::clearEffect(bool all) {
    std::vector<eng::RefPtr<skel::SkeletonNode>> finished;
    finished.swap(finishedEffects_);
    for (auto& node : finished) removeEffectNode(node.get());
    if (!all) return;
    std::vector<eng::RefPtr<skel::SkeletonNode>> running;
    running.swap(skillEffects_);
    for (auto& node : running) removeEffectNode(node.get());
}

// ---- Buff effects -------------------------------------------------------------------------

void UnitSprite::setBuffEffect(const BuffData* data) {
    if (!data) return;
    // isLoop chooses the kind: 1 goes on the stack below and is counted, 2 is kept once per
    // skeleton name, and 0 plays through once.
    if (data->isLoop != 1) {
        playBuffEffect(data);
        return;
    }
    // A buff already on top only gains a count, so its effect goes on without a restart.
    if (!buffStack_.empty() && buffStack_.back().data->id == data->id) {
        ++buffStack_.back().count;
        return;
    }
    // An older entry moves to the top with its count kept, because only the top entry's effect is
    // shown. Adding A, B and A again leaves B with 1 below A with 2, and A's effect shows.
    int count = 1;
    auto it = std::find_if(buffStack_.begin(), buffStack_.end(),
                           [data](const StackEntry& e) { return e.data->id == data->id; });
    if (it != buffStack_.end()) {
        count = it->count + 1;
        buffStack_.erase(it);
    }
    buffStack_.push_back({data, count});
    playBuffEffect();
}

int UnitSprite::buffStackCount(const BuffData* data) const {
    if (!data) return 0;
    for (const StackEntry& e : buffStack_)
        if (e.data->id == data->id) return e.count;
    return 0;
}

// Undoes one setBuffEffect. A stacked buff loses one count and leaves the stack at zero, while a
// keyed one goes at the first call, however often it was set.
void UnitSprite::clearBuffEffect(const BuffData* data, bool replay) {
    if (!data) return;
    if (data->isLoop == 2) {
        auto it = keyedBuffEffects_.find(data->spineName);
        if (it == keyedBuffEffects_.end()) return;
        it->second->removeFromParent();
        keyedBuffEffects_.erase(it);
        return;
    }
    auto it = std::find_if(buffStack_.begin(), buffStack_.end(),
                           [data](const StackEntry& e) { return e.data->id == data->id; });
    if (it == buffStack_.end()) return;
    // Asked before the erase, which makes the iterator invalid.
    const bool wasLast = it + 1 == buffStack_.end();
    if (--it->count <= 0) buffStack_.erase(it);
    // Only a change to the top entry touches the picture: with B below A at 1, clearing A shows B
    // again. With replay false the effect on screen stays as it is.
    if (wasLast && replay) playBuffEffect();
}

// Replaces the looping effect on show with that of the top entry, or with none when the stack is
// empty.
void UnitSprite::playBuffEffect() {
    if (currentLoopEffect_) {
        currentLoopEffect_->removeFromParent();
        currentLoopEffect_ = nullptr;
    }
    if (!buffStack_.empty()) playBuffEffect(buffStack_.back().data);
}

void UnitSprite::playBuffEffect(const BuffData* data) {
    if (!data || data->spineName.empty()) return;
    // Buffs that name the same skeleton share a single node.
    if (data->isLoop == 2 && keyedBuffEffects_.count(data->spineName)) return;
    if (data->isLoop < 0 || data->isLoop > 2) return;
    skel::SkeletonNode* node =
        ResourceManager::instance().makeSkeletonAnimation(data->spineName, 0);
    if (!node) {
        ENG_LOGW(kTag, "buff %d: no effect skeleton %s", data->id, data->spineName.c_str());
        return;
    }
    if (data->isLoop == 2) {
        // Around the middle of the body.
        Rect2D body;
        // getBodyBox gives the unscaled height: 120 at a scale of 0.5 puts the effect at 30.
        // Without a box it sits at the origin.
        const float height = getBodyBox(body) ? body.height() : 0.0f;
        node->setPosition(0.0f, height / 2.0f * scale_);
        node->setAnimation(0, data->spineBoneName, true);
        addChild(node, 1);
        keyedBuffEffects_[data->spineName] = node;
        return;
    }
    float effScale = 1.0f;
    float offset = 0.0f;
    if (unit_ && unit_->isHero()) {
        effScale = 0.6f;
    } else if (const MobData* mob = mobData()) {
        if (data->id == 1024) effScale = mob->fireScale;
        if (data->id == 1023) effScale = mob->poisonScale;
        offset = mob->buffOff;
    }
    node->setScale(effScale);
    const float s = unitScale();
    // This is only the starting place; updateBuffPos moves the node with the bone from the next
    // update on.
    node->setPosition(hpBone_ ? hpBone_->worldX * s : 0.0f,
                      (hpBone_ ? hpBone_->worldY * s : 0.0f) + offset);
    addChild(node, 1);
    if (data->isLoop == 1) {
        node->setAnimation(0, data->spineBoneName, true);
        currentLoopEffect_ = node;
        return;
    }
    node->setAnimation(0, data->spineBoneName, false);
    oneShotBuffEffects_.emplace_back(node);
    node->setCompleteListener([this, node](int, int) {
        auto it = std::find_if(oneShotBuffEffects_.begin(), oneShotBuffEffects_.end(),
                               [node](const auto& p) { return p.get() == node; });
        if (it == oneShotBuffEffects_.end()) return;
        // The list may hold the last reference apart from the parent's, and this runs inside the
        // node's callback, so the node is secured before it is erased.
        removeLater(node);
        oneShotBuffEffects_.erase(it);
    });
}

void UnitSprite::clearAllBuffEff() {
    if (currentLoopEffect_) currentLoopEffect_->removeFromParent();
    currentLoopEffect_ = nullptr;
    for (auto& [name, node] : keyedBuffEffects_) node->removeFromParent();
    keyedBuffEffects_.clear();
    // The complete listener would erase from the very list being walked, so it comes off before
    // the node is removed.
    for (auto& node : oneShotBuffEffects_) {
        node->setCompleteListener(nullptr);
        node->removeFromParent();
    }
    oneShotBuffEffects_.clear();
    buffStack_.clear();
}

// Keeps the looping and one-shot effects on the moving bone. The keyed effects are left out, as
// they stay at the middle of the body.
void UnitSprite::updateBuffPos() {
    if (!currentLoopEffect_ && oneShotBuffEffects_.empty()) return;
    float offset = 0.0f;
    if (unit_ && unit_->isHero()) {
        offset = 10.0f;
    } else if (const MobData* mob = mobData()) {
        offset = mob->buffOff;
    }
    const float s = unitScale();
    const float bx = hpBone_ ? hpBone_->worldX : 0.0f;
    const float by = hpBone_ ? hpBone_->worldY : 0.0f;
    const float rotation = hpBone_ ? hpBone_->worldRotation() : 0.0f;
    // A bone turned upside down (a unit lying on its back) keeps the effect
    // above the body.
    const float x = s * bx;
    // With the bone at -40, a scale of 0.5 and a rotation of 180 the effect goes to 20, above the
    // body; the offset is used only when upright.
    const float y = rotation < 150.0f ? s * by + offset : std::fabs(by) * s;
    if (currentLoopEffect_) currentLoopEffect_->setPosition(x, y);
    for (auto& node : oneShotBuffEffects_) node->setPosition(x, y);
}

// ---- Feedback -------------------------------------------------------------------------------

void UnitSprite::playDamageNumber(int amount, bool critical) {
    eng::Vec2 p = boneWorld(headBone_);
    p.x += randomIn(0, 40) - 20.0f;
    p.y += randomIn(0, 25) + 15.0f;
    GameScene* world = unit_ ? unit_->getScene() : nullptr;
    BattleScene* scene = world ? world->getBattleScene() : nullptr;
    eng::Node* hud = scene ? scene->getBattleUILayer() : nullptr;
    const bool hero = unit_ && unit_->isHero();
    // The number flies against the facing: 1 for a unit facing -1, and -1 otherwise, also without
    // a unit.
    const int direction = unit_ && unit_->getFacing() == -1 ? 1 : -1;
    ActionCaster::instance()->castDamage(amount, hud, critical, hero, p, direction);
}

bool UnitSprite::playPicTips(int id) {
    // Five tips, each with its own timer, so one tip does not hold back another.
    if (id < 1 || id > 5) return false;
    const size_t i = static_cast<size_t>(id - 1);
    const int now = getMillisecond();
    // picTipShown_ lets the first showing through whatever the clock says. A refused call does not
    // touch the time, so asking repeatedly does not prolong the wait.
    if (picTipShown_[i] && millisecondDiff(now, picTipTimes_[i]) < playPicDiff) return false;
    picTipShown_[i] = true;
    picTipTimes_[i] = now;
    eng::Vec2 p = boneWorld(headBone_);
    p.x += randomIn(0, 40) - 20.0f;
    // The id sets the base height, 15 for the first and 45 for the third, which spreads tips shown
    // together.
    p.y += randomIn(0, 25) + static_cast<float>(id * 15);
    GameScene* world = unit_ ? unit_->getScene() : nullptr;
    BattleScene* scene = world ? world->getBattleScene() : nullptr;
    ActionCaster::instance()->castPic(scene ? scene->getBattleUILayer() : nullptr, id, p, 0);
    return true;
}

// ---- Ice and flicker -------------------------------------------------------------------------

void UnitSprite::addIceEffect(int mode, float scale) {
    // The ice node is made once and then reused, so scale counts only in the call that creates it.
    if (!iceNode_) {
        iceNode_ = ResourceManager::instance().makeSkeletonAnimation("bing", 0);
        if (!iceNode_) {
            ENG_LOGW(kTag, "no ice skeleton \"bing\"");
            return;
        }
        iceNode_->setPosition(0.0f, 70.0f);
        iceNode_->setScale(scale);
        addChild(iceNode_.get(), 1);
    }
    if (mode == 0) {
        // Freezing a frozen unit again does not restart the animation.
        if (frozen_) return;
        frozen_ = true;
        // A shatter that has not hidden its ice yet must not hide this one.
        unschedule(kIceHide);
        iceNode_->clearTracks();
        iceNode_->setToSetupPose();
        iceNode_->setVisible(true);
        iceNode_->setAnimation(0, "bingdong", true);
    } else if (mode == 1) {
        frozen_ = false;
        iceNode_->clearTracks();
        iceNode_->setToSetupPose();
        iceNode_->setVisible(true);
        iceNode_->setAnimation(0, "bingzha", false);
        // The ice is hidden a third of a second into the shatter. The key lets a new freeze or
        // removeIceEffect cancel this.
        scheduleOnce(
            [this](float) {
                if (iceNode_) iceNode_->setVisible(false);
            },
            0.33333334f, kIceHide);
    }
}

void UnitSprite::removeIceEffect() {
    frozen_ = false;
    unschedule(kIceHide);
    if (iceNode_) iceNode_->setVisible(false);
}

// t is the whole duration and period the time between switches of visibility; a new call replaces
// a running flicker. update() does the switching and ends it visible.
void UnitSprite::flicker(float t, float period) {
    flickerLeft_ = t;
    flickerPhaseLeft_ = period;
    flickerPeriod_ = period;
}

// ---- After-images and distortions ---------------------------------------------------------------

void UnitSprite::enableAfterImage(bool on) {
    // The position is noted here so that the first picture appears only after the unit has moved
    // away from where this was switched on.
    afterImageOn_ = on;
    afterImageTimer_ = 0.0f;
    lastX_ = positionX();
    lastY_ = positionY();
    if (on) clearAfterImageCache();
}

void UnitSprite::triggerAfterImage() {
    // Draws the skeleton into a picture the size of the visible area and leaves it on the parent
    // layer, one level behind the sprite, so it stays in place when the unit moves on.
    eng::Node* layer = parent();
    if (!skeleton_ || !layer) return;
    eng::Rect visible = VisibleRect::getVisibleRect();
    if (visible.size.width < 1.0f || visible.size.height < 1.0f)
        visible = {{0.0f, 0.0f}, {VisibleRect::kDesignWidth, VisibleRect::kDesignHeight}};
    eng::RenderTarget* target = eng::RenderTarget::create(static_cast<int>(visible.size.width),
                                                          static_cast<int>(visible.size.height));
    if (!target) return;
    target->begin();
    target->visitInto(skeleton_.get());
    target->end();
    eng::Sprite* picture = eng::Sprite::createWithTexture(target->texture());
    if (!picture) return;
    // The target keeps its rows bottom-up: flipped, the picture stands upright.
    picture->setFlippedY(true);
    picture->setColor({60, 180, 220});
    picture->setOpacity(200);
    layer->addChild(picture, localZOrder() - 1);
    const eng::Vec2 centre{visible.origin.x + visible.size.width / 2.0f,
                           visible.origin.y + visible.size.height / 2.0f};
    // The picture covers the whole visible area, so its centre, not the unit's position, is what
    // must be converted to the layer.
    picture->setPosition(layer->convertToNodeSpace(centre));
    picture->runAction(eng::Sequence::create(eng::FadeOut::create(1.0), eng::RemoveSelf::create()));
    afterImages_.emplace_back(picture);
}

// Takes the pictures off the screen at once, while clearAfterImageCache only forgets them and lets
// their own actions fade and remove them.
void UnitSprite::clearTriggerAfterImage() {
    for (auto& picture : afterImages_) picture->removeFromParent();
    afterImages_.clear();
}

void UnitSprite::clearAfterImageCache() {
    afterImages_.clear();
}

void UnitSprite::addAfterimageDistort(skel::SkeletonNode* skeleton) {
    if (!skeleton) return;
    AfterimageDistort* distort = AfterimageDistort::create(skeleton, unit_);
    if (!distort) return;
    // A distortion for an animation name that already has one replaces it, so repeated steps do
    // not pile them up.
    const std::string key = skeleton->currentAnimationName(0);
    auto it = waves_.find(key);
    if (it != waves_.end()) {
        it->second->removeFromParent();
        waves_.erase(it);
    }
    addChild(distort, -999);
    waves_[key] = distort;
}

void UnitSprite::clearAllWaves() {
    for (auto& [name, wave] : waves_) wave->removeFromParent();
    waves_.clear();
}

// ---- Shadow ----------------------------------------------------------------------------------

void UnitSprite::initShadow(int /*kind*/) {
    // Only builds the shadow, once, without adding it to a parent. If the picture is missing the
    // node stays empty but can still be placed.
    if (shadowNode_) return;
    shadowNode_ = eng::Node::create();
    shadowSprite_ = eng::Sprite::createWithSpriteFrameName(kShadowPicture);
    if (shadowSprite_) shadowNode_->addChild(shadowSprite_.get());
    shadowNode_->setScale(0.8f * (unit_ ? unit_->shadowScale : 1.0f));
}

void UnitSprite::updateShadow(float x, float y, float /*z*/) {
    if (!shadowNode_ || !unit_) return;
    const float ground = unit_->getBelowPlatFormPosy();
    // The shadow shrinks as the unit rises: 200 above the ground with a shadowScale of 1 gives 0.8
    // * 0.8 = 0.64.
    shadowNode_->setScale(unit_->shadowScale * 0.8f * (1.0f - (y - ground) * 0.001f));
    shadowNode_->setPosition(x, ground);
}

// ---- The frame -------------------------------------------------------------------------------

void UnitSprite::update(float dt) {
    if (flickerLeft_ > 0.0f && skeleton_) {
        flickerLeft_ -= dt;
        flickerPhaseLeft_ -= dt;
        if (flickerPhaseLeft_ <= 0.0f) {
            flickerPhaseLeft_ = flickerPeriod_;
            skeleton_->setVisible(!skeleton_->isVisible());
        }
        if (flickerLeft_ <= 0.0f) {
            flickerLeft_ = 0.0f;
            skeleton_->setVisible(true);
        }
    }

    if (afterImageOn_) {
        afterImageTimer_ += dt;
        // Both the pause and the distance are needed, so a unit at rest leaves no pictures. The
        // timer runs on while it waits, so a slow unit leaves one as soon as it has moved more
        // than 30 sideways or 8 up or down.
        if (afterImageTimer_ >= 0.1f &&
            (std::fabs(positionX() - lastX_) > 30.0f || std::fabs(positionY() - lastY_) > 8.0f)) {
            afterImageTimer_ = 0.0f;
            lastX_ = positionX();
            lastY_ = positionY();
            triggerAfterImage();
        }
    }
    // Faded-out pictures have removed themselves.
    std::erase_if(afterImages_, [](const auto& p) { return p->parent() == nullptr; });

    updateBuffPos();
    // Effects that ended since the last frame are removed here, outside their own callbacks.
    clearEffect(false);

    for (auto it = waves_.begin(); it != waves_.end();) {
        it->second->update(dt);
        if (it->second->isFinished()) {
            it->second->removeFromParent();
            it = waves_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zib
