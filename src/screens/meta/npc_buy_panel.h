#pragma once
// Panel 13: the buff lottery of a town character, opened with the lottery
// id ("BuffLottoData") as its parameter. A draw picks one blessing by
// weight; the first draw of a server day is free, later ones cost 20
// diamonds. With no blessing running the drawn one is taken at once; with
// one running the player keeps it or takes the new one. The running blessing
// is shown with a count-down on the server clock. Frameless, closed by
// removal. The price is taken only once the blessing is recorded or waits
// for the choice; a free draw is used up by the draw itself, whatever the
// choice. While a draw runs (until its result is dismissed) draws, closing
// and server-time refreshes are ignored. Main thread only.
#include <cstdint>
#include <string>

#include "gui/base_panel.h"

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace skel {
class SkeletonNode;
}

namespace zib {

struct NpcBuffData;

class NpcBuyPanel : public BasePanel {
public:
    static constexpr int kPanelId = 13;
    static constexpr const char* kName = "NpcBuyPanel";
    static constexpr const char* LAYOUT = "BuffBuy.ExportJson";
    static constexpr const char* TABLE = "BuffLottoData";
    static constexpr const char* DRUM = "chouqian";
    static constexpr int PRICE = 20;
    static constexpr int REASON_NPC_BUFF = 120;
    static constexpr int TEXT_NO_BUFF = 41;
    static constexpr int TEXT_FREE = 530;
    static constexpr int TEXT_NO_TIME = 541;
    static constexpr const char* COUNTDOWN_KEY = "npcBuffCountdown";
    // Result kinds: keep or replace, and the plain notice.
    static constexpr int RESULT_CHOOSE = 1;
    static constexpr int RESULT_DONE = 2;

    // Null for an empty parameter.
    static NpcBuyPanel* create(const std::string& param);
    ~NpcBuyPanel() override;

    bool init() override;
    void buyBuff(eng::Ref* sender);
    void realBuyBuff();
    // The buff group: price, the running blessing, the count-down.
    void updateBuffInfo();
    // Back to idle: the result hidden, the drum at rest.
    void resetInfo();
    void showResultPanel(int kind);
    // applied: the blessing was recorded by the draw; otherwise the pending
    // one is taken now.
    void buySuccessed(bool applied);
    void backToMain() override;

    int lottoId() const { return lottoId_; }
    bool isDrawing() const { return drawing_; }
    int pendingBuff() const { return pendingBuff_; }
    const NpcBuffData* runningBuff() const { return running_; }
    eng::ui::Widget* layoutRoot() const { return root_; }
    eng::ui::Widget* resultGroup() const { return result_; }
    eng::ui::Text* priceText() const { return price_; }
    eng::ui::Text* nameText() const { return name_; }
    eng::ui::Text* countdownText() const { return countdown_; }
    eng::ui::Widget* runningLabel() const { return label_; }
    skel::SkeletonNode* drum() const { return drum_; }

private:
    friend class BasePanel;
    NpcBuyPanel();

    // The drum's "play" ended (or there is none to play).
    void onDrawn();
    // One count-down step; false once the blessing has run out.
    bool tick();

    int lottoId_ = 0;
    bool drawing_ = false;
    int pendingBuff_ = 0;
    const NpcBuffData* running_ = nullptr;  // owned by the hero's records
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* result_ = nullptr;
    eng::ui::Text* resultName_ = nullptr;
    eng::ui::Widget* replaceButton_ = nullptr;  // "BtnOk_1": take the new one
    eng::ui::Widget* keepButton_ = nullptr;     // "BtnReplace": keep the old one
    eng::ui::Widget* okButton_ = nullptr;
    eng::ui::Widget* label_ = nullptr;
    eng::ui::Text* countdown_ = nullptr;
    eng::ui::Text* name_ = nullptr;
    eng::ui::Text* price_ = nullptr;
    // The price text as the layout has it; every update starts from it.
    std::string priceLayoutText_;
    skel::SkeletonNode* drum_ = nullptr;
    bool listening_ = false;
    uint64_t netTicket_ = 0;
};

}  // namespace zib
