#pragma once
// A mob's display: a hit-point bar on the battle layer that follows the mob
// (none for a boss), a count-down in digits over it, and weapons swapped
// through the three weapon slots.
#include <string>

#include "unit/unit_sprite.h"

namespace eng {
class CharMapLabel;
}

namespace zib {

class HpBar;

class MobSprite : public UnitSprite {
public:
    static constexpr const char* MOB_SKIN_1 = "skin1";
    static constexpr const char* MOB_SKIN_2 = "skin2";
    static constexpr const char* MOB_SKIN_3 = "skin3";

    static MobSprite* createWithName(const std::string& name, int skin, float scale, Unit* unit);
    // skinName "" keeps the data's default skin.
    static MobSprite* createWithData(SkeletonDataPtr data, float scale, Unit* unit,
                                     const std::string& skinName = "");
    MobSprite();
    ~MobSprite() override;

    bool init(SkeletonDataPtr data, float scale, const std::string& skinName);
    using UnitSprite::init;

    // The skeleton mirrors; the bar and the count-down read the same either
    // way.
    void setFacing(int facing) override;

    // The bar ("Battle/mobHpBar.png" over "Battle/mobBarBack.png") at 100
    // percent, offset by the "hptgr" bone; none for a boss.
    void initHpBar();
    // The first call puts the bar on the battle layer; then it shows percent.
    void updateHpBar(float percent);
    void setVisibleHpBar(bool visible);
    // n < 0 removes the count-down; otherwise it shows n.
    void updateCountDown(int n);
    // The skeleton and the count-down draw with the shader of that id.
    void setShadowGLProgram(int shaderId) override;
    // The attachment named weaponId in "wsc", then in "wqd" and "wqq", each
    // only when the one before took it.
    void swapWeaponById(int weaponId) override;
    // The sound the "die" animation names, when there is one.
    void getDieEvent(std::string& out);

    // UnitSprite's frame, then the bar placed beside the mob.
    void update(float dt) override;

    HpBar* getHpBar() const { return hpBar_.get(); }
    eng::Vec2 getHpBarOffset() const { return hpBarOffset_; }
    eng::CharMapLabel* getCountDown() const { return countdown_.get(); }

private:
    eng::RefPtr<HpBar> hpBar_;
    eng::Vec2 hpBarOffset_{0.0f, 0.0f};
    eng::RefPtr<eng::CharMapLabel> countdown_;
};

}  // namespace zib
