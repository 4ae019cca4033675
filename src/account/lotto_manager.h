#pragma once
// Every random reward of the game is drawn here: mob and level drops, chests,
// fishing catches, lottery items, shop refreshes. The tables are the content
// store's "LottoData" records. Static functions only, main thread only (while
// an engine exists: the weighted picks draw from the engine's random source).
//
// Two random sources, as the game has always used them: the table draws take
// the C library's 48-bit generator (lrand48, seeded with srand48 at start-up),
// the weighted, row and text picks the engine's seedable source.
#include <string>
#include <vector>

#include "engine/base/value.h"

namespace zib {

struct LottoData;

struct Reward {
    int id = 0;
    int num = 0;
    int chance = 0;
    // Entry index in its table; -1 for none.
    int index = -1;

    // The answer of a weighted pick that has nothing to pick.
    static const Reward ZERO;

    bool operator==(const Reward&) const = default;
};

class LottoManager {
public:
    // The index that draws at random; 0 to 4 take that entry of a pick-one
    // table.
    static constexpr int RANDOM_INDEX = 5;

    LottoManager() = delete;

    // Draws from lottery lottoId (ResourceManager::getLottoData) and appends
    // what is taken to rewards (first emptied with clear). An id the store
    // lacks draws nothing.
    static void lotto(int lottoId, std::vector<Reward>& rewards, int index, bool clear);
    static void lotto(const LottoData& data, std::vector<Reward>& rewards, int index, bool clear);

    // A weighted pick: sum -1 means the total of the weights. Rewards and
    // weights pair up by position (the shorter list decides how many);
    // Reward::ZERO when the total is 0 or below or there is nothing to pick.
    static Reward lotto(const std::vector<Reward>& rewards, const std::vector<int>& weights,
                        int sum);
    // The same over plain values; 0 when there is nothing to pick.
    static int lotto(const std::vector<int>& values, const std::vector<int>& weights, int sum);

    // A weighted pick over the numbered columns of a template row: values
    // keyPrefix + n and weights weightPrefix + n for n = start, start + 1, ...
    // up to the first missing value column or the first pair of zeros. 0 when
    // the weights total 0 or below.
    static int lotto(const eng::ValueMap& row, const std::string& keyPrefix,
                     const std::string& weightPrefix, int start);

    // Lottery ids written as text with separator between them: with pickOne
    // one id chosen uniformly is drawn (an id of 0 draws nothing), otherwise
    // every id is drawn into rewards (first emptied with clear).
    static void lotto(const std::string& text, char separator, std::vector<Reward>& rewards,
                      int index, bool pickOne, bool clear);

    // Mixes a list in place without a full shuffle: with n entries (2 or
    // more), k = min(ceil(n / 2), 5) and step = ceil(n / k), entries 0, step,
    // 2 step ... each swap with an entry at a uniform random position (the
    // engine's source). Lists of 0 or 1 entries stay. Always true.
    static bool randomVector(std::vector<std::string>& list);
};

}  // namespace zib
