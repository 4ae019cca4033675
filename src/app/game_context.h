#pragma once
// The game context: the process-wide state the game's parts share. Static
// only. Main thread only.
//
// not built yet: the rest of the game context (scenes and switching, overlay
// layers, archive and models, configuration values, clock); this holds only
// the two schedulers.
#include "engine/sched/scheduler.h"

namespace zib {

class GameContext {
public:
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
};

}  // namespace zib
