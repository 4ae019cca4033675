#pragma once
// The display node of every skeleton-animated actor: it owns one skeleton
// node, selects skins, plays and queues animations, measures bounding-box
// attachments as collision boxes, swaps weapon attachments, and forwards the
// skeleton's start, end, complete and custom-event calls to virtuals the unit
// displays override. It runs on the game scheduler (a game node), so a
// battle pause freezes it. It also holds the names of animations, skeleton
// events, bounding boxes, slots and skins that states, skills, projectiles
// and reactors use to talk about skeleton content. Main thread only.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_node.h"
#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "world/rect2d.h"

namespace skel {
class Attachment;
class Bone;
class SkeletonData;
class SkeletonNode;
class Slot;
struct Event;
}  // namespace skel

namespace zib {

class BaseSprite : public GameNode {
public:
    // ---- Bounding boxes, slots and skins ------------------------------------
    static constexpr const char* SLOT_NAME_WEAPON_2 = "weapon2";
    static constexpr const char* SLOT_NAME_WEAPON_1 = "weapon";
    static constexpr const char* SKIN_NAME = "skin";
    static constexpr const char* BOUNDING_BOX_TOUCH = "bb";
    static constexpr const char* BOUNDING_BOX_GATHER = "bg";
    static constexpr const char* BOUNDING_BOX_BATTACK = "bd";
    static constexpr const char* BOUNDING_BOX_ATTACK = "ba";

    // ---- Skeleton events ------------------------------------------------------
    static constexpr const char* EVENT_NAME_ATTACK_BEGIN = "attack_begin";
    static constexpr const char* EVENT_NAME_ATTACK_END = "attack_end";
    static constexpr const char* EVENT_NAME_STUN_END = "stun_end";
    static constexpr const char* EVENT_NAME_SOUND = "sound";
    static constexpr const char* EVENT_NAME_PROJECTILE = "projectile";
    static constexpr const char* EVENT_NAME_RELOCATE = "relocate";
    static constexpr const char* EVENT_NAME_CAMERA_SHAKE = "camera_shake";
    static constexpr const char* EVENT_NAME_BUFFER_BEGIN = "buffer_begin";
    static constexpr const char* EVENT_NAME_BUFFER_END = "buffer_end";
    static constexpr const char* EVENT_NAME_ADD_BUFF = "add_buff";
    static constexpr const char* EVENT_NAME_REMOVE_BUFF = "remove_buff";
    static constexpr const char* EVENT_NAME_ADD_HP = "add_hp";
    static constexpr const char* EVENT_NAME_COOLDOWN = "cooldown_cd";
    static constexpr const char* EVENT_NAME_GATHER_MOB_START = "gather_mob_start";
    static constexpr const char* EVENT_NAME_SKILL_PAUSE = "pause";
    static constexpr const char* EVENT_NAME_MAP_DARK_START = "map_dark_start";
    static constexpr const char* EVENT_NAME_MAP_DARK_END = "map_dark_end";
    static constexpr const char* EVENT_NAME_ATTACK_MOVE = "attack_move";
    static constexpr const char* EVENT_NAME_BLINK_CENTER = "blink_center";
    static constexpr const char* EVENT_NAME_SUMMON_MOB = "summon_mob";
    static constexpr const char* EVENT_NAME_KILL_SELF = "kill_self";
    static constexpr const char* EVENT_NAME_RAND_PROJECTILE = "rand_projectile";
    static constexpr const char* EVENT_NAME_PHONE_SHAKE = "phone_shake";
    static constexpr const char* EVENT_NAME_RAND_MOB = "rand_mob";
    static constexpr const char* EVENT_NAME_ADD_WAVE = "add_wave";
    static constexpr const char* EVENT_NAME_STATIC_START = "static_start";
    static constexpr const char* EVENT_NAME_STATIC_END = "static_end";
    static constexpr const char* EVENT_NAME_ADD_EFFECT = "add_effect";
    static constexpr const char* EVENT_NAME_ADD_FISH = "add_fish";
    static constexpr const char* EVENT_NAME_HIDE_FISH = "hide_fish";
    static constexpr const char* EVENT_NAME_SPIT_START = "spit_start";

    // ---- Animations -------------------------------------------------------------
    static constexpr const char* ANIM_NAME_IDLE = "stand_1";
    static constexpr const char* ANIM_NAME_WALK = "walk";
    static constexpr const char* ANIM_NAME_HIT = "hit";
    static constexpr const char* ANIM_NAME_HIT_0 = "hit0";
    static constexpr const char* ANIM_NAME_HIT_1 = "hit1";
    static constexpr const char* ANIM_NAME_HIT_2 = "hit2";
    static constexpr const char* ANIM_NAME_IDLE_2 = "stand_2";
    static constexpr const char* ANIM_NAME_IDLE_3 = "stand_3";
    static constexpr const char* ANIM_NAME_IDLE_4 = "stand_4";
    static constexpr const char* ANIM_NAME_RUN_1 = "run_start";
    static constexpr const char* ANIM_NAME_RUN_2 = "run_loop";
    static constexpr const char* ANIM_NAME_RUN_3 = "run_end";
    static constexpr const char* ANIM_NAME_COLLECT = "caiji";
    static constexpr const char* ANIM_NAME_FELL = "fell";
    static constexpr const char* ANIM_NAME_LIE = "lie";
    static constexpr const char* ANIM_NAME_DOWNLIE = "downlie";
    static constexpr const char* ANIM_NAME_FELL_2_LIE = "fell_2_lie";
    static constexpr const char* ANIM_NAME_RISE = "rise";
    static constexpr const char* ANIM_NAME_DIE = "die";
    static constexpr const char* ANIM_NAME_ATTACK = "attack";
    static constexpr const char* ANIM_NAME_PROVOKE = "provoke";
    static constexpr const char* ANIM_NAME_BLINK = "blink";
    static constexpr const char* ANIM_NAME_JUMP_PRE = "jump_pre";
    static constexpr const char* ANIM_NAME_JUMP_UP = "jump_up";
    static constexpr const char* ANIM_NAME_JUMP_DOWN = "jump_down";
    static constexpr const char* ANIM_NAME_JUMP_OVER = "jump_over";
    static constexpr const char* ANIM_NAME_JUMP_END = "jump_end";
    static constexpr const char* ANIM_NAME_WALL = "wall";
    static constexpr const char* ANIM_NAME_WALL_JUMP = "wall_jump";
    static constexpr const char* ANIM_NAME_ZHI = "zhi";
    static constexpr const char* ANIM_NAME_ZHI2 = "zhi2";
    static constexpr const char* ANIM_NAME_ATTACK1 = "attack1";
    static constexpr const char* ANIM_NAME_ATTACK2 = "attack_2";
    static constexpr const char* ANIM_NAME_PLOT1 = "plot1";
    static constexpr const char* ANIM_NAME_BIANSHEN = "bianshen";
    static constexpr const char* ANIM_NAME_DIE_LOOP = "die_loop";
    static constexpr const char* ANIM_NAME_HUANGDONG = "huangdong";
    static constexpr const char* ANIM_NAME_DIAOCAO = "diaocao";
    static constexpr const char* ANIM_NAME_BEISHA = "beisha";
    static constexpr const char* ANIM_NAME_SHOUJIAN = "shoujian";
    static constexpr const char* ANIM_NAME_SIWANG = "siwang";
    static constexpr const char* ANIM_NAME_HURT = "hurt";
    static constexpr const char* ANIM_NAME_ESCAPE = "escape";
    static constexpr const char* ANIM_NAME_XIAGUI2 = "xiagui2";
    static constexpr const char* ANIM_NAME_ATTACK5 = "attack_5";
    static constexpr const char* ANIM_NAME_ATTACK_1 = "attack_1";
    static constexpr const char* ANIM_NAME_PLOT2 = "plot2";
    static constexpr const char* ANIM_NAME_ATTACK5_1 = "attack5_1";
    static constexpr const char* ANIM_NAME_ATTACK5_2 = "attack5_2";
    static constexpr const char* ANIM_NAME_DIE_1 = "die_1";
    static constexpr const char* ANIM_NAME_ATTACK6 = "attack6";
    static constexpr const char* ANIM_NAME_FADE = "fade";
    static constexpr const char* ANIM_NAME_FADE2 = "fade2";
    static constexpr const char* ANIM_NAME_ATTACK4 = "attack4";
    static constexpr const char* ANIM_NAME_ATTACK2_1 = "attack2_1";
    static constexpr const char* ANIM_NAME_SHOUSHANG = "shoushang";
    static constexpr const char* ANIM_NAME_FLY3 = "fly3";
    static constexpr const char* ANIM_NAME_STAND_1_0 = "stand_1_0";
    static constexpr const char* ANIM_NAME_TRANS_0_1 = "trans_0_1";
    static constexpr const char* ANIM_NAME_STAND_1_1 = "stand_1_1";
    static constexpr const char* ANIM_NAME_DIE3 = "die3";
    static constexpr const char* ANIM_NAME_DAODI = "daodi";
    static constexpr const char* ANIM_NAME_DAODI_DAIJI = "daodidaiji";
    static constexpr const char* ANIM_NAME_QISHEN = "qishen";
    static constexpr const char* ANIM_NAME_PAI = "pai";
    static constexpr const char* ANIM_NAME_SHUOHUA = "shuohua";
    static constexpr const char* ANIM_NAME_RUN_LOOP_2 = "run_loop2";
    static constexpr const char* ANIM_NAME_AIR_ATTACK_LIGHT_1 = "air_attack_light_1";
    static constexpr const char* ANIM_NAME_AIR_ATTACK_LIGHT_2 = "air_attack_light_2";
    static constexpr const char* ANIM_NAME_AIR_ATTACK_LIGHT_3 = "air_attack_light_3";
    static constexpr const char* ANIM_NAME_AIR_ATTACK_LIGHT_4 = "air_attack_light_4";
    static constexpr const char* ANIM_NAME_ATTACK_HEAVY_1 = "attack_heavy_1";
    static constexpr const char* ANIM_NAME_ATTACK_HEAVY_2 = "attack_heavy_2";
    static constexpr const char* ANIM_NAME_ATTACK_HEAVY_3 = "attack_heavy_3";
    static constexpr const char* ANIM_NAME_ATTACK_HEAVY_4 = "attack_heavy_4";
    static constexpr const char* ANIM_NAME_FISH_1 = "fish_1";
    static constexpr const char* ANIM_NAME_FISH_2 = "fish_2";
    static constexpr const char* ANIM_NAME_FISH_3 = "fish_3";
    static constexpr const char* ANIM_NAME_FISH_4 = "fish_4";
    static constexpr const char* ANIM_NAME_FISH_5 = "fish_5";
    static constexpr const char* ANIM_NAME_FISH_6 = "fish_6";
    static constexpr const char* ANIM_NAME_ATTACK_LIGHT_4_TO_STAND = "air_attack_light_4_to_stand";
    static constexpr const char* ANIM_NAME_DODGE = "dodge";
    static constexpr const char* ANIM_NAME_DODGE_2 = "dodge_2";
    static constexpr const char* ANIM_NAME_AIR_RUSH = "air_rush";
    static constexpr const char* ANIM_NAME_AIR_RUSH_RECOVERY = "air_rush_recovery";
    static constexpr const char* ANIM_NAME_LAND = "land";
    static constexpr const char* ANIM_NAME_DEFEND = "defend";
    static constexpr const char* ANIM_NAME_WEAK = "weak_idle";
    static constexpr const char* ANIM_NAME_TURNROUND = "turnround";

    using SkeletonDataPtr = std::shared_ptr<const skel::SkeletonData>;

    // Autoreleased sprites over the content store's skeleton name + skin
    // number, or over data. A missing skeleton leaves a sprite without one
    // (every operation then does nothing).
    static BaseSprite* createWithName(const std::string& name, int skin, float scale);
    static BaseSprite* createWithData(SkeletonDataPtr data, float scale);

    BaseSprite();
    ~BaseSprite() override;

    virtual void setPos(float x, float y);
    // Local z order 1000 - (int)z: further down the depth lane is in front.
    virtual void setDepth(float z);
    // Name and skin stored; the data of name + skin from the content store.
    virtual bool init(const std::string& name, int skin, float scale);
    virtual bool init(SkeletonDataPtr data, float scale);
    using GameNode::init;
    // Measures the bounding-box attachment (looked up once, a miss
    // included) in slot, in skeleton space with boxOffset added; false and
    // out unchanged when there is none.
    virtual bool getCustomBoundingBox(const std::string& attachment, Rect2D& out,
                                      const std::string& slot);
    // The body box "bd" in slot "bd".
    virtual void getCollisionBox(Rect2D& out);
    virtual void getHitCollisionBox(Rect2D& out, const std::string& name);
    virtual void setSkin(const std::string& skinName);
    // Replaces the skeleton data with name + number and selects the skin
    // "skin" + number.
    virtual void setSkin(int skinNumber);
    // The skeleton draws with the content store's shader of that id.
    virtual void setShadowGLProgram(int shaderId);
    // Nothing without data; otherwise the skeleton node made, "stand_1"
    // looped on track 0, added at z 0, scaled, then setupMainUnit.
    virtual void prepareMainUnit(SkeletonDataPtr data, float scale);
    // Wires the skeleton's listeners to the four virtuals below.
    virtual void setupMainUnit();
    virtual void eventStartListener(int /*track*/) {}
    virtual void eventEndListener(int /*track*/) {}
    virtual void eventCompleteListener(int /*track*/, int /*loopCount*/) {}
    virtual void eventCustomListener(int /*track*/, const skel::Event& /*event*/) {}
    // The skeleton's per-frame update unscheduled and scheduled again (on
    // this node's scheduler).
    virtual void selfUpdate();

    // Clears every track, then plays name on track (repeat and endless go to
    // the runtime: see skel::AnimationState::setAnimation). False when the
    // animation is unknown or there is no skeleton.
    bool setAnimation(int track, const std::string& name, bool loop, int repeat = 0,
                      bool endless = false);
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    bool hasAnimation(const std::string& name) const;
    int getEventNumber(const std::string& animation, const std::string& eventName) const;

    // Of the slots "101" to "106", the one named weaponId shows (alpha 1),
    // the others hide (alpha 0).
    void setSlotVisible(int weaponId);
    // Shows the attachment named weaponId in slot "weapon2".
    virtual void swapWeaponById(int weaponId);
    // Looked up once, then served from the cache; null when absent.
    skel::Bone* findBone(const std::string& name);

    skel::SkeletonNode* getSkeleton() const { return skeleton_.get(); }
    const std::string& getSkeletonName() const { return name_; }
    int getSkinNumber() const { return skin_; }
    float getSpriteScale() const { return scale_; }
    float getEffectScale() const { return effectScale_; }
    void setEffectScale(float s) { effectScale_ = s; }
    void setBoxOffset(eng::Vec2 offset) {
        boxOffset_ = offset;
        boxOffsetsSet_.fetch_add(1, std::memory_order_relaxed);
    }
    eng::Vec2 boxOffset() const { return boxOffset_; }
    // Counts every box offset set on any sprite.
    static uint64_t boxOffsetsSet() { return boxOffsetsSet_.load(std::memory_order_relaxed); }

    // A stable pointer to a text equal to name, shared process-wide (the
    // first call interns it). Main thread.
    static const char* wrapAnimName(const std::string& name);

protected:
    // The skeleton changed its data: cached bones and attachments belong to
    // the old one and are forgotten.
    virtual void onSkeletonDataChanged();

    std::string name_;
    int skin_ = -1;
    float scale_ = 1.0f;
    float effectScale_ = 1.0f;
    std::string extraName_;
    eng::RefPtr<skel::SkeletonNode> skeleton_;
    eng::Vec2 boxOffset_{0.0f, 0.0f};
    inline static std::atomic<uint64_t> boxOffsetsSet_{0};

private:
    void clearListeners();

    // Null entries remember misses.
    std::map<std::string, const skel::Attachment*> attachments_;
    std::map<std::string, skel::Bone*> bones_;
    std::map<std::string, skel::Slot*, std::less<>> slots_;
    std::vector<float> boxVertices_;
};

}  // namespace zib
