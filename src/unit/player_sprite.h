#pragma once
// The hero's display: drawn one step in front of its depth (its shadow at
// its depth), and the picture of a buff that starts, rising over the hero.
#include <string>

#include "unit/unit_sprite.h"

namespace zib {

class PlayerSprite : public UnitSprite {
public:
    // The weapon slots of the job skeletons.
    static constexpr const char* SLOT_NAME_WEAPON = "wsc";
    static constexpr const char* SLOT_NAME_WEAPON2 = "wqd";
    static constexpr const char* SLOT_NAME_SH = "wqq";

    static PlayerSprite* createWithName(const std::string& name, int skin, float scale, Unit* unit);
    static PlayerSprite* createWithData(SkeletonDataPtr data, float scale, Unit* unit);
    PlayerSprite();
    ~PlayerSprite() override;

    // Local z order 1000 - (int)(z - 1); the shadow's 1000 - (int)z.
    void setDepth(float z) override;
    // The sprite frame icon shows at (0, 120), rises to (0, 180) in 0.5 s,
    // fades out in 0.2 s and goes. 0 for an empty name, else 1.
    int playAddBuffMovie(const std::string& icon);

private:
    eng::RefPtr<skel::SkeletonNode> stateEffect_;
};

}  // namespace zib
