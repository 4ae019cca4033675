#pragma once
// How a missile flies and hits (a row of "ProjectileData"). Built once by the
// content store's loader and owned by the store.
#include <string>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

struct ProjectileData {
    int id = 0;
    std::string sprite;
    int flags = 0;
    // The missile class.
    int type = 0;
    int xoff = 0;
    int yoff = 0;
    int zoff = 0;
    // The values given here are the record's before a row is read; a row
    // overwrites every field, an absent column with 0.
    int speed = 100;
    int yspeed = 0;
    int range = 200;
    float zTolerance = 0.0f;
    int xforce = 0;
    int yforce = 0;
    std::string hit;
    int hitTimes = 0;
    float interval = 0.0f;
    float traceDur = 0.0f;
    float fireDelay = 0.0f;
    // "skeleton/animation" or a picture name.
    std::string state0;
    float state0Scale = 0.0f;
    int state0Flip = 0;
    std::string state1;
    float state1Scale = 0.0f;
    int state1Flip = 0;
    int isBreak = 0;
    int ylimit = 0;
    // The flight behaviour.
    int behavior = 0;
    std::string behaviorParams;
    float scale = 1.0f;
    int buffId = 0;
    float timeScaleDuration = 0.0f;
};

namespace record {

ProjectileData readProjectile(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
