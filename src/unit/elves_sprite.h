#pragma once
// The magic-weapon companion's figure, with a particle trail in the
// weapon's colour that follows its "partical" bone. In a battle the trail
// lies on the battle layer with free positioning, so it stays behind as the
// figure moves; a figure without a unit (a screen's) keeps it as a child.
#include "unit/unit_sprite.h"

namespace eng {
class ParticleSystem;
}

namespace zib {

class ElvesSprite : public UnitSprite {
public:
    // Particle index: 0 none, 1 "green", 2 "blue", 3 "purple", 4 "orange".
    static ElvesSprite* createWithData(SkeletonDataPtr data, int particleIndex, float scale,
                                       Unit* unit = nullptr);
    ElvesSprite();
    ~ElvesSprite() override;

    bool init(SkeletonDataPtr data, int particleIndex, float scale);
    using UnitSprite::init;

    // Nothing for the current index; otherwise the old trail goes and the
    // index's trail ("<name>.plist", 3.5 x the sprite's scale) starts.
    void playParticle(int index);
    int getParticleIndex() const { return particleIndex_; }
    eng::ParticleSystem* getParticle() const { return particle_.get(); }

    // UnitSprite's frame, then the trail placed at the bone.
    void update(float dt) override;

protected:
    void onSkeletonDataChanged() override;

private:
    int particleIndex_ = 0;
    eng::RefPtr<eng::ParticleSystem> particle_;
    skel::Bone* particleBone_ = nullptr;
};

}  // namespace zib
