// The hero's battle companions over the demo content: the automatic-fishing
// pet's show and catches, the magic-weapon companion's idling and following,
// and the caught fish on the line.
#include <string>

#include "app/game_context.h"
#include "data/level_data.h"
#include "data/record_table.h"
#include "data/resource_manager.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "gui/battle_layer.h"
#include "hero_fixture.h"
#include "meta/fishing_manager.h"
#include "unit/elves.h"
#include "unit/fish_obj.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/pet.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace hero_test {
namespace {

constexpr int kFishingPet = 500232;
// A weapon of the demo content (its companion "elves_wisp").
constexpr int kWeapon = 1001;

// Reads the context on each call instead of keeping a pointer, so a helper gets the scene that
// stands at that moment.
zib::GameScene* world() {
    return zib::GameContext::gameScene;
}

// Gives the first pet in unit order, so with several pets the others stay unseen. Null means that
// no pet is in the world, which the tests use to tell that it has left.
zib::Pet* worldPet() {
    for (zib::Unit* u : world()->getUnits())
        if (u->getType() == zib::Object::PET) return dynamic_cast<zib::Pet*>(u);
    return nullptr;
}

bool inState(const zib::Unit* u, int id) {
    return u->getStateManager()->isInState(id);
}

TEST(Pets, PetsAreNumberedInTurnAndKeepTheirOwnerSide) {
    HeroBattle b;
    zib::Pet* first = zib::Pet::create(kFishingPet);
    zib::Pet* second = zib::Pet::create(kFishingPet);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Only the difference of the two ids is checked, so the test holds wherever the numbering
    // stood before it.
    EXPECT_EQ(second->getId(), first->getId() + 1);
    EXPECT_EQ(first->getType(), zib::Object::PET);
    EXPECT_EQ(first->getCamp(), zib::Object::CAMP_HERO);
    EXPECT_EQ(first->runSpeed, zib::Pet::RUN_SPEED);
    EXPECT_FALSE(first->canBeAttacked());
    EXPECT_NE(dynamic_cast<zib::PetController*>(first->getController()), nullptr);
    // The pointer is kept to show that a null owner leaves the very same controller in place, not
    // merely one of the same class.
    zib::BaseController* before = first->getController();
    first->setOwner(nullptr);
    EXPECT_EQ(first->getController(), before) << "no owner: nothing changes";
    EXPECT_EQ(first->getOwner(), nullptr);
    first->setOwner(b.hero());
    EXPECT_EQ(first->getOwner(), b.hero());
    EXPECT_EQ(first->getPatrolRange(), zib::Pet::PATROL_RANGE);
    EXPECT_EQ(zib::Pet::create(4242), nullptr) << "no such template";
    // Pets made directly by create() are deleted by hand here. It happens inside the body, so the
    // battle and the hero that owns the first one still stand at that moment.
    delete first;
    delete second;
}

TEST(Pets, TheFishingPetPlaysItsShowCatchesEvery08sAndLeaves) {
    HeroBattle b;
    zib::Player* hero = b.hero();
    // A cast to a reference throws std::bad_cast if the engine's audio is of another class, so no
    // null check is needed.
    auto& audio = dynamic_cast<eng::RecordingAudio&>(b.app.engine().audio());
    int ended = 0;
    // The address of the counter is the key under which the listener is removed at the end. The
    // lambda writes to that local through a reference, so the registration must not outlive it.
    b.app.engine().eventHub().addCustom(
        "EndAutoFishing", [&ended](eng::EventCustom*) { ++ended; }, &ended);
    zib::Camera* camera = world()->getCamera();
    // Taken before the pet comes, as the base for the check that the show moves the camera by 100.
    const float cameraX = camera->getX();

    // The hero's automatic fishing holds the camera for the show.
    zib::GameContext::isLockCamera = true;
    ASSERT_TRUE(hero->spawnPet(kFishingPet, 100.0f));
    b.frames();
    zib::Pet* pet = worldPet();
    ASSERT_NE(pet, nullptr);
    // The hero keeps its pets by id, so the id alone is enough to look one up, here and after the
    // pet has left.
    EXPECT_EQ(hero->getPets().count(pet->getId()), 1u);
    EXPECT_EQ(pet->getOwner(), hero);
    EXPECT_FLOAT_EQ(pet->getPositionX(), hero->getPositionX() + 100.0f);
    EXPECT_EQ(pet->getFacing(), 1);
    EXPECT_TRUE(inState(pet, zib::STATE_IDLE));
    // The show is followed by its animation names: "fish_attack7_1_1", then "fish_attack7_1", then
    // "fish_attack7_2", during which the fishing is active. Each wait is bounded, so a show that
    // stalls fails here instead of hanging the test.
    ASSERT_TRUE(b.until([&] { return pet->getCurAnimName() == "fish_attack7_1_1"; }, 5));
    ASSERT_TRUE(b.until([&] { return pet->getCurAnimName() == "fish_attack7_1"; }, 120));
    ASSERT_TRUE(b.until([&] { return pet->getCurAnimName() == "fish_attack7_2"; }, 120));
    EXPECT_NE(audio.currentMusic().find("bali"), std::string::npos) << audio.currentMusic();
    EXPECT_TRUE(audio.musicLoops());
    EXPECT_TRUE(pet->fishingActive);

    // Without bait the first catch ends automatic fishing: 0.8 s in.
    int frames = 0;
    // The count starts when "fish_attack7_2" is first seen and stops when the pet leaves its idle
    // state: 0.8 * 60 = 48 frames, give or take one for where the frames fall. The limit of 200
    // ends the loop if no catch comes.
    while (inState(pet, zib::STATE_IDLE) && frames < 200) {
        b.frames();
        ++frames;
    }
    EXPECT_NEAR(frames, 48, 1) << "0.8 s at 60 frames a second";
    EXPECT_FLOAT_EQ(camera->getX(), cameraX + 100.0f) << "the camera looked ahead";
    // The flag is static and was set by hand, because this test spawns the pet without putting the
    // hero in its automatic fishing state. It is cleared by hand too, or the camera would stay
    // locked.
    zib::GameContext::isLockCamera = false;
    EXPECT_TRUE(inState(pet, zib::STATE_END_AUTO_FISHING));
    EXPECT_NE(audio.currentMusic().find("fishbgm"), std::string::npos) << audio.currentMusic();
    b.frames();
    EXPECT_EQ(pet->getCurAnimName(), "fish_attack7_3");
    // The focus and its offset are set to wrong values on purpose. The hero as focus and an offset
    // of 0 at the end then show that the pet's leaving restored them, not that they were never
    // touched.
    camera->setFocus(nullptr);
    camera->setFocusOffXChange(30.0f);
    // The id is copied while the pet still exists, since the pointer must not be read once the pet
    // has left the world.
    const int id = pet->getId();
    ASSERT_TRUE(b.until([&] { return pet->getCurAnimName() == "fish_attack7_1_2"; }, 120));
    // The start of the last animation does not raise the event yet; it comes later, and exactly
    // once.
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(b.until([&] { return ended == 1; }, 120));
    EXPECT_EQ(camera->getFocus(), hero) << "the camera is the hero's again";
    EXPECT_FLOAT_EQ(camera->getFocusOffXChange(), 0.0f);
    b.frames(2);
    EXPECT_EQ(worldPet(), nullptr) << "the pet has left";
    EXPECT_EQ(hero->getPets().count(id), 0u) << "its owner forgot it";
    EXPECT_EQ(ended, 1);
    b.app.engine().eventHub().removeCustom("EndAutoFishing", &ended);
}

TEST(Pets, APetNeverTargetedLeavesWhenItDies) {
    HeroBattle b;
    ASSERT_TRUE(b.hero()->spawnPet(kFishingPet, 100.0f));
    b.frames();
    zib::Pet* pet = worldPet();
    ASSERT_NE(pet, nullptr);
    std::vector<zib::Unit*> targets;
    // The ranges of 10000 dwarf the 100 between hero and pet, so distance cannot be what keeps the
    // pet out of the targets.
    b.hero()->getTargets(0, targets, 10000.0f, 10000.0f);
    for (zib::Unit* t : targets) EXPECT_NE(t, pet);
    // The pointer is not used after this call; the pet's leaving is checked through the world's
    // unit list.
    pet->die();
    b.frames(2);
    EXPECT_EQ(worldPet(), nullptr);
}

TEST(Pets, TheNearestMobWinsEvenRightOnThePet) {
    HeroBattle b;
    ASSERT_TRUE(b.hero()->spawnPet(kFishingPet, 100.0f));
    b.frames();
    zib::Pet* pet = worldPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->findNearestEnemy(), nullptr) << "no mob";
    // The far mob is made first, so a search that simply took the first mob, or that read a
    // distance of 0 as "none found yet", would return this one.
    zib::Mob* far =
        world()->genMob(1101, pet->getPositionX() + 300.0f, pet->getPositionY(), 0, "", 1);
    zib::Mob* onIt = world()->genMob(1101, pet->getPositionX(), pet->getPositionY(), 0, "", 1);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(onIt, nullptr);
    // Puts the mob on exactly the pet's coordinates, z included, so that the distance is 0
    // whatever place it was given when made.
    onIt->setPos(pet->getPositionX(), pet->getPositionY(), pet->getPositionZ());
    EXPECT_EQ(pet->findNearestEnemy(), onIt) << "a distance of 0 is the nearest";
}

// ---- The companion ----------------------------------------------------------------------

struct CompanionBattle : HeroBattle {
    // The order matters: the manager is shared by all tests and is emptied first, then the weapon
    // is obtained, and only then is the companion asked for, since genElves gives null for a
    // weapon that the hero does not hold.
    CompanionBattle() {
        zib::MagicWeaponManager::instance()->clear();
        weapon = zib::MagicWeaponManager::instance()->getMagicWeapon(kWeapon, nullptr, true);
        hero()->setPos(1000.0f, hero()->getPositionY(), 0.0f);
        frames();
        // Null if no companion was made, so the tests check elves before they use it.
        elves = dynamic_cast<zib::Elves*>(
            world()->genElves(kWeapon, hero()->getPositionX(), hero()->getPositionY()));
        frames();
    }
    // Runs before the HeroBattle part is torn down and empties the shared manager, so the weapon
    // does not carry over into the next test.
    ~CompanionBattle() { zib::MagicWeaponManager::instance()->clear(); }
    // Puts the companion at dx, dy from the hero.
    void place(float dx, float dy) {
        // Sets the position once and does not pin it. A test that needs a constant distance has to
        // call this again before each frame.
        elves->setPos(hero()->getPositionX() + dx, hero()->getPositionY() + dy,
                      hero()->getPositionZ());
    }
    zib::MagicWeapon* weapon = nullptr;
    zib::Elves* elves = nullptr;
};

TEST(Companion, ItFloatsBehindTheHeroAndNeedsAWeaponAndASkeleton) {
    CompanionBattle b;
    ASSERT_NE(b.weapon, nullptr);
    ASSERT_NE(b.elves, nullptr);
    EXPECT_EQ(b.elves->getType(), zib::Object::ELVES);
    EXPECT_EQ(b.elves->getCamp(), zib::Object::CAMP_COMPANION);
    EXPECT_GE(b.elves->getId(), 300);
    EXPECT_TRUE(b.elves->isFly);
    // With gravity off, nothing pulls the companion down from its height of 80 above the hero.
    EXPECT_FALSE(b.elves->getPhysics()->gravityOn);
    EXPECT_EQ(b.elves->runSpeed, zib::Elves::RUN_SPEED);
    EXPECT_EQ(b.elves->getOwner(), b.hero());
    EXPECT_NE(b.elves->getElvesSprite(), nullptr);
    EXPECT_FLOAT_EQ(b.elves->getSwitchIdleTime(), 5.0f);
    EXPECT_EQ(world()->getElves(), b.elves);
    // Behind the hero, who faces right: to its left and 80 up.
    EXPECT_FLOAT_EQ(b.elves->getOffPosX(), -100.0f);
    EXPECT_FLOAT_EQ(b.elves->getPositionX(), b.hero()->getPositionX() - 100.0f);
    // No frame runs between the turn and the check, so the offset follows the hero's facing at the
    // time of the call: facing 1 gives -100, facing -1 gives 100.
    b.hero()->setFacing(-1);
    EXPECT_FLOAT_EQ(b.elves->getOffPosX(), 100.0f);
    EXPECT_FLOAT_EQ(b.elves->getOffPosY(), 80.0f);

    EXPECT_EQ(world()->genElves(9999, 0, 0), nullptr) << "no such weapon";
    zib::MagicWeaponManager::instance()->clear();
    // The same id succeeded in the constructor, so it is the emptied manager and not the id that
    // makes this fail.
    EXPECT_EQ(world()->genElves(kWeapon, 0, 0), nullptr) << "a weapon the hero does not hold";
}

TEST(Companion, ARandomOneComesOfAnEquippedWeaponAndNoneInATrial) {
    CompanionBattle b;
    zib::MagicWeaponManager* weapons = zib::MagicWeaponManager::instance();
    // The random choice draws on equipped weapons, and holding one is not the same as equipping
    // it. With a single weapon the outcome is certain.
    ASSERT_TRUE(weapons->setMagicWeapon(1, kWeapon));
    auto* first = dynamic_cast<zib::Elves*>(world()->randomOneElves(0, 0));
    ASSERT_NE(first, nullptr);
    // The new companion has taken the place of the one made by the constructor, so b.elves is not
    // used from here on.
    EXPECT_EQ(world()->getElves(), first);
    EXPECT_FLOAT_EQ(first->getPositionX(), b.hero()->getPositionX() + first->getOffPosX())
        << "at the hero when no place is given";
    b.frames();

    // In a trial level the companion leaves and none comes.
    auto desc = zib::makeRecord<zib::LevelDescData>();
    desc->id = kQuietLevel;
    desc->type = 9;
    desc->levelType = 9;
    // The record is moved away here, so its fields are filled in before. It also has to be
    // registered before startLevel, which looks the level up by its id.
    zib::ResourceManager::instance().addLevelDescData(kQuietLevel, 0, 9, std::move(desc));
    zib::LevelManager::instance()->startLevel(kQuietLevel);
    ASSERT_EQ(world()->levelKind(), 9);
    // The refused call returns null and leaves the world without a current companion. The old unit
    // is looked for in the unit list only after a further frame.
    EXPECT_EQ(world()->randomOneElves(0, 0), nullptr);
    EXPECT_EQ(world()->getElves(), nullptr);
    b.frames();
    for (zib::Unit* u : world()->getUnits()) EXPECT_NE(u->getType(), zib::Object::ELVES);
}

TEST(Companion, ItFollowsBeyond150AtTheEndOfAnIdleAnimation) {
    CompanionBattle b;
    ASSERT_NE(b.elves, nullptr);
    ASSERT_TRUE(inState(b.elves, zib::STATE_IDLE));
    // 150 away: it keeps idling through its cycle.
    b.place(-150.0f, 0.0f);
    std::string seen;
    for (int i = 0; i < 300; ++i) {
        // Placed anew before each frame, so that the distance is exactly 150 at each update. The
        // limit itself still counts as near.
        b.place(-150.0f, 0.0f);
        b.frames();
        ASSERT_TRUE(inState(b.elves, zib::STATE_IDLE)) << "frame " << i;
        const std::string& a = b.elves->getCurAnimName();
        // Each name is added when it first appears, so the string records the order of the cycle
        // and not just its members. The search is for a substring, which works because none of
        // these names contains another.
        if (seen.find(a) == std::string::npos) seen += a + " ";
    }
    EXPECT_EQ(seen, "stand_2 stand_3 stand_4 stand_1 ");
    // 151 away: it follows when the animation ends.
    ASSERT_TRUE(b.until(
        [&] {
            // The condition also moves the companion, which holds it at 151 for as long as the
            // wait lasts.
            b.place(-151.0f, 0.0f);
            return inState(b.elves, zib::STATE_FOLLOW);
        },
        120));
    b.place(-151.0f, 0.0f);
    b.frames();
    EXPECT_EQ(b.elves->getCurAnimName(), "run_loop");
}

TEST(Companion, ItRunsFasterTheFartherBehindAndStopsBehindTheHero) {
    CompanionBattle b;
    ASSERT_NE(b.elves, nullptr);
    struct Case {
        float behind;
        int speed;
    };
    // The speeds fit the distance divided by 0.9 with a ceiling of 1000: 90 gives 100, 450 gives
    // 500, 900 just reaches 1000, and 2000 would give about 2222 but is held at 1000.
    for (const Case& c :
         {Case{2000.0f, 1000}, Case{900.0f, 1000}, Case{450.0f, 500}, Case{90.0f, 100}}) {
        b.elves->changeState(zib::STATE_FOLLOW);
        b.place(-c.behind, 0.0f);
        // The state is updated directly and not through a whole frame, so nothing else moves the
        // companion between its placing and the check.
        zib::ElvesFollowState::instance().update(b.dt(), b.elves);
        EXPECT_EQ(b.elves->runSpeed, c.speed) << c.behind;
    }
    // The destination is behind the hero, on the side it turns from.
    b.elves->changeState(zib::STATE_FOLLOW);
    b.place(-600.0f, 80.0f);
    ASSERT_TRUE(b.until([&] { return inState(b.elves, zib::STATE_IDLE); }, 600));
    // The companion stops near its destination and not exactly on it, hence the margin of 21 on
    // each axis.
    EXPECT_NEAR(b.elves->getPositionX(), b.hero()->getPositionX() - 100.0f, 21.0f);
    EXPECT_NEAR(b.elves->getPositionY(), b.hero()->getPositionY() + 80.0f, 21.0f);
    b.hero()->setFacing(-1);
    b.elves->changeState(zib::STATE_FOLLOW);
    // Called directly, so the destination can be read at once. With the hero facing left it lies
    // 100 to the right.
    zib::ElvesFollowState::instance().updateDestPos(b.elves);
    auto* c = dynamic_cast<zib::AIController*>(b.elves->getController());
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getDestPos().x, b.hero()->getPositionX() + 100.0f);
}

// ---- The fish on the line -------------------------------------------------------------

TEST(FishOnTheLine, ItRidesTheBoneThenRises80In03sAndSaysGet) {
    HeroBattle b;
    auto& audio = dynamic_cast<eng::RecordingAudio&>(b.app.engine().audio());
    // Declared before the object that is given its address, so it is destroyed after it.
    zib::Fish fish;
    fish.id = 200003;
    // This reference keeps the object alive when it leaves its parent at the end, so its position
    // and parent can still be read.
    eng::RefPtr<zib::FishObj> obj(zib::FishObj::create());
    ASSERT_TRUE(obj);
    obj->setData(&fish);
    EXPECT_EQ(obj->children().size(), 1u) << "the fish's icon";
    obj->setTarget(b.hero());
    obj->enterScene();
    EXPECT_TRUE(obj->isActive());
    ASSERT_NE(obj->parent(), nullptr);
    EXPECT_EQ(obj->parent(), zib::GameContext::battleScene->getBattleLayer());
    EXPECT_EQ(obj->localZOrder(), zib::FishObj::Z_ORDER);
    b.frames();
    // The hero's "bone_fish" stands off its feet: the fish follows it.
    const eng::Vec2 riding = obj->position();
    b.hero()->setPos(b.hero()->getPositionX() + 50.0f, b.hero()->getPositionY(), 0.0f);
    b.frames();
    EXPECT_NEAR(obj->position().x, riding.x + 50.0f, 0.01f);

    const float x = b.hero()->getPositionX();
    const float y = b.hero()->getPositionY();
    // The number of sounds so far, so that the "get" sound found at the end is known to be a new
    // one.
    const size_t plays = audio.plays().size();
    obj->exitScene();
    EXPECT_FALSE(obj->isActive());
    // The object is inactive at once but stays on the layer while it rises: it is still there
    // after 0.2 s and gone after 0.35 s, on either side of the 0.3 s.
    b.seconds(0.2);
    EXPECT_NE(obj->parent(), nullptr);
    b.seconds(0.15);
    EXPECT_NEAR(obj->position().x, x, 0.01f);
    // The rise ends 80 above the hero's own position, not 80 above the bone that the fish was
    // riding.
    EXPECT_NEAR(obj->position().y, y + 80.0f, 0.01f);
    EXPECT_EQ(obj->parent(), nullptr) << "gone";
    ASSERT_GT(audio.plays().size(), plays);
    EXPECT_NE(audio.plays().back().file.find("get"), std::string::npos);
}

}  // namespace
}  // namespace hero_test
