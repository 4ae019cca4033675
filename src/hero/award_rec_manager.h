#pragma once
// The awards already taken: three lists of ids joined by '|' in "G_AwardRec"
// ("consume", "grow", "other"), read at hero selection and written back on
// every addition. Main thread only.
#include <cstdint>
#include <string>

namespace zib {

class AwardRecManager {
public:
    static AwardRecManager& instance();

    // Copies the three lists from "G_AwardRec" (the archive must be open).
    void init();
    // list + "|" + id, stored under key; an empty id or an unknown key does
    // nothing.
    void addAwardRec(const std::string& key, const std::string& id);
    // Whether one '|'-separated part of the key's list equals id exactly;
    // false for an empty id or an unknown key.
    bool checkAwardRec(const std::string& key, const std::string& id) const;
    // Some "RewardData" row's "level" is not in the consume list.
    bool isConsumeAwardOpen() const;
    // Some "RewardData" row with "money" <= total is not in the consume list.
    bool hasConsumeAwardToGet(int64_t total) const;
    // Some "GrowingRewardData" row's "level" is not in the grow list.
    bool isGrowAwardOpen() const;

    // The list of a key; the fixed "wrongrec" list for any other key.
    const std::string& switchKeyString(const std::string& key) const;

private:
    AwardRecManager() = default;
    bool known(const std::string& key) const;
    bool tableHasOpenRow(const char* table, const std::string& key, const int64_t* total) const;

    std::string consume = "0";
    std::string grow = "0";
    std::string other = "0";
    std::string wrong = "wrongrec";
};

}  // namespace zib
