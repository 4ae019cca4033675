#pragma once
// The bookkeeping of one archive's spending and real-money purchases:
// - running totals of gold (money) and diamonds (cash) gained and spent, from
//   which the wallet checks tell a wallet changed outside the game when the
//   archive opens;
// - the purchase record "iaprec": every credited store id with its time;
// - the pending store orders of an edition that checks orders with its server
//   ("orderCheck" "1"), kept in "G_IAPOrder" until the Java side settles them;
// - the effects of the sailing and growth awards.
//
// Totals and checks are computed in 64 bits. Orders are shared between the
// order list and the check queue, so removing one from the list never leaves
// the queue holding a dead order.
//
// One per process (instance); init reloads it from the opened archive at
// every hero selection. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zib {

// A store order waiting for the Java side's verdict.
struct IAPOrderData {
    std::string orderNO;
    // Decimal store id.
    std::string shopID;
    // The product code sent to the Java side.
    std::string payCode;
};

class ConsumeManager {
public:
    static constexpr int SAIL_AWARD_ID = 50020;
    static constexpr int GROW_AWARD_ID = 50021;
    // Every new archive starts with this much gold, outside the totals.
    static constexpr int64_t START_MONEY = 5000;
    // A wallet may hold this much more than its totals explain.
    static constexpr int64_t CASH_TOLERANCE = 500;
    static constexpr int64_t MONEY_TOLERANCE = 10000;
    // Purchase times are stored in UTC+8.
    static constexpr int64_t RECORD_TIME_OFFSET = 28800;

    static ConsumeManager* instance();
    ConsumeManager(const ConsumeManager&) = delete;
    ConsumeManager& operator=(const ConsumeManager&) = delete;

    // Reads "G_ConsumeRec" of the open archive; with "orderCheck" "1" the
    // orders of "G_IAPOrder" replace the pending ones (and the check queue),
    // in their saved order. Without an open archive everything is emptied.
    void init();
    // Forgets everything (the end of an engine).
    void reset();

    // Every change of the account's money / cash; 0 does nothing. The
    // changed total is written into "G_ConsumeRec" (stored at the next flush).
    void updateMoneyTotal(int64_t delta);
    void updateCashTotal(int64_t delta);
    // A spend given back (amount above 0) leaves the spent total; it is no
    // gain. Past what was spent (a spend the totals never saw) the rest
    // counts as gained, so the wallet checks still hold.
    void refundMoneyTotal(int64_t amount);
    void refundCashTotal(int64_t amount);

    // The wallet checks of the open archive's account (valid without one).
    bool checkCashValid() const;
    bool checkMoneyValid() const;
    // The rules themselves: the wallet may exceed what the totals explain by
    // less than the tolerance; a wallet below them is always valid.
    static bool isCashValid(int64_t cash, int64_t added, int64_t spent);
    static bool isMoneyValid(int64_t money, int64_t added, int64_t spent);

    // Appends storeId with the time to the purchase record, stores it at
    // once, then sends "REFRESH_BATTLEUI_LAYER".
    void addIAPRecorder(int storeId);
    // Whether the record holds exactly this store id.
    bool checkIAPRecorder(int storeId) const;
    // The sum of the ShopData costs of the recorded purchases.
    int64_t getConsumeTotal() const;

    // Pending orders; only with "orderCheck" "1", otherwise they do nothing.
    // addIAPOrder appends an order (not to the check queue) and stores
    // "G_IAPOrder" at once.
    void addIAPOrder(const std::string& orderId, const std::string& storeIdText,
                     const std::string& payCode);
    // The Java side's verdict on an order (empty: the one being checked):
    // results 0 and 1 remove every order of that id (storing the list when
    // one went); any result for the order being checked (or while none is)
    // ends the check and asks about the next order.
    void deleteIAPOrder(int result, const std::string& orderId);
    // Asks the Java side about the last queued order, unless one is being
    // asked about already.
    void checkIAPOrder();
    // Removes the order without asking on; with writeNow false the list is
    // only marked for the next flush. True when one was removed.
    bool removeIAPOrder(const std::string& orderId, bool writeNow);
    // The pending order of that id (empty: the one being checked).
    std::optional<IAPOrderData> findIAPOrder(const std::string& orderId) const;
    // The oldest pending order of that store id.
    std::optional<IAPOrderData> findIAPOrderOfStore(int storeId) const;

    // The effects of buying the sailing and growth awards.
    void onBuySailAward();
    void onBuyGrowAward();
    // Whether the bags take the sailing award's goods; its purchase does not
    // start when they do not, so it is never paid for and dropped.
    bool canTakeSailAward() const;

    const std::string& getIaprec() const { return iaprec; }
    int64_t getCashAdd() const { return cashAdd; }
    int64_t getCashMinus() const { return cashMinus; }
    int64_t getMoneyAdd() const { return moneyAdd; }
    int64_t getMoneyMinus() const { return moneyMinus; }
    size_t orderCount() const { return orders.size(); }
    size_t queuedCount() const { return checkQueue.size(); }
    const std::string& getCheckingOrderNo() const { return checkingOrderNo; }

    // Whether this edition checks orders ("orderCheck" "1").
    static bool orderCheckOn();

private:
    ConsumeManager() = default;
    void storeOrders(bool writeNow);

    std::string iaprec = "0,0";
    int64_t cashAdd = 0;
    int64_t cashMinus = 0;
    int64_t moneyAdd = 0;
    int64_t moneyMinus = 0;
    std::vector<std::shared_ptr<IAPOrderData>> orders;
    std::vector<std::shared_ptr<IAPOrderData>> checkQueue;
    std::string checkingOrderNo;
};

}  // namespace zib
