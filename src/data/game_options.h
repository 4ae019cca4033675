#pragma once
// The game's switches and ratios (zib::option) and its physics and
// combat-motion constants (zib::physics::env, zib::physics::combat): plain
// globals that start at their built-in values, are overwritten once at
// start-up from "option.json", "physicsEnv.json" and "physicsCombat.json",
// and are read directly by the code that uses them. Options are read on the
// main thread during launch; the physics documents on the start-up loader
// thread before the main thread leaves the loading scene, so no lock guards
// them.
//
// Each list below names a variable after its document key. A document that
// is present sets a key it omits to 0 ("" for "db"), except "showStatus",
// which only a present key changes; content that wants a value other than 0
// states it.
#include <map>
#include <string>
#include <string_view>

// X(name, built-in): integer options of "option.json".
#define ZIB_INT_OPTIONS(X) \
    X(visualbox, 0)        \
    X(disableSound, 0)     \
    X(disableLevel, 0)     \
    X(disableCD, 0)        \
    X(disableSP, 0)        \
    X(petSpecEnableLv, 10) \
    X(dgnFree, 0)          \
    X(dgnLockID, 5)        \
    X(levelEnergy, 10)     \
    X(hasGuide, 1)         \
    X(multiThread, 1)      \
    X(showPay, 0)          \
    X(isEgame, 0)          \
    X(needNum, 0)          \
    X(closeGift, 0)        \
    X(isRelease, 1)        \
    X(delayPay, 0)         \
    X(skillOpen, 0)        \
    X(isPlot, 1)           \
    X(showStatus, 1)

// Real options of "option.json".
#define ZIB_FLOAT_OPTIONS(X) \
    X(incExpRatio, 0.1f)     \
    X(decDamageRatio, 0.05f) \
    X(incAttackRatio, 0.05f) \
    X(recoverHpSpRatio, 0.05f)

// Keys of "physicsEnv.json".
#define ZIB_ENV_KEYS(X)      \
    X(walkSpeed, 400.0f)     \
    X(frictionGround, 10.0f) \
    X(frictionAir, 652.0f)   \
    X(gravity, 3000.0f)      \
    X(maxYVelocity, 100.0f)  \
    X(joystickAngle, 0.0f)

// The camera's and the planes' parallax values: built in, replaced by the
// keys "physicsEnv.json" states (a document without them keeps these) and by
// each scene's map configuration.
#define ZIB_ENV_CAMERA_KEYS(X) \
    X(sceneScale, 1.0f)        \
    X(focusOffX, 110.0f)       \
    X(cameraFocusY, 0.0f)      \
    X(frontSpeedX, 1.4f)       \
    X(frontSpeedY, -1.0f)      \
    X(mid1SpeedX, 0.2f)        \
    X(mid1SpeedY, 0.2f)        \
    X(mid2SpeedX, 0.4f)        \
    X(mid2SpeedY, 0.4f)        \
    X(farSpeedX, 0.15f)        \
    X(farSpeedY, 0.15f)

// Built-in environment values.
#define ZIB_ENV_BUILT_IN(X)    \
    X(frictionWall, 3000.0f)   \
    X(minAirXVelocity, 150.0f) \
    ZIB_ENV_CAMERA_KEYS(X)

// Keys of "physicsCombat.json".
#define ZIB_COMBAT_KEYS(X) \
    X(zTolerance, 10.0f)   \
    X(floatHitVx, 100.0f)  \
    X(floatHitVy, 200.0f)  \
    X(floatDieVx, 450.0f)  \
    X(floatDieVy, 600.0f)  \
    X(shiftDieVx, 100.0f)  \
    X(zTolerancePickup, 50.0f)

#define ZIB_COMBAT_BUILT_IN(X)        \
    X(playerJumpVx, 652.0f)           \
    X(playerJumpVy, 1361.0f)          \
    X(playerTowJumpVy, 1166.0f)       \
    X(playerJumpOverFloated, 2000.0f) \
    X(playerFallFloated, 2600.0f)     \
    X(rushSpeedX, 1150.0f)            \
    X(airRushSpeedX, 2000.0f)         \
    X(airRushSpeedY, 300.0f)          \
    X(airRushDis, -1.0f)              \
    X(airJumpSpeed, 150.0f)           \
    X(mobBeAttackedFloated, 2500.0f)  \
    X(playerScale, 0.14f)             \
    X(playerOrginScale, 0.15f)        \
    X(playerStateEffectScale, 1.0f)

#define ZIB_DECLARE_INT(name, value) inline int name = value;
#define ZIB_DECLARE_FLOAT(name, value) inline float name = value;

namespace zib::option {

// Database name sent with every game-server call that names none.
inline std::string db;
ZIB_INT_OPTIONS(ZIB_DECLARE_INT)
ZIB_FLOAT_OPTIONS(ZIB_DECLARE_FLOAT)
// Built-in only: the hero's skill-point refill period (s) and amount.
inline float spRefillTime = 6.0f;
inline int spRefillRate = 1;

// Puts every option back to its built-in value (a fresh process, a test).
void restoreDefaults();
// Applies an "option.json" text. False, changing nothing, when the text does
// not parse or its root is not an array whose first element is an object. A
// value of the wrong type keeps the option as it was and is logged.
bool applyDocument(std::string_view json);
// Sets the integer option of that "option.json" key for the rest of the run
// (a scripted session trying a switch the content leaves off). False, with
// nothing changed, for a name that is no integer option.
bool setInt(std::string_view key, int value);
// Whether the key names an integer option.
bool isIntKey(std::string_view key);

}  // namespace zib::option

namespace zib::physics::env {

ZIB_ENV_KEYS(ZIB_DECLARE_FLOAT)
ZIB_ENV_BUILT_IN(ZIB_DECLARE_FLOAT)

void restoreDefaults();
// Applies a "physicsEnv.json" text, as option::applyDocument does.
bool applyDocument(std::string_view json);

}  // namespace zib::physics::env

namespace zib::physics::combat {

ZIB_COMBAT_KEYS(ZIB_DECLARE_FLOAT)
ZIB_COMBAT_BUILT_IN(ZIB_DECLARE_FLOAT)

void restoreDefaults();
// Applies a "physicsCombat.json" text, as option::applyDocument does.
bool applyDocument(std::string_view json);

}  // namespace zib::physics::combat

namespace zib {

// Reads a "preLoad.json" text into out: its first 100 elements at most, each
// an object with an integer "id" and a text "file" ("" when missing), the
// first element of an id winning. An element that is not an object or has no
// integer id is logged and skipped. False when the text does not parse or its
// root is not an array.
bool readPreLoadDocument(std::string_view json, std::map<int, std::string>& out);

}  // namespace zib

#undef ZIB_DECLARE_INT
#undef ZIB_DECLARE_FLOAT
