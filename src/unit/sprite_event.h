#pragma once
// What a unit's display hands to its unit: a numbered event with the
// skeleton event's values. Types 0, 1, 2, 7 and 43 are made by the displays
// themselves; the others come from skeleton events by name (UnitSprite).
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
        RELOCATE = 9,
        // Camera shakes: light, medium, heavy; each both axes, then x only,
        // then y only.
        CAMERA_SHAKE_LIGHT = 10,
        CAMERA_SHAKE_LIGHT_X = 11,
        CAMERA_SHAKE_LIGHT_Y = 12,
        CAMERA_SHAKE_MEDIUM = 13,
        CAMERA_SHAKE_MEDIUM_X = 14,
        CAMERA_SHAKE_MEDIUM_Y = 15,
        CAMERA_SHAKE_HEAVY = 16,
        CAMERA_SHAKE_HEAVY_X = 17,
        CAMERA_SHAKE_HEAVY_Y = 18,
        ADD_BUFF = 19,
        REMOVE_BUFF = 20,
        ADD_HP = 21,
        COOLDOWN_CD = 22,
        GATHER_MOB_START = 23,
        SKILL_PAUSE = 24,
        MAP_DARK_START = 25,
        MAP_DARK_END = 26,
        ATTACK_MOVE = 27,
        BLINK_CENTER = 28,
        SUMMON_MOB = 29,
        KILL_SELF = 30,
        RAND_PROJECTILE = 31,
        PHONE_SHAKE = 32,
        RAND_MOB = 33,
        BUFFER_BEGIN = 34,
        BUFFER_END = 35,
        ADD_WAVE = 36,
        STATIC_START = 37,
        STATIC_END = 38,
        ADD_EFFECT = 39,
        SPIT_START = 40,
        ADD_FISH = 41,
        HIDE_FISH = 42,
        // A state NPC switched its animation.
        STATE_SWITCH = 43,
    };

    int type = 0;
    // The skeleton event's text; empty when it carries none.
    std::string text;
    int intValue = 0;
    float floatValue = 0.0f;
    // Zero unless the type measures one (3 and 23).
    Rect2D box;
};

}  // namespace zib
