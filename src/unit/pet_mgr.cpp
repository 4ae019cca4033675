#include "unit/pet_mgr.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "save/data_center.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";

PetMgr*& current() {
    static PetMgr* manager = nullptr;
    return manager;
}

}  // namespace

PetMgr* PetMgr::instance() {
    if (!current()) current() = new PetMgr();
    return current();
}

void PetMgr::destroyInstance() {
    delete current();
    current() = nullptr;
}

PetMgr::PetMgr() {
    GameContext::petMgr = this;
    // The save database's rewrite of every collection (-1) or of the pets (2).
    DataCenter::instance()->addListener(this, {.onUpdate = [this](int type) {
                                            if (type == -1 || type == 2) flush(true);
                                        }});
}

PetMgr::~PetMgr() {
    // not built yet: the pets' documents written (updateData 2) before the
    // manager goes.
    if (SaveContext::dataCenter) SaveContext::dataCenter->removeListener(this);
    if (GameContext::petMgr == this) GameContext::petMgr = nullptr;
}

void PetMgr::init() {
    pets_.clear();
    madeTemplates_.clear();
}

void PetMgr::calcProp(PropData& /*sum*/) const {}

PetSlot* PetMgr::genPet(int tempId) {
    ENG_LOGI(kTag, "pet %d", tempId);
    madeTemplates_.insert(tempId);
    lastMade_ = PetSlot{.id = 0, .tempId = tempId};
    return &lastMade_;
}

bool PetMgr::hasPetByTempId(int tempId) const {
    return madeTemplates_.count(tempId) > 0;
}

std::vector<int> PetMgr::getPetRelationList(bool byTemplate) const {
    std::vector<int> places(4, -1);
    for (const auto& [id, slot] : pets_) {
        if (slot->state != PetSlot::IN_FORMATION || slot->fightPos < 0 || slot->fightPos > 3)
            continue;
        places[static_cast<size_t>(slot->fightPos)] = byTemplate ? slot->tempId : slot->id;
    }
    return places;
}

bool PetMgr::removePet(PetSlot* slot, bool decompose) {
    if (!slot) return false;
    auto it = pets_.find(slot->id);
    if (it == pets_.end() || it->second.get() != slot || slot->state != PetSlot::IDLE) return false;
    if (decompose) ENG_LOGI(kTag, "pet %d decomposed: its souls are not built yet", slot->id);
    pets_.erase(it);
    flush(false);
    return true;
}

void PetMgr::flush(bool /*all*/) {}

}  // namespace zib
