// Per-unit shader stacks: which program a unit's sprite shows as effects are
// asked for and cleared, and units that go away.
#include "util/shader_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/resource_manager.h"
#include "engine/core/node.h"
#include "engine/testing/headless_app.h"
#include "util/wave_shader_manager.h"

namespace {

using zib::ShaderManager;
using Entry = ShaderManager::Entry;

constexpr int kHero = ShaderManager::kObjectHero;
constexpr int kMob = ShaderManager::kObjectMob;
// A type that is neither hero nor mob, used where the plain stack rules should show without the
// exceptions for those two.
constexpr int kPet = 6;

// A unit whose sprite remembers every program it was given.
struct FakeUnit : zib::ShadedUnit {
    explicit FakeUnit(int type) : type(type) {}
    int shaderObjectType() const override { return type; }
    void showShaderProgram(zib::ShaderProgramHandle program) override {
        shown.push_back(program.index);
    }

    int type;
    // Holds program indices in the order given, repeats included, so a program shown twice differs
    // from one left alone. An entry of -1 is the invalid handle.
    std::vector<int> shown;
};

// A shader table holding every program, so the stack rules show alone.
struct FullTable : zib::ShaderProgramSource {
    // Negative indices become -1, the index an empty handle carries, and every other index counts
    // as a loaded program.
    zib::ShaderProgramHandle programAt(int index) const override {
        return zib::ShaderProgramHandle{index < 0 ? -1 : index};
    }
};

// The manager is a singleton, so each test gets a table in SetUp and destroys the instance in
// TearDown. Without that, stacks and the program source would carry over into the next test.
class ShaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager().setProgramSource(std::make_shared<FullTable>()); }
    // Some tests have already destroyed the instance themselves, so this call must also work when
    // none exists.
    void TearDown() override { ShaderManager::destroyInstance(); }
    // Asks for the instance on each call instead of keeping a reference, which would dangle once a
    // test destroys the manager.
    ShaderManager& manager() { return *ShaderManager::getInstance(); }
};

TEST_F(ShaderManagerTest, FireThenPoisonThenClearingPoisonShowsFireAgain) {
    FakeUnit unit(kMob);
    manager().setShader(&unit, ShaderManager::kFire);
    manager().setShader(&unit, ShaderManager::kPoison);
    manager().clearShader(&unit, ShaderManager::kPoison, true);
    // Fire shows program 6, poison covers it with 5, and clearing poison with the update flag
    // uncovers fire and shows 6 again.
    EXPECT_EQ(unit.shown, (std::vector<int>{6, 5, 6}));
    EXPECT_EQ(manager().stack(&unit), (std::vector<Entry>{{ShaderManager::kFire, 1}}));
}

// Runs each list of operations on a fresh unit, then compares the programs its sprite was given
// and the stack that is left. In the table, state 1 shows program 7, state 2 shows 1, states 3 and
// 6 both show 6, state 4 shows 5, state 5 shows 8, and an emptied stack shows 20.
TEST_F(ShaderManagerTest, StackRules) {
    // ClearQuiet clears with the update flag off: the stack changes but the sprite is not given a
    // program.
    enum Kind { Set, Clear, ClearQuiet };
    struct Op {
        Kind kind;
        int state;
    };
    // Both results matter, since a stack can change without a new program. Setting fire twice
    // shows 6 once and raises its count to 2; an updating clear lowers it to 1 and shows 6 again
    // because fire is still on top. For the hero, a flash set under poison goes in at the bottom,
    // giving {2, 4}, and shows nothing until poison is cleared.
    struct Case {
        const char* name;
        int type;
        std::vector<Op> ops;
        std::vector<int> shown;    // programs given to the sprite, in order
        std::vector<Entry> stack;  // bottom first
    };
    // States: 1 banish, 2 flash, 3 fire, 4 poison, 5 second flash, 6 fire once.
    const std::vector<Case> cases = {
        {"two fires and one clear keep fire on top",
         kPet,
         {{Set, 3}, {Set, 3}, {Clear, 3}},
         {6, 6},
         {{3, 1}}},
        {"a flash under poison shows once poison is cleared",
         kHero,
         {{Set, 4}, {Set, 2}, {Clear, 4}},
         {5, 1},
         {{2, 1}}},
        {"a burning mob ignores a flash", kMob, {{Set, 3}, {Set, 2}}, {6}, {{3, 1}}},
        {"a mob with nothing shown flashes", kMob, {{Set, 2}}, {1}, {{2, 1}}},
        {"the hero ignores banish", kHero, {{Set, 1}}, {}, {}},
        {"a mob is banished", kMob, {{Set, 4}, {Set, 1}}, {5, 7}, {{4, 1}, {1, 1}}},
        {"clearing what was never set does nothing",
         kPet,
         {{Set, 3}, {Clear, 4}, {Clear, 2}},
         {6},
         {{3, 1}}},
        {"clearing an empty stack does nothing", kPet, {{Clear, 3}}, {}, {}},
        {"fire once shows only on its own", kPet, {{Set, 6}, {Set, 6}}, {6}, {{6, 1}}},
        {"fire once is ignored while poison shows", kPet, {{Set, 4}, {Set, 6}}, {5}, {{4, 1}}},
        {"a lower state moves to the top with one more count",
         kPet,
         {{Set, 3}, {Set, 4}, {Set, 3}},
         {6, 5, 6},
         {{4, 1}, {3, 2}}},
        {"a lower flash counts once more where it is",
         kHero,
         {{Set, 4}, {Set, 2}, {Set, 3}, {Set, 2}},
         {5, 6},
         {{2, 2}, {4, 1}, {3, 1}}},
        {"clearing a lower state keeps the look",
         kPet,
         {{Set, 3}, {Set, 4}, {Clear, 3}},
         {6, 5},
         {{4, 1}}},
        {"a counted lower state needs as many clears",
         kPet,
         {{Set, 3}, {Set, 3}, {Set, 4}, {Clear, 3}},
         {6, 5},
         {{3, 1}, {4, 1}}},
        {"clearing the top without update leaves the sprite alone",
         kPet,
         {{Set, 3}, {Set, 4}, {ClearQuiet, 4}},
         {6, 5},
         {{3, 1}}},
        {"clearing the last state shows the plain program",
         kPet,
         {{Set, 5}, {Clear, 5}},
         {8, 20},
         {}},
        {"states outside the table are ignored", kPet, {{Set, 7}, {Set, -1}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case keeps stacks apart. Its destruction at the end of the pass
        // makes the manager forget it, which matters because the next unit may get the same
        // address.
        FakeUnit unit(c.type);
        for (const Op& op : c.ops) {
            if (op.kind == Set)
                manager().setShader(&unit, op.state);
            else
                manager().clearShader(&unit, op.state, op.kind == Clear);
        }
        EXPECT_EQ(unit.shown, c.shown);
        EXPECT_EQ(manager().stack(&unit), c.stack);
    }
}

TEST_F(ShaderManagerTest, AUnitDestroyedWithoutRemoveUnitLeavesNoStack) {
    // An optional builds its value inside its own storage, so emplacing again after reset puts the
    // new unit at the old address. Separate heap allocations would not promise that.
    std::optional<FakeUnit> slot;
    slot.emplace(kMob);
    const zib::ShadedUnit* first = &*slot;
    manager().setShader(&*slot, ShaderManager::kFire);
    EXPECT_EQ(manager().unitCount(), 1u);

    slot.reset();  // deleted by its owner; nobody called removeUnit
    EXPECT_EQ(manager().unitCount(), 0u);

    // A new mob at the very same address starts clean: had it inherited the
    // burning, its flash would be ignored.
    slot.emplace(kMob);
    ASSERT_EQ(&*slot, first);
    EXPECT_FALSE(manager().hasUnit(&*slot));
    manager().setShader(&*slot, ShaderManager::kFlash);
    EXPECT_EQ(slot->shown, std::vector<int>{1});
    EXPECT_EQ(manager().stack(&*slot), (std::vector<Entry>{{ShaderManager::kFlash, 1}}));

    // Units outliving the manager are fine too.
    ShaderManager::destroyInstance();
    slot.reset();
}

TEST_F(ShaderManagerTest, RegistrationKeepsOrForgetsStacks) {
    FakeUnit a(kMob), b(kPet);
    manager().addUnit(&a);
    EXPECT_TRUE(manager().hasUnit(&a));
    EXPECT_TRUE(manager().stack(&a).empty());
    manager().setShader(&a, ShaderManager::kPoison);
    manager().addUnit(&a);  // already known: the stack stays
    EXPECT_EQ(manager().stack(&a), (std::vector<Entry>{{ShaderManager::kPoison, 1}}));

    manager().setShader(&b, ShaderManager::kFire);  // registers b
    EXPECT_EQ(manager().unitCount(), 2u);
    manager().removeUnit(&a);
    EXPECT_FALSE(manager().hasUnit(&a));
    EXPECT_TRUE(manager().hasUnit(&b));
    // A forgotten unit starts again from nothing.
    manager().setShader(&a, ShaderManager::kFlash);
    // The 5 comes from poison and the 1 from the flash after removal. Nothing lies between them,
    // so removeUnit itself gives the sprite no program.
    EXPECT_EQ(a.shown, (std::vector<int>{5, 1}));

    manager().removeAll();
    EXPECT_EQ(manager().unitCount(), 0u);
    manager().updateShader(&b);  // unknown now: the plain program
    // The 6 is left from setting fire. removeAll added nothing, and the 20 came only with the
    // updateShader call.
    EXPECT_EQ(b.shown, (std::vector<int>{6, 20}));
}

TEST_F(ShaderManagerTest, AProgramMissingFromTheTableGivesTheDefaultOne) {
    // A table without the poison program (a shader file that failed).
    struct Table : zib::ShaderProgramSource {
        zib::ShaderProgramHandle programAt(int index) const override {
            // An empty handle stands for a program that is not there, while every other index is
            // passed through as valid.
            return index == 5 ? zib::ShaderProgramHandle{} : zib::ShaderProgramHandle{index};
        }
    };
    eng_testing::HeadlessApp app;  // captures the log
    manager().setProgramSource(std::make_shared<Table>());
    FakeUnit unit(kPet);
    manager().setShader(&unit, ShaderManager::kFire);
    manager().setShader(&unit, ShaderManager::kPoison);
    // The sprite is still given a handle for the missing program, so it drops fire's program 6 and
    // gets -1 instead of keeping the old look.
    EXPECT_EQ(unit.shown, (std::vector<int>{6, -1}));
    EXPECT_EQ(app.countLog("shader program 5 is missing"), 1u);
    EXPECT_EQ(app.teardown(), 0);
}

TEST(WaveShaderManager, WithAnEmptyWaveTableNoRippleIsMade) {
    eng_testing::HeadlessApp app;
    FakeUnit unit(kHero);
    eng::Node* parent = eng::Node::create();
    auto* waves = zib::WaveShaderManager::getInstance();
    for (int waveId : {0, 1, 100}) EXPECT_EQ(waves->createWaveNode(waveId, parent, &unit), -1);
    // An update with no ripples in the list must pass without effect.
    waves->update(0.016f);
    EXPECT_EQ(waves->rippleCount(), 0u);
    EXPECT_EQ(parent->childCount(), 0u);
    zib::WaveShaderManager::destroyInstance();
    EXPECT_EQ(app.teardown(), 0);
}

TEST_F(ShaderManagerTest, TheDefaultTableIsTheContentStoresShaderTable) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    // The search path has to be set before loadShaders, which looks for its files there.
    app.engine().files().setSearchPaths({"shader"});
    zib::ResourceManager::instance().loadShaders();
    manager().setProgramSource(nullptr);  // back to the store's table
    FakeUnit unit(kMob);
    manager().setShader(&unit, ShaderManager::kFire);
    // Checks first that program 6 really loaded; otherwise a failed load would look like a fault
    // in the stack.
    ASSERT_NE(zib::ResourceManager::instance().getShader(6), nullptr);
    EXPECT_EQ(unit.shown, (std::vector<int>{6}));
    zib::ResourceManager::instance().releaseShaders();
    // The program is looked up again at each show and not kept with the stack entry, so releasing
    // the shaders turns the same fire entry into -1.
    manager().updateShader(&unit);  // the table lost its programs: the default one
    EXPECT_EQ(unit.shown.back(), -1);
    // Teardown is checked inside the test body, before the fixture's TearDown runs, so the manager
    // has to go first.
    ShaderManager::destroyInstance();
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
