#pragma once
// Panel 18: the treasure lottery. Three boxes sell a single draw and a
// ten-draw for diamonds; which "TreasureData" row each box offers follows
// the account's level progress (chosen again whenever the panel enters).
// The first purchase of each box and kind draws from the row's first-purchase
// lotteries. Box 1 steers colour-5 suit pieces towards the ones the hero
// lacks. A purchase is checked whole before it is paid (the row, its
// lotteries, something drawn, room in the bags); then the price, the goods
// and the purchase mark go together, the box opens under the click mask and
// the obtained-items pop-up lists what came out. While a box opens,
// purchases and the back button are ignored. In the common frame. Main
// thread only.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace skel {
class SkeletonNode;
}

namespace zib {

class TreasurePanel : public BasePanel {
public:
    static constexpr int kPanelId = 18;
    static constexpr const char* kName = "TreasurePanel";
    static constexpr const char* LAYOUT = "Treasure.ExportJson";
    static constexpr const char* TABLE = "TreasureData";
    static constexpr int BOXES = 3;
    static constexpr int PER_ROW = 5;
    static constexpr int REASON_TREASURE = 119;
    static constexpr int TEXT_BAG_FULL = 533;
    // The colour of the suit equipment box 1 steers, and a full suit.
    static constexpr int SUIT_COLOR = 5;
    static constexpr int SUIT_PIECES = 6;

    // True while a treasure panel exists: the achievements and the pet items
    // stay quiet meanwhile.
    static bool isTreasurePanelOpen;

    static TreasurePanel* create(const std::string& param);
    ~TreasurePanel() override;

    bool init() override;
    // Offers follow the level progress every time the panel enters.
    void onEnter() override;

    void initGrpLotto();
    // Chooses each box's row for the level progress (when it changed).
    void initIds();
    void updateGrpLotto();
    // One purchase of box 1..3.
    void lottoItem(eng::Ref* sender, int box, bool ten);
    // Opens box index 0..2.
    void showBoxMovie(int index);
    void backHandler(eng::Ref* sender, int type) override;
    void doNavigate() override;

    // The row id each box offers ("" for none), the results of the last
    // purchase ([item, count, receiving slot]), whether a box is opening.
    const std::string& rowId(int box) const { return rowIds_[static_cast<size_t>(box - 1)]; }
    const std::vector<std::vector<int>>& results() const { return results_; }
    bool isOpening() const { return opening_; }
    skel::SkeletonNode* boxSkeleton(int index) const { return boxes_[static_cast<size_t>(index)]; }
    eng::ui::Widget* layoutRoot() const { return root_; }

private:
    friend class BasePanel;
    TreasurePanel();

    struct Draw {
        int id = 0;
        int num = 0;
    };
    // Suit number -> the keys (type + piece index) this purchase counts as
    // held.
    using SuitRegister = std::map<int, std::set<int>>;

    // What one lottery of the box gives, appended to drawn.
    void drawPlain(int lottoId, std::vector<Draw>& drawn) const;
    void drawSuit(int lottoId, SuitRegister& suits, std::vector<Draw>& drawn) const;
    // The opening animation's end: the pop-up, the box at rest again.
    void onBoxComplete();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* group_ = nullptr;  // "GrpLotto"
    std::array<eng::ui::Text*, BOXES> price1_{};
    std::array<eng::ui::Text*, BOXES> price10_{};
    std::array<eng::ui::Text*, BOXES> names_{};
    std::array<skel::SkeletonNode*, BOXES> boxes_{};
    bool opening_ = false;
    skel::SkeletonNode* openingBox_ = nullptr;
    std::vector<std::vector<int>> results_;
    int levelProgress_ = -1;
    std::array<std::string, BOXES> rowIds_;
};

}  // namespace zib
