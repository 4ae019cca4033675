#pragma once
// The part of the game context the save data reads: whose archives these are,
// which one is open, the hero profile and the bag manager whose documents the
// save database rewrites. The game context (app/game_context.h) derives from this, so these
// are GameContext::accountId, GameContext::curSave_, ... to every other
// caller; the save data reads them here without reaching up into the app.
// Static members only; main thread only.
#include <string>

namespace zib {

class BagMgr;
class CharInfo;
class DataCenter;

class SaveContext {
public:
    SaveContext() = delete;

    // Set by each manager while it exists (the hero profile while an archive
    // is open); borrowed.
    static CharInfo* charInfo;
    static DataCenter* dataCenter;
    static BagMgr* bagMgr;

    // The open archive (1 to 3).
    static int curSave_;
    // "multyAccount" of "gameConfig.xml": the platform account id is part of
    // the archives' file names and preference keys.
    static int multyAccount;
    // The platform account id after login.
    static std::string accountId;
    // A delayed refresh of the bag documents is pending.
    static bool isWaitingFlush_;

    // Back to the values above at start, except dataCenter, which the save
    // database (made once per process) keeps; for the end of an engine.
    static void reset();
};

}  // namespace zib
