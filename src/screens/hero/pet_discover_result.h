#pragma once
// The outcome of a claimed pet expedition ("DiscoverResultPanel.ExportJson"
// over a white veil that takes every touch): success ("TxtWin") or failure
// ("TxtFail") with its line in "Txt2", and the rewards drawn for it in a
// shuffled grid of six columns 70 apart ("RewardList"). setResult pays the
// rewards into the bags, closes the expedition (PetMgr::finish), sends
// "Update_Discover" and commits the save; "BtnSure" only closes. When the
// bags cannot take every reward nothing is paid, the expedition stays done
// for a later claim and the player is told (text 533). Main thread only.
#include <string>
#include <vector>

#include "account/lotto_manager.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class ScrollPane;
}

namespace zib {

struct PetDiscover;

class PetDiscoverResult : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "DiscoverResultPanel.ExportJson";
    static constexpr const char* DONE_EVENT = "Update_Discover";
    static constexpr int COLUMNS = 6;
    static constexpr float PITCH = 70;
    // Language texts: success, success with the bonus pet, failure, a bag
    // without room for the rewards.
    static constexpr int TEXT_WIN = 60;
    static constexpr int TEXT_WIN_BONUS = 61;
    static constexpr int TEXT_FAIL = 62;
    static constexpr int TEXT_BAG_FULL = 533;

    // Autoreleased; null when init fails.
    static PetDiscoverResult* create();
    bool init() override;

    // Shows the outcome of the record's expedition and pays it; false when
    // nothing could be paid (the bags lack room), the record then unchanged.
    bool setResult(PetDiscover* record);

    // The draws of the claim, in draw order: "winReward" or "baseReward",
    // then on a success the difficulty's "equip" field and, with the bonus
    // pet, "addReward".
    void getRewardData(const PetDiscover& record, std::vector<Reward>& rewards);
    void getEquipReward(const PetDiscover& record, std::vector<Reward>& rewards);
    void getAddReward(const PetDiscover& record, std::vector<Reward>& rewards);
    // Draws, pays and closes the expedition; false when the bags lack room.
    bool reward(bool bonus);
    // The grid of the rewards, shuffled.
    void updateRewardList(std::vector<Reward> rewards);

    eng::ui::Widget* root() const { return root_; }
    eng::ui::ScrollPane* rewardList() const { return list_; }
    // What the last payout gave, in draw order.
    const std::vector<Reward>& paid() const { return paid_; }

private:
    // Draws every lottery id of a '|'-separated field into rewards; an id
    // without a lottery is logged and skipped.
    static void drawField(const std::string& field, std::vector<Reward>& rewards, int chapter);
    bool hasBonusPet(const PetDiscover& record) const;

    eng::ui::Widget* root_ = nullptr;
    eng::ui::ScrollPane* list_ = nullptr;
    PetDiscover* record_ = nullptr;
    std::vector<Reward> paid_;
};

}  // namespace zib
