#pragma once
// Who takes part in a battle or stands in a town besides the hero: enemy
// kinds, non-player characters, scene objects (chests, traps, switches) and
// the hero's growth per level. Built once by the content store's loaders and
// owned by the store for the life of the process.
#include <string>
#include <vector>

#include "data/prop_data.h"

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

// One enemy kind (a row of "MobData").
struct MobData {
    std::string name;
    // "Icon/<icon>.png", or the empty text when the row gives no icon.
    std::string icon;
    // The "icon" cell as written.
    std::string iconName;
    int id = 0;
    int flags = 0;
    // The controller kind of the mob.
    int templateID = 0;
    int walkSpeed = 0;
    int HP = 0;
    int ATK = 0;
    int DEF = 0;
    int level = 0;
    // Skeleton name of the mob's display.
    std::string avatar;
    int canNotFall = 0;
    float scale = 0.0f;
    float iceScale = 0.0f;
    float fireScale = 0.0f;
    float poisonScale = 0.0f;
    // No column: copied into every mob built from this kind.
    float fixedFactor = 1.0f;
    float hitScale = 0.0f;
    // No column: the skin the display is built with; -1 is none.
    int skin = -1;
    std::string weapon;
    std::string walk;
    std::string skillId;
    std::string skillId2;
    std::string skillId3;
    int exp = 0;
    int lottoId = 0;
    float breakIronScale = 0.0f;
    bool ironBody = false;
    int ironBodyValue = 0;
    int lottoId1 = 0;
    int lottoProb1 = 0;
    int lottoId2 = 0;
    int lottoProb2 = 0;
    int lottoId3 = 0;
    int lottoProb3 = 0;
    int hitLotto = 0;
    int beforeTime = 0;
    int attackCd = 0;
    float paPercent = 0.0f;
    int attackMode = 0;
    int buffId = 0;
    float buffOff = 0.0f;
    int sType = 0;
    int patrol = 0;
    bool fly = false;
    // The cells split at "|", inner empty pieces kept.
    std::vector<std::string> templateParams;
    std::vector<std::string> templateParams2;
};

// One non-player character (a row of "NpcData").
struct NpcData {
    int id = 0;
    std::string name;
    std::string avatar;
    std::string avatarParams;
    int isTouch = 0;
    std::string res;
    std::string btnRes;
    int type = 0;
    int condition = 0;
    std::string conditionParams;
    // The behaviour kind.
    int interaction = 0;
    std::string interactionParams;
    std::string idleAni;
    float scale = 0.0f;
    // "pos" is "x|y"; a missing piece reads as 0.
    int posX = 0;
    int posY = 0;
    int shadow = 0;
    int isUnique = 0;
    bool isStatic = false;
};

// One scene-object kind (a row of "ReactorData").
struct ReactorData {
    int id = 0;
    // The scene-object class.
    int type = 0;
    int subtype = 0;
    int flags = 0;
    int toughness = 0;
    std::string sprite;
    std::string lottoId;
    std::string lottoPer;
    int stateNum = 0;
    int initState = 0;
    int skillId = 0;
    std::string particle;
};

// The hero's growth row of one level (a row of "CharPropData"). power stays
// 0: whoever sums the properties calculates it.
struct CharProp {
    int id = 0;
    int sp = 0;
    PropData prop;
};

namespace record {

MobData readMob(CellReader& c, const eng::ValueMap& row);
NpcData readNpc(CellReader& c, const eng::ValueMap& row);
ReactorData readReactor(CellReader& c, const eng::ValueMap& row);
CharProp readCharProp(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
