#pragma once
// The node that turns the end of a battle into the next screen: the shadow
// layer makes it with the result (the hero died, the level was won, the
// time ran out, an account result) and gives it its own exit as the exit
// callback. It reports the level's outcome to the analytics, then offers
// the revive ("RePanel": the revive offer, or the boss rush's defeat panel)
// after a defeat or a time-out, or opens the victory panel of the level's
// kind after a win. Main thread only.
#include <functional>

#include "engine/core/node.h"

namespace zib {

class BattleResultPanel : public eng::Node {
public:
    enum RESULT_TYPE { LOSE = 0, SUCCESS = 1, TIMEOUT = 2, ACCOUNT = 3 };
    using Callback = std::function<void()>;

    static constexpr const char* kName = "BattleResultPanel";
    static constexpr const char* kOfferName = "RePanel";
    static constexpr const char* kTimeOverPicture = "Number/TimeOver.png";
    // The victory panels: the last trial level, another trial level, the
    // boss rush, every other level.
    static constexpr int PANEL_TRIAL_LAST = 44;
    static constexpr int PANEL_TRIAL = 35;
    static constexpr int PANEL_BOSS_RUSH = 46;
    static constexpr int PANEL_WIN = 24;

    // Autoreleased; null when init fails.
    static BattleResultPanel* create(int type) { return eng::createAuto<BattleResultPanel>(type); }
    // The view and the analytics report of the type; a type outside 0-3
    // builds and reports nothing. Always true.
    bool init(int type);

    int resultType() const { return type_; }
    // Set by the shadow layer right after create.
    void setExitCallback(Callback callback) { exit_ = std::move(callback); }
    // Runs the exit callback (once).
    void reviveHandler();
    bool exited() const { return exited_; }
    // The revive offer of the lose view; null otherwise.
    eng::Node* offer() const;
    // Levels whose defeat shows no offer.
    static bool isNoOfferLevel(int levelId);

private:
    using eng::Node::init;
    void buildLoseView();
    void buildSuccessView();
    // A death in a level without an offer: the failed-battle exit, unless
    // the level has already ended the battle by its own rule.
    void leaveWithoutOffer();

    int type_ = LOSE;
    int levelId_ = 0;
    Callback exit_;
    bool exited_ = false;
};

}  // namespace zib
