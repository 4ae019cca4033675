#pragma once
// The game-analytics SDK as the game calls it: accounts, missions, virtual
// currency, item purchases and custom events. This stand-in reports nothing
// anywhere; every call goes to the Recorder. Main thread.
#include <map>
#include <string>

namespace tdga {

using EventParams = std::map<std::string, std::string>;

enum class AccountType { Anonymous = 0, Registered = 1, SocialNetwork = 2 };

class Account {
public:
    // The account reported from now on; the object lives for the process.
    static Account* setAccount(const std::string& accountId);
    void setAccountType(AccountType type);
    void setLevel(int level);
    const std::string& accountId() const { return id_; }

private:
    std::string id_;
};

class Mission {
public:
    static void onBegin(const std::string& missionId);
    static void onCompleted(const std::string& missionId);
    static void onFailed(const std::string& missionId, const std::string& cause);
};

class VirtualCurrency {
public:
    static void onChargeRequest(const std::string& orderId, const std::string& iapId,
                                double currencyAmount, const std::string& currencyType,
                                double virtualCurrencyAmount, const std::string& paymentType);
    static void onChargeSuccess(const std::string& orderId);
    static void onReward(double virtualCurrencyAmount, const std::string& reason);
};

class Item {
public:
    static void onPurchase(const std::string& item, int number, double price);
};

class Analytics {
public:
    // A custom event; null parameters send the event without any.
    static void onEvent(const std::string& eventId, const EventParams* params = nullptr);
    // The SDK's own id of this device.
    static std::string deviceId();
};

}  // namespace tdga
