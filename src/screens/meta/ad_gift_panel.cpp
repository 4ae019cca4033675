/*
 * Pays one gift per finished advert and keeps the day's count in the save document, which the code
 * rereads before each decision. init() draws the panel from the stored count and asks the server
 * for its day; onGetTime() clears the count when that day is newer and draws again. A tap goes
 * through showAD(), which notes that an advert is pending, and the end event then brings control
 * to onADDownCallBack(). That handler pays whatever refreshView() last put in gift_, so the view
 * must be refreshed after each change of the count.
 */
#include "screens/meta/ad_gift_panel.h"

#include <algorithm>
#include <optional>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "items/item.h"
#include "platform/ad_gift_manager.h"
#include "save/data_center.h"
#include "screens/meta/reward_rows.h"

namespace zib {

namespace {

constexpr const char* kTag = "adgift";
constexpr const char* kTable = "AdsData";

// A missing document reads as 0, so a fresh save has no adverts counted and a last refresh day
// older than any positive server day.
int saved(const char* name) {
    const SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::G_AD_GIFT);
    return doc ? DataCenter::getSaveInt(*doc, name) : 0;
}

}  // namespace

ADGiftPanel* ADGiftPanel::create(const std::string& param) {
    return createPanel<ADGiftPanel>(param);
}

ADGiftPanel::ADGiftPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

ADGiftPanel::~ADGiftPanel() {
    if (adListener_) {
        // The engine may already be gone when the panel dies, hence current() and the null check.
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(adListener_);
    }
}

bool ADGiftPanel::init() {
    if (!BasePanel::init()) return false;
    setName("ADGiftPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        addChild(root_);
        for (const char* name : {"TxtTitle", "Txt3", "Txt4"}) txOutline(root_, name, 2);
        auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpBuff");
        if (group) {
            if (auto* close = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnClose"))
                close->addClickEventListener([this](eng::Ref*) { this->close(); });
            // A touch listener passes on each phase of a touch; showAD() picks out the release.
            if (auto* watch = layout::find<eng::ui::Widget>(group, LAYOUT, "Btn1")) {
                watch->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                    showAD(sender, static_cast<int>(kind));
                });
            }
            for (int i = 0; i < 3; ++i)
                groups_[i] =
                    layout::find<eng::ui::Widget>(group, LAYOUT, "GrpItem" + std::to_string(i + 1));
            count_ = layout::find<eng::ui::Text>(group, LAYOUT, "TxtNum");
        }
    } else {
        ENG_LOGW(kTag, "%s cannot be built: the advert gift shows nothing", LAYOUT);
    }
    // This must be settled before the first refreshView(), which uses it to decide whether to read
    // two items or three.
    thirdItem_ = GameContext::globalInfo && GameContext::globalInfo->hasLevel(THIRD_ITEM_LEVEL);
    if (groups_[2]) groups_[2]->setVisible(thirdItem_);

    time_.addWaitingText(this);

    refreshView();
    getTime();
    adListener_ = eng::CustomListener::create(AD_END_EVENT,
                                              [this](eng::EventCustom*) { onADDownCallBack(); });
    // If the hub refuses the listener, the pointer is cleared so that the destructor does not try
    // to remove it.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(adListener_, 1, this))
        adListener_ = nullptr;
    return true;
}

void ADGiftPanel::getTime() {
    time_.ask([this](int code, const std::string& body) { onGetTime(code, body); });
}

void ADGiftPanel::onGetTime(int code, const std::string& body) {
    std::optional<int64_t> day;
    // A failed request and an unreadable body both leave the day empty, and the stored count is
    // then left untouched.
    if (code == 0) day = reward::serverDayOfReply(body);
    if (!day) {
        ActionCaster::instance()->castPromptTips(languageText(reward::TEXT_NO_TIME));
        return;
    }
    // Only a later day resets the count: with 100 stored, an answer of 101 clears it, while 100 or
    // 99 keeps it.
    if (saved("refreshdayofaward") < *day) {
        DataCenter* dc = DataCenter::instance();
        dc->updateGlobalADGift("refreshdayofaward", static_cast<int>(*day));
        dc->updateGlobalADGift("awardcount", 0);
        dc->flush(false);
    }
    refreshView();
}

void ADGiftPanel::refreshView() {
    awardCount_ = saved("awardcount");
    // The text shows the adverts left: a count of 2 gives 5, and a count above the limit still
    // shows 0.
    if (count_) count_->setString(std::to_string(std::max(DAILY_ADVERTS - awardCount_, 0)));
    // The next gift is one row past the count, so a count of 2 reads row 3. At 7 the clamp holds
    // row 7, and the last gift stays on show.
    const int rowId = std::clamp(awardCount_ + 1, 1, DAILY_ADVERTS);
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById(kTable, std::to_string(rowId));
    if (row.empty()) return;
    CellReader cells(kTable);
    gift_.clear();
    for (int n = 1; n <= (thirdItem_ ? 3 : 2); ++n) {
        // An item text that does not parse is skipped, and the items after it move up one place in
        // gift_ and on screen.
        auto item = reward::parseItemText(cells.textOf(row, "item" + std::to_string(n)), kTable);
        if (item) gift_.push_back(*item);
    }
    // The old cells must leave their groups before new ones are added, or they would pile up on
    // each other.
    for (SimpleSlotUI* cell : cells_) cell->removeFromParent();
    cells_.clear();
    for (size_t i = 0; i < gift_.size() && i < 3; ++i) {
        eng::ui::Widget* group = groups_[i];
        if (!group) continue;
        const eng::Size size = group->contentSize();
        if (SimpleSlotUI* cell = reward::addCell(group, gift_[i].first, gift_[i].second,
                                                 {size.width / 2, size.height / 2})) {
            cell->setScale(1.0f);
            cells_.push_back(cell);
        }
    }
}

void ADGiftPanel::showAD(eng::Ref* sender, int type) {
    (void)sender;
    // Until the server has answered, the stored count may belong to an earlier day, so taps do
    // nothing.
    if (!GameContext::isTouchEventEnd(type) || !time_.answered()) return;
    if (saved("awardcount") < DAILY_ADVERTS) {
        // Set before playAD(), so that an end event raised during that call is still accepted.
        advertPending_ = true;
        ADGiftManager::instance()->playAD(ADGiftManager::AD_GIFT);
        Audio::playEffect("BtnClick");
    } else {
        ActionCaster::instance()->castPromptTips(languageText(TEXT_NONE_LEFT));
    }
}

void ADGiftPanel::onADDownCallBack() {
    // Only the advert this panel asked for pays, and only once.
    if (!advertPending_) {
        ENG_LOGW(kTag, "an advert end this panel did not start: no gift");
        return;
    }
    // Cleared ahead of the checks below, so a second end event for the same advert is turned away
    // whatever happens to this one.
    advertPending_ = false;
    const int count = saved("awardcount");
    if (count >= DAILY_ADVERTS) {
        ENG_LOGW(kTag, "an advert end past the day's %d: no gift", DAILY_ADVERTS);
        return;
    }
    // A bag without room for the whole gift keeps the advert uncounted, so
    // the day's gift can still be had once there is room.
    if (reward::giveWhole(gift_, nullptr, "advert gift")) {
        DataCenter* dc = DataCenter::instance();
        dc->updateGlobalADGift("awardcount", count + 1);
        // Saved with the gift, so a restart cannot pay the advert again.
        dc->flush(false);
        // The tips read gift_, so they come before refreshView() replaces it with the next row's
        // items.
        for (const auto& item : gift_)
            ActionCaster::instance()->castPromptTips(languageText(
                reward::TEXT_ONE_ITEM,
                {{"name", Item::getName(item.first)}, {"num", std::to_string(item.second)}}));
    }
    // This runs whether or not the bag had room. Closing removes the panel, so no member is
    // touched after it.
    if (GameContext::channelDes == "brindo")
        close();
    else
        refreshView();
}

}  // namespace zib
