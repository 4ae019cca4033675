#pragma once
// The display of one unit. It turns the skeleton's custom events into
// numbered sprite events for the unit, plays state animations, chains the
// animation steps of a skill with their effect skeletons, shows buff
// effects, damage numbers and picture tips, freezes the unit in ice,
// flickers it, leaves after-images while it moves fast and keeps a shadow
// on the ground. The unit holds its sprite (and the scene graph does); the
// sprite's plain pointer back is cleared when the unit goes. The unit runs
// the sprite's update once per battle frame. Main thread only.
#include <array>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/skill_data.h"
#include "unit/base_sprite.h"

namespace eng {
class Sprite;
}

namespace zib {

class AfterimageDistort;
class Unit;
struct BuffData;
struct MobData;
struct SpriteEvent;

class UnitSprite : public BaseSprite {
public:
    // The minimum milliseconds between two picture tips of one id.
    static constexpr int playPicDiff = 300;
    // The bounding box of the body, in slot "bd".
    static constexpr const char* BODY_BOX = "bd";

    // Autoreleased sprites of the unit; a missing skeleton leaves a sprite
    // that shows nothing.
    static UnitSprite* createWithName(const std::string& name, int skin, float scale, Unit* unit);
    static UnitSprite* createWithData(SkeletonDataPtr data, float scale, Unit* unit);
    // The sprite event a skeleton event of that name becomes; -1 for a name
    // the displays ignore.
    static int eventTypeOf(std::string_view name);

    UnitSprite();
    ~UnitSprite() override;

    // The data of name with the skin from the content store, and the skin
    // "skin" + number selected.
    bool init(const std::string& name, int skin, float scale) override;
    bool init(SkeletonDataPtr data, float scale) override;
    using BaseSprite::init;
    void prepareMainUnit(SkeletonDataPtr data, float scale) override;
    // The listeners, the skeleton moved so that the root bone sits at the
    // sprite's origin, and the bones "root", "htgr" and "hptgr".
    void setupMainUnit() override;
    void eventStartListener(int track) override;
    void eventEndListener(int track) override;
    void eventCompleteListener(int track, int loopCount) override;
    void eventCustomListener(int track, const skel::Event& event) override;

    Unit* getUnit() const { return unit_; }
    void setUnit(Unit* unit) { unit_ = unit; }
    void detachUnit() { unit_ = nullptr; }

    void setPos(float x, float y) override;
    // Unit displays are ordered by their parent's z groups, not by depth.
    void setDepth(float /*z*/) override {}
    // x scale = facing (-1 or 1), unless the facing is locked.
    virtual void setFacing(int facing);
    void setFacingLocked(bool locked) { facingLocked_ = locked; }

    // ---- Animations -----------------------------------------------------------
    // Plays a state animation on track 0 (the name suffix appended): loops
    // -1 (or 0) for ever, 1 once, n for n passes. Completion (type 1) goes to
    // the unit after the last pass, after every pass when endless.
    virtual void playStateAnimation(const std::string& name, int loops);
    // Starts the skill's chain of animation steps: type 7 with the step index
    // as each step starts, type 1 after each step's last loop, type 2 once
    // the last step has completed. Null data does nothing.
    void playSkillAnimation(const SkillData* data);
    // The chain's next step (type 2 when none is left); nothing while
    // stopped or outside a chain.
    void playNextAnimation();
    // Jumps to the chain's last step.
    void playLastAnimation();
    virtual bool getIsStop() const { return isStop_; }
    virtual void setIsStop(bool stop) { isStop_ = stop; }
    bool isInChain() const { return inChain_; }
    // The skill step playing; null outside a chain's step.
    const SkillAnimationData::AnimationData* getCurrentStep() const { return currentStep_; }
    int getChainSkillId() const { return chainSkillId_; }
    // The step of the chain that plays (0 first).
    int getChainIndex() const { return chainIndex_; }
    void setNameSuffix(const std::string& suffix) { nameSuffix_ = suffix; }
    const std::string& getNameSuffix() const { return nameSuffix_; }
    // The action playing: the last state animation or skill step started
    // (its name suffix included).
    const std::string& getActionName() const { return currentAnimName_; }
    // The animation playing on track 0; "" when none.
    std::string currentAnimationName() const;
    // Whether any track still plays.
    bool hasEntries() const;
    void setToSetupPose();
    // The skeleton's and every running skill effect's time scale.
    void setTimeScale(float scale);
    float getTimeScale() const;
    void dispatchAnimCompleteEvent();
    void dispatchAllAnimCompleteEvent();

    // ---- Root motion -------------------------------------------------------------
    void lockRootBone();
    void resetRootBone();
    void freeRootBone();
    // The accumulated root motion (skeleton space); clears the "moved" flag.
    eng::Vec2 getDeltaRootPos();

    // ---- Boxes and points -----------------------------------------------------------
    // The body box in skeleton space (boxOffset added); false and out
    // unchanged without one.
    bool getBodyBox(Rect2D& out);
    // The hit-trigger point ("htgr") in unit space; (0, 0) without one.
    void getHitTrigPos(float& x, float& y) const;

    // ---- Effect skeletons ----------------------------------------------------------
    // A new skeleton of the data playing animation: type 2 goes to the
    // battle scene at the unit (mirrored by its facing) for loops passes;
    // other types join the skill effects at z -1 (type 1), 1 (type 0) or 0,
    // looping when loops is -1. x = -1 leaves the position at the origin.
    void playEffect(SkeletonDataPtr data, const std::string& animation, int type, int loops,
                    float x, float y);
    void playEffect(const std::string& skeleton, const std::string& animation, int type, int loops,
                    float x, float y);
    // The current step's effects (the previous step's go unless it keeps
    // them).
    void playCurrAniEff();
    // The skeleton joins the skill effects; it moves to the finished ones
    // when its animation ends and is removed in the next update.
    void effectStart(skel::SkeletonNode* skeleton, const std::string& animation, int z, int loops);
    // Removes the finished effects; with all, the running ones too.
    void clearEffect(bool all);
    size_t runningEffectCount() const { return skillEffects_.size(); }

    // ---- Buff effects ----------------------------------------------------------------
    // "isLoop" 1 joins a counted stack whose last entry is shown; 0 plays
    // once; 2 loops under its "spineName" until cleared.
    void setBuffEffect(const BuffData* data);
    // "isLoop" 2 removes the keyed effect; otherwise the stack entry loses one
    // count (dropped at 0) and, when it was the last one and replay is set,
    // the new last entry is shown.
    void clearBuffEffect(const BuffData* data, bool replay);
    void playBuffEffect(const BuffData* data);
    // The stack's last entry replaces the loop effect shown.
    void playBuffEffect();
    void clearAllBuffEff();
    void updateBuffPos();
    skel::SkeletonNode* getCurrentLoopEffect() const { return currentLoopEffect_.get(); }
    size_t keyedBuffEffectCount() const { return keyedBuffEffects_.size(); }
    size_t oneShotBuffEffectCount() const { return oneShotBuffEffects_.size(); }
    // The stacked count of data's loop effect; 0 when it is not stacked.
    int buffStackCount(const BuffData* data) const;

    // ---- Feedback ------------------------------------------------------------------
    // The number at the head bone (randomised) on the battle HUD.
    void playDamageNumber(int amount, bool critical);
    // Picture tip id 1 to 5 at the head bone; false when skipped (another of
    // the same id less than playPicDiff ago, or an id outside 1 to 5).
    bool playPicTips(int id);

    // ---- Ice, flicker, after-images --------------------------------------------------
    // Mode 0 freezes ("bingdong" loops; nothing while frozen), mode 1
    // shatters ("bingzha" once, hidden 1/3 s later).
    void addIceEffect(int mode, float scale);
    void removeIceEffect();
    bool isFrozen() const { return frozen_; }
    skel::SkeletonNode* getIceNode() const { return iceNode_.get(); }
    // The skeleton blinks every period seconds for t seconds.
    void flicker(float t, float period);
    void enableAfterImage(bool on);
    bool isAfterImageOn() const { return afterImageOn_; }
    // The skeleton drawn into a picture that fades out in 1 s just below the
    // sprite on its parent.
    void triggerAfterImage();
    // Keeps a distortion of the skeleton under its current animation name.
    void addAfterimageDistort(skel::SkeletonNode* skeleton);
    void clearAllWaves();
    // Removes the after-images still shown.
    void clearTriggerAfterImage();
    // Forgets the after-images (those shown fade out on their own).
    void clearAfterImageCache();
    size_t afterImageCount() const { return afterImages_.size(); }

    // ---- Shadow ------------------------------------------------------------------------
    // The ground shadow ("Battle/shadow.png"); the battle layer shows it. The
    // kind changes nothing.
    void initShadow(int kind);
    // On the ground below (x, y), smaller the higher the unit is.
    void updateShadow(float x, float y, float z);
    eng::Node* getShadowNode() const { return shadowNode_.get(); }

    // Flicker, after-images, buff positions, finished effects, distortions.
    void update(float dt) override;

protected:
    // A new sprite of kind T for unit, initialised with args; autoreleased,
    // null when init fails.
    template <class T, class... Args>
    static T* createFor(Unit* unit, Args&&... args) {
        T* sprite = new (std::nothrow) T();
        if (!sprite) return nullptr;
        sprite->setUnit(unit);
        if (!sprite->init(std::forward<Args>(args)...)) {
            delete sprite;
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }

    void onSkeletonDataChanged() override;
    // Sends event to the unit, if any.
    void sendToUnit(const SpriteEvent& event);
    // The scale and the buff offset of a unit that is not the hero: its
    // MobData's, 1.0 and 0 without one.
    const MobData* mobData() const;
    // Track 0 cleared, then name (logged when unknown).
    bool startTrack0(const std::string& name, bool loop, int repeat, bool endless);

    Unit* unit_ = nullptr;

private:
    struct StackEntry {
        const BuffData* data;
        int count;
    };

    void switchAnimation();
    void startStep(const SkillAnimationData::AnimationData& step);
    void findBones();
    float unitScale() const;
    eng::Vec2 boneWorld(skel::Bone* bone) const;
    void removeEffectNode(skel::SkeletonNode* node);

    eng::RefPtr<eng::Node> shadowNode_;
    eng::RefPtr<eng::Sprite> shadowSprite_;
    bool isStop_ = false;
    bool inChain_ = false;
    int chainSkillId_ = 0;
    const SkillData* chainData_ = nullptr;
    const SkillAnimationData::AnimationData* currentStep_ = nullptr;
    int chainIndex_ = 0;
    int loopsDone_ = 0;
    int loopsWanted_ = 0;
    std::string currentAnimName_;
    std::vector<eng::RefPtr<skel::SkeletonNode>> skillEffects_;
    // Their animation has ended; removed in the next update.
    std::vector<eng::RefPtr<skel::SkeletonNode>> finishedEffects_;
    std::map<std::string, eng::RefPtr<skel::SkeletonNode>> keyedBuffEffects_;
    std::vector<eng::RefPtr<skel::SkeletonNode>> oneShotBuffEffects_;
    eng::RefPtr<skel::SkeletonNode> currentLoopEffect_;
    // By order of arrival; the last entry is shown.
    std::vector<StackEntry> buffStack_;
    bool afterImageOn_ = false;
    float afterImageTimer_ = 0.0f;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
    std::vector<eng::RefPtr<eng::Sprite>> afterImages_;
    float flickerLeft_ = 0.0f;
    float flickerPhaseLeft_ = 0.0f;
    float flickerPeriod_ = 0.0f;
    bool facingLocked_ = false;
    bool frozen_ = false;
    eng::RefPtr<skel::SkeletonNode> iceNode_;
    // getMillisecond of the last tip of ids 1 to 5 (0: none yet).
    std::array<int, 5> picTipTimes_{};
    std::array<bool, 5> picTipShown_{};
    std::map<std::string, eng::RefPtr<AfterimageDistort>> waves_;
    std::string nameSuffix_;
    skel::Bone* rootBone_ = nullptr;
    skel::Bone* headBone_ = nullptr;
    skel::Bone* hpBone_ = nullptr;
};

}  // namespace zib
