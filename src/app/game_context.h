#pragma once
// The hub every scene and manager reaches: static members only, never
// instantiated. Pointers here borrow; the managers set them about themselves.
#include <string>

namespace zib {

class BagMgr;
class DataCenter;
class PetMgr;

class GameContext {
public:
    GameContext() = delete;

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
    static BagMgr* bagMgr;
    static PetMgr* petMgr;
};

}  // namespace zib
