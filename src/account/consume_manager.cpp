/*
 * Keeps the account's books on money and cash gained and spent, its purchase record and its orders
 * awaiting an answer, and announces bought awards. init fills the fields from the cached save
 * documents, and later changes go to the fields first and then into those documents. The wallet
 * checks compare the balance with the totals. Pending orders are asked about one at a time:
 * checkIAPOrder puts a question to the platform, and deleteIAPOrder takes the answer and starts
 * the next one.
 */
#include "account/consume_manager.h"

#include <algorithm>
#include <charconv>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "platform/platform_interface.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "util/utils.h"
#include "world/battle_scene.h"

namespace zib {
namespace {

constexpr const char* kTag = "consume";
// The room check and the hand-out both walk this list, so they stay in agreement when it changes.
constexpr int kSailAwardItems[] = {200212, 100115, 100125};
constexpr int TEXT_SAIL_AWARD = 125;
constexpr int TEXT_GROW_AWARD = 592;

// A total stored by this or an older writer: a number or a text of digits.
int64_t readTotal(const rapidjson::Value& doc, const char* name) {
    if (!doc.IsObject()) return 0;
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    int64_t out = 0;
    if (v.IsInt64()) {
        out = v.GetInt64();
    } else if (v.IsNumber()) {
        out = static_cast<int64_t>(v.GetDouble());
    } else if (v.IsString()) {
        const char* s = v.GetString();
        // Reading stops at the first character that is not a digit: "120x" gives 120, while "x" or
        // a number too large for the type leaves 0.
        std::from_chars(s, s + v.GetStringLength(), out);
    }
    // The totals only ever grow from 0.
    return out < 0 ? 0 : out;
}

// A total into the cached "G_ConsumeRec", stored at the next flush. Written
// directly: the totals are bookkeeping, not account data the screens follow,
// so no data event goes out for them.
void storeTotal(const char* name, int64_t value) {
    DataCenter* dc = DataCenter::instance();
    SaveDoc* doc = dc->getCacheDoc(DataCenter::G_CONSUME_REC);
    // Without a cached document the new total lives only in the manager's field.
    if (!doc || !doc->IsObject()) return;
    auto it = doc->FindMember(name);
    if (it != doc->MemberEnd()) {
        it->value.SetInt64(value);
    } else {
        // StringRef keeps the pointer and copies nothing, so the name must outlive the document;
        // the callers pass literals.
        doc->AddMember(rapidjson::StringRef(name), rapidjson::Value(value), doc->GetAllocator());
    }
    // The write above bypasses the data center's update calls, so the document has to be marked as
    // changed here.
    dc->setDirty(DataCenter::G_CONSUME_REC, true);
}

// The record's entries "storeId,time"; entries that are not two parts are
// skipped.
template <typename F>
void forEachRecord(const std::string& record, F&& f) {
    size_t start = 0;
    // For "0,0|5002,77" the callback gets "0", then "5002". The last entry has no bar after it, so
    // its end is set to the text's size, which moves start past the size and ends the loop.
    while (start <= record.size()) {
        size_t bar = record.find('|', start);
        if (bar == std::string::npos) bar = record.size();
        std::string_view entry(record.data() + start, bar - start);
        const size_t comma = entry.find(',');
        if (comma != std::string_view::npos && entry.find(',', comma + 1) == std::string_view::npos)
            f(entry.substr(0, comma));
        start = bar + 1;
    }
}

std::optional<int> parseId(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number: "12a" and an empty text give nothing, not 12 or 0.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

void dispatch(const char* name) {
    if (eng::Engine* e = eng::Engine::current()) e->eventHub().dispatchCustom(name);
}

void promptTip(const std::string& text) {
    ActionCaster::instance()->castPromptTips(text);
}

}  // namespace

ConsumeManager* ConsumeManager::instance() {
    static ConsumeManager manager;
    return &manager;
}

bool ConsumeManager::orderCheckOn() {
    return GameContext::needOrderCheck == "1";
}

void ConsumeManager::reset() {
    // The starting entry lets addIAPRecorder put a bar before each new one without a special case
    // for the first.
    iaprec = "0,0";
    cashAdd = cashMinus = moneyAdd = moneyMinus = 0;
    orders.clear();
    checkQueue.clear();
    checkingOrderNo.clear();
}

void ConsumeManager::init() {
    // Clearing first keeps totals and orders of a previously loaded archive out of this one when
    // its documents are missing or incomplete.
    reset();
    DataCenter* dc = DataCenter::instance();
    if (const SaveDoc* doc = dc->getCacheDoc(DataCenter::G_CONSUME_REC)) {
        const std::string rec = jsonText(*doc, "iaprec");
        if (!rec.empty()) iaprec = rec;
        cashAdd = readTotal(*doc, "cashaddrec");
        cashMinus = readTotal(*doc, "cashminusrec");
        moneyAdd = readTotal(*doc, "moneyaddrec");
        moneyMinus = readTotal(*doc, "moneyminusrec");
    }
    if (!orderCheckOn()) return;
    const SaveDoc* doc = dc->getCacheDoc(DataCenter::G_IAP_ORDER);
    if (!doc || !doc->IsObject()) return;
    auto list = doc->FindMember("orders");
    if (list == doc->MemberEnd() || !list->value.IsArray()) return;
    for (const auto& e : list->value.GetArray()) {
        if (!e.IsObject()) continue;
        auto order = std::make_shared<IAPOrderData>();
        order->orderNO = jsonText(e, "orderNO");
        order->shopID = jsonText(e, "shopID");
        order->payCode = jsonText(e, "payCode");
        // An empty id stands for the order being checked in the calls below, so an order without
        // one could not be addressed.
        if (order->orderNO.empty()) {
            ENG_LOGW(kTag, "a stored order without an order id is skipped");
            continue;
        }
        orders.push_back(order);
        // Both lists share the same object: orders holds what is still unsettled, checkQueue what
        // is still to be asked about. Only orders loaded here are queued; one added later by
        // addIAPOrder waits for the next init.
        checkQueue.push_back(order);
    }
}

// ---- Totals and wallet checks ---------------------------------------------------

void ConsumeManager::updateMoneyTotal(int64_t delta) {
    if (delta == 0) return;
    if (delta > 0) {
        moneyAdd += delta;
        storeTotal("moneyaddrec", moneyAdd);
    } else {
        // The spent total is kept as a positive number: a change of -30 raises it by 30.
        moneyMinus -= delta;
        storeTotal("moneyminusrec", moneyMinus);
    }
}

void ConsumeManager::updateCashTotal(int64_t delta) {
    if (delta == 0) return;
    if (delta > 0) {
        cashAdd += delta;
        storeTotal("cashaddrec", cashAdd);
    } else {
        cashMinus -= delta;
        storeTotal("cashminusrec", cashMinus);
    }
}

namespace {

// Takes a given-back amount off the spent total; what the total cannot take
// is returned.
int64_t takeBack(int64_t& spent, int64_t amount) {
    // With 40 spent and 100 given back, 40 is taken, spent drops to 0 and 60 is returned. The
    // caller books that 60 as gained, so gained minus spent still rises by the full 100.
    const int64_t taken = std::min(spent, amount);
    spent -= taken;
    return amount - taken;
}

}  // namespace

void ConsumeManager::refundMoneyTotal(int64_t amount) {
    if (amount <= 0) return;
    // A refund lowers the spent total first, so that undoing a purchase does not show up as new
    // income.
    const int64_t rest = takeBack(moneyMinus, amount);
    storeTotal("moneyminusrec", moneyMinus);
    if (rest > 0) {
        ENG_LOGW(kTag, "%lld gold given back beyond what was spent", static_cast<long long>(rest));
        updateMoneyTotal(rest);
    }
}

void ConsumeManager::refundCashTotal(int64_t amount) {
    if (amount <= 0) return;
    const int64_t rest = takeBack(cashMinus, amount);
    storeTotal("cashminusrec", cashMinus);
    if (rest > 0) {
        ENG_LOGW(kTag, "%lld diamonds given back beyond what was spent",
                 static_cast<long long>(rest));
        updateCashTotal(rest);
    }
}

bool ConsumeManager::isCashValid(int64_t cash, int64_t added, int64_t spent) {
    // Only a surplus fails. With 500 added and 200 spent the totals explain 300, so cash passes
    // while it is below 300 plus the tolerance; holding less than 300 passes too.
    return cash - (added - spent) < CASH_TOLERANCE;
}

bool ConsumeManager::isMoneyValid(int64_t money, int64_t added, int64_t spent) {
    // START_MONEY is allowed on top, since the totals count up from 0 and do not include it.
    return money - (added - spent) - START_MONEY < MONEY_TOLERANCE;
}

bool ConsumeManager::checkCashValid() const {
    const GlobalInfo* info = GameContext::globalInfo;
    // With no account state there is no balance to doubt, so the check passes.
    if (!info) return true;
    const bool ok = isCashValid(info->getCash(), cashAdd, cashMinus);
    if (!ok)
        ENG_LOGW(kTag, "cash %d is more than its totals explain (+%lld -%lld)", info->getCash(),
                 static_cast<long long>(cashAdd), static_cast<long long>(cashMinus));
    return ok;
}

bool ConsumeManager::checkMoneyValid() const {
    const GlobalInfo* info = GameContext::globalInfo;
    if (!info) return true;
    const bool ok = isMoneyValid(info->getMoney(), moneyAdd, moneyMinus);
    if (!ok)
        ENG_LOGW(kTag, "money %d is more than its totals explain (+%lld -%lld)", info->getMoney(),
                 static_cast<long long>(moneyAdd), static_cast<long long>(moneyMinus));
    return ok;
}

// ---- Purchase record ------------------------------------------------------------

void ConsumeManager::addIAPRecorder(int storeId) {
    iaprec +=
        "|" + std::to_string(storeId) + "," + std::to_string(getLocalTime() + RECORD_TIME_OFFSET);
    // Unlike the totals, the record goes through the data center's own update call. It is sent
    // whole, with the old entries in front.
    DataCenter::instance()->updateGlobalConsumeRec("iaprec", eng::Value(iaprec));
    dispatch("REFRESH_BATTLEUI_LAYER");
}

bool ConsumeManager::checkIAPRecorder(int storeId) const {
    // The whole id must match: a part of one ("5002" in "50021", "0" in the
    // initial "0,0") is another product.
    bool found = false;
    forEachRecord(iaprec, [&](std::string_view id) {
        // Id 0 is refused because the starting entry would otherwise count as a purchase of it.
        if (std::optional<int> v = parseId(id); v && *v == storeId && storeId != 0) found = true;
    });
    return found;
}

int64_t ConsumeManager::getConsumeTotal() const {
    int64_t total = 0;
    // Each entry counts, so a product bought twice adds its cost twice. The cost is the one in the
    // shop table now, not one noted at purchase; a row without a cost adds nothing.
    forEachRecord(iaprec, [&](std::string_view id) {
        const eng::ValueMap& row =
            TemplateReader::getInstance()->getTemplateById("ShopData", std::string(id));
        if (const eng::Value* cost = row.find("cost")) total += cost->asInt64();
    });
    return total;
}

// ---- Pending orders -------------------------------------------------------------

void ConsumeManager::storeOrders(bool writeNow) {
    // The stored list is rebuilt from orders each time, so callers change orders before calling
    // this.
    std::vector<IAPOrderRecord> records;
    records.reserve(orders.size());
    for (const auto& o : orders) records.push_back({o->orderNO, o->shopID, o->payCode});
    DataCenter::instance()->updateGlobalIAPOrder(records, writeNow);
}

void ConsumeManager::addIAPOrder(const std::string& orderId, const std::string& storeIdText,
                                 const std::string& payCode) {
    if (!orderCheckOn()) {
        ENG_LOGI(kTag, "order %s of store id %s (%s) not recorded: this edition checks no orders",
                 orderId.c_str(), storeIdText.c_str(), payCode.c_str());
        return;
    }
    auto order = std::make_shared<IAPOrderData>();
    order->orderNO = orderId;
    order->shopID = storeIdText;
    order->payCode = payCode;
    orders.push_back(std::move(order));
    storeOrders(true);
}

std::optional<IAPOrderData> ConsumeManager::findIAPOrder(const std::string& orderId) const {
    // An empty id means the order being checked; if none is, nothing is found. The caller gets a
    // copy, so changing it does not touch the pending order.
    const std::string& id = orderId.empty() ? checkingOrderNo : orderId;
    if (id.empty()) return std::nullopt;
    for (const auto& o : orders)
        if (o->orderNO == id) return *o;
    return std::nullopt;
}

std::optional<IAPOrderData> ConsumeManager::findIAPOrderOfStore(int storeId) const {
    for (const auto& o : orders) {
        std::optional<int> id = parseId(o->shopID);
        // Several orders may be for one store id; the one added first is returned.
        if (id && *id == storeId) return *o;
    }
    return std::nullopt;
}

bool ConsumeManager::removeIAPOrder(const std::string& orderId, bool writeNow) {
    // A copy, so the id stays valid even if the caller's text belongs to an order erased below.
    const std::string id = orderId.empty() ? checkingOrderNo : orderId;
    if (id.empty()) return false;
    const auto same = [&](const std::shared_ptr<IAPOrderData>& o) { return o->orderNO == id; };
    const size_t before = orders.size();
    orders.erase(std::remove_if(orders.begin(), orders.end(), same), orders.end());
    // A settled order is never asked about again.
    checkQueue.erase(std::remove_if(checkQueue.begin(), checkQueue.end(), same), checkQueue.end());
    // An unknown id changes nothing in the stored list, so it is not written again.
    if (orders.size() == before) return false;
    storeOrders(writeNow);
    return true;
}

void ConsumeManager::deleteIAPOrder(int result, const std::string& orderId) {
    if (!orderCheckOn()) return;
    // Results 0 and 1 settle the order. After another result it stays stored, and as it has
    // already left the queue it is asked about again only after the next init. The removal comes
    // before checkingOrderNo is cleared, because an empty id is resolved through that field.
    if (result == 0 || result == 1) removeIAPOrder(orderId, true);
    // The answer for a fresh purchase arriving during the check leaves the
    // check waiting: an empty id must still name the order being checked.
    const bool aboutChecked =
        orderId.empty() || checkingOrderNo.empty() || orderId == checkingOrderNo;
    if (!aboutChecked) return;
    // checkIAPOrder returns at once while this is set, so it must be cleared before the next
    // question.
    checkingOrderNo.clear();
    checkIAPOrder();
}

void ConsumeManager::checkIAPOrder() {
    if (!orderCheckOn() || checkQueue.empty()) return;
    // One question at a time: the answer names the order being checked by an
    // empty id, and the pending store id is that order's.
    if (!checkingOrderNo.empty()) return;
    // Taken from the back: stored orders A, B, C are asked about as C, B, A.
    std::shared_ptr<IAPOrderData> order = checkQueue.back();
    checkQueue.pop_back();
    // Set before the platform is called, so that an answer with an empty id already finds its
    // order.
    checkingOrderNo = order->orderNO;
    int storeId = 0;
    // A shop id that is not a number is sent as store id 0; the order is still checked.
    if (std::optional<int> v = parseId(order->shopID)) storeId = *v;
    PlatformInterface::checkIAPOrder(order->orderNO, order->payCode, storeId);
}

// ---- Awards ---------------------------------------------------------------------

bool ConsumeManager::canTakeSailAward() const {
    std::vector<ItemCfg> items;
    for (int id : kSailAwardItems) items.push_back({id, 1});
    // The items are asked about as one list, not each on its own.
    return BagMgr::instance()->canAddItems(items);
}

void ConsumeManager::onBuySailAward() {
    std::string list;
    for (int id : kSailAwardItems) {
        // An item without room is logged and the loop goes on, so the others are still handed out.
        if (BagMgr::instance()->addItem(id, 1) == 0)
            ENG_LOGW(kTag, "sailing award: item %d found no room in the bag", id);
        if (!list.empty()) list += ",";
        list += Item::getName(id) + "*1";
    }
    // The award can also arrive outside a battle, when there is no button to refresh.
    if (GameContext::battleScene) {
        if (BattleUILayer* hud = GameContext::battleScene->getBattleUILayer())
            hud->updateRewardButtonShowState();
    }
    promptTip(languageText(TEXT_SAIL_AWARD) + ": " + list);
    dispatch("REFRESH_SAIL_REWARD_PANEL");
}

void ConsumeManager::onBuyGrowAward() {
    // This only announces the award and refreshes its panel; no item is handed out here.
    promptTip(languageText(TEXT_GROW_AWARD));
    dispatch("REFRESH_GROW_REWARD_PANEL");
}

}  // namespace zib
