/*
 * Sells the month card and hands out its daily award through one button whose role follows the
 * stored card state. refreshView() copies that state into valid_, count_ and lastDay_ and redraws
 * the button and text; onClick() then buys or claims according to valid_. today_ comes only from
 * the server's answer and stays 0 until one is read, which blocks claiming. getAward() rereads the
 * save, gives the items, writes the new state back and refreshes once more. The refresh event lets
 * other code trigger the same redraw.
 */
#include "screens/meta/card_gift_panel.h"

#include <algorithm>
#include <optional>

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "items/item.h"
#include "platform/card_gift_manager.h"
#include "save/data_center.h"
#include "screens/meta/reward_rows.h"
#include "world/battle_scene.h"

namespace zib {

// A const at namespace scope is normally private to its source file; the extern declaration in the
// header is what lets other files use this one. Entry i is shown in the layout's "Grp" i + 1, so
// the order matters on screen too.
const std::vector<std::pair<int, int>> awardVec = {{200008, 50}, {200131, 1}, {200132, 15}};

namespace {

constexpr const char* kTag = "monthcard";

}  // namespace

CardGiftPanel* CardGiftPanel::create(const std::string& param) {
    return createPanel<CardGiftPanel>(param);
}

CardGiftPanel::CardGiftPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

CardGiftPanel::~CardGiftPanel() {
    if (refreshListener_) {
        // At shutdown the engine can be gone before the panel, so it is looked up and checked
        // first.
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().remove(refreshListener_);
    }
}

bool CardGiftPanel::init() {
    if (!BasePanel::init()) return false;
    setName("CardGiftPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        addChild(root_);
        txOutline(root_, "TxtTitle", 2);
        auto* center = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
        if (center) {
            if (auto* close = layout::find<eng::ui::Widget>(center, LAYOUT, "BtnClose"))
                close->addClickEventListener([this](eng::Ref*) { this->close(); });
            buy_ = layout::find<eng::ui::Button>(center, LAYOUT, "BtnBuy");
            if (buy_) {
                buy_->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                    onClick(sender, static_cast<int>(kind));
                });
            }
            detail_ = getUIText(center, "TxtDetail", true, 2);
            for (size_t i = 0; i < awardVec.size(); ++i) {
                const std::string n = std::to_string(i + 1);
                auto* holder = layout::find<eng::ui::Widget>(center, LAYOUT, "Grp" + n);
                // A missing holder costs only its own cell; the award that getAward() gives does
                // not depend on the layout.
                if (holder) {
                    const eng::Size size = holder->contentSize();
                    reward::addCell(holder, awardVec[i].first, awardVec[i].second,
                                    {size.width / 2, size.height / 2});
                }
                txOutline(root_, "Txt" + n, 2);
            }
        }
    } else {
        ENG_LOGW(kTag, "%s cannot be built: the month card shows nothing", LAYOUT);
    }

    time_.addWaitingText(this);

    // today_ is still 0 here, so a valid card's button starts grey; the redraw after the server's
    // answer turns it white if a claim is open.
    refreshView();
    getTime();
    refreshListener_ = eng::CustomListener::create("REFRESH_CARD_GIFT_PANEL",
                                                   [this](eng::EventCustom*) { refreshView(); });
    // A refused listener is forgotten, so the destructor has nothing to remove.
    if (!eng::Engine::get().eventHub().addWithFixedPriority(refreshListener_, 1, this))
        refreshListener_ = nullptr;
    return true;
}

void CardGiftPanel::getTime() {
    time_.ask([this](int code, const std::string& body) { onGetTime(code, body); });
}

void CardGiftPanel::onGetTime(int code, const std::string& body) {
    std::optional<int64_t> day;
    if (code == 0) day = reward::serverDayOfReply(body, &serverDate_);
    // On failure today_ keeps its earlier value, 0 on a first request, and getAward() will ask
    // again.
    if (!day) {
        ActionCaster::instance()->castPromptTips(languageText(reward::TEXT_NO_TIME));
        return;
    }
    today_ = *day;
    refreshView();
}

void CardGiftPanel::refreshView() {
    const SaveDoc* doc = DataCenter::instance()->getCacheDoc(DataCenter::G_CARD_GIFT);
    // Without a document the card counts as not bought. A negative stored claim count is raised to
    // 0, so the days left cannot exceed 30.
    valid_ = doc ? DataCenter::getSaveInt(*doc, "valid") : 0;
    count_ = doc ? std::max(0, DataCenter::getSaveInt(*doc, "count")) : 0;
    lastDay_ = doc ? DataCenter::getSaveInt(*doc, "time") : 0;
    if (valid_ != 1) {
        picture_ = BUY_PICTURE;
        if (buy_) {
            buy_->loadTextureNormal(picture_, eng::ui::ResType::Frame);
            buy_->setColor({255, 255, 255});
        }
        const eng::ValueMap& row = TemplateReader::getInstance()->getTemplateById(
            "ShopData", std::to_string(CardGiftManager::CARD_STORE_ID));
        if (detail_)
            detail_->setString(languageText(TEXT_PRICE) +
                               std::to_string(CellReader("ShopData").intOf(row, "cost")));
        return;
    }
    picture_ = CLAIM_PICTURE;
    if (buy_) {
        buy_->loadTextureNormal(picture_, eng::ui::ResType::Frame);
        // White means a claim is open. With a last claim on day 100 the button is white on day
        // 101, and grey again once 101 is stored.
        buy_->setColor(lastDay_ < today_ ? eng::Color3B{255, 255, 255}
                                         : eng::Color3B{166, 166, 166});
    }
    // Counts the claims left, not calendar days: after 4 claims the text says 26, however many
    // days were missed.
    if (detail_)
        detail_->setString(
            languageText(TEXT_DAYS_LEFT, {{"num", std::to_string(CARD_DAYS - count_)}}));
}

void CardGiftPanel::onClick(eng::Ref* sender, int type) {
    (void)sender;
    if (!GameContext::isTouchEventEnd(type) || !time_.answered()) return;
    if (valid_ == 1)
        getAward();
    else
        buyCard();
    Audio::playEffect("BtnClick");
}

void CardGiftPanel::buyCard() {
    // Nothing in the panel changes here; it redraws when the refresh event arrives.
    CardGiftManager::getInstance()->buyCard();
}

void CardGiftPanel::getAward() {
    ActionCaster* caster = ActionCaster::instance();
    // No server day is known, so the claim is dropped and the day requested again; the player has
    // to tap once more.
    if (today_ <= 0) {
        getTime();
        caster->castPromptTips(languageText(TEXT_NO_DAY));
        return;
    }
    // The card's state as stored now, not as last shown.
    refreshView();
    if (valid_ != 1) return;
    // Also refuses a server day earlier than the last claim, not just the same day.
    if (lastDay_ >= today_) {
        caster->castPromptTips(languageText(TEXT_CLAIMED));
        return;
    }
    // The day counts only with its whole award: a bag without room keeps
    // the day for later.
    if (!reward::giveWhole(awardVec, nullptr, "month card award")) return;
    for (const auto& item : awardVec)
        caster->castPromptTips(languageText(
            reward::TEXT_ONE_ITEM,
            {{"name", Item::getName(item.first)}, {"num", std::to_string(item.second)}}));
    DataCenter* dc = DataCenter::instance();
    // The thirtieth claim ends the card: with 29 stored, 29 + 1 reaches CARD_DAYS, and the card,
    // its count and its last day all go back to 0.
    if (count_ + 1 >= CARD_DAYS) {
        valid_ = 0;
        count_ = 0;
        lastDay_ = 0;
        dc->updateGlobalCardGift("valid", 0);
    } else {
        ++count_;
        lastDay_ = today_;
    }
    // Both branches share these writes. They must come before refreshView(), which overwrites the
    // members from the save.
    dc->updateGlobalCardGift("count", count_);
    dc->updateGlobalCardGift("time", static_cast<int>(lastDay_));
    dc->flush(false);
    refreshView();
    // The battle HUD has its own card button, which is updated only while a battle scene exists.
    if (GameContext::battleScene) {
        if (BattleUILayer* hud = GameContext::battleScene->getBattleUILayer())
            hud->updateCardButtonShowState();
    }
}

}  // namespace zib
