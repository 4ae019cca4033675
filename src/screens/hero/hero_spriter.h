#pragma once
// The selected hero's skeletal figure outside battle (the hero screen, the
// skill screen, the tower): a sprite without a unit that can act out a
// skill's animation steps with their effects and projectiles, then stands
// idle. Main thread only.
#include <string>

#include "data/skill_data.h"
#include "engine/base/geometry.h"
#include "unit/base_sprite.h"

namespace zib {

class HeroSpriter : public BaseSprite {
public:
    // The tag of every effect and projectile the preview adds to itself.
    static constexpr int TAG_EFFECT = 10;
    // How far a forward-moving step carries the figure, and how fast.
    static constexpr float STEP_MOVE = 300;
    static constexpr float STEP_MOVE_TIME = 0.1f;
    // The repeats of a step whose loop count is -1 (endless).
    static constexpr int ENDLESS_REPEATS = 999;
    // The projectile animation when a projectile's sprite names none.
    static const char* const PROJ_ANIM_NAME;

    // Autoreleased; the figure shows its idle animation. Null data gives a
    // figure without a skeleton, which does nothing.
    static HeroSpriter* createWithData(SkeletonDataPtr data, float scale);

    // Plays the animation on track 0 after clearing every track: looping
    // while no step count is set, once or that many times otherwise. The
    // int argument is not used.
    void playAnimation(const std::string& name, int unused = 0);
    // The selected hero's weapon on the figure: job 0 shows its weapon
    // slot, job 2 swaps the attachment, others keep the figure as it is.
    void updateSwordView();
    // Starts acting out the skill from its first step; null stops a running
    // preview (the figure returns to idle). A skill of a kind above 1 has no
    // preview and only stands idle.
    void playHeroSkillAnimation(const SkillData* skill, float scaleArg);
    // The next step of the skill, or idle after the last.
    void switchHeroAnimation();
    // Plays one step: its animation on track 1, its effects, its move.
    void startHeroAnimation(const SkillAnimationData::AnimationData* step);

    void eventStartListener(int track) override;
    void eventEndListener(int track) override;
    void eventCompleteListener(int track, int loopCount) override;
    void eventCustomListener(int track, const skel::Event& event) override;

    const SkillData* skill() const { return skill_; }
    const SkillAnimationData::AnimationData* currentStep() const { return step_; }
    int nextStep() const { return nextStep_; }
    int completedLoops() const { return loops_; }
    int loopsToPlay() const { return loopsToPlay_; }
    eng::Vec2 homePosition() const { return home_; }

    HeroSpriter() = default;

private:
    // Shows the projectile that a "projectile" event names.
    void showProjectile(const std::string& id);

    const SkillData* skill_ = nullptr;
    float scaleArg_ = 0;
    const SkillAnimationData::AnimationData* step_ = nullptr;
    int nextStep_ = 0;
    int loops_ = 0;
    int loopsToPlay_ = 0;
    eng::Vec2 home_{0, 0};
};

}  // namespace zib
