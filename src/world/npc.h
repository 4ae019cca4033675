#pragma once
// A non-player character of a scene: a unit of type 11 made from its
// "NpcData" record, numbered by the battle world, standing where it enters.
//
// not built yet: what an NPC does (its behaviours by "interaction"), its
// trigger modes (walking in, its button, hits), its entry conditions, the
// range test against the hero and the record of a unique NPC's scene; this
// NPC shows its "avatar" skeleton at its "scale" (a state display when
// "avatarParams" asks for one) and does nothing else.
#include "unit/unit.h"

namespace zib {

struct NpcData;

class Npc : public Unit {
public:
    // Type 11, no camp of its own, its own physics; number is the world's.
    Npc(int npcId, int number);

    // From the record of npcId: its display and its switches. False (the
    // caller deletes the NPC) when the content store has no such record; a
    // missing skeleton leaves an NPC that shows nothing (logged).
    bool init();

    virtual const NpcData* getData() const { return data_; }
    virtual void setData(const NpcData* data) { data_ = data; }
    int getNpcId() const override { return npcId_; }

    // The unit's steps, the physics (unless the record freezes it), the
    // animation and the display.
    void update(float dt) override;
    bool canWalk() const override { return true; }

protected:
    // At the position (required), then the world takes it; logged.
    void onEnterScene(const float* position) override;

private:
    const NpcData* data_ = nullptr;
    int npcId_;
};

}  // namespace zib
