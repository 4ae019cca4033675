#pragma once
// A scene object that can be hit: hit boxes and the hooks the attack code
// calls on a target.
#include <string>
#include <vector>

#include "world/object.h"

namespace zib {

// One hit area: a bounding-box name (empty for the body box) and its
// rectangle in world coordinates.
struct HitBox {
    std::string name;
    Rect2D rect;
};

class GameObject : public Object {
public:
    GameObject(int type, int id) : Object(type, id) {}

    virtual bool canBeAttacked() const { return false; }
    // The hit entry of objects that are not units.
    virtual void handleBeAttacked(GameObject* /*attacker*/) {}
    // Rebuilt from the body box on every call. The reference holds until the
    // next call on this object.
    virtual const std::vector<HitBox>& getHitBoxes();
    virtual void playBeHurt(GameObject* /*attacker*/, float /*xforce*/, float /*yforce*/,
                            float /*xoffset*/, float /*yoffset*/, int /*isBreak*/) {}
    virtual void playBeHurtMusic(GameObject* /*attacker*/) {}

protected:
    std::vector<HitBox> hitBoxes_;
};

}  // namespace zib
