#pragma once
// Panel 6: the bagua transfer screen ("ZhuanYiLayer.ExportJson"): the worn
// piece and a bag piece of the same position side by side; "BtnZhuanYi"
// exchanges their rolled properties for 50 diamonds, each piece keeping its
// own kind, name, colour and base property. The diamonds go only for a
// transfer that took place. Frameless; nothing under it takes a touch. Main
// thread only.
#include <array>
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "items/slot.h"
#include "screens/hero/bagua_piece_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class BaguaTransPanel : public BaguaPiecePanel {
public:
    static constexpr int kPanelId = 6;
    static constexpr const char* kName = "BaguaTransPanel";
    static constexpr const char* LAYOUT = "ZhuanYiLayer.ExportJson";
    static constexpr int PRICE = 50;
    static constexpr int ACHIEVE_TRANS = 7;
    static constexpr int TEXT_DONE = 45;

    // Autoreleased; null when init fails.
    static BaguaTransPanel* create(const std::string& param) {
        return createPanel<BaguaTransPanel>(param);
    }
    bool init() override;

    // The worn piece (left), the bag piece (right) and the board screen.
    void setPiece(Slot* first, Slot* second, BasePanel* owner);
    void transProp(eng::Ref* sender, int type);

    eng::ui::Text* line(bool right, int i) const {
        return (right ? rightLines_ : leftLines_)[static_cast<size_t>(i)];
    }

private:
    friend class BasePanel;
    BaguaTransPanel();

    void fillSide(eng::ui::Widget* side, Slot* slot, bool right);

    eng::RefPtr<Slot> first_;
    eng::RefPtr<Slot> second_;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* group_ = nullptr;
    eng::ui::Widget* left_ = nullptr;
    eng::ui::Widget* right_ = nullptr;
    std::array<eng::ui::Text*, 6> leftLines_{};
    std::array<eng::ui::Text*, 6> rightLines_{};
};

}  // namespace zib
