#pragma once
// The game context: the process-wide state the game's parts share. Static
// members only, never instantiated; pointers here borrow (the managers set
// them about themselves). Main thread only.
//
// not built yet: the rest of the game context (scenes and switching, overlay
// layers, configuration values, clock); this holds the schedulers and the
// archive fields.
#include <string>

#include "engine/sched/scheduler.h"

namespace zib {

class BagMgr;
class DataCenter;
class PetMgr;

class GameContext {
public:
    GameContext() = delete;

    // The engine's root scheduler, and the game scheduler it steps: battle
    // objects, the battle scene and game nodes run on the game scheduler, so
    // pausing it pauses only the battle, while slow motion scales the root.
    static eng::Scheduler* rootScheduler;
    static eng::Scheduler* gameScheduler;

    // The scheduler part of opening an archive: stores the engine's root
    // scheduler; the first time creates the game scheduler and retains it;
    // registers its per-frame step on the root at system priority unless the
    // root steps it already. Later calls reuse it.
    static void initSchedulers();
    // Unregisters and releases the game scheduler and forgets both; for the
    // end of an engine (tests tear down one engine per test).
    static void releaseSchedulers();

    // Index of the open archive (1 to 3).
    static int curSave_;
    // Platform account id after login; part of file names and preference
    // keys when multyAccount is on.
    static std::string accountId;
    // "gameConfig.xml": several accounts share the device.
    static int multyAccount;
    // A delayed refresh of the bag documents is pending.
    static bool isWaitingFlush_;

    // "gameConfig.xml": the edition's channel tag ("brindo", "channel_zell",
    // ...), and whether the rules for minors apply (0: off).
    static std::string channelDes;
    static int checkVerfied;
    // Operator kind (set by the SIM answer).
    static int IMSI;

    // ---- Real-name verification (platform/real_name.cpp) -----------------
    // The age class the Java side reported: -1 not verified (or no answer
    // yet), 0 adult, 1 aged 16-17, 2 aged 8-15, 3 under 8.
    static int verifiedLevel;
    // When the player presses start: 1 when no verification is needed;
    // otherwise asks the Java side (no answer yet) or hands the known class
    // to the title scene, and returns 0.
    static int checkVerfiedInfo();
    // The Java side's answer: sets verifiedLevel, then tells the title scene.
    static void checkVerfiedBack(int age);
    // Whether a minor may start now: 08:00-21:59 of server time in UTC+8;
    // false while the server time is unknown.
    static bool checkVerfiedLogin();
    // Whether a single purchase of this cost (whole yuan) may go ahead; a
    // refusal shows its tip.
    static bool checkVerfiedPay(int cost);

    static DataCenter* dataCenter;
    static BagMgr* bagMgr;
    static PetMgr* petMgr;
};

}  // namespace zib
