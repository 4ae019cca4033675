// The battle world's objects: admission, exit, removal requests, pending
// spawns, the deletions of a frame and of the whole world, what they show on
// the battle layer.
#include <algorithm>

#include "app/game_context.h"
#include "data/game_options.h"
#include "engine/base/log.h"
#include "engine/nodes/shape.h"
#include "gui/battle_layer.h"
#include "skeleton/skeleton_node.h"
#include "unit/elves.h"
#include "unit/group_buff.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"
#include "util/shader_manager.h"
#include "world/battle_scene.h"
#include "world/game_object.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/map.h"
#include "world/pickup_obj.h"
#include "world/portal.h"

namespace zib {

namespace {

// Keeps the battle world's lists of owned raw object pointers, and what those objects show on the
// battle layer. An object comes in through enter, which picks its list and z order by type code:
// mobs go straight into a live list, the other kinds into an entering one. Leaving takes two
// steps: a remove method queues the pointer, and cleanRemovedObjects later exits, unlists and
// deletes it. exit itself only takes off display nodes and shader registration and deletes
// nothing. cleanup tears the whole world down at once.
constexpr const char* kTag = "battle";
// Z orders on the battle layer.
constexpr int kZPetsAndElves = 0;
// kZHero and kZMobs go to BattleScene::addUnitSprite as a group, while the projectile, reactor, HP
// bar and pickup values are child orders that showNode gives to addChild. kZNpcs serves both ways:
// for the NPC's sprite and for its extra display node.
constexpr int kZHero = 1;
constexpr int kZMobs = 2;
constexpr int kZProjectiles = 3;
constexpr int kZReactors = 3;
constexpr int kZHpBars = 3;
constexpr int kZPickups = 4;
constexpr int kZNpcs = 0;

template <typename T>
bool contains(const std::vector<T*>& list, const Object* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

// Takes out every entry equal to the pointer and keeps the order of the rest; a pointer that is
// not in the list changes nothing. The object itself is not deleted here.
template <typename T>
void eraseAll(std::vector<T*>& list, const Object* o) {
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
}

void leave(eng::Node* node) {
    if (node) node->removeFromParent();
}

}  // namespace

// ---- Admission ---------------------------------------------------------------------

bool GameScene::holds(const Object* o) const {
    // Looks through the entering and the live lists by pointer identity, not by id. Pending spawns
    // do not count as held. Admission relies on this test: cleanup deletes list by list, so a
    // pointer standing in two lists would be deleted twice.
    return contains(enteringUnits_, o) || contains(units_, o) || contains(mobs_, o) ||
           contains(friendlyMobs_, o) || contains(specialMobs_, o) ||
           contains(enteringProjectiles_, o) || contains(projectiles_, o) ||
           contains(enteringPickups_, o) || contains(pickups_, o) ||
           contains(enteringReactors_, o) || contains(reactors_, o) || contains(enteringNpcs_, o) ||
           contains(npcs_, o);
}

void GameScene::enter(Object* object) {
    // Entering twice has no effect: a held object keeps its list, its scene and its sprite.
    if (!object || holds(object)) return;
    if (object->getScene() != this) object->setScene(this);
    const int kind = object->getType();
    // The type code and the class must agree. An object that reports HERO but is no Unit leaves
    // the switch by break and is turned away at the end, with its scene reset to null.
    Unit* unit = dynamic_cast<Unit*>(object);
    switch (kind) {
        case Object::HERO:
        case Object::PET:
        case Object::AID:
        case Object::ELVES:
            if (!unit) break;
            addUnit(unit);
            // Set at once, while the unit still waits in enteringUnits_, so hero_ can name a unit
            // that is not in units_ yet. A later hero takes over the pointer; the earlier one
            // stays in its list.
            if (kind == Object::HERO) hero_ = unit;
            if (kind == Object::ELVES) elves_ = unit;
            addUnitSprite(unit, kind == Object::HERO ? kZHero : kZPetsAndElves);
            return;
        case Object::MOB:
            if (!unit) break;
            // Friendly mobs are kept apart and are not registered with the ShaderManager; exit
            // mirrors this by unregistering only what it finds in mobs_.
            if (unit->getCamp() == Object::CAMP_FRIENDLY_MOB) {
                friendlyMobs_.push_back(unit);
            } else {
                ShaderManager::getInstance()->addUnit(unit);
                mobs_.push_back(unit);
                // A change counter: it also goes up in enterSpecialMob, for each object
                // cleanRemovedObjects deletes, and for each list cleanup drops, even an empty one.
                ++unitLists_;
            }
            addUnitSprite(unit, kZMobs);
            return;
        case Object::NPC:
            if (!unit) break;
            enteringNpcs_.push_back(unit);
            addUnitSprite(unit, kZNpcs);
            // The NPC's own display node stands where its sprite does.
            if (eng::Node* extra = unit->getDisplayNode()) {
                // Must follow addUnitSprite, which moves a newly shown sprite to the unit's view
                // position; read earlier, the extra node would take the sprite's former place.
                if (UnitSprite* sprite = unit->getSprite()) extra->setPosition(sprite->position());
                showNode(extra, kZNpcs);
            }
            return;
        case Object::PROJECTILE:
        case Object::REACTOR:
            if (auto* g = dynamic_cast<GameObject*>(object)) {
                (kind == Object::PROJECTILE ? enteringProjectiles_ : enteringReactors_)
                    .push_back(g);
                showNode(g->getDisplayNode(),
                         kind == Object::PROJECTILE ? kZProjectiles : kZReactors);
                return;
            }
            break;
        case Object::PICKUP:
            enteringPickups_.push_back(object);
            showNode(object->getShadowNode(), kZPickups);
            showNode(object->getDisplayNode(), kZPickups);
            return;
        default:
            break;
    }
    // Nothing holds it: its maker keeps it.
    object->setScene(nullptr);
    ENG_LOGW(kTag, "an object of kind %d (%d) cannot enter the battle world", kind,
             object->getId());
}

// Puts the mob in specialMobs_ whatever its type code or camp says, and without registering it
// with the ShaderManager. The holds test keeps a mob that came in through enter from being listed
// a second time.
void GameScene::enterSpecialMob(Unit* mob) {
    if (!mob || holds(mob)) return;
    if (mob->getScene() != this) mob->setScene(this);
    specialMobs_.push_back(mob);
    ++unitLists_;
    addUnitSprite(mob, kZMobs);
}

// Only queues and registers the unit. The scene pointer, hero_, elves_ and the sprite are set by
// enter, so a unit added directly gets none of them.
void GameScene::addUnit(Unit* unit) {
    if (!unit || holds(unit)) return;
    enteringUnits_.push_back(unit);
    ShaderManager::getInstance()->addUnit(unit);
}

eng::Node* GameScene::battleLayer() const {
    return scene_ ? scene_->getBattleView() : nullptr;
}

// A node that already has a parent is left alone, so repeated calls add it once. Without a battle
// layer nothing is shown, yet the object that owns the node is still admitted.
void GameScene::showNode(eng::Node* node, int z) {
    eng::Node* layer = battleLayer();
    if (!node || !layer || node->parent()) return;
    layer->addChild(node, z);
}

void GameScene::addUnitSprite(Unit* unit, int zGroup) {
    UnitSprite* sprite = unit->getSprite();
    // A display put on the stage by its maker stays where it is.
    if (!sprite || sprite->parent() || !scene_ || !battleLayer()) return;
    // The ground shadow the world was handed, else the one the sprite keeps.
    eng::Node* shadow = unit->getShadowNode();
    // Whichever shadow is chosen, it is handed over only if it has no parent yet; otherwise the
    // sprite is added with a null shadow.
    if (!shadow) shadow = sprite->getShadowNode();
    scene_->addUnitSprite(sprite, zGroup, shadow && !shadow->parent() ? shadow : nullptr);
    sprite->setPos(unit->getViewX(), unit->getViewY());
}

// Undoes addUnitSprite, which may have used either the unit's shadow or the sprite's, so both are
// taken off. The sprite goes last because its shadow is still read from it.
void GameScene::removeUnitSprite(Unit* unit) {
    leave(unit->getShadowNode());
    if (UnitSprite* sprite = unit->getSprite()) leave(sprite->getShadowNode());
    leave(unit->getSprite());
}

void GameScene::addUnitHpBar(eng::Node* bar) {
    showNode(bar, kZHpBars);
}

// ---- Exit ------------------------------------------------------------------------------

void GameScene::exit(Object* object) {
    if (!object) return;
    switch (object->getType()) {
        case Object::MOB:
            if (auto* unit = dynamic_cast<Unit*>(object)) {
                // This test works only while the mob is still listed, so exit has to run before
                // the mob is erased from mobs_.
                if (contains(mobs_, object))
                    if (ShaderManager* shaders = ShaderManager::existingInstance())
                        shaders->removeUnit(unit);
                removeUnitSprite(unit);
            }
            return;
        case Object::HERO:
        case Object::AID:
        case Object::ELVES:
            if (auto* unit = dynamic_cast<Unit*>(object)) removeUnitSprite(unit);
            return;
        case Object::PET:
            if (auto* unit = dynamic_cast<Unit*>(object)) leave(unit->getSprite());
            return;
        case Object::NPC:
            if (auto* unit = dynamic_cast<Unit*>(object)) removeUnitSprite(unit);
            leave(object->getDisplayNode());
            return;
        case Object::PICKUP:
            leave(object->getDisplayNode());
            leave(object->getShadowNode());
            return;
        default:
            leave(object->getDisplayNode());
            return;
    }
}

// ---- Removal requests --------------------------------------------------------------------

void GameScene::removeUnit(Unit* unit) {
    if (!unit) return;
    // The unit stays in its list, alive, until cleanRemovedObjects works through the queue; only
    // its shader registration ends now. Queuing it twice does no harm, since duplicates are
    // skipped there.
    removedUnits_.push_back(unit);
    if (ShaderManager* shaders = ShaderManager::existingInstance()) shaders->removeUnit(unit);
}

void GameScene::removePet(Unit* pet) {
    if (!pet) return;
    removedUnits_.push_back(pet);
    // The shadow disappears with the request, the sprite only later: for a PET, exit detaches the
    // sprite alone.
    leave(pet->getShadowNode());
}

void GameScene::removeMob(Unit* mob) {
    if (mob) removedMobs_.push_back(mob);
}

void GameScene::removeFriendlyMob(Unit* mob) {
    if (mob) removedFriendlyMobs_.push_back(mob);
}

void GameScene::removeProjectile(GameObject* projectile) {
    if (projectile) removedProjectiles_.push_back(projectile);
}

void GameScene::removePickupObj(Object* pickup) {
    if (pickup) removedPickups_.push_back(pickup);
}

void GameScene::removePickupObjsByItemId(int itemId) {
    // Only live pickups are searched, not those still entering. The loop walks pickups_ itself, so
    // destroy must not erase from that list; asking through removePickupObj is fine, as it only
    // queues.
    for (Object* o : pickups_)
        if (auto* pickup = dynamic_cast<PickupObj*>(o); pickup && pickup->getItemId() == itemId)
            pickup->destroy();
}

void GameScene::removeReactor(GameObject* reactor) {
    if (reactor) removedReactors_.push_back(reactor);
}

void GameScene::removeNpc(Unit* npc) {
    if (npc) removedNpcs_.push_back(npc);
}

// ---- Pending spawns ------------------------------------------------------------------------

void GameScene::addPendingMob(const PendingMob& pending) {
    // From here on the world owns the mob: cleanup deletes whatever is still pending. Nothing
    // checks for duplicates, so each object must be handed in once.
    if (pending.mob) pendingMobs_.push_back(pending);
}

void GameScene::addPendingReactor(const PendingReactor& pending) {
    if (pending.reactor) pendingReactors_.push_back(pending);
}

void GameScene::addPendingNpc(const PendingNpc& pending) {
    if (pending.npc) pendingNpcs_.push_back(pending);
}

// ---- Deletion ---------------------------------------------------------------------------------

template <typename T>
void GameScene::cleanRemovedObjects(std::vector<T*>& live, std::vector<T*>& entering,
                                    std::vector<T*>& removed) {
    if (removed.empty()) return;
    // Exits may queue further removals: they wait for the next frame.
    std::vector<T*> queue;
    queue.swap(removed);
    std::vector<T*> done;
    for (T* o : queue) {
        // With a queue of a, b, a the second a is skipped here. The list test below would not be
        // enough: once a is deleted, a new object may have entered at the same address.
        if (contains(done, o)) continue;
        done.push_back(o);
        // Not (or no longer) held: not the world's to delete.
        if (!contains(live, o) && !contains(entering, o)) continue;
        // The object exits while still listed and while hero_ or elves_ may still name it, so code
        // run by the exit can look it up. Only then is it erased, and deleted last.
        o->exitScene();
        eraseAll(live, o);
        eraseAll(entering, o);
        ++unitLists_;
        // Cleared before the delete so that neither pointer dangles; this is why the other methods
        // test hero_ for null.
        if (o == hero_) hero_ = nullptr;
        if (o == elves_) elves_ = nullptr;
        delete o;
    }
}

// The template's body stands in this source file, so other files can link only against the types
// instantiated here. A list with another element type needs a line of its own.
template void GameScene::cleanRemovedObjects<Unit>(std::vector<Unit*>&, std::vector<Unit*>&,
                                                   std::vector<Unit*>&);
template void GameScene::cleanRemovedObjects<GameObject>(std::vector<GameObject*>&,
                                                         std::vector<GameObject*>&,
                                                         std::vector<GameObject*>&);
template void GameScene::cleanRemovedObjects<Object>(std::vector<Object*>&, std::vector<Object*>&,
                                                     std::vector<Object*>&);

void GameScene::cleanup() {
    // Every object is exited before any is deleted: an exit may still look
    // at another object (a pet at its owner).
    auto dropAll = [this](auto& list) {
        // The loops run over a local copy, so an exit may touch the member list without breaking
        // the iteration. The order of exits before deletes holds within one list: when projectiles
        // exit, the units are already deleted.
        auto objects = std::move(list);
        list.clear();
        ++unitLists_;
        for (auto* o : objects) o->exitScene();
        for (auto* o : objects) delete o;
    };
    // The queues name objects held by the lists below.
    removedUnits_.clear();
    removedMobs_.clear();
    removedFriendlyMobs_.clear();
    removedProjectiles_.clear();
    removedPickups_.clear();
    removedReactors_.clear();
    removedNpcs_.clear();
    // Reset before the first list is dropped, so an exit that asks for the hero gets null instead
    // of a deleted unit.
    hero_ = nullptr;
    elves_ = nullptr;
    dropAll(enteringUnits_);
    dropAll(units_);
    dropAll(enteringProjectiles_);
    dropAll(projectiles_);
    dropAll(enteringPickups_);
    dropAll(pickups_);
    dropAll(enteringReactors_);
    dropAll(reactors_);
    dropAll(enteringNpcs_);
    dropAll(npcs_);
    dropAll(mobs_);
    dropAll(friendlyMobs_);
    dropAll(specialMobs_);
    // Pending spawns never entered: they are only deleted.
    auto pendingMobs = std::move(pendingMobs_);
    auto pendingReactors = std::move(pendingReactors_);
    auto pendingNpcs = std::move(pendingNpcs_);
    pendingMobs_.clear();
    pendingReactors_.clear();
    pendingNpcs_.clear();
    for (PendingMob& p : pendingMobs) delete p.mob;
    for (PendingReactor& p : pendingReactors) delete p.reactor;
    for (PendingNpc& p : pendingNpcs) delete p.npc;
    // Destroys the buffs without the remove and leaveAll calls of removeGroupBuff; the units are
    // gone by now.
    groupBuffs_.clear();
    cleanDebugBox();
    if (onlyOneAnim_) {
        // Its end no longer reaches the world.
        onlyOneAnim_->setCompleteListener(nullptr);
        onlyOneAnim_->removeFromParent();
        // Gives back the reference taken by playSkeletonAnimOnlyOne, whose callback would
        // otherwise have released it.
        onlyOneAnim_->release();
        onlyOneAnim_ = nullptr;
    }
    // dropAll empties mobs_ before its exits run, so the membership test in exit cannot unregister
    // those mobs one by one; the registry is cleared as a whole.
    if (ShaderManager* shaders = ShaderManager::existingInstance()) shaders->removeAll();
}

// ---- Animations ---------------------------------------------------------------------------------

void GameScene::playSkeletonAnim(skel::SkeletonNode* node, const std::string& animation, int count,
                                 std::function<void()> callback) {
    // Without a scene the callback is dropped, not called, so a caller must not count on it to
    // free something.
    if (scene_) scene_->playSkeletonAnim(node, animation, count, std::move(callback));
}

// ---- Debug drawing -----------------------------------------------------------------------------

void GameScene::drawDebugBox(const Rect2D& box) {
    eng::Node* layer = battleLayer();
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!layer || !(box.width() > 0.0f) || !(box.height() > 0.0f)) return;
    eng::ShapeNode* shape = eng::ShapeNode::create();
    if (!shape) return;
    // Corners go round the edge: a box from 10 to 30 across and 0 to 20 up gives (10,0), (30,0),
    // (30,20), (10,20), so the outline does not cross itself.
    const std::vector<eng::Vec2> corners = {
        {box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    shape->drawPolygon(corners, eng::Color4F(1.0f, 0.3f, 0.3f, 0.3f), 0.0f,
                       eng::Color4F(1.0f, 0.3f, 0.3f, 1.0f));
    layer->addChild(shape);
    // debugBoxes_ holds its own reference, which keeps the pointer valid even if the layer lets go
    // of the shape first; cleanDebugBox releases it.
    shape->retain();
    debugBoxes_.push_back(shape);
}

void GameScene::cleanDebugBox() {
    for (eng::Node* box : debugBoxes_) {
        box->removeFromParent();
        box->release();
    }
    debugBoxes_.clear();
}

void GameScene::drawAttackBox() {
    // Drawn through hero_ so that a hero still waiting in enteringUnits_ shows too; the loop then
    // skips it to avoid drawing it twice.
    if (hero_) drawDebugBox(hero_->getAttackBox());
    for (Unit* u : units_)
        if (u != hero_) drawDebugBox(u->getAttackBox());
    for (Unit* m : mobs_) drawDebugBox(m->getAttackBox());
    for (Unit* n : npcs_) drawDebugBox(n->getAttackBox());
}

void GameScene::drawBodyBox() {
    for (Unit* u : units_) {
        drawDebugBox(u->getBodyBox());
        for (const HitBox& h : u->getHitBoxes()) drawDebugBox(h.rect);
    }
    for (Unit* m : mobs_) drawDebugBox(m->getBodyBox());
    for (GameObject* p : projectiles_) drawDebugBox(p->getBodyBox());
    for (GameObject* r : reactors_) drawDebugBox(r->getBodyBox());
    for (Unit* n : npcs_) drawDebugBox(n->getBodyBox());
    if (map_)
        for (const auto& [name, portal] : map_->getPortals()) drawDebugBox(portal->getRect());
}

void GameScene::showWalkArea() {
    if (map_) drawDebugBox(map_->getActionRect());
}

void GameScene::drawDebugPoint(float x, float y) {
    eng::Node* layer = battleLayer();
    if (!layer) return;
    eng::ShapeNode* dot = eng::ShapeNode::create();
    if (!dot) return;
    dot->drawDot({x, y}, 2.0f, eng::Color4F(1.0f, 0.3f, 0.3f, 1.0f));
    // Dots are found again by this name and are not retained, unlike the boxes. cleanDebugDisplay
    // removes only the named nodes, cleanDebugBox only the boxes.
    layer->addChild(dot, 0, "debug");
}

void GameScene::cleanDebugDisplay() {
    eng::Node* layer = battleLayer();
    if (!layer) return;
    while (layer->getChildByName("debug")) layer->removeChildByName("debug");
}

}  // namespace zib
