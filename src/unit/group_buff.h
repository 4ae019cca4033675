#pragma once
// A buff that one or more units send to a group of targets; the battle
// world keeps them by id, steps them in id order and deletes them with
// itself, and each unit remembers the group buffs it sends and those that
// hold it.
#include <set>

namespace zib {

struct BuffData;
class Unit;

// The base of the group buffs: it keeps who sends and who is held, so a
// unit that goes leaves every group buff it is part of. Its add, remove and
// frame do nothing; a kind that acts on its targets overrides them (the game
// content defines none yet).
class GroupBuff {
public:
    GroupBuff(int id, const BuffData* data) : id_(id), data_(data) {}
    GroupBuff(const GroupBuff&) = delete;
    GroupBuff& operator=(const GroupBuff&) = delete;
    virtual ~GroupBuff() = default;

    virtual void add() {}
    virtual void remove() {}
    virtual void update(float /*dt*/) {}

    int getId() const { return id_; }
    const BuffData* getData() const { return data_; }
    // The BuffData class; 0 without data.
    int getType() const;

    // Each also records the id on the unit.
    void addSender(Unit* unit);
    void addTarget(Unit* unit);
    void removeSender(Unit* unit);
    void removeTarget(Unit* unit);
    // Every sender and target lets go of it (before it is deleted).
    void leaveAll();
    bool hasSender(Unit* unit) const { return senders_.count(unit) > 0; }
    bool hasTarget(Unit* unit) const { return targets_.count(unit) > 0; }

private:
    int id_;
    const BuffData* data_;
    std::set<Unit*> senders_;
    std::set<Unit*> targets_;
};

}  // namespace zib
