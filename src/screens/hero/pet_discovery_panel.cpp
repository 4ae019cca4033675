/*
 * Runs the screen on which pets are sent on a chapter's expedition, watched and claimed. setData
 * picks the chapter and fills the places, the time, the buttons and the reward preview from the
 * record held by PetMgr; update then counts remainTime_ down and switches the screen when it
 * reaches zero. remainTime_ also carries the marker WAITING while the network time is unknown, and
 * the state of the buttons follows from it and the record. Starting and claiming both go through
 * the network clock, and a claim is paid by PetDiscoverResult. Changes made by the picker, the
 * places and the result come back as events that refresh the screen.
 */
#include "screens/hero/pet_discovery_panel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/lotto_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/net_prompt_pop.h"
#include "gui/simple_slot_ui.h"
#include "platform/net_time.h"
#include "screens/hero/pet_choose_panel.h"
#include "screens/hero/pet_discover_result.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/pet_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr const char* kTable = "DiscoverData";
constexpr float kPreviewPitch = 53;
constexpr float kPreviewScale = 0.7f;

bool touchEnded(eng::ui::TouchKind kind) {
    return GameContext::isTouchEventEnd(static_cast<int>(kind));
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Layout lookups may come back null, so callers can switch a widget without testing it first.
void show(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// ---- A place -------------------------------------------------------------------------

PetDiscoverSlot* PetDiscoverSlot::create() {
    return eng::createAuto<PetDiscoverSlot>();
}

// A missing layout still counts as success: the place exists and can be given a pet, but has
// nothing to draw it on.
bool PetDiscoverSlot::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("PetDiscoverSlot");
    layout_ = zccs::getCCSUICfg(LAYOUT);
    if (!layout_) {
        ENG_LOGW(kTag, "%s cannot be built: an expedition place shows nothing", LAYOUT);
        return true;
    }
    // The place holds its own reference besides the one its child list takes; the destructor
    // releases it.
    layout_->retain();
    layout_->setAnchorPoint({0.5f, 0.0f});
    // Touches are left to the two widgets enabled below: "Btn0" opens the picker and "GrpCenter"
    // takes the pet out.
    layout_->setTouchEnabled(false);
    layout_->setPosition({0, 0});
    addChild(layout_);
    BasePanel::txOutline(layout_, "Txt0", 2);
    valueText_ = BasePanel::getUIText(layout_, "Txt1", true, 2);
    if (valueText_) valueText_->setString("0");
    addButton_ = layout::find<eng::ui::Widget>(layout_, LAYOUT, "Btn0");
    if (addButton_) {
        addButton_->setTouchEnabled(true);
        addButton_->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) openPicker();
        });
    }
    if (auto* centre = layout::find<eng::ui::Widget>(layout_, LAYOUT, "GrpCenter")) {
        centre->setTouchEnabled(true);
        centre->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (touchEnded(kind)) removePet();
        });
    }
    return true;
}

PetDiscoverSlot::~PetDiscoverSlot() {
    if (figure_) figure_->release();
    figure_ = nullptr;
    if (layout_) layout_->release();
    layout_ = nullptr;
}

// Shows the pet, or an empty place for null. The old figure is removed first in either case, so
// the method can be called again and again. The pet is borrowed, not owned. A new figure starts
// out idle; updateState has to follow if it should run.
void PetDiscoverSlot::setData(PetSlot* pet) {
    pet_ = pet;
    if (figure_) {
        figure_->removeFromParent();
        figure_->release();
        figure_ = nullptr;
    }
    if (!pet) {
        show(addButton_, true);
        if (valueText_) valueText_->setString("0");
        return;
    }
    show(addButton_, false);
    if (valueText_) valueText_->setString(std::to_string(pet->talent(PetTalent::DISCOVER)));
    auto* holder = layout_ ? layout::find<eng::ui::Widget>(layout_, LAYOUT, "Grp1") : nullptr;
    if (!holder) return;
    // Without skeleton data the pet still occupies the place, with its value shown and removal
    // working; start and end then find no figure to animate.
    auto data = ResourceManager::instance().getSkeletonData(pet->avatar, -1, 0);
    if (!data) {
        ENG_LOGW(kTag, "pet %d: no figure \"%s\"", pet->id, pet->avatar.c_str());
        return;
    }
    const eng::ValueMap& temp = PetMgr::getPetPropTemp(pet->tempId);
    const eng::Value* cell = temp.find("scale2");
    // A missing, non-numeric, infinite, zero or negative scale falls back to 1, so a bad cell
    // cannot make the figure vanish.
    float scale = cell && cell->isNumber() ? cell->asFloat() : 1.0f;
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0f;
    figure_ = BaseSprite::createWithData(std::move(data), scale);
    if (!figure_) return;
    figure_->retain();
    figure_->setName("petFigure");
    figure_->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
    figure_->setPositionX(holder->contentSize().width / 2);
    holder->addChild(figure_);
}

// Needs the figure built by setData, so the places must be filled before the panel calls this.
void PetDiscoverSlot::start() {
    if (pet_ && figure_) figure_->setAnimation(0, BaseSprite::ANIM_NAME_RUN_2, true);
}

void PetDiscoverSlot::end() {
    if (pet_ && figure_) figure_->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
}

// Asks PetMgr about the chapter of the owning panel, so the answer covers the whole expedition,
// not this place alone. False while no panel is set.
bool PetDiscoverSlot::running() const {
    return panel_ && PetMgr::instance()->isDiscovering(panel_->getData());
}

// Pets cannot be changed during an expedition, so a running one only brings up a message. The
// picker becomes a child of the panel, which is why the screen's centre is converted to the
// panel's coordinates.
void PetDiscoverSlot::openPicker() {
    Audio::playEffect("BtnClick");
    if (!panel_) return;
    if (running()) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_RUNNING));
        return;
    }
    PetChoosePanel* picker = PetChoosePanel::create();
    if (!picker) return;
    picker->setPosition(panel_->convertToNodeSpace(VisibleRect::center()));
    picker->setData(panel_->getData());
    panel_->addChild(picker, 10);
}

void PetDiscoverSlot::removePet() {
    Audio::playEffect("BtnClick");
    if (!panel_) return;
    // Tested before pet_, so a tap on an empty place during an expedition also gets the message.
    if (running()) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_RUNNING));
        return;
    }
    if (!pet_) return;
    PetMgr::instance()->removeDiscoverPet(panel_->getData(), pet_->id);
    // The place does not clear itself. It sends the picker's closing event, and the panel answers
    // in updateSelectedPet by refilling the places and recalculating the success rate.
    eng::Engine::get().eventHub().dispatchCustom(PetChoosePanel::CLOSED_EVENT);
}

// ---- The screen -------------------------------------------------------------------------

PetDiscoveryPanel::PetDiscoveryPanel() {
    // The package is requested in the constructor so that this happens before init attaches the
    // layout.
    panelId_ = kPanelId;
    if (PackageLoader* loader = PackageLoader::instance()) loader->genUIPackage(PACKAGE);
}

// Only builds the widgets and registers the listeners; nothing about a chapter is shown until
// setData. The listeners are registered even when the layout is missing, so their handlers have to
// cope with absent widgets.
bool PetDiscoveryPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    scheduleUpdate();
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) {
        root_->retain();
        timeText_ = layout::find<eng::ui::Text>(root_, LAYOUT, "Txt1");
        rateText_ = layout::find<eng::ui::Text>(root_, LAYOUT, "Txt3");
        startButton_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnBattle");
        claimButton_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnDone");
        cancelButton_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnQuxiao");
        rewardList_ = layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "GrpItem");
        // Gives the three buttons one behaviour: act when the touch ends, after the click sound. A
        // button the layout lacks is skipped.
        const auto bindButton = [this](eng::ui::Widget* button, void (PetDiscoveryPanel::*act)()) {
            if (!button) return;
            button->addTouchEventListener([this, act](eng::Ref*, eng::ui::TouchKind kind) {
                if (!touchEnded(kind)) return;
                Audio::playEffect("BtnClick");
                (this->*act)();
            });
        };
        bindButton(startButton_, &PetDiscoveryPanel::discover);
        bindButton(claimButton_, &PetDiscoveryPanel::done);
        bindButton(cancelButton_, &PetDiscoveryPanel::cancel);
        // Swells to 1.1 and back in 0.8 seconds each way, a pulse of 1.6 seconds. It is started
        // once here and repeats forever, so updateState only has to change the button's
        // visibility.
        if (claimButton_)
            claimButton_->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::ScaleTo::create(0.8, 1.1f), eng::ScaleTo::create(0.8, 1.0f))));
        explore_ = ResourceManager::instance().makeSkeletonAnimation("explore", 0);
        if (explore_) {
            explore_->retain();
            explore_->setName("explore");
            explore_->setAnimation(0, "play2", true);
            explore_->setVisible(false);
            if (auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "Grp1"))
                group->addChild(explore_);
        }
        for (int i = 0; i < SLOTS; ++i) {
            PetDiscoverSlot* place = PetDiscoverSlot::create();
            if (!place) continue;
            if (auto* spot =
                    layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpPet" + std::to_string(i)))
                place->setPosition(spot->position());
            // slot finds a place again by this tag, so the number added must equal the pet's
            // position in the record's list.
            place->setTag(SLOT_TAG + i);
            place->setParent(this);
            root_->addChild(place);
        }
    }
    eng::EventHub& hub = eng::Engine::get().eventHub();
    selectedListener_ = hub.addCustom(
        PetChoosePanel::CLOSED_EVENT, [this](eng::EventCustom*) { updateSelectedPet(); }, this);
    discoverListener_ = hub.addCustom(
        PetDiscoverResult::DONE_EVENT, [this](eng::EventCustom*) { updateDiscover(); }, this);
    resetListener_ = eng::CustomListener::create(
        NetTime::kResetEvent, [this](eng::EventCustom*) { doWithNetTimeReset(); });
    if (resetListener_) {
        resetListener_->retain();
        // If the hub refuses the listener, the reference is given back and the pointer cleared, so
        // the destructor neither removes nor releases it a second time.
        if (!hub.addWithFixedPriority(resetListener_, 1, this)) {
            resetListener_->release();
            resetListener_ = nullptr;
        }
    }
    return true;
}

// The listeners go first, because their handlers capture this panel. The engine is looked up
// through current and tested, since it may already be gone when the panel is destroyed.
PetDiscoveryPanel::~PetDiscoveryPanel() {
    unscheduleUpdate();
    if (eng::Engine* engine = eng::Engine::current()) {
        eng::EventHub& hub = engine->eventHub();
        if (selectedListener_) hub.remove(selectedListener_);
        if (discoverListener_) hub.remove(discoverListener_);
        if (resetListener_) hub.remove(resetListener_);
    }
    if (resetListener_) resetListener_->release();
    resetListener_ = nullptr;
    selectedListener_ = nullptr;
    discoverListener_ = nullptr;
    if (netPrompt_) {
        // The prompt can outlive the panel through other references, and its success callback
        // captures this, so both callbacks are cut before the release.
        netPrompt_->setSuccessCallback(nullptr);
        netPrompt_->setFailureCallback(nullptr);
        netPrompt_->release();
        netPrompt_ = nullptr;
    }
    if (explore_) explore_->release();
    explore_ = nullptr;
    if (root_) root_->release();
    root_ = nullptr;
    if (PetMgr* pets = GameContext::petMgr) pets->flush(true);
    // Ends a time request that may still be open; its callback would otherwise reach into the
    // destroyed panel.
    if (timeTicket_ != 0) GameContext::stopNetTime(timeTicket_);
    timeTicket_ = 0;
    // Sent last, once the pets have been flushed and the panel has let go of its own resources.
    if (eng::Engine* engine = eng::Engine::current())
        engine->eventHub().dispatchCustom(CLOSED_EVENT);
}

// Looked up afresh on each call rather than stored. Callers read the result without a null test,
// so chapter_ must be one for which PetMgr gives a record.
PetDiscover* PetDiscoveryPanel::record() const {
    return PetMgr::instance()->getPetDiscover(chapter_);
}

PetDiscoverSlot* PetDiscoveryPanel::slot(int place) const {
    return root_ ? dynamic_cast<PetDiscoverSlot*>(root_->getChildByTag(SLOT_TAG + place)) : nullptr;
}

// A ticket of 0 means no request was made. The earlier ticket is kept then, so the destructor can
// still stop that request.
void PetDiscoveryPanel::keepTicket(uint64_t ticket) {
    if (ticket != 0) timeTicket_ = ticket;
}

// chapter_ is stored before anything else because the methods called below take no chapter and
// read it from there. Without a layout nothing more is done.
void PetDiscoveryPanel::setData(int chapter) {
    chapter_ = chapter;
    if (!root_) return;
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(chapter);
    if (row.empty()) ENG_LOGW(kTag, "chapter %d has no %s row", chapter, kTable);
    CellReader cells(kTable);
    if (eng::ui::Text* explain = getUIText(root_, "TxtExplain", false, 0))
        explain->setString(cells.textOf(row, "des"));
    for (const char* name : {"Txt0", "Txt1", "Txt2", "Txt4"}) txOutline(root_, name, 2);
    txOutline(root_, "TxtDiscover", 1);
    // Puts up the full duration first; for an expedition already under way initResetTime, reached
    // through initDiscoverPetList, replaces it with the time left.
    resetTime();
    if (auto* zone = eng::ui::findByName<eng::ui::Widget>(root_, "Discover")) {
        const std::string picture = "petpanel/" + cells.textOf(row, "zoomImg") + ".png";
        if (eng::Sprite* image = eng::Sprite::createWithSpriteFrameName(picture)) {
            image->setName("zoomImg");
            image->setAnchorPoint({0, 0});
            zone->addChild(image);
        } else {
            ENG_LOGW(kTag, "chapter %d: no picture \"%s\"", chapter, picture.c_str());
        }
    }
    initDiscoverPetList();
    setRate();
}

void PetDiscoveryPanel::setRate() {
    if (rateText_) rateText_->setString(std::to_string(calSuccessRate(chapter_)) + "%");
}

// The order matters: the places are filled before updateState, which sets their figures running,
// and initResetTime comes before it too, since the choice between progress and claim rests on
// remainTime_. Pets beyond the number of places are not shown.
void PetDiscoveryPanel::initDiscoverPetList() {
    const PetDiscover* trip = record();
    // A place per position in the record: pet ids are not places.
    for (size_t i = 0; i < trip->discoverPetList.size() && i < static_cast<size_t>(SLOTS); ++i) {
        PetSlot* pet = PetMgr::instance()->getPet(trip->discoverPetList[i]);
        if (PetDiscoverSlot* place = slot(static_cast<int>(i))) place->setData(pet);
    }
    initResetTime();
    updateState();
    showReward();
}

// All places are emptied first because the list may have become shorter or hold ids of 0: going
// from three pets to two would otherwise leave the third on display.
void PetDiscoveryPanel::updateSelectedPet() {
    for (int i = 0; i < SLOTS; ++i)
        if (PetDiscoverSlot* place = slot(i)) place->setData(nullptr);
    const PetDiscover* trip = record();
    for (size_t i = 0; i < trip->discoverPetList.size() && i < static_cast<size_t>(SLOTS); ++i) {
        const int id = trip->discoverPetList[i];
        if (id <= 0) continue;
        if (PetDiscoverSlot* place = slot(static_cast<int>(i)))
            place->setData(PetMgr::instance()->getPet(id));
    }
    setRate();
}

// Runs after a payout has closed the expedition. The places are cleared first since
// initDiscoverPetList touches only those the list covers; the closing call also brings the success
// rate up to date.
void PetDiscoveryPanel::updateDiscover() {
    for (int i = 0; i < SLOTS; ++i)
        if (PetDiscoverSlot* place = slot(i)) place->setData(nullptr);
    initDiscoverPetList();
    updateSelectedPet();
}

// With remainTime_ at 0, update has nothing to count, and the text stays on the full duration.
void PetDiscoveryPanel::resetTime() {
    remainTime_ = 0;
    const int need = CellReader(kTable).intOf(PetMgr::getPetDiscoveryTemp(chapter_), "timeReq");
    if (timeText_) timeText_->setString(timeFormat(need));
}

// Works out the seconds left from the stored start and the network time instead of trusting a
// saved countdown, so time spent away from the screen counts. A start of 0 means no expedition has
// set out.
void PetDiscoveryPanel::initResetTime() {
    const PetDiscover* trip = record();
    if (trip->discoverTime == 0) {
        resetTime();
        return;
    }
    const int64_t now = GameContext::getNetTime(true);
    // A time of 0 means the clock is not known yet. The countdown is parked on WAITING, and the
    // answer leads through clockAnswered back into this method.
    if (now == 0 && trip->isDiscovering) {
        remainTime_ = WAITING;
        keepTicket(
            GameContext::requestNetTime([this] { clockAnswered(); }, languageText(TEXT_TIME_LOST)));
        return;
    }
    const int64_t need =
        CellReader(kTable).int64Of(PetMgr::getPetDiscoveryTemp(chapter_), "timeReq");
    // With "timeReq" at 3600 and a start 600 seconds ago, 3000 seconds remain; from 3600 elapsed
    // seconds on, the result is 0.
    const int64_t elapsed = now - trip->discoverTime;
    remainTime_ = elapsed < need ? static_cast<float>(need - elapsed) : 0.0f;
}

// If the time is still unknown, initResetTime has set WAITING again and asked once more, so the
// state is left alone until a later answer.
void PetDiscoveryPanel::clockAnswered() {
    initResetTime();
    // The wait hid the claim and start buttons: the screen's state follows
    // the time now known (a trip already over shows its claim at once).
    if (remainTime_ != WAITING) updateState();
}

// WAITING is a marker, not a duration, so it is sorted out before dt is subtracted. The step to
// zero is passed once per countdown: afterwards the early return applies, and updateState is not
// called each frame.
void PetDiscoveryPanel::update(float dt) {
    updateTime();
    if (remainTime_ == WAITING || remainTime_ <= 0) return;
    remainTime_ -= dt;
    if (remainTime_ <= 0) {
        remainTime_ = 0;
        updateState();
    }
}

// While waiting, the buttons are set again on each frame, which overrides whatever updateState
// last chose. At zero the text is not touched, so what was shown last stays.
void PetDiscoveryPanel::updateTime() {
    if (remainTime_ == WAITING) {
        if (timeText_) timeText_->setString(languageText(TEXT_WAITING));
        show(startButton_, false);
        show(claimButton_, false);
        show(cancelButton_, true);
        show(explore_, true);
        return;
    }
    // The cast drops the fraction, so 59.9 seconds left reads as 59.
    if (remainTime_ > 0 && timeText_)
        timeText_->setString(timeFormat(static_cast<int>(remainTime_)));
}

// 3725 seconds become 1 hour, 2 minutes and 5 seconds, shown as 01, 02 and 05 with their unit
// texts. Negative input counts as 0, and hours are not wrapped into days, so 100 hours take three
// digits.
std::string PetDiscoveryPanel::timeFormat(int seconds) {
    const int s = std::max(0, seconds);
    const int hours = s / 3600;
    const int minutes = (s - hours * 3600) / 60;
    return twoDigits(hours) + languageText(TEXT_HOURS) + twoDigits(minutes) +
           languageText(TEXT_MINUTES) + twoDigits(s % 60) + languageText(TEXT_SECONDS);
}

// The chance in percent is the pets' summed expedition value against the chapter's "abilityReq".
// With a requirement of 120, a sum of 30 gives 25, a sum of 5 gives 4.2 and is raised to 10, and
// 200 is capped at 100. A sum of 0 returns 0 ahead of that minimum, which randResult relies on.
int PetDiscoveryPanel::calSuccessRate(int chapter) const {
    PetMgr* pets = PetMgr::instance();
    float sum = 0;
    for (int id : pets->getPetDiscover(chapter)->discoverPetList)
        if (const PetSlot* pet = id > 0 ? pets->getPet(id) : nullptr)
            sum += static_cast<float>(pet->talent(PetTalent::DISCOVER));
    if (sum == 0) return 0;
    const float need =
        CellReader(kTable).floatOf(PetMgr::getPetDiscoveryTemp(chapter), "abilityReq");
    // A zone without a requirement is reached by any value.
    const float rate = need > 0 ? sum * 100.0f / need : 100.0f;
    return static_cast<int>(std::clamp(rate, 10.0f, 100.0f));
}

// Writes 1 for success or 2 for failure; 0 is the value of an expedition not yet decided.
void PetDiscoveryPanel::randResult(PetDiscover* trip) {
    const int rate = calSuccessRate(trip->chapterId);
    // Pets of no expedition value never succeed.
    if (rate <= 0) {
        trip->result = 2;
        return;
    }
    const int64_t roll = eng::Engine::get().random().intIn(1, 100);
    // The rate itself still wins: at 25 a roll of 25 succeeds and 26 fails, and at 100 no roll up
    // to 100 can fail.
    trip->result = roll <= rate ? 1 : 2;
    ENG_LOGI(kTag, "expedition %d: roll %lld against %d%%: %s", trip->chapterId,
             static_cast<long long>(roll), rate, trip->result == 1 ? "success" : "failure");
}

// Sets buttons, animation and figures from the record and remainTime_, so both must be current
// before the call. Without an expedition only the start button shows; under way it is cancel with
// the exploring animation; once the time is up it is claim.
void PetDiscoveryPanel::updateState() {
    show(explore_, false);
    PetDiscover* trip = record();
    if (!trip->isDiscovering) {
        show(startButton_, true);
        show(claimButton_, false);
        show(cancelButton_, false);
        for (int i = 0; i < SLOTS; ++i)
            if (PetDiscoverSlot* place = slot(i)) place->end();
        return;
    }
    show(startButton_, false);
    if (remainTime_ > 0) {
        show(claimButton_, false);
        show(cancelButton_, true);
        show(explore_, true);
    } else {
        show(claimButton_, true);
        show(cancelButton_, false);
        // The outcome is decided once, when the end is first noticed, and flushed straight away.
        // Later calls find a result other than 0 and keep it, so reopening the screen does not
        // roll again.
        if (trip->result == 0) {
            randResult(trip);
            PetMgr::instance()->flush(false);
        }
    }
    // Repeated on each call because setData leaves a fresh figure idle.
    for (int i = 0; i < SLOTS; ++i)
        if (PetDiscoverSlot* place = slot(i)) place->start();
}

// Previews the items of one lottery without drawing from it. Old cells are removed first, as this
// runs again whenever initDiscoverPetList does.
void PetDiscoveryPanel::showReward() {
    if (!rewardList_) return;
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(chapter_);
    const GlobalInfo* account = GameContext::globalInfo;
    const int diff = account ? account->getCurDiff(chapter_) : 0;
    // Difficulties 1 and 2 have columns of their own; any other value, and a missing account, uses
    // "showReward".
    const char* field = diff == 1 ? "showReward1" : diff == 2 ? "showReward2" : "showReward";
    rewardList_->removeAllChildren();
    rewardList_->setDirection(eng::ui::ScrollDirection::Horizontal);
    rewardList_->setBounceEnabled(false);
    const int id = CellReader(kTable).intOf(row, field);
    const LottoData* draw = id > 0 ? ResourceManager::instance().getLottoData(id) : nullptr;
    if (!draw) {
        if (id > 0) ENG_LOGW(kTag, "chapter %d: no lottery %d to preview", chapter_, id);
        return;
    }
    const eng::Size view = rewardList_->contentSize();
    // Ten items need 10 * 53 = 530 of width; a shorter row keeps the view's width.
    rewardList_->setInnerContainerSize(
        {std::max(kPreviewPitch * static_cast<float>(draw->itemCount), view.width), view.height});
    // kMaxItems bounds the index whatever itemCount says, and an item id of 0 ends the list early.
    for (int k = 0; k < draw->itemCount && k < LottoData::kMaxItems; ++k) {
        const int item = draw->items[static_cast<size_t>(k)].itemId;
        if (item == 0) break;
        SimpleSlotUI* cell = SimpleSlotUI::create(item, 0, 2, 0);
        if (!cell) continue;
        cell->setScale(kPreviewScale);
        // From the row's left edge, whole in the row's height.
        cell->setAnchorPoint({0, 0});
        cell->setPosition({kPreviewPitch * static_cast<float>(k), 0});
        rewardList_->addChild(cell);
    }
}

// An expedition's start is measured by the network time, so with the clock unknown the player is
// told, the time is requested, and the answer calls this method again.
void PetDiscoveryPanel::discover() {
    if (GameContext::getNetTime(true) == 0) {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_NO_TIME));
        keepTicket(GameContext::requestNetTime([this] { discover(); }, ""));
        return;
    }
    if (PetMgr::instance()->discover(chapter_))
        ENG_LOGI(kTag, "the expedition of chapter %d starts (%zu pets, %d%%)", chapter_,
                 record()->discoverPetList.size(), calSuccessRate(chapter_));
    // Runs even when PetMgr did not start anything, so the screen matches the record either way.
    // The time is worked out before updateState reads it.
    initResetTime();
    updateState();
}

// Asks for the time on each claim and leaves the payout to _done, which runs only on an answer.
// claimPending_ keeps repeated presses from stacking up requests.
void PetDiscoveryPanel::done() {
    if (claimPending_) {
        // Still waiting for the clock's answer; a request that ended
        // without one is asked again below.
        if (GameContext::netTime && GameContext::netTime->isRequesting()) {
            ActionCaster::instance()->castPromptTips(languageText(TEXT_CLAIM_WAITING));
            return;
        }
    }
    // Set before the request, so that if the callback runs inside the call, the flag cleared in
    // _done is not raised again afterwards.
    claimPending_ = true;
    const uint64_t ticket = GameContext::requestNetTime([this] { _done(); }, "");
    if (ticket == 0) {
        // Another request holds the clock: this claim is not waiting for
        // anything, so a later press may try again.
        claimPending_ = false;
        return;
    }
    keepTicket(ticket);
}

void PetDiscoveryPanel::_done() {
    claimPending_ = false;
    // Checked here rather than at the press, since only now is the fresh time known.
    if (!PetMgr::instance()->isDiscoverDone(chapter_)) return;
    PetDiscoverResult* result = PetDiscoverResult::create();
    if (!result) return;
    result->setPosition(convertToNodeSpace(VisibleRect::center()));
    // Held while it pays: a payout that cannot be made leaves it unshown.
    eng::RefPtr<PetDiscoverResult> keep(result);
    // setResult pays first, and the window is added only if that worked. Its order of 20 puts it
    // above the picker, which is added at 10.
    if (result->setResult(record())) addChild(result, 20);
}

// Nothing changes until the player confirms. The expedition is then cancelled before updateState,
// which reads from the record that the start button should return.
void PetDiscoveryPanel::cancel() {
    ActionCaster::instance()->showAlert(
        this, languageText(TEXT_CANCEL),
        [this] {
            PetMgr::instance()->cancel(chapter_);
            resetTime();
            updateState();
        },
        nullptr);
}

// The network time has been reset, which matters only to a running expedition, as its remaining
// time was worked out from it.
void PetDiscoveryPanel::doWithNetTimeReset() {
    if (!record()->isDiscovering) return;
    if (netPrompt_) {
        // The old prompt is cut off before it is replaced, so a late answer from it cannot trigger
        // clockAnswered beside the new one.
        netPrompt_->setSuccessCallback(nullptr);
        netPrompt_->setFailureCallback(nullptr);
        netPrompt_->release();
        netPrompt_ = nullptr;
    }
    netPrompt_ = ActionCaster::instance()->showNetPromptPop(
        nullptr, [this] { clockAnswered(); },
        [] { ActionCaster::instance()->castPromptTips(languageText(TEXT_TIME_LOST)); });
    if (netPrompt_) netPrompt_->retain();
    // Recalculates at once without waiting for the prompt; if the time is unknown now, this puts
    // the countdown on WAITING.
    initResetTime();
}

}  // namespace zib
