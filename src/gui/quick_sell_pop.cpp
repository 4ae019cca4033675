/*
 * Lets the player tick item colours and hands the choice back through the way the pop-up closes.
 * initUI wires the layout and fills two parallel vectors, updatePanel adapts the look to the kind
 * passed as data, and confirm copies the boxes into the selections before closing. The owner
 * should read the selections only after a close that was not a cancel.
 */
#include "gui/quick_sell_pop.h"

#include <algorithm>
#include <string>

#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"

namespace zib {

namespace {

constexpr int kTextDecompose = 528;

}  // namespace

void QuickSellPop::initUI() {
    setName("QuickSellPop");
    PopPanel::initUI();
    eng::ui::Widget* root = zccs::getCCSUICfg(LAYOUT);
    if (!root) {
        ENG_LOGW("pop", "%s cannot be built: nothing can be chosen", LAYOUT);
        // boxes_ stays empty here, so box() gives null and confirm() closes as cancelled.
        return;
    }
    root->setTouchEnabled(false);
    addChild(root, 1);
    content_ = root;
    eng::ui::Widget* group = layout::find<eng::ui::Widget>(root, LAYOUT, "GrpSell");
    sellButton_ = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnSell");
    title_ = layout::find<eng::ui::Text>(group, LAYOUT, "TxtTitle");
    if (title_) title_->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    if (sellButton_) sellButton_->addClickEventListener([this](eng::Ref*) { confirm(); });
    if (auto* cancel = layout::find<eng::ui::Widget>(root, LAYOUT, "BtnQuXiao"))
        cancel->addClickEventListener([this](eng::Ref*) { close(true); });
    for (int i = 0; i < BOXES; ++i) {
        auto* box = layout::find<eng::ui::CheckBox>(root, LAYOUT, "CheckProp" + std::to_string(i));
        if (box) box->setSelected(false);
        // A missing box is stored as null, so index i still means colour i + 1. Both vectors grow
        // together and are not cleared first, so initUI must run once per object.
        boxes_.push_back(box);
        selections_.push_back(false);
        if (auto* image =
                layout::find<eng::ui::Widget>(root, LAYOUT, "ImgProp" + std::to_string(i))) {
            image->setTouchEnabled(true);
            image->addClickEventListener([box](eng::Ref*) {
                // Tapping the picture changes only the box; selections_ waits for confirm().
                if (box) box->setSelected(!box->isSelected());
            });
        }
    }
}

void QuickSellPop::updatePanel() {
    const int* kind = static_cast<const int*>(getData());
    if (kind && *kind == KIND_DECOMPOSE) {
        if (title_) title_->setString(languageText(kTextDecompose));
        // The button was looked up as a plain widget, and only a real Button can change its
        // picture.
        if (auto* button = dynamic_cast<eng::ui::Button*>(sellButton_))
            button->loadTextureNormal("resolve.png", eng::ui::ResType::Frame);
    }
    // The kind lived only while the pop-up was shown.
    setData(nullptr);
}

eng::ui::CheckBox* QuickSellPop::box(int i) const {
    return i >= 0 && i < static_cast<int>(boxes_.size()) ? boxes_[static_cast<size_t>(i)] : nullptr;
}

void QuickSellPop::confirm() {
    // With boxes 0 and 2 ticked this gives true, false, true, false. A null box counts as not
    // ticked.
    for (size_t i = 0; i < boxes_.size(); ++i)
        selections_[i] = boxes_[i] && boxes_[i]->isSelected();
    const bool any = std::find(selections_.begin(), selections_.end(), true) != selections_.end();
    // close takes true for cancelled, so a press with nothing ticked is the same as backing out.
    close(!any);
}

}  // namespace zib
