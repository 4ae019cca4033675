/*
 * Plays a skill's steps one after another on a skeletal figure and then returns it to a looping
 * idle. Control runs in a circle: playHeroSkillAnimation resets the state and calls
 * switchHeroAnimation, which starts a step; complete events are counted in eventCompleteListener,
 * and the last expected one calls switchHeroAnimation again. loopsToPlay_ steers both that count
 * and the way playAnimation loops, so it has to be set before the animation starts. Sounds and
 * projectiles are set off by events inside the running animation, through eventCustomListener.
 */
#include "screens/hero/hero_spriter.h"

#include <vector>

#include "app/audio.h"
#include "app/game_context.h"
#include "data/projectile_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "hero/char_info.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "preview";
// Projectiles drawn over the figure and its effects.
constexpr int Z_EFFECT = 1;
constexpr int Z_PROJECTILE = 99;
// The two projectiles that have their own place and play.
constexpr int PROJ_AHEAD = 2101;
constexpr int PROJ_ONCE = 2102;

}  // namespace

const char* const HeroSpriter::PROJ_ANIM_NAME = "fly";

HeroSpriter* HeroSpriter::createWithData(SkeletonDataPtr data, float scale) {
    return eng::createAuto<HeroSpriter>(std::move(data), scale);
}

void HeroSpriter::playAnimation(const std::string& name, int /*unused*/) {
    if (loopsToPlay_ <= 0)
        setAnimation(0, name, true);
    else if (loopsToPlay_ == 1)
        setAnimation(0, name, false);
    else
        setAnimation(0, name, false, loopsToPlay_);
}

void HeroSpriter::updateSwordView() {
    const CharInfo* hero = GameContext::charInfo;
    if (!hero) return;
    if (hero->getJob() == 0)
        setSlotVisible(hero->weaponId());
    else if (hero->getJob() == 2)
        swapWeaponById(hero->weaponId());
}

void HeroSpriter::playHeroSkillAnimation(const SkillData* skill, float scaleArg) {
    if (!skill && (!skill_ || skill_->type > 1)) return;
    // Read before step_ is cleared below, because it decides whether the present position counts
    // as home.
    const bool wasPlaying = step_ != nullptr;
    scaleArg_ = scaleArg;
    loops_ = 0;
    loopsToPlay_ = 1;
    nextStep_ = 0;
    step_ = nullptr;
    skill_ = skill;
    if (skeleton_) skeleton_->setBonesToSetupPose();
    while (eng::Node* effect = getChildByTag(TAG_EFFECT)) effect->removeFromParent();
    // A figure at rest is at home where it stands; a restart during a step
    // keeps the home of that preview, since the step may have moved it.
    if (!wasPlaying) home_ = position();
    switchHeroAnimation();
    home_ = position();
}

void HeroSpriter::switchHeroAnimation() {
    stopAllActions();
    setPosition(home_);
    // stepCount comes from data, so the array size bounds the index as well. With two steps, the
    // first two calls play steps 0 and 1 and the third falls through to idle.
    if (skill_ && skill_->type <= 1 && nextStep_ < skill_->stepCount &&
        nextStep_ < SkillData::kMaxSteps) {
        step_ = &skill_->steps[static_cast<size_t>(nextStep_)];
        loops_ = 0;
        loopsToPlay_ = step_->loop;
        startHeroAnimation(step_);
        ++nextStep_;
        return;
    }
    // Idle loops once the steps are over: with the last step's count kept,
    // the figure would play its stand a few times and then freeze.
    step_ = nullptr;
    loopsToPlay_ = 0;
    playAnimation(ANIM_NAME_IDLE);
}

void HeroSpriter::startHeroAnimation(const SkillAnimationData::AnimationData* step) {
    if (!step) return;
    // The -1 also stands in loopsToPlay_, and eventCompleteListener ignores values of 0 or less,
    // so an endless step stays until another call replaces it.
    const bool endless = step->loop == -1;
    const int repeats = endless ? ENDLESS_REPEATS : step->loop;
    if (step->act) setAnimation(1, *step->act, false, repeats);
    const int effects = std::min(step->effectCount, SkillAnimationData::kMaxEffects);
    for (int i = 0; i < effects; ++i) {
        const auto& entry = step->effects[static_cast<size_t>(i)];
        if (entry.eff.empty()) continue;
        skel::SkeletonNode* effect =
            ResourceManager::instance().makeSkeletonAnimation(entry.eff, 0);
        if (!effect) continue;
        effect->setAnimation(0, entry.ani, endless);
        addChild(effect, Z_EFFECT, TAG_EFFECT);
    }
    // xmove only switches the move on; the distance is always STEP_MOVE. From home (100, 50) the
    // figure goes to (400, 50), and since home_ is not touched, the next switchHeroAnimation puts
    // it back.
    if (step->moveType == 2 && step->xmove > 0)
        runAction(eng::MoveTo::create(STEP_MOVE_TIME, position() + eng::Vec2(STEP_MOVE, 0)));
}

void HeroSpriter::eventStartListener(int /*track*/) {}

void HeroSpriter::eventEndListener(int /*track*/) {}

void HeroSpriter::eventCompleteListener(int /*track*/, int /*loopCount*/) {
    if (loopsToPlay_ <= 0) return;
    // The track is ignored, so completions on any track count. With loopsToPlay_ at 2, the first
    // raises loops_ to 1 and the second reaches 2 and moves on.
    if (++loops_ == loopsToPlay_) switchHeroAnimation();
}

void HeroSpriter::eventCustomListener(int /*track*/, const skel::Event& event) {
    if (event.name == EVENT_NAME_SOUND) {
        if (event.string) Audio::playEffect(*event.string);
    } else if (event.name == EVENT_NAME_PROJECTILE) {
        // Without a current step the figure is only idling, and a projectile event is dropped.
        if (step_ && event.string) showProjectile(*event.string);
    }
}

void HeroSpriter::showProjectile(const std::string& id) {
    const int projectileId = to_int(id);
    const ProjectileData* data = ResourceManager::instance().getProjectileData(projectileId);
    if (!data || data->type == 0) return;
    std::vector<std::string> parts;
    // The text holds a skeleton and an optional animation: "a" plays "fly" of a, "a|b" plays b of
    // a, and three or more parts show nothing.
    strsplit(data->sprite, '|', parts);
    std::string animation;
    if (parts.size() == 1)
        animation = PROJ_ANIM_NAME;
    else if (parts.size() == 2)
        animation = parts[1];
    else
        return;
    skel::SkeletonNode* projectile = ResourceManager::instance().makeSkeletonAnimation(parts[0], 0);
    if (!projectile) {
        ENG_LOGD(kTag, "no skeleton %s for projectile %d", parts[0].c_str(), projectileId);
        return;
    }
    if (projectileId == PROJ_AHEAD) {
        projectile->setPosition(280, -20);
        projectile->setAnimation(0, animation, true);
    } else if (projectileId == PROJ_ONCE) {
        projectile->setAnimation(0, animation, false);
    } else {
        projectile->setAnimation(0, animation, true);
    }
    // Nothing here moves the projectile: it plays in place for traceDur and then removes itself.
    projectile->runAction(
        eng::Sequence::create(eng::DelayTime::create(data->traceDur), eng::RemoveSelf::create()));
    addChild(projectile, Z_PROJECTILE, TAG_EFFECT);
}

}  // namespace zib
