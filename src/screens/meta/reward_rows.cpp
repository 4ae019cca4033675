/*
 * Turns reward data into items, cells and row looks, and asks the game server for its time. A
 * table text is parsed into an item pair, and a list of pairs goes into the bag only after the
 * whole list was checked; the names collected on the way feed giftPrompt. ServerTimeAsk sends the
 * time request and hands the raw reply to its caller's callback, and serverDayOfReply turns such a
 * body into a day number.
 */
#include "screens/meta/reward_rows.h"

#include <rapidjson/document.h>

#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/format/json.h"
#include "engine/nodes/label.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/simple_slot_ui.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "util/utils.h"

namespace zib::reward {

namespace {

constexpr const char* kTag = "reward";
constexpr int kBackType = 4;
constexpr float kCellScale = 0.8f;
// A server-time reply is a short object; anything longer is not one.
constexpr size_t kMaxTimeReply = 4096;

}  // namespace

// A state that is neither TAKEN nor CLAIMABLE gets the locked look, so an unexpected value does
// not open a claim.
void showRowState(eng::Node* takenLabel, eng::ui::Widget* button, int state) {
    if (takenLabel) takenLabel->setVisible(state == TAKEN);
    if (!button) return;
    button->setVisible(state != TAKEN);
    const bool open = state == CLAIMABLE;
    button->setTouchEnabled(open);
    button->setColor(open ? eng::Color3B{255, 255, 255} : eng::Color3B{166, 166, 166});
}

std::optional<std::pair<int, int>> parseItemText(const std::string& text, const char* table) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string> parts;
    strsplit(text, '|', parts);
    // Further parts are ignored: "7|3|9" gives item 7 with count 3.
    if (parts.size() >= 2) {
        const int id = to_int(parts[0]);
        const int count = to_int(parts[1]);
        if (id > 0 && count > 0) return std::make_pair(id, count);
    }
    ENG_LOGW(kTag, "%s: the reward \"%s\" is not \"item id|count\"; skipped", table, text.c_str());
    return std::nullopt;
}

bool giveWhole(const ItemList& items, std::string* given, const char* what) {
    BagMgr* bags = BagMgr::instance();
    if (!bags) return false;
    std::vector<ItemCfg> wanted;
    for (const auto& item : items) wanted.push_back({item.first, item.second});
    // The list is checked as a whole before the first add, because adding item by item could fill
    // the bag halfway through the gift.
    if (!bags->canAddItems(wanted)) {
        ENG_LOGW(kTag, "%s kept: the bag cannot take all of it", what);
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BAG_FULL));
        return false;
    }
    std::string list;
    for (const auto& item : items) {
        // A result of 0 counts as not added: the item is logged and left out of the list, the loop
        // goes on and the function still returns true.
        if (bags->addItem(item.first, item.second, -1, true) == 0) {
            ENG_LOGW(kTag, "%s: item %d x%d was not added", what, item.first, item.second);
            continue;
        }
        if (!list.empty()) list += ",";
        list += Item::getName(item.first) + "*" + std::to_string(item.second);
    }
    // Written only on this path; after a false result the caller's string is unchanged.
    if (given) *given = list;
    return true;
}

std::string giftPrompt(const std::string& list) {
    return languageText(TEXT_GIFT) + ": " + list;
}

SimpleSlotUI* addCell(eng::Node* parent, int itemId, int count, eng::Vec2 at) {
    if (!parent) return nullptr;
    SimpleSlotUI* cell = SimpleSlotUI::create(itemId, count, kBackType, 0);
    if (!cell) return nullptr;
    cell->setScale(kCellScale);
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setPosition(at);
    parent->addChild(cell, 1);
    return cell;
}

std::optional<int64_t> serverDayOfReply(const std::string& body, std::string* date) {
    rapidjson::Document doc;
    std::string why;
    if (!eng::json::parse(body, doc, kMaxTimeReply, &why) || !doc.IsObject()) {
        ENG_LOGW(kTag, "a server-time reply that is not a JSON object: %s", why.c_str());
        return std::nullopt;
    }
    auto time = doc.FindMember("time");
    // IsInt64 refuses quoted and fractional numbers, so a "time" sent as text yields no day.
    if (time == doc.MemberEnd() || !time->value.IsInt64()) {
        ENG_LOGW(kTag, "a server-time reply without an integer \"time\"");
        return std::nullopt;
    }
    const int64_t t = time->value.GetInt64();
    // The range is half open: kEarliest itself is accepted, kLatest is not.
    if (t < NetTime::kEarliest || t >= NetTime::kLatest) {
        ENG_LOGW(kTag, "a server time out of range: %lld", static_cast<long long>(t));
        return std::nullopt;
    }
    if (date) {
        auto d = doc.FindMember("date");
        *date = d != doc.MemberEnd() && d->value.IsString() ? d->value.GetString() : "";
    }
    // The offset shifts the moment the day number changes. With 28800, the sum for 57599 is 86399,
    // day 0, and for 57600 it is 86400, day 1.
    return (t + NetTime::kRefreshOffset) / 86400;
}

// ---- The panel's own server-time request -------------------------------------------

namespace {
constexpr const char* kTimeModel = "Gift";
constexpr const char* kTimeFunc = "getServerTime";
}  // namespace

ServerTimeAsk::~ServerTimeAsk() {
    // The pending callback captures this, so it must be released before the object goes.
    // requested_ is true only between the call and its reply.
    if (requested_) NetCall::releaseCallback(kTimeModel, kTimeFunc);
}

void ServerTimeAsk::addWaitingText(eng::Node* parent) {
    if (!parent) return;
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = 40;
    waiting_ =
        eng::Label::createWithTTF(font, languageText(TEXT_WAITING), eng::TextHAlignment::Center, 0);
    if (!waiting_) return;
    waiting_->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    waiting_->setAnchorPoint({0.5f, 0.5f});
    waiting_->setPosition(parent->convertToNodeSpace(VisibleRect::center()));
    waiting_->setVisible(false);
    parent->addChild(waiting_, 3);
}

void ServerTimeAsk::ask(Answer answer) {
    // Replaced even while a request is pending, so the reply reaches the callback of the latest
    // ask.
    answer_ = std::move(answer);
    if (waiting_) waiting_->setVisible(true);
    answered_ = false;
    if (requested_) return;
    if (NetCall::isPending(kTimeModel, kTimeFunc)) {
        ENG_LOGW(kTag, "another screen waits for the server time; asked again on the next tap");
        if (waiting_) waiting_->setVisible(false);
        answered_ = true;
        return;
    }
    // Set before the call: if the reply came from inside call(), setting it afterwards would leave
    // the flag stuck at true.
    requested_ = true;
    NetCall::call(kTimeModel, kTimeFunc, "", [this](int code, const std::string& body) {
        if (waiting_) waiting_->setVisible(false);
        // The flags are settled before answer_ runs, so answered() is already true inside the
        // callback.
        answered_ = true;
        requested_ = false;
        if (answer_) answer_(code, body);
    });
}

}  // namespace zib::reward
