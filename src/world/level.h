#pragma once
// One level being played: its id and its kind (from its level description).
namespace zib {

// not built yet: the level kinds with their finish conditions and grading;
// this holds the id and the kind the shell reads.
class Level {
public:
    enum Type { SAFE = 4, FISHING = 5, ENDLESS = 6, WORLD_BOSS = 8, TRIAL = 9 };
    // The boss rush's description type (the level kinds number theirs
    // apart).
    static constexpr int BOSS_RUSH = 6;

    Level(int id, int type) : id_(id), type_(type) {}

    int getId() const { return id_; }
    int getType() const { return type_; }
    bool isSafe() const { return type_ == SAFE; }
    bool isFishing() const { return type_ == FISHING; }
    // The description's type 6.
    bool isBossRush() const { return type_ == BOSS_RUSH; }

private:
    int id_;
    int type_;
};

}  // namespace zib
