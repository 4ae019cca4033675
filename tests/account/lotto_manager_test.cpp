// Lottery draws: table draws over the 48-bit generator, weighted, row and text
// picks over the engine's random source.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "account/lotto_manager.h"
#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "engine/base/value.h"
#include "engine/testing/headless_app.h"

namespace {

using zib::LottoData;
using zib::LottoManager;
using zib::Reward;

// Pins lrand48 to one answer: with multiplier 1 and addend 0 the generator's
// 48-bit state never moves, and lrand48 answers its high 31 bits.
void pinLrand48(long value) {
    const uint64_t x = static_cast<uint64_t>(value) << 17;
    unsigned short param[7] = {static_cast<unsigned short>(x & 0xffff),
                               static_cast<unsigned short>((x >> 16) & 0xffff),
                               static_cast<unsigned short>((x >> 32) & 0xffff),
                               1,
                               0,
                               0,
                               0};
    lcong48(param);
}

// The lrand48 answer that makes the pick-one roll (answer / 2^31 x 100)
// come out at percent.
long answerForPercent(double percent) {
    return static_cast<long>(percent / 100.0 * 2147483648.0 + 0.5);
}

// A lottery row as the content's "LottoData" table holds it: entries (item
// id, count, chance) from 0 on.
eng::Value lottoRow(int id, int type, const std::vector<std::vector<int>>& entries) {
    eng::ValueMap r{{"id", id}, {"type", type}};
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string n = std::to_string(i);
        r.set("itemId" + n, entries[i][0]);
        r.set("itemNum" + n, entries[i][1]);
        r.set("itemChance" + n, entries[i][2]);
    }
    return eng::Value(std::move(r));
}

// The draws of these tests, loaded once into the process-wide content store
// (which keeps the first table of a name):
//   5001 pick one of 50, 30, 20;     7 pick one, entry 1 names no item;
//   9 pick one, chances all 0;       5002 roll every, chances 100, 0, 40, 100
//                                    (the last names no item);
//   6001 pick one of 50, 50;         6101, 6102 one item each.
void installLotteries() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::ValueMap rows{
        {"5001", lottoRow(5001, 1, {{200001, 1, 50}, {200002, 2, 30}, {300001, 1, 20}})},
        {"7", lottoRow(7, 1, {{11, 1, 50}, {0, 5, 30}, {33, 3, 20}})},
        {"9", lottoRow(9, 1, {{11, 1, 0}, {22, 1, 0}})},
        {"5002",
         lottoRow(5002, 2, {{200001, 1, 100}, {200002, 2, 0}, {300001, 1, 40}, {0, 1, 100}})},
        {"6001", lottoRow(6001, 1, {{200001, 1, 50}, {200002, 2, 50}})},
        {"6101", lottoRow(6101, 1, {{200001, 1, 1}})},
        {"6102", lottoRow(6102, 1, {{200002, 2, 1}})},
    };
    zib::ResourceManager& store = zib::ResourceManager::instance();
    store.loadTempData("LottoData.plist", std::move(rows));
    store.loadLottoData();
}

const LottoData& table(int id) {
    const LottoData* data = zib::ResourceManager::instance().getLottoData(id);
    if (!data) {
        ADD_FAILURE() << "no lottery " << id;
        static const LottoData none;
        return none;
    }
    return *data;
}

class LottoTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<eng_testing::HeadlessApp>();
        installLotteries();
    }
    void TearDown() override {
        // Back to the generator's own multiplier and addend.
        srand48(0);
        EXPECT_EQ(app_->teardown(), 0);
    }

    // The next engine draw intIn(lo, hi) answers r.
    void scriptIntIn(int64_t lo, int64_t hi, int64_t r) {
        const uint64_t n = static_cast<uint64_t>(hi - lo + 1);
        const uint64_t bucket = 0xffffffffull / n;
        app_->engine().random().setScript({static_cast<uint32_t>((r - lo) * bucket)});
    }

    std::unique_ptr<eng_testing::HeadlessApp> app_;
};

TEST_F(LottoTest, PickOneTakesTheFirstEntryWhoseCumulativePercentReachesTheRoll) {
    const LottoData& draw = table(5001);
    struct Case {
        long answer;
        int entry;
    };
    const Case cases[] = {
        {0, 0},
        {answerForPercent(49.9), 0},
        {answerForPercent(50.0), 0},       // equal counts as reached
        {answerForPercent(50.0) + 64, 0},  // still 50 in single precision
        {answerForPercent(50.001), 1},
        {answerForPercent(80.0), 1},
        {answerForPercent(80.5), 2},
        {2147483647, 2},  // the highest answer rounds to 100 in single precision
    };
    for (const Case& c : cases) {
        pinLrand48(c.answer);
        std::vector<Reward> rewards;
        LottoManager::lotto(5001, rewards, LottoManager::RANDOM_INDEX, true);
        ASSERT_EQ(rewards.size(), 1u) << c.answer;
        const auto& item = draw.items[c.entry];
        EXPECT_EQ(rewards[0], (Reward{item.itemId, item.itemNum, item.itemChance, c.entry}))
            << c.answer;
    }
}

TEST_F(LottoTest, PickOneByIndexAndEntriesWithoutAnItem) {
    // Entry 1 names no item: landing on it takes nothing, and the draw does
    // not move on to the next entry.
    struct Case {
        int index;
        long answer;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {0, 0, {11}},
        {2, 0, {33}},
        {1, 0, {}},                          // no item at that index
        {4, 0, {}},                          // past the entries in use
        {5, answerForPercent(60.0), {}},     // lands on entry 1
        {-1, answerForPercent(90.0), {33}},  // any index outside 0..4 rolls
        {99, answerForPercent(10.0), {11}},
    };
    for (const Case& c : cases) {
        pinLrand48(c.answer);
        std::vector<Reward> rewards;
        LottoManager::lotto(7, rewards, c.index, true);
        std::vector<int> ids;
        for (const Reward& r : rewards) ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids) << "index " << c.index;
    }
}

TEST_F(LottoTest, APickOneTableWhoseChancesSumToZeroDrawsNothingAndLogs) {
    EXPECT_FLOAT_EQ(table(9).items[0].percent, 0.0f) << "no division by a zero total";
    for (long answer : {0L, 1L, 2147483647L}) {
        pinLrand48(answer);
        std::vector<Reward> rewards;
        LottoManager::lotto(9, rewards, LottoManager::RANDOM_INDEX, true);
        EXPECT_TRUE(rewards.empty()) << answer;
    }
    EXPECT_EQ(app_->countLog("lottery 9: the chances total 0"), 3u);
    // A fixed index needs no weights and still answers.
    std::vector<Reward> rewards;
    LottoManager::lotto(9, rewards, 1, true);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].id, 22);
}

TEST_F(LottoTest, RollEveryTakesEachEntryWhoseChanceIsAboveTheRollModulo100) {
    struct Case {
        long answer;  // answer % 100 is the roll
        std::vector<int> entries;
    };
    const Case cases[] = {
        {0, {0, 2}},       // roll 0: every chance above 0
        {39, {0, 2}},      // 39 < 40
        {40, {0}},         // 40 is not below 40
        {99, {0}},         // chance 100 always, chance 0 never
        {123456789, {0}},  // roll 89
    };
    for (const Case& c : cases) {
        pinLrand48(c.answer);
        std::vector<Reward> rewards;
        LottoManager::lotto(5002, rewards, LottoManager::RANDOM_INDEX, true);
        std::vector<int> entries;
        for (const Reward& r : rewards) entries.push_back(r.index);
        EXPECT_EQ(entries, c.entries) << c.answer;
    }
    // Over the real generator the same holds for every seed.
    srand48(12345);
    for (int i = 0; i < 500; ++i) {
        std::vector<Reward> rewards;
        LottoManager::lotto(5002, rewards, LottoManager::RANDOM_INDEX, true);
        ASSERT_FALSE(rewards.empty());
        EXPECT_EQ(rewards[0].index, 0);
        for (const Reward& r : rewards) EXPECT_NE(r.index, 1);
    }
}

TEST_F(LottoTest, DrawsByIdAppendUnlessCleared) {
    std::vector<Reward> rewards{Reward{1, 1, 1, 1}};
    LottoManager::lotto(6001, rewards, 0, false);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1], (Reward{200001, 1, 50, 0}));
    LottoManager::lotto(6001, rewards, 1, true);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], (Reward{200002, 2, 50, 1}));
    // An unknown table still empties with clear, and adds nothing.
    LottoManager::lotto(4242, rewards, 0, true);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(LottoTest, WeightedPicks) {
    const std::vector<Reward> three = {{1, 1, 0, 0}, {2, 1, 0, 1}, {3, 1, 0, 2}};
    // Weights 0, 0, 5: every draw from 1 to 5 lands on the third.
    for (int r = 1; r <= 5; ++r) {
        scriptIntIn(1, 5, r);
        EXPECT_EQ(LottoManager::lotto(three, {0, 0, 5}, -1).id, 3) << r;
    }
    // 2, 3, 5: draws 1-2 the first, 3-5 the second, 6-10 the third.
    for (auto [r, id] : {std::pair{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 3}}) {
        scriptIntIn(1, 10, r);
        EXPECT_EQ(LottoManager::lotto(three, {2, 3, 5}, -1).id, id) << r;
    }
    // A sum above the weights' total falls through to the last position.
    scriptIntIn(1, 50, 40);
    EXPECT_EQ(LottoManager::lotto(three, {2, 3, 5}, 50).id, 3);

    // Nothing to pick: Reward::ZERO, and 0 for values, drawing nothing.
    EXPECT_EQ(Reward::ZERO, (Reward{0, 0, 10, -1}));
    struct Empty {
        std::vector<int> weights;
        int sum;
    };
    for (const Empty& e : {Empty{{0, 0, 0}, -1}, Empty{{5, 5, 5}, 0}, Empty{{}, 10},
                           Empty{{-3, 1, 1}, -1}, Empty{{5, 5, 5}, -7}}) {
        const size_t scripted = 1;
        app_->engine().random().setScript({0});
        EXPECT_EQ(LottoManager::lotto(three, e.weights, e.sum), Reward::ZERO) << e.sum;
        EXPECT_EQ(LottoManager::lotto(std::vector<int>{7, 8, 9}, e.weights, e.sum), 0) << e.sum;
        EXPECT_EQ(app_->engine().random().scriptLeft(), scripted) << "nothing drawn";
    }
    // More weights than rewards: only the paired ones count, never an index
    // past the rewards.
    for (int r = 1; r <= 3; ++r) {
        scriptIntIn(1, 3, r);
        const Reward got =
            LottoManager::lotto(std::vector<Reward>{{1, 1, 0, 0}}, {3, 100, 100}, -1);
        EXPECT_EQ(got.id, 1) << r;
    }
}

TEST_F(LottoTest, RowPickReadsNumberedColumnsUpToTheFirstMissingOrZeroPair) {
    // Value 7 with weight 0, then a pair of zeros: reading stops there and
    // the total weight is 0.
    const eng::ValueMap zeroTotal{{"item1", eng::Value(7)}, {"weight1", eng::Value(0)},
                                  {"item2", eng::Value(0)}, {"weight2", eng::Value(0)},
                                  {"item3", eng::Value(9)}, {"weight3", eng::Value(50)}};
    app_->engine().random().setScript({0});
    EXPECT_EQ(LottoManager::lotto(zeroTotal, "item", "weight", 1), 0);
    EXPECT_EQ(app_->engine().random().scriptLeft(), 1u);

    const eng::ValueMap row{{"item0", eng::Value(5)},    {"weight0", eng::Value(100)},
                            {"item1", eng::Value(11)},   {"weight1", eng::Value(3)},
                            {"item2", eng::Value("22")}, {"weight2", eng::Value("7")},
                            {"item4", eng::Value(44)},   {"weight4", eng::Value(1000)}};
    // From 1: 11 (3) and 22 (7); item3 is missing, so item4 is never read.
    for (auto [r, value] : {std::pair{1, 11}, {3, 11}, {4, 22}, {10, 22}}) {
        scriptIntIn(1, 10, r);
        EXPECT_EQ(LottoManager::lotto(row, "item", "weight", 1), value) << r;
    }
    // A value without its weight column weighs 0.
    const eng::ValueMap noWeight{
        {"v1", eng::Value(3)}, {"v2", eng::Value(4)}, {"w2", eng::Value(2)}};
    for (int r = 1; r <= 2; ++r) {
        scriptIntIn(1, 2, r);
        EXPECT_EQ(LottoManager::lotto(noWeight, "v", "w", 1), 4);
    }
    EXPECT_EQ(LottoManager::lotto(eng::ValueMap{}, "v", "w", 1), 0);
}

TEST_F(LottoTest, TextDrawsPickOneIdOrDrawEvery) {
    auto ids = [](const std::vector<Reward>& rewards) {
        std::vector<int> out;
        for (const Reward& r : rewards) out.push_back(r.id);
        return out;
    };
    std::vector<Reward> rewards;
    // Every id, in order, after emptying.
    rewards = {Reward{9, 9, 9, 9}};
    LottoManager::lotto("6101|6102|6101", '|', rewards, 0, false, true);
    EXPECT_EQ(ids(rewards), (std::vector<int>{200001, 200002, 200001}));
    LottoManager::lotto("6102", '|', rewards, 0, false, false);
    EXPECT_EQ(ids(rewards).size(), 4u);

    // One id chosen uniformly among the three.
    for (auto [r, id] : {std::pair{0, 200001}, {1, 200002}}) {
        scriptIntIn(0, 2, r);
        LottoManager::lotto("6101|6102|0", '|', rewards, 0, true, true);
        EXPECT_EQ(ids(rewards), (std::vector<int>{id})) << r;
    }
    // Landing on 0 draws nothing, and does not empty the list either.
    scriptIntIn(0, 2, 2);
    LottoManager::lotto("6101|6102|0", '|', rewards, 0, true, true);
    EXPECT_EQ(ids(rewards), (std::vector<int>{200002}));

    // An empty text does nothing at all.
    app_->engine().random().setScript({0});
    LottoManager::lotto("", '|', rewards, 0, true, true);
    LottoManager::lotto("", '|', rewards, 0, false, true);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(app_->engine().random().scriptLeft(), 1u);
}

// The partial mix swaps entries 0, step, 2 step ... with a random place:
// ten entries give five swaps two apart, three entries two, one none.
TEST_F(LottoTest, RandomVectorSwapsEveryStepthEntryWithARandomPlace) {
    auto script = [&](int64_t n, const std::vector<int64_t>& at) {
        const uint64_t bucket = 0xffffffffull / static_cast<uint64_t>(n);
        std::vector<uint32_t> draws;
        for (int64_t r : at) draws.push_back(static_cast<uint32_t>(r * bucket));
        app_->engine().random().setScript(draws);
    };
    std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    script(10, {9, 2, 0, 1, 8});
    EXPECT_TRUE(LottoManager::randomVector(ten));
    EXPECT_EQ(ten, (std::vector<std::string>{"e", "g", "c", "d", "j", "f", "b", "h", "i", "a"}));
    EXPECT_EQ(app_->engine().random().scriptLeft(), 0u);

    std::vector<std::string> three = {"x", "y", "z"};
    script(3, {2, 1, 0});
    LottoManager::randomVector(three);
    EXPECT_EQ(three, (std::vector<std::string>{"z", "x", "y"}));
    EXPECT_EQ(app_->engine().random().scriptLeft(), 1u);

    for (std::vector<std::string> small :
         {std::vector<std::string>{}, std::vector<std::string>{"only"}}) {
        const std::vector<std::string> before = small;
        app_->engine().random().setScript({0});
        EXPECT_TRUE(LottoManager::randomVector(small));
        EXPECT_EQ(small, before);
        EXPECT_EQ(app_->engine().random().scriptLeft(), 1u);
    }
}

}  // namespace
