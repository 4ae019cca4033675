#pragma once
// Panel 4: the bagua board screen ("BaGuaUILayer.ExportJson"). One of the
// six boards at a time: its eight positions with the worn pieces, its title
// and property totals, arrows through the boards (the index lives in
// BaguaMgr and outlives the screen), the bag pieces that fit the board and a
// one-key sale of them by colour. A board of eight worn pieces shows its
// spirit with a looping effect and reports its achievement. Wearing, taking
// off, selling one piece and the re-roll happen in the piece tips, which
// report back here. While open it is GameContext::baguaPanel. Main thread
// only.
#include <array>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "gui/base_panel.h"

namespace eng {
class ColorLayer;
class Event;
class Touch;
class TouchListener;
}  // namespace eng

namespace eng::ui {
class CheckBox;
class Image;
class Panel;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class Slot;
class SlotListView;
class SlotUI;

class BaguaPanel : public BasePanel {
public:
    static constexpr int kPanelId = 4;
    static constexpr const char* kName = "BaguaPanel";
    static constexpr const char* LAYOUT = "BaGuaUILayer.ExportJson";
    // The looping effect of a complete board on the centre picture.
    static constexpr int TAG_COMPLETE_FX = 999;
    static constexpr int ACHIEVE_BOARD = 5;
    static constexpr int POSITIONS = 8;

    // Autoreleased; null when init fails.
    static BaguaPanel* create(const std::string& param) { return createPanel<BaguaPanel>(param); }
    bool init() override;
    ~BaguaPanel() override;

    // The arrows: the next or the previous board, wrapping; ignored while a
    // comparison is open.
    void selectBagua(eng::Ref* sender, bool next);
    void updateBaguaView();
    void updatePropView();
    void updateBagView();
    // A worn piece's tips (take off), a bag piece's (sell and wear, or the
    // comparison with the worn one).
    void openBaguaTipsUI(SlotUI* cell);
    void openBagTipsUI(SlotUI* cell);
    // The tips' report: a slot when something changed.
    void closeTipsUI(Slot* slot);
    // The board, totals, bag list and money texts again.
    void refreshUI();
    // The one-key sale: open, sell the ticked colours, cancel.
    void onTouchSellBtn(eng::Ref* sender, int type);
    void onTouchSureBtn(eng::Ref* sender, int type);
    void onTouchCancelBtn(eng::Ref* sender, int type);
    void onTouchSellPanel(eng::Ref* sender, int type);
    // Closes the sale group when it is open; else the screen slides out,
    // commits the save data and goes.
    void backToMain() override;
    // A guide step's piece first: the first bag piece of the id moves to the
    // front of the list, which scrolls to the top and stops scrolling.
    void guideSort(int itemId);
    // Where the list's first cell of the item is, in the battle scene;
    // (-1, -1) when none shows it.
    eng::Vec2 getGuideRectByItemId(int itemId) const;
    void initEvent() {}

    eng::ui::Widget* root() const { return root_; }
    SlotListView* pieceList() const { return list_.get(); }
    bool isSaleOpen() const { return saleOpen_; }
    eng::ui::Widget* saleGroup() const { return sellGroup_; }
    eng::ui::CheckBox* colourBox(int i) const { return boxes_[static_cast<size_t>(i)]; }
    eng::ui::Image* positionPicture(int i) const { return images_[static_cast<size_t>(i)]; }
    eng::ui::Panel* positionHolder(int i) const { return holders_[static_cast<size_t>(i)]; }

private:
    friend class BasePanel;
    BaguaPanel();

    // Whether the piece tips' comparison is open on the tips layer.
    static bool comparing();
    void openTips(SlotUI* cell, bool fromBag);
    void untickBoxes();
    // The sale group slides up and hides; the cover goes.
    void closeSaleGroup(float hold);
    void removeCover();
    eng::ui::Text* text(eng::Node* in, const std::string& name) const;

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* center_ = nullptr;
    eng::ui::Widget* leftGroup_ = nullptr;
    eng::ui::Widget* rightGroup_ = nullptr;
    eng::ui::Text* boardName_ = nullptr;
    eng::ui::Text* listTitle_ = nullptr;
    // atk, def, maxHp, crtRate, score.
    std::array<eng::ui::Text*, 5> totals_{};
    std::array<eng::ui::Panel*, POSITIONS + 1> holders_{};
    std::array<eng::ui::Image*, POSITIONS + 1> images_{};
    eng::ui::Image* boardBack_ = nullptr;
    eng::RefPtr<SlotListView> list_;
    eng::ColorLayer* cover_ = nullptr;  // a child of "GrpCenter" while the sale is open
    eng::TouchListener* coverListener_ = nullptr;
    eng::ui::Widget* sellGroup_ = nullptr;
    eng::Vec2 sellHome_;
    bool saleOpen_ = false;
    bool closing_ = false;
    std::array<eng::ui::CheckBox*, 4> boxes_{};
};

}  // namespace zib
