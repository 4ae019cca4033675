#pragma once
// The revive offer after a defeat ("BattleFailPanel.ExportJson"): the battle
// result node adds it as "RePanel". "BtnRevive" buys one revive potion
// (magic item 400008) for 10 cash and revives the hero on the spot;
// "BtnBack" leaves the battle as failed. Money first: the cash and the
// bag's room are checked before anything is charged, the charge is made
// once, and a potion that cannot be added after all gives the cash back.
// One revive per offer: the first accepted tap disables the button. Main
// thread only.
#include "engine/core/node.h"

namespace eng::ui {
class Widget;
}

namespace zib {

class RevivePanel : public eng::Node {
public:
    static constexpr const char* kName = "RevivePanel";
    static constexpr const char* LAYOUT = "BattleFailPanel.ExportJson";
    static constexpr int PRICE = 10;
    static constexpr int ITEM = 400008;
    static constexpr int CASH_REASON = 121;
    // Past this level progress the potion also goes onto the battle's bar.
    static constexpr int BAR_PROGRESS = 1003;
    // Up to this progress chapter leaving the offer turns the death
    // tutorial on for the next battle.
    static constexpr int DIE_GUIDE_CHAPTER = 2;

    // Autoreleased; null when init fails.
    static RevivePanel* create() { return eng::createAuto<RevivePanel>(); }
    bool init() override;

    // The revive button's pulse, for ever.
    void btnAnimation();
    // "BtnBack": the failed-battle exit.
    void closeHandle();
    // "BtnRevive": pays and revives; false when nothing was charged.
    bool reviveHandle();
    // The battle runs on with the hero back, its cooldowns ready.
    void revive();
    // Adverts: the button is hidden; nothing to do.
    void showAD() {}
    void onADDownCallBack() {}

    eng::ui::Widget* root() const { return root_; }
    bool revived() const { return revived_; }

private:
    eng::ui::Widget* root_ = nullptr;  // a child
    eng::ui::Widget* reviveButton_ = nullptr;
    bool revived_ = false;
    bool left_ = false;
};

}  // namespace zib
