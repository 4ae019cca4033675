// What puts objects into the battle world: mobs (at once, after a delay, at
// a spawn point of the map), special and friendly mobs, the companion, the
// non-player characters of a scene (fixed and drawn at random), reactors and
// pickups; the map change that replaces the stage and fills it again; and
// the black cover of a scene change.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/ui_observer.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/sched/actions.h"
#include "hero/char_info.h"
#include "items/item.h"
#include "meta/trial_manager.h"
#include "platform/talking_data_ga_proxy.h"
#include "skeleton/skeleton_node.h"
#include "unit/buff_manager.h"
#include "unit/elves.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/player.h"
#include "unit/reactor.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/event_ui.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/game_object.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"
#include "world/loop_map.h"
#include "world/map.h"
#include "world/npc.h"
#include "world/pickup_obj.h"
#include "world/portal.h"
#include "world/spawn_data.h"

namespace zib {

namespace {

constexpr const char* kTag = "battle";

// Object numbers: each kind counts from its own start, shared by all the
// battles of the process and never reset. Mobs made at once and mobs made
// after a delay share one counter, so no two mobs of a battle share an
// identity (the hero's and the level flow's look-ups go by it).
int nextMobNumber = 1;
int nextSpecialNumber = 500;
int nextFriendlyNumber = 600;
int nextElvesNumber = 300;
int nextNpcNumber = 1;

// A spawn point of this type is placed from the hero: x from his, y from
// the top of the ground, this much lower.
constexpr int kHeroRelativeSpawn = 1;
constexpr float kHeroRelativeDrop = 5.0f;

// Random NPCs: at most this many per scene entry.
constexpr int kMaxRandNpcs = 2;
// NPC conditions and interactions the spawn checks read.
constexpr int kConditionLevelCleared = 1;
constexpr int kInteractionSkillBook = 6;
constexpr int kInteractionForge = 7;
constexpr int kInteractionTrialPiece = 13;

// Reactors with smoke: the puff, and how long the reactor waits behind it.
constexpr const char* kSmokeSkeleton = "afi_smoke";
constexpr const char* kSmokeAnimation = "normal";
constexpr float kSmokeDelay = 0.2f;

// The magic weapons' pickup multipliers: exec(1, k).
constexpr int kExecPickup = 1;
constexpr int kExecMoney = 0;
constexpr int kExecType14 = 1;
constexpr int kExecNpcCopies = 2;
// And their act on a map entry: exec(2, 0).
constexpr int kExecMapEntry = 2;
constexpr int kItemTypeMoney = 2;
constexpr int kItemTypeMultiplied = 14;
constexpr float kNpcCopySize = 1.5f;
constexpr float kMultipliedSize = 2.0f;

// The scene-change cover.
constexpr double kCoverFade = 0.3;
constexpr int kFlowChangeScene = 12;
constexpr int kFlowCoverGone = 13;
constexpr int kSceneChangeBuff = 1020;
constexpr float kSceneChangeInvincible = 0.3f;

// The "|"-separated field i of text; "" past the end.
std::string field(const std::string& text, size_t i) {
    // Counts from 0, so for "12|7" field 1 is "7" and field 2 is "". The callers turn such a field
    // into a number or compare it as text.
    std::vector<std::string> parts;
    strsplit(text, '|', parts);
    return i < parts.size() ? parts[i] : std::string();
}

}  // namespace

// ---- Mobs ---------------------------------------------------------------------------------

void GameScene::mobEnterScene(Unit* mob, float x, float y, int effectKind,
                              const std::string& effectName, int facing) {
    // A null mob is ignored. Any facing other than -1 becomes 1, so 0 also faces that way.
    if (!mob) return;
    mob->setFacing(facing == -1 ? -1 : 1);
    const float position[3] = {x, y, 0.0f};
    mob->enterScene(this, position);
    // The effect belongs to Mob, so a unit of another class enters without one. It is played after
    // enterScene, when the unit already has its place in the scene.
    if (auto* kind = dynamic_cast<Mob*>(mob)) kind->playEnterSceneEffect(effectKind, effectName);
}

// Builds a mob and initialises it; one whose init fails is deleted here and nullptr comes back.
// The callers take the number before the call, so a failed mob still uses one up and the sequence
// may have gaps.
Mob* GameScene::makeMob(int mobId, int number) {
    auto* mob = new Mob(mobId, number);
    if (mob->init()) return mob;
    ENG_LOGW(kTag, "level %d: mob %d cannot be made", levelId_, mobId);
    delete mob;
    return nullptr;
}

// The mob is built and initialised at once and only its entry waits, so the returned pointer names
// a mob that is not yet in the scene. Until it enters, the pending list is what holds it, and a
// map change deletes it from there. The z argument is ignored.
Mob* GameScene::genMob(int mobId, float x, float y, float /*z*/, float delay, int effectKind,
                       const std::string& effectName, int facing) {
    Mob* mob = makeMob(mobId, nextMobNumber++);
    if (!mob) return nullptr;
    PendingMob pending;
    pending.delay = delay;
    pending.x = x;
    pending.y = y;
    pending.mob = mob;
    pending.effectKind = effectKind;
    pending.effectName = effectName;
    pending.facing = facing;
    addPendingMob(pending);
    return mob;
}

// Without a delay the mob is already in the scene when this returns, and the pending list is not
// used.
Mob* GameScene::genMob(int mobId, float x, float y, int effectKind, const std::string& effectName,
                       int facing) {
    Mob* mob = makeMob(mobId, nextMobNumber++);
    if (mob) mobEnterScene(mob, x, y, effectKind, effectName, facing);
    return mob;
}

// Turns a spawn point into a position and passes it to the delayed genMob, so the mob goes through
// the pending list even with a delay of 0. The position is fixed now: a hero who walks on during
// the delay does not move the place.
Mob* GameScene::genMobBySpawn(int mobId, int spawnIndex, float delay, int effectKind,
                              const std::string& effectName, int facing) {
    const Map::SpawnPoint* point = map_ ? map_->getMobSpawnPoint(spawnIndex) : nullptr;
    if (!point) {
        ENG_LOGW(kTag, "level %d: mob %d names spawn point %d, which the map lacks", levelId_,
                 mobId, spawnIndex);
        return nullptr;
    }
    float x = point->x;
    float y = point->y;
    // With the hero at x 300, a ground top of 120 and a point offset of (50, 40), the mob is
    // placed at x = 300 + 50 = 350 and y = 120 + 40 - 5 = 155. A missing hero or ground counts as
    // 0.
    if (point->type == kHeroRelativeSpawn) {
        const PlatForm* ground = map_->getGroundPlatform();
        x = (hero_ ? hero_->getPositionX() : 0.0f) + point->spawnX;
        y = (ground ? ground->getBodyBox().maxY : 0.0f) + point->spawnY - kHeroRelativeDrop;
    }
    return genMob(mobId, x, y, 0.0f, delay, effectKind, effectName, facing);
}

// These mobs enter at once, as no delay is read from the spawn line. A line with an unknown point
// or a mob that fails to initialise is logged and skipped, and the rest still enter.
void GameScene::genSpecialMobs(const std::vector<SpawnMob>& spawns) {
    for (const SpawnMob& spawn : spawns) {
        const Map::SpawnPoint* point = map_ ? map_->getMobSpawnPoint(spawn.spawnIndex) : nullptr;
        if (!point) {
            ENG_LOGW(kTag, "level %d: special mob %d names spawn point %d, which the map lacks",
                     levelId_, spawn.mobId, spawn.spawnIndex);
            continue;
        }
        auto* mob = new SpecialMob(spawn.mobId, nextSpecialNumber++);
        if (!mob->init()) {
            ENG_LOGW(kTag, "level %d: special mob %d cannot be made", levelId_, spawn.mobId);
            delete mob;
            continue;
        }
        mobEnterScene(mob, point->x, point->y, spawn.entryType, spawn.entryName, spawn.facing);
    }
}

FriendlyMob* GameScene::genFriendlyMob(int mobId, float x, float y) {
    auto* mob = new FriendlyMob(mobId, nextFriendlyNumber++);
    if (!mob->init()) {
        ENG_LOGW(kTag, "level %d: friendly mob %d cannot be made", levelId_, mobId);
        delete mob;
        return nullptr;
    }
    // Friendly mobs enter at once with effect kind 0, no effect name and facing 1.
    mobEnterScene(mob, x, y, 0, "", 1);
    return mob;
}

// ---- The companion ----------------------------------------------------------------------------

Unit* GameScene::genElves(int weaponId, float x, float y) {
    // Returns nullptr when init fails. The new companion is handed back to the caller and not
    // stored in elves_ by this method.
    auto* elves = new Elves(weaponId, nextElvesNumber++);
    if (!elves->init()) {
        delete elves;
        return nullptr;
    }
    // The owner is set before the companion enters the scene, so the entry already finds it. The
    // companion stands beside the given point by its own offset, which is known only once the
    // object exists.
    elves->setOwner(hero_);
    const float position[3] = {x + elves->getOffPosX(), y + elves->getOffPosY(), 0.0f};
    elves->enterScene(this, position);
    return elves;
}

// Replaces the companion with one of a randomly drawn magic weapon. The old one is removed first,
// so a trial level, or a draw that yields no weapon, leaves the battle with none.
Unit* GameScene::randomOneElves(float x, float y) {
    if (elves_) {
        removeUnit(elves_);
        elves_ = nullptr;
    }
    if (levelKind() == Level::TRIAL) return nullptr;
    const int weapon = MagicWeaponManager::instance()->randomOneMagicWeapon();
    if (weapon <= 0) return nullptr;
    // The point (0, 0) stands for "where the hero is"; with no hero it is taken as it is.
    if (x == 0.0f && y == 0.0f && hero_) {
        x = hero_->getPositionX();
        y = hero_->getPositionY();
    }
    Unit* elves = genElves(weapon, x, y);
    if (elves) ENG_LOGI(kTag, "the companion of magic weapon %d joins", weapon);
    return elves;
}

// ---- Non-player characters --------------------------------------------------------------------

bool GameScene::npcIsWanted(const NpcData& data) const {
    // Tells whether an NPC may appear now. It reads currentScene_, so that field must already name
    // the new scene when its NPCs are made.
    const GlobalInfo* account = GameContext::globalInfo;
    // A unique NPC stays away once the account holds the reward of the current scene. Without an
    // account or a current scene this check lets it through.
    if (data.isUnique == 1 && currentScene_ && account &&
        account->hasRewardScene(currentScene_->scene))
        return false;
    // In a trial, the NPC is refused only if its piece is one of the trial weapon's pieces and is
    // already held. With pieces 5, 7 and 9, an NPC for 7 is refused once 7 is held, while one for
    // 8 still comes.
    if (data.interaction == kInteractionTrialPiece && levelKind() == Level::TRIAL) {
        const int weapon = TrialManager::instance()->getWeaponId();
        if (weapon >= 0) {
            const int wanted = to_int(data.interactionParams);
            const MagicWeaponManager* weapons = MagicWeaponManager::instance();
            for (int piece : MagicWeapon::getWeaponItemPieces(weapon, nullptr))
                if (piece == wanted && weapons->hasMagicWeaponPiece(piece)) return false;
        }
    }
    return true;
}

// Queues an NPC to enter after the delay. It returns nullptr for an unknown id, an NPC that is not
// wanted or a failed init, so callers can't take the result for granted.
Npc* GameScene::genNpc(int npcId, float x, float y, float delay, int facing, float rotation) {
    const NpcData* data = ResourceManager::instance().getNpcData(npcId);
    if (!data) {
        ENG_LOGW(kTag, "level %d: there is no NPC %d", levelId_, npcId);
        return nullptr;
    }
    if (!npcIsWanted(*data)) return nullptr;
    auto* npc = new Npc(npcId, nextNpcNumber++);
    if (!npc->init()) {
        delete npc;
        return nullptr;
    }
    // The pending entry is given a facing but no rotation, so the rotation is put on the sprite
    // here. An angle of 0 leaves the sprite untouched.
    if (rotation != 0.0f)
        if (UnitSprite* sprite = npc->getSprite()) sprite->setRotation(rotation);
    PendingNpc pending;
    pending.delay = delay;
    pending.facing = facing;
    pending.x = x;
    pending.y = y;
    pending.npc = npc;
    addPendingNpc(pending);
    return npc;
}

// Looks the position up among the map's NPC points, which are asked for separately from the mob
// points, then goes on as the overload above.
Npc* GameScene::genNpc(int npcId, int spawnIndex, float delay, int facing, float rotation) {
    const Map::SpawnPoint* point = map_ ? map_->getNpcSpawnPoint(spawnIndex) : nullptr;
    if (!point) {
        ENG_LOGW(kTag, "level %d: NPC %d names NPC point %d, which the map lacks", levelId_, npcId,
                 spawnIndex);
        return nullptr;
    }
    return genNpc(npcId, point->x, point->y, delay, facing, rotation);
}

// Draws the scene's random NPCs: first the list is filtered by what the account and the hero
// already have, then some of the rest are picked. A scene the level flow reports as passed gets
// none.
void GameScene::genRandNpc(const SceneData& scene) {
    if (scene.npc1.empty() || LevelManager::instance()->hasPass(scene.scene)) return;
    const GlobalInfo* account = GameContext::globalInfo;
    const CharInfo* hero = GameContext::charInfo;
    ResourceManager& store = ResourceManager::instance();
    std::vector<const SpawnNpc*> candidates;
    for (const SpawnNpc& spawn : scene.npc1) {
        const NpcData* data = store.getNpcData(spawn.npcId);
        if (!data) {
            ENG_LOGW(kTag, "scene %d: there is no NPC %d to draw", scene.scene, spawn.npcId);
            continue;
        }
        // Field 0 of the condition is the level that must be on the account. With no account the
        // condition counts as unmet.
        if (data->condition == kConditionLevelCleared &&
            !(account && account->hasLevel(to_int(field(data->conditionParams, 0)))))
            continue;
        // A skill book whose skill the hero already has is not offered, nor below is a forge skill
        // already known. Field 1 of the parameters names the book or the skill. Without hero data
        // neither check applies.
        if (data->interaction == kInteractionSkillBook && hero &&
            hero->getSkillInfoByBookId(to_int(field(data->interactionParams, 1))))
            continue;
        if (data->interaction == kInteractionForge && hero &&
            hero->hasForgeSkill(field(data->interactionParams, 1)))
            continue;
        candidates.push_back(&spawn);
    }
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    eng::Random& random = engine->random();
    // The number of draws is itself random and may be 0. The loop also ends when the candidates
    // run out, which keeps the index range below from being drawn on an empty list.
    const int64_t n = random.intIn(0, kMaxRandNpcs);
    for (int64_t i = 0; i < n && !candidates.empty(); ++i) {
        const auto pick =
            static_cast<size_t>(random.intIn(0, static_cast<int64_t>(candidates.size()) - 1));
        const SpawnNpc* chosen = candidates[pick];
        // genNpc may still refuse the chosen NPC, for example because it is not wanted or its
        // point is missing. That draw is then spent and no other candidate takes its place.
        genNpc(chosen->npcId, chosen->spawnIndex, chosen->delay, chosen->facing, 0.0f);
        // The same line may stand twice in the table: it is drawn once.
        candidates.erase(std::remove(candidates.begin(), candidates.end(), chosen),
                         candidates.end());
    }
}

// ---- Reactors ---------------------------------------------------------------------------------

Reactor* GameScene::addReactor(int reactorId, float x, float y, float z, bool withSmoke,
                               int /*unused*/, int a, int b, int c) {
    // The reactor is made before the smoke, so a reactor that can't be made leaves no puff behind.
    Reactor* reactor = ReactorFactory::make(reactorId, x, y, z, Object::FACING_LEFT, a, b, c);
    if (!reactor) {
        ENG_LOGW(kTag, "level %d: reactor %d cannot be made", levelId_, reactorId);
        return nullptr;
    }
    // Without smoke the reactor is in the scene on return; with smoke it is returned while still
    // waiting in the pending list.
    if (!withSmoke) {
        reactor->enterScene(this);
        return reactor;
    }
    // A missing smoke skeleton only costs the puff: the reactor still waits its 0.2 seconds and
    // then appears.
    if (skel::SkeletonNode* smoke =
            ResourceManager::instance().makeSkeletonAnimation(kSmokeSkeleton, 0)) {
        smoke->setPosition(x, y);
        playSkeletonAnim(smoke, kSmokeAnimation, 1, nullptr);
    }
    PendingReactor pending;
    pending.delay = kSmokeDelay;
    pending.x = x;
    pending.y = y;
    pending.z = z;
    pending.reactor = reactor;
    addPendingReactor(pending);
    return reactor;
}

// Replaces the scene's reactors with the given ones. The old ones go even when the list is empty,
// and changeMap relies on this: deleteSceneCharacters removes waiting reactors but not those
// already standing.
void GameScene::showReactors(const std::vector<SpawnReactor>& spawns) {
    clearReactors();
    for (const SpawnReactor& spawn : spawns) {
        const Map::SpawnPoint* point = map_ ? map_->getItemSpawnPoint(spawn.spawnIndex) : nullptr;
        if (!point) {
            ENG_LOGW(kTag, "level %d: reactor %d \"%s\" names item point %d, which the map lacks",
                     levelId_, spawn.reactorId, spawn.name.c_str(), spawn.spawnIndex);
            continue;
        }
        // The spawn point supplies the position and also the movement: its type, speed and
        // distance.
        Reactor* reactor = addReactor(spawn.reactorId, point->x, point->y, 0.0f, false, 0,
                                      point->moveType, point->speed, point->distance);
        if (!reactor) continue;
        reactor->setCamp(Object::CAMP_MOB);
        ENG_LOGI(kTag, "scene %d: reactor %d \"%s\" stands at (%.0f, %.0f)",
                 currentScene_ ? currentScene_->scene : 0, spawn.reactorId, spawn.name.c_str(),
                 point->x, point->y);
    }
}

void GameScene::clearReactors() {
    // A reactor still waiting behind its smoke belongs to this scene too.
    removedReactors_.clear();
    // The waiting reactors are moved out before the first delete, so the member list never holds a
    // deleted pointer. They have not entered the scene, so they are deleted without an exit; those
    // in the two lists below are exited first.
    auto pending = std::move(pendingReactors_);
    pendingReactors_.clear();
    for (PendingReactor& p : pending) delete p.reactor;
    dropAll(enteringReactors_);
    dropAll(reactors_);
}

// ---- Pickups ----------------------------------------------------------------------------------

PickupObj* GameScene::makePickup(PickupDrop& drop, int itemId, int count, float scale) {
    // The entry is recorded before the factory is asked, so drop.made also lists a pickup that
    // could not be made.
    drop.made.push_back({itemId, count, scale});
    PickupObj* pickup = PickupObjFactory::make(itemId, count, drop.x, drop.y, drop.y, 0.0f, scale);
    if (pickup) pickup->enterScene(this);
    return pickup;
}

// Drops a list of rewards at the source object, shifted by dx, and keeps a record of the drop in
// pickupDrops_. The magic weapons may change the number of pickups, their count or their size.
void GameScene::genPickupObjs(const std::vector<Reward>& rewards, const Object* source, float dx) {
    if (!source) return;
    const bool npcDrop = source->getType() == Object::NPC;
    MagicWeaponManager* weapons = MagicWeaponManager::instance();
    const int type14 = weapons->exec(kExecPickup, kExecType14).asInt();
    // Copies are asked for only when an NPC is the source; for other sources 0 switches that
    // branch off.
    const int copies = npcDrop ? weapons->exec(kExecPickup, kExecNpcCopies).asInt() : 0;
    PickupDrop drop;
    drop.rewards = rewards;
    drop.x = source->getPositionX() + dx;
    drop.y = source->getPositionY();
    for (const Reward& r : rewards) {
        // With 3 copies, a reward of 2 pieces becomes three pickups of 2 each at size 1.5. This
        // branch skips the item row and the multipliers below.
        if (npcDrop && copies > 0) {
            for (int i = 0; i < copies; ++i) makePickup(drop, r.id, r.num, kNpcCopySize);
            continue;
        }
        const eng::ValueMap& row = Item::getData(r.id);
        if (row.empty()) {
            ENG_LOGW(kTag, "level %d: a drop names item %d, which has no row", levelId_, r.id);
            continue;
        }
        const int type = row.at("type").asInt();
        // Factor 1 leaves the drop as it is. For type 14 a weapon result of 0 means no multiplier,
        // and for money the max turns a result of 0 into 1, so money is never multiplied away.
        int m = 1;
        if (type14 != 0 && type == kItemTypeMultiplied) {
            m = type14;
        } else if (type == kItemTypeMoney) {
            m = std::max(1, weapons->exec(kExecPickup, kExecMoney).asInt());
        }
        // The product is formed in 64 bits because an int could overflow: 2,000,000,000 times 2 is
        // 4,000,000,000, which clampToInt then has to fit into an int.
        const int64_t count = static_cast<int64_t>(r.num) * m;
        // A multiplied drop is one larger pickup, not several: 5 pieces at factor 3 become a
        // single pickup of 15 at size 2. At factor 1 the size stays 1.
        makePickup(drop, r.id, clampToInt(count), m > 1 ? kMultipliedSize : static_cast<float>(m));
    }
    pickupDrops_.push_back(std::move(drop));
}

// Makes a single pickup at a given place. Unlike the reward version it applies no multiplier and
// leaves no record in pickupDrops_.
PickupObj* GameScene::genPickupObjs(int itemId, int count, float x, float y, float z) {
    PickupObj* pickup = PickupObjFactory::make(itemId, count, x, y, y, z, 1.0f);
    if (pickup) pickup->enterScene(this);
    return pickup;
}

// Clears pickups and projectiles, both those in the scene and those still entering. The removal
// lists are emptied first, since the objects they refer to are about to be deleted.
void GameScene::clearDropoutObjs() {
    removedPickups_.clear();
    removedProjectiles_.clear();
    dropAll(enteringPickups_);
    dropAll(pickups_);
    dropAll(enteringProjectiles_);
    dropAll(projectiles_);
}

// ---- Map change -------------------------------------------------------------------------------

template <typename List>
void GameScene::dropAll(List& list) {
    // Every object is exited before any is deleted: an exit may still look
    // at another object.
    auto objects = std::move(list);
    // A moved-from container is only guaranteed to be valid, not empty, so it is cleared
    // explicitly. The exits below then run with the member list already empty.
    list.clear();
    ++unitLists_;
    for (auto* o : objects) o->exitScene();
    for (auto* o : objects) delete o;
}

// Clears NPCs, the three kinds of mobs and the spawns still waiting. The hero and the companion
// are not touched, and reactors already standing are left to showReactors.
void GameScene::deleteSceneCharacters() {
    // The pickups stay, and so do their removals: a pickup taken just now
    // still goes at the next frame.
    removedMobs_.clear();
    removedFriendlyMobs_.clear();
    removedNpcs_.clear();
    dropAll(enteringNpcs_);
    dropAll(npcs_);
    dropAll(friendlyMobs_);
    dropAll(specialMobs_);
    dropAll(mobs_);
    // Spawns the old scene still had waiting would enter the new map at the
    // old one's places: they go with it.
    auto pendingMobs = std::move(pendingMobs_);
    auto pendingNpcs = std::move(pendingNpcs_);
    pendingMobs_.clear();
    pendingNpcs_.clear();
    // A waiting unit never entered the scene, so it is deleted directly and does not go through
    // dropAll, which would call exitScene on it.
    for (PendingMob& p : pendingMobs) delete p.mob;
    for (PendingNpc& p : pendingNpcs) delete p.npc;
    auto pendingReactors = std::move(pendingReactors_);
    pendingReactors_.clear();
    for (PendingReactor& p : pendingReactors) delete p.reactor;
}

// Several scenes may use the same map, which is why the level flow's current scene is asked first.
// The result points into data held elsewhere and must not be deleted; nullptr means no scene uses
// the map.
const SceneData* GameScene::sceneOfMap(const std::string& mapName) const {
    // The level flow's current scene, when it is the map's; otherwise the
    // level's first scene of that map.
    if (const SceneData* current = LevelManager::instance()->getCurrentSceneData();
        current && current->map == mapName)
        return current;
    if (!levelData_) return nullptr;
    for (const auto& [id, scene] : levelData_->scenes)
        if (scene.map == mapName) return &scene;
    return nullptr;
}

// Takes the map's objects off each plane they were put on. It uses map_ without a check, so it
// must run while the map is still set, as changeMap does. Without a battle scene only the battle
// layer is cleared.
void GameScene::takeMapOffStage() {
    eng::Node* battle = battleLayer();
    BattleScene* s = scene_;
    map_->removeMapObjFromStage(battle);
    map_->removeSpineObjFromStage(battle);
    if (s) {
        map_->removeSpineObjFromStage(s->getFarLayer());
        map_->removeSpineObjFromStage(s->getMidLayer1());
        map_->removeSpineObjFromStage(s->getMidLayer2());
        map_->removeLightObjFromStage(s->getLightLayer());
    }
    map_->removePlatformObjFromStage(battle);
    if (s) {
        map_->removeSpineObjFromStage(s->getFrontLayer());
        map_->removeMapObjFromStage(s->getFrontLayer());
        map_->removeSpineObjFromStage(s->getFrontLayer2());
        map_->removeMapObjFromStage(s->getFrontLayer2());
    }
    map_->clearInteractionAreas();
}

// Replaces the stage in a fixed order: old characters, old map, configuration, new map, then its
// inhabitants. If the new map can't be opened it returns false, and by then the old scene is gone
// and map_ is null.
bool GameScene::changeMap(const std::string& mapName) {
    // 1-2. The old scene's characters, its waiting spawns and its stage go.
    if (map_) {
        deleteSceneCharacters();
        takeMapOffStage();
        setMap(nullptr);
    }
    mapChanged_ = true;
    multiPlatform_ = false;

    // 3. The scene's configuration.
    const SceneData* scene = sceneOfMap(mapName);
    // A map that belongs to no scene is still put on stage, but without scene configuration, NPCs,
    // special mobs, portal links or music of its own.
    if (scene) LevelManager::instance()->levelConfig(*scene);
    initConfig();

    // 4. The map on the planes: a scene that loops repeats its map.
    std::unique_ptr<Map> map;
    if (scene && scene->loop) {
        map = LoopMap::create(mapName);
    } else {
        map = Map::create(mapName);
    }
    if (!map) {
        ENG_LOGE(kTag, "level %d: map \"%s\" cannot be opened", levelId_, mapName.c_str());
        return false;
    }
    BattleScene* s = scene_;
    map->addFarLayerToStage(s ? s->getFarLayer() : nullptr);
    map->addMidLayer1ToStage(s ? s->getMidLayer1() : nullptr);
    map->addMidLayer2ToStage(s ? s->getMidLayer2() : nullptr);
    map->addLayerToStage(battleLayer());
    map->addLightLayerToStage(s ? s->getLightLayer() : nullptr);
    map->addFrontLayerToStage(s ? s->getFrontLayer() : nullptr);
    map->addFront2LayerToStage(s ? s->getFrontLayer2() : nullptr);
    // Ownership passes to the scene here and the local pointer is empty afterwards, so the steps
    // below go through map_. It must be set before any spawn, because the spawn points are looked
    // up in it.
    setMap(std::move(map));

    // 5. The parallax starts again from the planes at the layer origin.
    resetLastCameraPos();
    if (s) s->reset();
    // Set before the NPCs are made, because npcIsWanted checks this scene's reward.
    currentScene_ = scene;

    // 6-7. The scene's NPCs, fixed and drawn; its reactors that still stand.
    std::vector<SpawnReactor> reactors;
    if (scene) {
        for (const SpawnNpc& spawn : scene->npc)
            genNpc(spawn.npcId, spawn.spawnIndex, spawn.delay, spawn.facing, spawn.rotation);
        genRandNpc(*scene);
        const LevelManager* flow = LevelManager::instance();
        // A reactor the level flow reports as destroyed in this scene is left out, so it does not
        // stand again when the scene is entered anew.
        for (const SpawnReactor& spawn : scene->reactors)
            if (!flow->isReactorDestoryed(scene->scene, spawn.reactorId)) reactors.push_back(spawn);
    }
    // Called without a scene too: the empty list still clears the reactors of the old map.
    showReactors(reactors);

    // 8-9. Its portals enter the world with the scene's links.
    for (const auto& [name, portal] : map_->getPortals()) portal->enterScene(this);
    if (scene) {
        // Links are matched to the map's portals by name. A link whose portal the map lacks is
        // skipped.
        for (const PortalData& link : scene->portals) {
            if (Portal* portal = map_->getPortal(link.name)) {
                portal->setTargetScene(link.targetScene);
                portal->setTargetPortalName(link.targetPortal);
            }
        }
    }

    // 10-13. Special mobs, the magic weapons' act, the lock, the count.
    if (scene) genSpecialMobs(scene->specialMobs);
    MagicWeaponManager::instance()->exec(kExecMapEntry, 0);
    LevelManager::instance()->setSceneLock(true);
    // A change that failed to open its map has returned earlier, so it is not counted.
    ++statistics_.scenesEntered;

    // 14-16. Analytics, music, debug points.
    if (scene && levelKind() == Level::TRIAL)
        TalkingDataGAProxy::onTDEvent("TRIAL_LEVEL_ENTER_" + std::to_string(scene->scene));
    // A scene that names no music starts none, and this method does not stop what is already
    // playing.
    if (scene && !scene->bgm.empty()) {
        Audio::preloadBackgroundMusic("music/" + scene->bgm);
        Audio::playBackgroundMusic("music/" + scene->bgm, true);
    }
    if (option::visualbox)
        for (const auto& line : map_->getBorderlines())
            for (const Map::Point& p : line) drawDebugPoint(p.x, p.y * 0.5f);
    ENG_LOGI(kTag, "level %d: map \"%s\" on stage (%zu platforms, %zu portals)", levelId_,
             mapName.c_str(), map_->getPlatforms().size(), map_->getPortals().size());
    return true;
}

// ---- The scene-change cover ---------------------------------------------------------------------

void GameScene::releaseChangeCover() {
    // Gives up the reference taken by retain in enterChangeEffect and forgets the cover. It does
    // not take the cover off the stage; its parent or its own actions do that.
    if (!changeCover_) return;
    changeCover_->release();
    changeCover_ = nullptr;
}

void GameScene::enterChangeEffect() {
    // A cover left from an earlier change is stopped before it is removed, so its callback can't
    // send flow 12 a second time.
    if (changeCover_) {
        changeCover_->stopAllActions();
        changeCover_->removeFromParent();
        releaseChangeCover();
    }
    changingScene_ = true;
    // A Player gets the buff and a short invincibility; another kind of hero unit gets the buff
    // alone.
    if (auto* hero = dynamic_cast<Player*>(hero_)) {
        BuffManager::addBattleBuff(kSceneChangeBuff, 1, hero, hero);
        hero->setInvincible(kSceneChangeInvincible);
    } else if (hero_) {
        BuffManager::addBattleBuff(kSceneChangeBuff, 1, hero_, hero_);
    }
    if (!scene_) return;
    const eng::Size& size = eng::Engine::get().view().visibleSize();
    eng::ColorLayer* cover =
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), size.width, size.height);
    if (!cover) return;
    cover->setName("ChangeCover");
    // The cover starts fully transparent and reaches opacity 255 in 0.3 seconds. Flow 12 follows
    // in the same sequence, so the scene is changed behind a black screen.
    cover->setOpacity(0);
    cover->setPosition(VisibleRect::getLayerOrigin());
    scene_->addChild(cover, BattleScene::Z_CHANGE_COVER);
    // Holds a reference besides the parent's, so changeCover_ stays valid even if the cover is
    // taken off the stage elsewhere.
    cover->retain();
    changeCover_ = cover;
    // The level flow performs the scene change on flow 12.
    cover->runAction(eng::Sequence::create(
        eng::FadeTo::create(kCoverFade, 255), eng::CallFunc::create([] {
            UIObserver::dispatchEventUI(EventUI::FLOW, EventUI::DATA_OTHER, kFlowChangeScene);
        })));
}

void GameScene::exitChangeEffect() {
    changingScene_ = false;
    if (!changeCover_) return;
    // Ends a fade-in that is still running, along with its callback, so flow 12 can't arrive once
    // the cover is on its way out. The new fade starts from the opacity reached.
    changeCover_->stopAllActions();
    changeCover_->runAction(eng::Sequence::create(
        eng::FadeTo::create(kCoverFade, 0), eng::CallFunc::create([] {
            UIObserver::dispatchEventUI(EventUI::FLOW, EventUI::DATA_OTHER, kFlowCoverGone);
        }),
        eng::RemoveSelf::create()));
    // The parent still holds the cover while it fades, and RemoveSelf takes it off at the end,
    // after flow 13 is sent. As changeCover_ is now null, a new change makes its own cover and
    // leaves this one to finish.
    releaseChangeCover();
}

}  // namespace zib
