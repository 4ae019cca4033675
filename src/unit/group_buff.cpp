/*
 * Keeps each link between a group buff and a unit on both sides, the unit here and the buff's id
 * on the unit, so every add or remove changes both.
 */
#include "unit/group_buff.h"

#include "data/buff_data.h"
#include "unit/unit.h"

namespace zib {

int GroupBuff::getType() const {
    return data_ ? data_->type : 0;
}

void GroupBuff::addSender(Unit* unit) {
    if (!unit) return;
    senders_.insert(unit);
    unit->groupBuffsOut.insert(id_);
}

void GroupBuff::addTarget(Unit* unit) {
    if (!unit) return;
    targets_.insert(unit);
    unit->groupBuffsIn.insert(id_);
}

void GroupBuff::removeSender(Unit* unit) {
    if (!unit) return;
    senders_.erase(unit);
    unit->groupBuffsOut.erase(id_);
}

void GroupBuff::removeTarget(Unit* unit) {
    if (!unit) return;
    targets_.erase(unit);
    unit->groupBuffsIn.erase(id_);
}

void GroupBuff::leaveAll() {
    // Uses the stored pointers to clean the units, so it comes before the sets are emptied.
    for (Unit* unit : senders_) unit->groupBuffsOut.erase(id_);
    for (Unit* unit : targets_) unit->groupBuffsIn.erase(id_);
    senders_.clear();
    targets_.clear();
}

}  // namespace zib
