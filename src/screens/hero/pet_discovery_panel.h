#pragma once
// Panel 27: the pet expedition of one world-map chapter ("Discover.ExportJson"
// in the common frame). Up to four pets (PetDiscoverSlot, "DiscoverList
// .ExportJson", tags 72000 + place) chosen with the pet picker go away for
// the chapter's "timeReq" seconds of server time; their expedition values
// against "abilityReq" give the chance of success ("Txt3"). The screen is
// idle (start button, the duration), counting down (cancel button, the
// exploring animation, the time left), waiting for the server clock (text
// 543) or done (claim button; the outcome is rolled once and kept). A claim
// asks the server clock afresh and, once the time is really up, shows and
// pays the outcome (PetDiscoverResult). Records and pet states are the pet
// manager's; the screen saves them as they change and commits them when it
// goes, then sends "Update_World_Map". Main thread only.
#include <cstdint>
#include <string>

#include "engine/ui/widget.h"
#include "gui/base_panel.h"

namespace eng {
class CustomListener;
class Sprite;
namespace ui {
class ScrollPane;
class Text;
}  // namespace ui
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

struct PetDiscover;
struct PetSlot;
class BaseSprite;
class NetPromptPop;
class PetDiscoveryPanel;

// One place of the expedition: the pet's figure and value, or the add button.
class PetDiscoverSlot : public eng::ui::Widget {
public:
    static constexpr const char* LAYOUT = "DiscoverList.ExportJson";
    // Language text: the pets cannot change while the expedition runs.
    static constexpr int TEXT_RUNNING = 67;

    static PetDiscoverSlot* create();
    bool init() override;
    ~PetDiscoverSlot() override;

    // The pet shown (null empties the place).
    void setData(PetSlot* pet);
    // The running and the idle animation of the figure.
    void start();
    void end();
    void setParent(PetDiscoveryPanel* panel) { panel_ = panel; }

    PetSlot* pet() const { return pet_; }
    BaseSprite* figure() const { return figure_; }
    eng::ui::Widget* layout() const { return layout_; }

private:
    // "Btn0": the picker, unless the expedition runs.
    void openPicker();
    // "GrpCenter": the pet off the expedition, unless it runs.
    void removePet();
    bool running() const;

    eng::ui::Widget* layout_ = nullptr;
    eng::ui::Widget* addButton_ = nullptr;
    eng::ui::Text* valueText_ = nullptr;
    PetSlot* pet_ = nullptr;
    BaseSprite* figure_ = nullptr;
    PetDiscoveryPanel* panel_ = nullptr;
};

class PetDiscoveryPanel : public BasePanel {
public:
    static constexpr int kPanelId = 27;
    static constexpr const char* kName = "PetDiscoveryPanel";
    static constexpr const char* LAYOUT = "Discover.ExportJson";
    static constexpr const char* PACKAGE = "PetPanel";
    static constexpr const char* CLOSED_EVENT = "Update_World_Map";
    static constexpr int SLOT_TAG = 72000;
    static constexpr int SLOTS = 4;
    // Language texts: hours, minutes, seconds; the cancel question; the
    // start before the server clock answered; the clock lost; a claim
    // already waiting for the clock; the countdown waiting for the clock.
    static constexpr int TEXT_HOURS = 68;
    static constexpr int TEXT_MINUTES = 69;
    static constexpr int TEXT_SECONDS = 70;
    static constexpr int TEXT_CANCEL = 535;
    static constexpr int TEXT_NO_TIME = 538;
    static constexpr int TEXT_TIME_LOST = 540;
    static constexpr int TEXT_CLAIM_WAITING = 542;
    static constexpr int TEXT_WAITING = 543;
    // The remaining time while the server clock is awaited.
    static constexpr float WAITING = -1.0f;

    // The registry gives the chapter to setData afterwards.
    static PetDiscoveryPanel* create(const std::string& param) {
        return createPanel<PetDiscoveryPanel>(param);
    }
    PetDiscoveryPanel();
    bool init() override;
    ~PetDiscoveryPanel() override;

    void setData(int chapter);
    int getData() const { return chapter_; }

    // The record's pets into their places, then the time, the state and the
    // reward preview.
    void initDiscoverPetList();
    // After the picker or a place changed the pets.
    void updateSelectedPet();
    // After a claim was paid.
    void updateDiscover();
    // The remaining time from the record and the server clock.
    void initResetTime();
    void resetTime();
    void updateState();
    void update(float dt) override;
    void updateTime();
    // "01" text 68 "02" text 69 "05" text 70.
    static std::string timeFormat(int seconds);
    // The chance of success in whole percent: 10 to 100 with pets of some
    // expedition value, 0 without.
    int calSuccessRate(int chapter) const;
    // Rolls the outcome of a done expedition once.
    void randResult(PetDiscover* record);
    void showReward();
    // "BtnBattle", "BtnDone" (and its clock's answer), "BtnQuxiao".
    void discover();
    void done();
    void _done();
    void cancel();
    // "NetTimeReset": the clock is asked again while the expedition runs.
    void doWithNetTimeReset();

    float remainTime() const { return remainTime_; }
    bool isClaimPending() const { return claimPending_; }
    PetDiscoverSlot* slot(int place) const;
    eng::ui::Widget* root() const { return root_; }
    skel::SkeletonNode* exploreAnimation() const { return explore_; }

private:
    PetDiscover* record() const;
    void setRate();
    // The server clock answered a wait: the time and the state again.
    void clockAnswered();
    // Keeps the ticket of a clock request this screen made, so its callback
    // is dropped when the screen goes first.
    void keepTicket(uint64_t ticket);

    eng::CustomListener* resetListener_ = nullptr;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* timeText_ = nullptr;
    eng::ui::Text* rateText_ = nullptr;
    eng::ui::Widget* startButton_ = nullptr;
    eng::ui::Widget* claimButton_ = nullptr;
    eng::ui::Widget* cancelButton_ = nullptr;
    eng::ui::ScrollPane* rewardList_ = nullptr;
    skel::SkeletonNode* explore_ = nullptr;
    int chapter_ = 0;
    float remainTime_ = 0;
    bool claimPending_ = false;

    eng::CustomListener* selectedListener_ = nullptr;
    eng::CustomListener* discoverListener_ = nullptr;
    uint64_t timeTicket_ = 0;
    // The network wait of a clock reset, held so its callbacks can be
    // dropped when the screen goes first.
    NetPromptPop* netPrompt_ = nullptr;
};

}  // namespace zib
