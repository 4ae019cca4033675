#pragma once
// The social and leaderboard service proxy. No such service exists for this
// game: it answers that it is enabled but never logged in, and every request
// does nothing. Held by the game context.
#include <functional>
#include <string>

#include "engine/base/ref.h"

namespace KT {

class KTProxy : public eng::Ref {
public:
    static KTProxy* create();

    int init() { return 1; }
    int isEnabled() { return 1; }
    int isLogin() { return 0; }
    std::string getSelfNickName() { return {}; }

    void showKT() {}
    void showLoginView() {}
    void reportScore(int /*score*/) {}
    void getSelfLeaderboard() {}
    void getGlobalLeaderboard() {}
    void getUserProfile() {}
    void setDidDispatchRewardsInGameStart(bool /*dispatched*/) {}
    void flushGameStartRewards() {}

    // Where a leaderboard service would deliver its answers; nothing calls
    // them, and they start empty.
    static std::function<void(const std::string&)> selfLeaderboardCallback;
    static std::function<void(const std::string&)> globalLeaderboardCallback;
    static std::function<void(const std::string&)> userProfileCallback;

private:
    KTProxy() = default;
};

}  // namespace KT
