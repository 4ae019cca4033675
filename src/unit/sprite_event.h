#pragma once
// What a unit's display hands to its unit: a numbered event with the
// skeleton event's values.
#include <string>

#include "world/rect2d.h"

namespace zib {

struct SpriteEvent {
    enum Type {
        ANIM_START = 0,
        ANIM_COMPLETE = 1,
        ALL_ANIM_COMPLETE = 2,
        ATTACK_BEGIN = 3,
        ATTACK_END = 4,
        STUN_END = 5,
        SOUND = 6,
        NEXT_ACTION = 7,
        PROJECTILE = 8,
    };

    int type = 0;
    // The skeleton event's text; empty when it carries none.
    std::string text;
    int intValue = 0;
    float floatValue = 0.0f;
    Rect2D box;
};

}  // namespace zib
