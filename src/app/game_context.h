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
class CharInfo;
class DataCenter;
class GlobalInfo;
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

    static DataCenter* dataCenter;
    // The open archive's account state and its selected hero's profile; null
    // while none is open or selected.
    static GlobalInfo* globalInfo;
    static CharInfo* charInfo;
    static BagMgr* bagMgr;
    static PetMgr* petMgr;
};

}  // namespace zib
