#pragma once
// What the reward panels share: the three-state claim row (taken, not yet,
// claimable), the "item id|count" texts of the reward tables, giving a gift
// whole or not at all with the one prompt that lists it, the cells of a
// reward row, and reading the game server's "getServerTime" reply. Main
// thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {
class Label;
class Node;
}  // namespace eng
namespace eng::ui {
class Widget;
}

namespace zib {

class SimpleSlotUI;

namespace reward {

// A row's state.
constexpr int TAKEN = -1;
constexpr int LOCKED = 0;
constexpr int CLAIMABLE = 1;

// Language texts: the head of the prompt listing a gift, one received item
// ({name} and {num}), a bag too full for a gift, the waiting label, a failed
// server-time request.
constexpr int TEXT_GIFT = 125;
constexpr int TEXT_ONE_ITEM = 54;
constexpr int TEXT_BAG_FULL = 533;
constexpr int TEXT_WAITING = 571;
constexpr int TEXT_NO_TIME = 541;

using ItemList = std::vector<std::pair<int, int>>;

// Taken: the label shown, the button hidden. Otherwise the label hidden and
// the button shown, white and touchable when claimable, grey (166, 166, 166)
// and untouchable when not. Either may be null.
void showRowState(eng::Node* takenLabel, eng::ui::Widget* button, int state);

// "item id|count" as a pair; nothing (one log line naming the table) unless
// both parts are positive integers. An empty text is nothing, unlogged.
std::optional<std::pair<int, int>> parseItemText(const std::string& text, const char* table);

// The gift into the bags, all of it or nothing: when the bags cannot take
// every part, the bag-full prompt shows, nothing is given and the result is
// false. Otherwise each item is added and *given lists the ones added
// ("name*count", joined by ",").
bool giveWhole(const ItemList& items, std::string* given, const char* what);
// The prompt of a gift: text 125, ": " and the list.
std::string giftPrompt(const std::string& list);

// A reward cell (back type 4, scale 0.8, anchored at its middle) at the
// point in parent at z 1; null for an item without a data row.
SimpleSlotUI* addCell(eng::Node* parent, int itemId, int count, eng::Vec2 at);

// The server day of a "Gift"/"getServerTime" reply: (time + 28800) / 86400
// in 64 bits, when the body is a JSON object whose "time" is an integer of
// the plausible server range; nothing for anything else.
std::optional<int64_t> serverDayOfReply(const std::string& body, std::string* date = nullptr);

// A panel's own "Gift"/"getServerTime" request with its waiting text. One
// request at a time; while another screen's request of that function is
// pending the ask is given up (logged) and counts as answered, so that a tap
// can ask again. Only a request this object made is released when it goes,
// so a late answer finds nothing to call and another screen's request is
// left alone.
class ServerTimeAsk {
public:
    using Answer = std::function<void(int code, const std::string& body)>;

    ServerTimeAsk() = default;
    ServerTimeAsk(const ServerTimeAsk&) = delete;
    ServerTimeAsk& operator=(const ServerTimeAsk&) = delete;
    ~ServerTimeAsk();

    // The waiting text (text 571, 40 points, outlined), hidden, centred on
    // the screen in parent at z 3.
    void addWaitingText(eng::Node* parent);
    // Shows the waiting text and asks, unless this object's request is still
    // pending; answer runs on the reply once the text is hidden again.
    void ask(Answer answer);

    bool answered() const { return answered_; }
    eng::Label* waitingText() const { return waiting_; }

private:
    eng::Label* waiting_ = nullptr;
    bool answered_ = false;
    bool requested_ = false;
    Answer answer_;
};

}  // namespace reward
}  // namespace zib
