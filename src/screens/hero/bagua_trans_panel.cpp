/*
 * Shows two bagua pieces side by side and swaps their rolled properties for a price. init finds
 * the widgets and clears the property lines, setPiece then stores both slots and fills each side,
 * and a finished tap on the transfer button runs transProp. That method checks the money, lets
 * BaguaMgr do the swap, pays, and closes through closeWin with a refresh, so the sides are not
 * redrawn here.
 */
#include "screens/hero/bagua_trans_panel.h"

#include <algorithm>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "hero/achievement_manager.h"
#include "items/bagua_item.h"
#include "items/bagua_mgr.h"
#include "items/item.h"
#include "screens/hero/bagua_panel.h"
#include "screens/hero/bagua_tips_ui.h"

namespace zib {

namespace {

constexpr const char* kTag = "bagua";
constexpr int kTextScore = 510;

}  // namespace

BaguaTransPanel::BaguaTransPanel() : BaguaPiecePanel(kPanelId) {}

bool BaguaTransPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (!root_) return true;
    group_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpZhuanYi");
    txOutline(group_, "TxtGold", 2);
    txOutline(group_, "TxtZhuanYi", 2);
    left_ = layout::find<eng::ui::Widget>(group_, LAYOUT, "GrpLeft");
    right_ = layout::find<eng::ui::Widget>(group_, LAYOUT, "GrpRight");
    for (int i = 0; i < 6; ++i) {
        const std::string name = "TxtProp" + std::to_string(i);
        leftLines_[static_cast<size_t>(i)] = layout::find<eng::ui::Text>(left_, LAYOUT, name);
        rightLines_[static_cast<size_t>(i)] = layout::find<eng::ui::Text>(right_, LAYOUT, name);
        for (eng::ui::Text* t :
             {leftLines_[static_cast<size_t>(i)], rightLines_[static_cast<size_t>(i)]})
            if (t) t->setString("");
    }
    // The listener passes on the kind of touch event; transProp and onTouchClose act on the end of
    // a touch alone.
    if (auto* button = layout::find<eng::ui::Widget>(group_, LAYOUT, "BtnZhuanYi"))
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            transProp(sender, static_cast<int>(kind));
        });
    if (auto* button = layout::find<eng::ui::Widget>(group_, LAYOUT, "BtnClose"))
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            onTouchClose(sender, static_cast<int>(kind));
        });
    return true;
}

void BaguaTransPanel::fillSide(eng::ui::Widget* side, Slot* slot, bool right) {
    const BaguaItem* piece = slot ? Item::toBaguaItem(slot->getItem()) : nullptr;
    // A side that was not found or a slot without a bagua piece is left as it is.
    if (!side || !piece) return;
    const eng::ValueMap& row = Item::getData(piece->getId());
    if (auto* name = layout::find<eng::ui::Text>(side, LAYOUT, "TxtName")) {
        name->setString(item_row::textOf(row, "name"));
        name->setTextColor(Item::getColor4B(std::clamp(item_row::intOf(row, "color"), 1, 5)));
    }
    if (auto* score = layout::find<eng::ui::Text>(side, LAYOUT, "TxtPower"))
        score->setString(languageText(kTextScore) + ":" +
                         std::to_string(BaguaMgr::getPieceProp(slot).calculate()));
    auto& lines = right ? rightLines_ : leftLines_;
    for (int i = 0; i < 6; ++i) {
        eng::ui::Text* t = lines[static_cast<size_t>(i)];
        const bool shown = BaguaTipsUI::showProp(t, piece->getProp(i + 1));
        // showProp does not touch visibility, so the first line on the right is shown here. shown
        // is false for a missing text, which makes the call on t valid.
        if (right && i == 0 && shown) t->setVisible(true);
    }
}

void BaguaTransPanel::setPiece(Slot* first, Slot* second, BasePanel* owner) {
    // Both slots are held by reference, so they last until the transfer is tapped.
    first_ = first;
    second_ = second;
    owner_ = owner;
    fillSide(left_, first, false);
    fillSide(right_, second, true);
}

void BaguaTransPanel::transProp(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    GlobalInfo* wallet = GameContext::globalInfo;
    if (!wallet || !wallet->checkCashEnough(PRICE, true)) return;
    // The diamonds go only for a transfer that took place: a piece of
    // another board or position is refused and costs nothing.
    if (!BaguaMgr::instance()->transPieceProp(first_.get(), second_.get())) {
        ENG_LOGW(kTag, "the transfer was refused: nothing paid");
        return;
    }
    // The amount is negative to take money: 120 leaves 70. The steps that can refuse the transfer
    // have run before this point.
    wallet->addCash(-PRICE, GlobalInfo::CONSUME_CASH_TRANS, false);
    ActionCaster::instance()->castPrompt(languageText(TEXT_DONE), nullptr, false, false);
    // The tap comes from a button inside this panel, so keep holds the panel until the method is
    // done although closeWin takes it out of the scene.
    eng::RefPtr<BaguaTransPanel> keep(this);
    closeWin(true);
    AchievementManager::instance().update(ACHIEVE_TRANS, 1);
}

}  // namespace zib
