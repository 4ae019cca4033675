#include "unit/buff_manager.h"

#include <algorithm>
#include <vector>

#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "unit/buff.h"
#include "unit/special_state.h"
#include "unit/unit.h"

namespace zib {

namespace {

constexpr const char* kTag = "buff";
// The class word of buffs that invincible targets and buff-proof mobs
// refuse.
constexpr int kRefusableClass = 2;

bool holds(const std::vector<int>& states, int state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// A draw of 1 to 100 from the engine's random source; without an engine no
// chance below certainty passes.
int percentDraw() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? static_cast<int>(engine->random().intIn(1, 100)) : 100;
}

}  // namespace

Buff* BuffManager::createBuff(int buffId, int level, Unit* target, Unit* sender) {
    const BuffData* data = ResourceManager::instance().getBuffData(buffId);
    if (!data) return nullptr;
    switch (data->type) {
        case Buff::TYPE_PROP:
            return new PropBuff(buffId, data, level, target, sender);
        case Buff::TYPE_HP:
            return new HpBuff(buffId, data, level, target, sender);
        case Buff::TYPE_SHIELD:
            return new ShieldBuff(buffId, data, level, target, sender);
        case Buff::TYPE_STATE:
            return new StateBuff(buffId, data, level, target, sender);
        case Buff::TYPE_PALSY:
            return new PalsyBuff(buffId, data, level, target, sender);
        case Buff::TYPE_ATTACKED:
            return new AttackedBuff(buffId, data, level, target, sender);
        case Buff::TYPE_EFF:
            return new EffBuff(buffId, data, level, target, sender);
        case Buff::TYPE_MAGIC_WEAPON:
            return new MagicWeaponBuff(buffId, data, level, target, sender);
        default:
            return new Buff(buffId, data, level, target, sender);
    }
}

Buff* BuffManager::addBattleBuff(int buffId, int level, Unit* target, Unit* sender,
                                 const Callback& callback) {
    if (!target || !target->isAlive()) return nullptr;
    const BuffData* data = ResourceManager::instance().getBuffData(buffId);
    if (!data) {
        ENG_LOGW(kTag, "buff %d: no BuffData row; nothing is given", buffId);
        return nullptr;
    }
    if (data->rate >= 1 && data->rate <= 99 && percentDraw() > data->rate) return nullptr;
    if (data->sType == kRefusableClass) {
        if (target->getSpecialState().isState(SpecialState::INVINCIBLE_COUNTED)) return nullptr;
        if (target->isMob()) {
            const MobData* mob = target->getMobData();
            if (mob && mob->buffId != 0) return nullptr;
        }
    }

    // The running buffs in id order: one of the same state is replaced (and
    // ends the walk), one whose destates hold the new state blocks it, and
    // those whose state the new one's destates hold are dispelled. Nothing
    // is touched before the walk has found no block.
    std::vector<int> removals;
    int replacedId = 0;
    bool replacing = false;
    for (const auto& [id, held] : target->getBuffs()) {
        // Ended ones only wait for the unit's walk to delete them.
        if (held->ended) continue;
        if (held->getState() == data->state) {
            removals.push_back(id);
            replacedId = id;
            replacing = true;
            break;
        }
        if (holds(held->destates(), data->state)) return nullptr;
        if (holds(data->destate, held->getState())) removals.push_back(id);
    }

    Buff* buff = createBuff(buffId, level, target, sender);
    if (!buff) return nullptr;
    for (int id : removals) {
        if (replacing && id == replacedId)
            if (Buff* old = target->hasBuff(id)) old->replaced = true;
        target->removeBuff(id, false);
    }
    // Undoing the old buffs may have ended the target (a lower maximum hp).
    if (!target->isAlive()) {
        delete buff;
        return nullptr;
    }
    if (callback) callback(buff);
    if (!target->addBuff(buff, replacing)) {
        // The replaced buff of this id still waits for the walk that is
        // running to delete it.
        delete buff;
        return nullptr;
    }
    return buff;
}

}  // namespace zib
