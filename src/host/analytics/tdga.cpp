/*
 * Implements the analytics SDK's interface by turning its reporting calls into a dotted name and a
 * JSON object of arguments, passed to the Recorder. Nothing is sent from here, and the account is
 * the one piece of state kept between calls. Asking for the device id reads the Recorder without
 * adding a call.
 */
#include "sdk/tdga.h"

#include "host/analytics/analytics_recorder.h"

namespace tdga {
namespace {

// Takes the builder by reference: the temporary made by a chain of add calls lives until the full
// statement ends, after str() has copied its text.
void record(const char* call, const JsonArgs& args) {
    Recorder::instance().record(call, args.str());
}

const char* typeName(AccountType type) {
    switch (type) {
        case AccountType::Anonymous:
            return "anonymous";
        case AccountType::Registered:
            return "registered";
        case AccountType::SocialNetwork:
            return "social";
    }
    // Reached when the value matches no enumerator, such as an integer cast to the type.
    return "unknown";
}

}  // namespace

Account* Account::setAccount(const std::string& accountId) {
    // One object serves every call and is owned here, so callers must not delete the pointer.
    // After setAccount("a") and then setAccount("b"), the pointer from the first call also reports
    // "b".
    static Account account;
    account.id_ = accountId;
    record("account.set", JsonArgs().add("accountId", accountId));
    return &account;
}

void Account::setAccountType(AccountType type) {
    // Uses the id held at this moment, so a later setAccount does not alter entries already
    // recorded.
    record("account.type", JsonArgs().add("accountId", id_).add("type", typeName(type)));
}

void Account::setLevel(int level) {
    record("account.level", JsonArgs().add("accountId", id_).add("level", level));
}

void Mission::onBegin(const std::string& missionId) {
    record("mission.begin", JsonArgs().add("missionId", missionId));
}

void Mission::onCompleted(const std::string& missionId) {
    record("mission.completed", JsonArgs().add("missionId", missionId));
}

void Mission::onFailed(const std::string& missionId, const std::string& cause) {
    record("mission.failed", JsonArgs().add("missionId", missionId).add("cause", cause));
}

void VirtualCurrency::onChargeRequest(const std::string& orderId, const std::string& iapId,
                                      double currencyAmount, const std::string& currencyType,
                                      double virtualCurrencyAmount,
                                      const std::string& paymentType) {
    record("currency.chargeRequest", JsonArgs()
                                         .add("orderId", orderId)
                                         .add("iapId", iapId)
                                         .add("currencyAmount", currencyAmount)
                                         .add("currencyType", currencyType)
                                         .add("virtualCurrencyAmount", virtualCurrencyAmount)
                                         .add("paymentType", paymentType));
}

void VirtualCurrency::onChargeSuccess(const std::string& orderId) {
    record("currency.chargeSuccess", JsonArgs().add("orderId", orderId));
}

void VirtualCurrency::onReward(double virtualCurrencyAmount, const std::string& reason) {
    record("currency.reward",
           JsonArgs().add("virtualCurrencyAmount", virtualCurrencyAmount).add("reason", reason));
}

void Item::onPurchase(const std::string& item, int number, double price) {
    // number takes the int overload and price the double one; a price of 6.0 is still written as
    // 6.
    record("item.purchase", JsonArgs().add("item", item).add("number", number).add("price", price));
}

void Analytics::onEvent(const std::string& eventId, const EventParams* params) {
    JsonArgs args;
    args.add("eventId", eventId);
    // A null params leaves the member out, while an empty map is recorded as "params":{}, so the
    // two stay distinguishable.
    if (params) args.add("params", *params);
    record("event", args);
}

std::string Analytics::deviceId() {
    return Recorder::instance().deviceId();
}

}  // namespace tdga
