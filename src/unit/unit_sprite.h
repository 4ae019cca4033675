#pragma once
// The display of one unit: a skeleton on the game scheduler that plays the
// unit's state animations, measures its body box and tells the unit when an
// animation completes. The unit holds its sprite; the sprite's pointer back
// is cleared when the unit goes.
#include <memory>
#include <string>

#include "util/game_node.h"
#include "world/rect2d.h"

namespace skel {
class SkeletonData;
class SkeletonNode;
}  // namespace skel

namespace zib {

class Unit;

// not built yet: skill animation chains and their effect skeletons, the
// translation of skeleton events into sprite events, buff effects, damage
// numbers and picture tips, ice, flicker, after-images, distortions and the
// ground shadow.
class UnitSprite : public GameNode {
public:
    // The bounding box of the body, in slot "bd".
    static constexpr const char* BODY_BOX = "bd";

    // Autoreleased; null without skeleton data. createWithName takes the
    // data from the content store (name and skin).
    static UnitSprite* createWithName(const std::string& name, int skin, float scale, Unit* unit);
    static UnitSprite* createWithData(std::shared_ptr<const skel::SkeletonData> data, float scale,
                                      Unit* unit);
    bool init(std::shared_ptr<const skel::SkeletonData> data, float scale, Unit* unit);
    using GameNode::init;
    ~UnitSprite() override;

    skel::SkeletonNode* getSkeleton() const { return skeleton_; }
    Unit* getUnit() const { return unit_; }
    void detachUnit() { unit_ = nullptr; }

    // x scale = facing.
    void setFacing(int facing);
    void setPos(float x, float y) { setPosition(x, y); }
    // Draw order does not follow depth for unit displays.
    void setDepth(float /*z*/) {}

    // Plays a state animation on track 0: loops -1 (or 0) for ever, 1 once,
    // n for n passes. Completion is reported to the unit after the last
    // pass (after every pass when endless).
    void playStateAnimation(const std::string& name, int loops);
    bool hasAnimation(const std::string& name) const;
    // The animation playing on track 0; "" when none.
    std::string currentAnimationName() const;
    // Whether any track still plays.
    bool hasEntries() const;
    void setTimeScale(float scale);
    float getTimeScale() const;
    void setToSetupPose();
    void freeRootBone();
    // Drops the running effects (with all, the looping ones too).
    void clearEffect(bool all);

    // The body box in skeleton space; false (out unchanged) without one.
    bool getBodyBox(Rect2D& out) const;
    // The hit-trigger point ("htgr") in unit space; (0, 0) without one.
    void getHitTrigPos(float& x, float& y) const;

    // The per-frame step the unit runs (the skeleton animates on its own).
    void update(float dt) override;

private:
    void onComplete(int track);

    skel::SkeletonNode* skeleton_ = nullptr;
    Unit* unit_ = nullptr;
    float scale_ = 1.0f;
    int loopsDone_ = 0;
    int loopsWanted_ = 0;
};

}  // namespace zib
