// The AI controllers: moveToPoint's keys and arrival, and which state class
// each mob's controller registers under each id, by the mob's AI template,
// rank and flight.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "mob_fixture.h"
#include "unit/ai_controller.h"
#include "unit/base_states.h"
#include "unit/mob_states.h"

namespace mob_test {
namespace {

using zib::AIController;

// ---- moveToPoint -------------------------------------------------------------

struct Walker {
    // Walker hands ai to unit through changeController and keeps the pointer only so that tests
    // can call it. No frame is run, so the unit stays at its start and only the held keys show
    // what a move decided.
    zib::Unit unit{zib::Object::MOB, 1};
    AIController* ai = new AIController();
    Walker() {
        unit.setPhysics(std::make_unique<zib::UnitPhysics>(&unit));
        unit.changeController(ai);
        unit.setPos(100.0f, 95.0f, 0.0f);
    }
    // Lists the held keys in a fixed order, each followed by a space, so an expectation must match
    // both: "right up " and never "up right". An empty string means that none of the four is held.
    std::string keys() const {
        const zib::UnitPhysics* p = unit.getPhysics();
        std::string out;
        if (p->keyMinusX) out += "left ";
        if (p->keyPlusX) out += "right ";
        if (p->keyPlusZ) out += "up ";
        if (p->keyMinusZ) out += "down ";
        return out;
    }
};

// The pair of rows 4 and 6 away shows the first axis ignoring its tolerance of 70: 6 is still too
// far. As second axis the same 6 counts as arrived, while 80 (180 against 100) does not.
TEST(MoveToPoint, FirstAxisClosesToFiveTheSecondToItsTolerance) {
    // With this as the y tolerance, y no longer counts: the rows with goal y 0 are 95 off and
    // still arrive once x is satisfied.
    constexpr unsigned kNoY = AIController::IGNORE_Y;
    struct Case {
        const char* what;
        bool yFirst;
        float x, y;
        // Each tolerance belongs to its axis, not to the order of the axes. In "y second, above
        // the goal" x is exact and y is 45 off (95 against 50), more than yTol 20, so "down " is
        // held.
        unsigned xTol, yTol;
        bool arrived;
        std::string keys;
    };
    // The unit stands at (100, 95).
    const Case cases[] = {
        {"x first, 4 away", false, 104, 0, 70, kNoY, true, ""},
        {"x first, 6 away", false, 106, 0, 70, kNoY, false, "right "},
        {"x first, 6 to the left", false, 94, 0, 70, kNoY, false, "left "},
        {"x second, 6 away", true, 106, 95, 70, 70, true, ""},
        {"x second behind an ignored y", true, 106, 0, 70, kNoY, true, ""},
        {"x second, past its tolerance", true, 180, 95, 70, 70, false, "right "},
        {"y first, 6 below the goal", true, 100, 101, 70, 70, false, "up "},
        {"y second, 6 below the goal", false, 104, 101, 70, 70, true, ""},
        {"y second, above the goal", false, 100, 50, 70, 20, false, "down "},
        {"both off", false, 300, 300, 70, 20, false, "right up "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Walker for each case, so neither keys nor position carry over from the one before.
        // The two keys set next would show up as "left " and "down " if the move did not release
        // them.
        Walker w;
        // Keys held before the move are released first.
        w.unit.getPhysics()->keyMinusX = w.unit.getPhysics()->keyMinusZ = true;
        // The move has to run before keys() is read, since the keys are its result. In "both off"
        // x is 200 and y 205 away, and one call holds a key for each axis.
        EXPECT_EQ(w.ai->moveToPoint(c.yFirst, c.x, c.y, c.xTol, c.yTol), c.arrived);
        EXPECT_EQ(w.keys(), c.keys);
    }
}

TEST(MoveToPoint, MoveToTargetHeadsForTheDestination) {
    Walker w;
    // moveToTarget takes its goal from setDestPos. 40 lies 60 to the left of the unit, which gives
    // "left "; the later 103 is 3 away, within the five of the first axis, so it arrives without
    // the unit having moved.
    w.ai->setDestPos(Vector3(40.0f, 95.0f, 0.0f));
    EXPECT_FALSE(w.ai->moveToTarget(false, 70, AIController::IGNORE_Y));
    EXPECT_EQ(w.keys(), "left ");
    w.ai->setDestPos(Vector3(103.0f, 95.0f, 0.0f));
    EXPECT_TRUE(w.ai->moveToTarget(false, 70, AIController::IGNORE_Y));
}

// ---- Registration by AI template -----------------------------------------------

struct Registered {
    // The type is compared exactly: a class derived from the expected one, registered under the
    // same id, fails the check.
    int id;
    std::type_index type;
};

// T is only named through typeid, so building the expectation constructs no state.
template <class T>
Registered at(int id) {
    return {id, std::type_index(typeid(T))};
}

// What every mob controller registers whatever the template.
std::vector<Registered> mobCommon() {
    using namespace zib;
    // Idle, attack and warning are left out because their classes differ between templates; the
    // rows of the test below name them.
    return {at<State>(STATE_BASE),
            at<MobBeHurtState>(STATE_BE_HURT),
            at<MobDieState>(STATE_DIE),
            at<DefendState>(STATE_DEFEND),
            at<JumpState>(STATE_JUMP),
            at<RunState>(STATE_RUN),
            at<MobLandState>(STATE_LAND),
            at<WanderState>(STATE_WANDER),
            at<MobChaseState>(STATE_CHASE),
            at<MobBackAwayState>(STATE_BACK_AWAY),
            at<MobRunAwayState>(STATE_RUN_AWAY),
            at<MobFleeState>(STATE_FLEE),
            at<BeAbsorbState>(STATE_BE_ABSORBED)};
}

// The rows write most ids as plain numbers while mobCommon uses the constants, so renumbering a
// state shows up here only for the ids written out.
TEST(MobControllers, EachTemplateRegistersItsStates) {
    using namespace zib;
    struct Case {
        const char* what;
        int row;
        std::type_index controller;
        // What the row expects on top of mobCommon. An id in neither this list nor absent goes
        // unchecked: the archer row, for example, says nothing about id 2.
        std::vector<Registered> states;
        // Ids left unregistered.
        std::vector<int> absent;
    };
    const std::type_index mobController(typeid(MobController));
    const Case cases[] = {
        {"template 1, ground",
         kBandit,
         mobController,
         {at<MobProvokeIdleState>(1), at<MobAttackState>(2), at<MobWarningState>(23)},
         {STATE_GO_BACK, STATE_TRANSFORM}},
        {"template 1, boss",
         kBanditBoss,
         mobController,
         {at<MobIdleState>(1), at<MobAttackState>(2)},
         {STATE_GO_BACK}},
        {"template 1, flying",
         kWisp,
         mobController,
         {at<MobFlyIdleState>(1), at<MobGoBackState>(26)},
         {}},
        {"template 3",
         kArcher,
         std::type_index(typeid(ArcherMobController)),
         {at<ArcherIdleState>(1), at<MobWarningState>(23)},
         {}},
        {"template 4",
         kFollower,
         std::type_index(typeid(FollowMobController)),
         {at<MobProvokeIdleState>(1), at<FollowWarningState>(23)},
         {}},
        {"template 5",
         kAdvanced,
         std::type_index(typeid(AdvancedMobController)),
         {at<MobIdleState>(1), at<AdvancedMobAttackState>(2)},
         {}},
        {"template 6",
         kSnake,
         std::type_index(typeid(SnakeEvolutionController)),
         {at<SnakeEvolutionIdleState>(1)},
         {}},
        {"template 7",
         kTaotie,
         std::type_index(typeid(SwitchMobFormController)),
         {at<Boss1SwitchMobIdleState>(1), at<MobAttackState>(2), at<MobTransState>(29)},
         {}},
        {"template 8",
         kChiYou,
         std::type_index(typeid(ChiYouBossController)),
         {at<ChiYouSwitchMobIdleState>(1), at<ChiYouMobAttackState>(2), at<MobTransState>(29)},
         {}},
        {"template 9",
         kMirror,
         std::type_index(typeid(JingXiangMobController)),
         {at<MobIdleState>(1), at<AdvancedMobAttackState>(2), at<PlayerMobWarningState>(23)},
         {}},
        {"template 10",
         kTrial,
         std::type_index(typeid(TrialMobController)),
         {at<MobIdleState>(1), at<TrialMobFollowWarningState>(23)},
         {}},
    };
    MobBattle b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // make initialises the mob and shows its sprite but does not enter it into the world, so
        // the loop deletes it itself at the end of each pass.
        Mob* mob = b.make(c.row);
        ASSERT_NE(mob, nullptr);
        ASSERT_NE(mob->getController(), nullptr);
        // typeid on the dereferenced pointer gives the class of the object itself, not the
        // declared return type. It needs a real object, hence the ASSERT checks for null before
        // it.
        EXPECT_EQ(std::type_index(typeid(*mob->getController())), c.controller);
        const StateManager* m = mob->getStateManager();
        std::vector<Registered> want = mobCommon();
        // For the ground bandit this makes 16 checks: the 13 common states and its own 3.
        want.insert(want.end(), c.states.begin(), c.states.end());
        for (const Registered& r : want) {
            SCOPED_TRACE("state " + std::to_string(r.id));
            // An ASSERT rather than an EXPECT, because the next line dereferences the state and
            // typeid throws on a null pointer.
            ASSERT_NE(m->stateOf(r.id), nullptr);
            EXPECT_EQ(std::type_index(typeid(*m->stateOf(r.id))), r.type);
        }
        for (int id : c.absent) EXPECT_EQ(m->stateOf(id), nullptr) << "state " << id;
        ASSERT_NE(m->getGlobalState(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*m->getGlobalState())),
                  std::type_index(typeid(GlobalMobState)));
        // The machine starts in the registered idle state.
        EXPECT_EQ(m->getCurrentState(), m->stateOf(STATE_IDLE));
        delete mob;
    }
}

TEST(MobControllers, ATemplateWithoutAiGetsTheBaseControllerAndCanDie) {
    MobBattle b;
    for (int row : {static_cast<int>(kStatue), static_cast<int>(kUnknownAi)}) {
        SCOPED_TRACE(row);
        // Cleared before the mob is made, so that the count of one below covers this row alone and
        // not the message of the row before.
        b.app.clearLog();
        zib::Mob* mob = b.enter(row, 600.0f);
        ASSERT_NE(mob, nullptr);
        EXPECT_EQ(std::type_index(typeid(*mob->getController())),
                  std::type_index(typeid(zib::BaseController)));
        EXPECT_EQ(b.logWith("drives nothing; it gets the base controller").size(), 1u);
        EXPECT_TRUE(mob->isAlive());
        // Taking off the full hp kills the mob within this call: no frame runs before the die
        // state is checked.
        mob->addHp(-mob->hp);
        EXPECT_FALSE(mob->isAlive());
        EXPECT_TRUE(mob->getStateManager()->isInState(zib::STATE_DIE));
    }
}

TEST(MobControllers, FormBossesStartInFormOneAndSwitchOnlyToAnotherForm) {
    MobBattle b;
    zib::Mob* mob = b.make(kTaotie);
    ASSERT_NE(mob, nullptr);
    auto* forms = dynamic_cast<zib::SwitchMobFormController*>(mob->getController());
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->getCurrentForm(), 1);
    EXPECT_EQ(mob->getSprite()->getNameSuffix(), "_1");
    // A marker suffix that no form uses. If switching to the current form 1 did any work, the
    // marker would be overwritten with "_1".
    mob->getSprite()->setNameSuffix("mark");
    forms->switchForm(1);
    EXPECT_EQ(mob->getSprite()->getNameSuffix(), "mark");
    // The switch takes two steps: the next form is stored, then swithNext makes it current and
    // resets the stored one to -1, which stands for no pending form.
    forms->setNextForm(2);
    forms->swithNext();
    EXPECT_EQ(forms->getCurrentForm(), 2);
    EXPECT_EQ(forms->getNextForm(), -1);
    EXPECT_EQ(mob->getSprite()->getNameSuffix(), "_2");
    delete mob;

    zib::Mob* chiyou = b.make(kChiYou);
    ASSERT_NE(chiyou, nullptr);
    // The vectors are compared whole, so the order of the bones counts as well as their names.
    EXPECT_EQ(chiyou->hitBoneNames(), (std::vector<std::string>{"bone_bc", "bone_bc1"}));
    delete chiyou;
}

TEST(MobControllers, SnakesNeverTurnAndReadTheirWarningRange) {
    MobBattle b;
    zib::Mob* snake = b.make(kSnake);
    ASSERT_NE(snake, nullptr);
    EXPECT_FALSE(snake->getCanChangeFacing());
    auto* mobs = dynamic_cast<zib::MobController*>(snake->getController());
    ASSERT_NE(mobs, nullptr);
    // 450 is the third entry, index 2, of the default templateParams "150|0|450" in mobRow.
    EXPECT_FLOAT_EQ(mobs->getWarningRange(), 450.0f);
    delete snake;

    // A missing entry reads 0, said once.
    b.app.clearLog();
    // Its templateParams are "1|2", so index 2 is past the end. The range and the direct
    // templateParam(2) both read that entry, yet the log may hold its message only once.
    zib::Mob* shortParams = b.make(kShortParams);
    ASSERT_NE(shortParams, nullptr);
    EXPECT_FLOAT_EQ(
        dynamic_cast<zib::MobController*>(shortParams->getController())->getWarningRange(), 0.0f);
    EXPECT_FLOAT_EQ(shortParams->templateParam(2), 0.0f);
    EXPECT_EQ(b.logWith("templateParams has no entry 2").size(), 1u);
    delete shortParams;
}

TEST(MobControllers, BackingAwayAimsOneHundredBehind) {
    MobBattle b;
    zib::Mob* mob = b.make(kBandit);
    ASSERT_NE(mob, nullptr);
    auto* mobs = dynamic_cast<zib::MobController*>(mob->getController());
    // y and z get values unlike the mob's own 95 and 0, so the checks below can tell that
    // initBackAwayDest replaces x and leaves the other two alone.
    mobs->setDestPos(Vector3(0.0f, 7.0f, 3.0f));
    mob->setPos(500.0f, 95.0f, 0.0f);
    // Facing -1 is left, so behind is to the right: 500 + 100 = 600. Position and facing must be
    // set before initBackAwayDest, which works from them.
    mob->setFacing(-1);
    mobs->initBackAwayDest(mob);
    EXPECT_FLOAT_EQ(mobs->getDestPos().x, 600.0f);
    EXPECT_FLOAT_EQ(mobs->getDestPos().y, 7.0f);
    EXPECT_FLOAT_EQ(mobs->getDestPos().z, 3.0f);
    delete mob;
}

}  // namespace
}  // namespace mob_test
