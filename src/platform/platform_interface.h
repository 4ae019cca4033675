#pragma once
// The native side of the bridge to the app's Java side, which owns what needs
// the phone: store login, real-name verification, payments, adverts, device
// identity and quitting. Outgoing calls are static Java methods of the
// activity class and of the engine's sound class, looked up through the
// engine's bridge by class, name and signature; a method the side does not
// offer is skipped without a message (the alternative signature is tried
// where there is one). The answers come back as the native callbacks of the
// bridge class, which registerNatives hands to the engine's bridge; the
// bridge runs them on the main thread, so they act on the game directly.
//
// Static members only. Main thread only, while an engine exists (without
// one every call is skipped).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zib {

class PlatformInterface {
public:
    PlatformInterface() = delete;

    // The channel when "config.properties" names none.
    static constexpr const char* kUnknownChannel = "unknow";
    static constexpr const char* kChannelKey = "ZD_CHANNEL_ID";
    static constexpr const char* kPropertiesFile = "config.properties";
    // The version of the bills document written with the device id.
    static constexpr int kBillsVersion = 10;

    // The device id from ReturnInfo; empty until then.
    static std::string deviceId_;
    // A copy of deviceId_ made by the first getIMEI.
    static std::string imei_;
    // Store id of the purchase in progress, -1 when none.
    static int currPayItemId_;
    // Order id of the last purchase started.
    static std::string currPayOrderId_;
    // The operator-store login has been offered (once per run).
    static bool zellLoginState;

    // ---- Native callbacks ---------------------------------------------------
    // Registers the handlers of the thirteen callbacks (SimsInfo, ...,
    // SendOrderInfo) with the engine's bridge, replacing earlier ones. Call
    // at launch, before the first call to the Java side. A callback whose
    // argument is missing or malformed is logged and ignored.
    static void registerNatives();
    static void unregisterNatives();

    // ---- Activity methods ---------------------------------------------------
    static void logRemote(const std::string& text, int level);
    // Asks for the device id; it arrives by ReturnInfo.
    static void getDeviceRequest();
    // Asks the Java side to quit; QuitInfo answers.
    static void quitRequest();
    // SoundInfo answers.
    static void getMusicEnable();
    // Asks for the operator kind; SimsInfo answers.
    static void setSIM();
    static void moreGame();
    // "()V" when offered, else "(I)V" with the login type (-1 on a retry);
    // LoginInfo answers.
    static void tryLogin(int loginType);
    // SendVerifiedInfo answers.
    static void checkVerfied();
    // The Java side's answer; 0 when the method is missing.
    static int getNetworkState();
    // The hero of the open archive with the caller code; nothing when no
    // hero is loaded.
    static void sendUserInfo(int caller);
    static void sendUserInfo(int heroId, const std::string& heroName, int heroLevel, int archive,
                             int caller);
    static void ADStart();
    // Only on channel "channel_zell", once per run.
    static void displayZellLogin();
    // Plays a rewarded advert of the kind; only on channel "brindo", which
    // alone answers with SendAdsPlayStart and SendAdsPlayEnd.
    static void unityAdStart(int kind);
    // Makes storeId the pending purchase, then asks about the order with
    // (order id, pay code, store id text), else (order id, pay code);
    // SendOrderInfo answers.
    static void checkIAPOrder(const std::string& orderId, const std::string& payCode, int storeId);
    // A plain payment: "pellowarnik" with (pay code, name, cost text) when
    // offered, else (code, name, cost text, store id, extra info).
    static void pay(int cost, const std::string& payCode, const std::string& name, int storeId);
    // A payment with an order check: the order is recorded first, then
    // "iapOrder" (order id, code, name, cost text, store id, extra info).
    static void iapOrder(const std::string& orderId, const std::string& payCode,
                         const std::string& name, int cost, int storeId);

    // ---- Sound-class methods ------------------------------------------------
    static void vibrateJNI(int64_t millis);
    static void vibrateWithPatternJNI(const std::array<int64_t, 4>& pattern, int repeat);
    static void cancelVibrateJNI();

    // ---- Native operations --------------------------------------------------
    static const std::string& getDeviceId() { return deviceId_; }
    // deviceId_, copied into imei_ when that is still empty.
    static const std::string& getIMEI();
    static void resetPayItemId() { currPayItemId_ = -1; }
    static void ADDown() {}
    // ReturnInfo: keeps the id, then writes the bills document of the open
    // archive with the channel of "config.properties" and saves.
    static void setDeviceId(const std::string& deviceId);

    // The channel a "config.properties" text names: the value of the line
    // whose key is ZD_CHANNEL_ID ("key=value", "key:value" or "key value"),
    // white space trimmed; kUnknownChannel when there is none or it is empty.
    static std::string channelFromProperties(std::string_view text);
    // The account ids the game accepts: 1 to 64 of [A-Za-z0-9_-], because the
    // id becomes part of file names and preference keys.
    static bool isValidAccountId(std::string_view id);

    // ---- Purchases --------------------------------------------------------
    // Every purchase starts here: on channel "channel_zell" after an OK of
    // the confirmation alert, elsewhere at once.
    static void startPay(int storeId);
    // The checks (one purchase at a time except on "plorn", a ShopData row
    // costing at least 1, the real-name cap), then a new open order, the
    // Java call (iapOrder with "orderCheck" "1", else pay) and the analytics
    // charge request. A refused purchase ends silently.
    static void doPay(int storeId);
    // The store id of an international-store product id; 0 for none.
    static int storeIdOfProduct(std::string_view productId);
    // A new order id: local seconds, store id and a number 0..99, no
    // separators; never one of an order still open.
    static std::string makeOrderId(int storeId);

    // ---- Payment results (the purchase flow's entry points) ------------------
    // Every open order is credited at most once, with the product it was
    // opened for; a result that names no open order credits nothing and is
    // logged. A result always closes the offer and ends the pending purchase.
    //
    // SendInfo: the result of the oldest open order of a plain payment (the
    // Java side answers them in order), or of the order-checked purchase in
    // progress (0 success).
    static void payCallBack(int result);
    // SendLostInfo: a purchase the Java side reports again; credited only as
    // the open order of that store id it settles.
    static void lostPayCallBack(int result, int storeId);
    // SendBrindoPayInfo: the result for a product id of the international
    // store; credited only when the product is the open order's.
    static void brindoPayCallBack(int result, const std::string& productId);
    // SendOrderInfo: the result for an order (empty: the order being
    // checked), then the consume manager's deleteIAPOrder.
    static void orderPayCallBack(int result, const std::string& orderId);

    // An open plain payment (the order-checked ones are the consume
    // manager's, kept in the archive).
    struct OpenOrder {
        std::string orderId;
        int storeId = 0;
    };
    static const std::vector<OpenOrder>& openOrders() { return openOrders_; }

    // Clears every static; for the end of an engine (tests run one per test).
    static void forget();

private:
    // Settles one order: credits storeId on result 0, closes the offer and
    // ends the pending purchase.
    static void settle(int result, const std::string& orderId, int storeId);
    static std::vector<OpenOrder> openOrders_;
};

}  // namespace zib
