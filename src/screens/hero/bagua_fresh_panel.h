#pragma once
// Panel 5: the bagua re-roll screen ("XiLianLayer.ExportJson"), opened by
// the re-roll button of a comparison with the worn piece and the compared
// bag piece, the material. The player picks a line of the worn piece and
// pays its re-roll price in gold; one of the material's properties is drawn,
// written into the piece and the material used up, all at once; a rolling
// highlight over the material's lines then shows the draw (unless the skip
// box is ticked, a choice kept in the save data). The result is kept, or put
// back for 10 diamonds. Frameless; nothing under it takes a touch. Main
// thread only.
#include <array>
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "items/slot.h"
#include "screens/hero/bagua_piece_panel.h"

namespace eng::ui {
class CheckBox;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class BaguaFreshPanel : public BaguaPiecePanel {
public:
    static constexpr int kPanelId = 5;
    static constexpr const char* kName = "BaguaFreshPanel";
    static constexpr const char* LAYOUT = "XiLianLayer.ExportJson";
    static constexpr int FIRST_LINE_TAG = 74003;
    static constexpr int RESTORE_CASH = 10;
    static constexpr int ACHIEVE_FRESH = 6;
    static constexpr int TAG_HIGHLIGHT = 999;
    static constexpr float TICK = 0.05f;

    // The skip box, kept in the simple record "baguaFresh"/"cb_state".
    static bool cb_state;

    // Autoreleased; null when init fails.
    static BaguaFreshPanel* create(const std::string& param) {
        return createPanel<BaguaFreshPanel>(param);
    }
    bool init() override;

    // The worn piece, the material and the board screen to refresh.
    void setPiece(Slot* piece, Slot* material, BasePanel* owner);
    // Line i's tag (74003, 74005 ... 74013) as its line 1-6; 0 for another.
    static int transTagToIndex(int tag);
    void selectProp(eng::ui::Widget* line);
    // "BtnXiLian": the roll.
    void freshProp(eng::Ref* sender, int type);
    void showFreshEffect(float dt);
    void showFreshOkView();
    // "BtnOk" keeps the draw; "BtnCancel" puts the changed line back.
    void freshOK(eng::Ref* sender, int type);
    void freshCancel(eng::Ref* sender, int type);
    void closeWin(bool refresh) override;

    int chosenLine() const { return chosen_; }
    // The piece's line the draw wrote (1-6), 0 before a draw.
    int changedLine() const { return changedLine_; }
    bool isRolling() const { return rolling_; }
    int price() const { return price_; }
    int highlightSteps() const { return step_; }
    int blinks() const { return blinks_; }
    const std::string& newProp() const { return newProp_; }
    const std::string& oldProp() const { return oldProp_; }
    eng::ui::Widget* rollGroup() const { return rollGroup_; }
    eng::ui::Widget* resultGroup() const { return okGroup_; }
    eng::ui::Text* pieceLine(int i) const { return pieceLines_[static_cast<size_t>(i)]; }

private:
    friend class BasePanel;
    BaguaFreshPanel();

    void storeSkip(bool on);
    void fillSide(eng::ui::Widget* side, Slot* slot, bool piece);
    eng::ui::Widget* find(eng::Node* in, const std::string& name) const;

    eng::RefPtr<Slot> piece_;
    eng::RefPtr<Slot> material_;
    int chosen_ = 1;
    std::string oldProp_ = "0|0|0";
    std::string newProp_;
    int drawn_ = -1;
    int lastMaterialLine_ = 0;
    int changedLine_ = 0;
    bool rolling_ = false;
    int price_ = 0;
    int highlightLine_ = 0;
    int step_ = 0;
    float timer_ = 0;
    int blinks_ = 0;

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* rollGroup_ = nullptr;
    eng::ui::Widget* okGroup_ = nullptr;
    eng::ui::Widget* left_ = nullptr;
    eng::ui::Widget* right_ = nullptr;
    eng::ui::Widget* mark_ = nullptr;
    eng::ui::Text* goldText_ = nullptr;
    eng::ui::CheckBox* skip_ = nullptr;
    eng::ui::Widget* rollButton_ = nullptr;
    eng::ui::Widget* closeButton_ = nullptr;
    std::array<eng::ui::Text*, 6> pieceLines_{};
    std::array<eng::ui::Text*, 6> materialLines_{};
};

}  // namespace zib
