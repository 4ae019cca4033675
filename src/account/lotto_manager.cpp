/*
 * Draws rewards in two ways. The table draws walk a lottery's entries and append what is taken to
 * the caller's list, and an id or a text of ids is first resolved to such tables. The weighted
 * picks share one helper that turns weights into a position, which each overload maps to its own
 * value or to its empty answer. Nothing is kept between calls except the state of the random
 * generators, so results depend on how many draws came before.
 */
#include "account/lotto_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "lotto";
// A table of this type picks one entry; any other type rolls every entry.
constexpr int kPickOne = 1;

// The chances of the first n entries, in 64 bits.
int64_t totalChance(const LottoData& data, int n) {
    // Summed in 64 bits because several large int chances could overflow an int.
    int64_t total = 0;
    for (int j = 0; j < n; ++j) total += data.items[j].itemChance;
    return total;
}

// The position a weighted pick lands on among the first n weights; -1 when
// there is nothing to pick.
int pickPosition(const std::vector<int>& weights, size_t n, int sum) {
    // Draws r from 1 to the total and subtracts weights until it reaches 0 or less. With weights
    // 2, 3, 5 and r = 6 the remainders are 4, 1, -4, so position 2 wins; r = 5 stops at position
    // 1.
    if (n == 0) return -1;
    int64_t total = sum;
    if (sum == -1) {
        total = 0;
        for (size_t i = 0; i < n; ++i) total += weights[i];
    } else if (sum < -1) {
        ENG_LOGW(kTag, "weighted pick with a sum of %d: nothing drawn", sum);
        return -1;
    }
    if (total <= 0) return -1;
    int64_t r = eng::Engine::get().random().intIn(1, total);
    for (size_t i = 0; i < n; ++i) {
        r -= weights[i];
        if (r <= 0) return static_cast<int>(i);
    }
    // Reached when the caller's sum exceeds the real total: the surplus falls to the last entry.
    return static_cast<int>(n - 1);
}

// The smaller count keeps the picked position valid in both lists.
size_t pairedCount(size_t items, size_t weights) {
    if (items != weights) {
        ENG_LOGW(kTag, "weighted pick over %zu entries and %zu weights: the first %zu used", items,
                 weights, std::min(items, weights));
    }
    return std::min(items, weights);
}

// A uniform float in [0, 100) from the 48-bit generator, in single precision
// as the tables' cumulative percents are.
float percentRoll() {
    return static_cast<float>(lrand48()) / 2147483648.0f * 100.0f;
}

}  // namespace

// Its chance of 10 makes it compare unequal to a default Reward.
const Reward Reward::ZERO = {0, 0, 10, -1};

// Clearing comes before the lookup, so an unknown id still leaves an emptied list.
void LottoManager::lotto(int lottoId, std::vector<Reward>& rewards, int index, bool clear) {
    if (clear) rewards.clear();
    const LottoData* data = ResourceManager::instance().getLottoData(lottoId);
    if (!data) return;
    lotto(*data, rewards, index, false);
}

void LottoManager::lotto(const LottoData& data, std::vector<Reward>& rewards, int index,
                         bool clear) {
    if (clear) rewards.clear();
    const int n = std::clamp(data.itemCount, 0, LottoData::kMaxItems);
    auto take = [&](int j) {
        const LottoItem& item = data.items[j];
        // An entry with item id 0 is a blank: it can be drawn, but adds nothing.
        if (item.itemId != 0) rewards.push_back({item.itemId, item.itemNum, item.itemChance, j});
    };
    if (data.type == kPickOne) {
        // A fixed index skips the chances altogether; one past the table's entries takes nothing.
        if (index >= 0 && index < RANDOM_INDEX) {
            if (index < n) take(index);
            return;
        }
        // The cumulative percents divide by the total chance: a table whose
        // chances sum to 0 has nothing that can be drawn.
        const int64_t total = totalChance(data, n);
        if (total <= 0) {
            ENG_LOGW(kTag, "lottery %d: the chances total %lld, nothing drawn", data.id,
                     static_cast<long long>(total));
            return;
        }
        const float x = percentRoll();
        for (int j = 0; j < n; ++j) {
            // The first cumulative percent at or above x wins, so percents must ascend: with 20,
            // 50, 100 and x = 35, entry 1 is taken.
            if (data.items[j].percent >= x) {
                take(j);
                return;
            }
        }
        return;
    }
    for (int j = 0; j < n; ++j) {
        const long r = lrand48();
        // Entries roll independently, so one call may add several or none. A chance of 30 accepts
        // remainders 0 to 29; 100 or more always hits.
        if (r % 100 < data.items[j].itemChance) take(j);
    }
}

Reward LottoManager::lotto(const std::vector<Reward>& rewards, const std::vector<int>& weights,
                           int sum) {
    const int at = pickPosition(weights, pairedCount(rewards.size(), weights.size()), sum);
    return at < 0 ? Reward::ZERO : rewards[at];
}

int LottoManager::lotto(const std::vector<int>& values, const std::vector<int>& weights, int sum) {
    const int at = pickPosition(weights, pairedCount(values.size(), weights.size()), sum);
    return at < 0 ? 0 : values[at];
}

int LottoManager::lotto(const eng::ValueMap& row, const std::string& keyPrefix,
                        const std::string& weightPrefix, int start) {
    std::vector<int> values;
    std::vector<int> weights;
    for (int n = start;; ++n) {
        const std::string suffix = std::to_string(n);
        const eng::Value* value = row.find(keyPrefix + suffix);
        if (!value || value->isNull()) break;
        const eng::Value* weightCell = row.find(weightPrefix + suffix);
        const int v = value->asInt();
        const int w = weightCell ? weightCell->asInt() : 0;
        // A value of 0 with a weight stays in, as a share of drawing nothing; only a pair of zeros
        // ends the row.
        if (v == 0 && w == 0) break;
        values.push_back(v);
        weights.push_back(w);
    }
    return lotto(values, weights, -1);
}

void LottoManager::lotto(const std::string& text, char separator, std::vector<Reward>& rewards,
                         int index, bool pickOne, bool clear) {
    std::vector<std::string> ids;
    strsplit(text, separator, ids);
    if (ids.empty()) return;
    if (pickOne) {
        const int64_t at =
            eng::Engine::get().random().intIn(0, static_cast<int64_t>(ids.size()) - 1);
        const int id = to_int(ids[static_cast<size_t>(at)]);
        if (id != 0) lotto(id, rewards, index, clear);
        return;
    }
    if (clear) rewards.clear();
    // Passing false lets the tables' results accumulate.
    for (const std::string& id : ids) lotto(to_int(id), rewards, index, false);
}

bool LottoManager::randomVector(std::vector<std::string>& list) {
    const size_t n = list.size();
    if (n < 2) return true;
    const size_t k = std::min<size_t>((n + 1) / 2, 5);
    // For 12 entries k is 5 and step is 16 / 5 = 3, so positions 0, 3, 6 and 9 are swapped.
    const size_t step = (n + k - 1) / k;
    for (size_t c = 0; c < n; c += step) {
        const auto at =
            static_cast<size_t>(eng::Engine::get().random().intIn(0, static_cast<int64_t>(n) - 1));
        if (at != c) std::swap(list[c], list[at]);
    }
    return true;
}

}  // namespace zib
