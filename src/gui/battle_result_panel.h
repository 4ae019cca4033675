#pragma once
// The node that turns the end of a battle into the next screen: the shadow
// layer makes it with the result (the hero died, the level was won, the
// time ran out, an account result) and gives it its own exit as the exit
// callback. Main thread only.
//
// not built yet: the lose view with its revive offer, the victory panels of
// each level kind and the analytics report. Meanwhile an empty node named
// "BattleResultPanel" that runs its exit callback on its first frame, so
// the overlay's flow goes on (a defeat or a time-out revives the hero).
#include <functional>

#include "engine/core/node.h"

namespace zib {

class BattleResultPanel : public eng::Node {
public:
    enum RESULT_TYPE { LOSE = 0, SUCCESS = 1, TIMEOUT = 2, ACCOUNT = 3 };
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static BattleResultPanel* create(int type) { return eng::createAuto<BattleResultPanel>(type); }
    bool init(int type);

    int resultType() const { return type_; }
    // Set by the shadow layer right after create.
    void setExitCallback(Callback callback) { exit_ = std::move(callback); }
    bool exited() const { return exited_; }

private:
    using eng::Node::init;
    void exitOnce();

    int type_ = LOSE;
    Callback exit_;
    bool exited_ = false;
};

}  // namespace zib
