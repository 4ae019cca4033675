#pragma once
// The game's thin layer over the analytics SDK for custom events, and the
// empty level and payment hooks. The SDK's account, mission, currency and item
// calls are made directly at their call sites (sdk/tdga.h).
#include <map>
#include <string>

namespace zib {

class TalkingDataGAProxy {
public:
    using Params = std::map<std::string, std::string>;

    // Sends a custom event with a copy of params; an empty or null map sends
    // the event without parameters.
    static void onTDEvent(const std::string& name, const Params* params = nullptr);
    static void onTDEvent(const std::string& name, const Params& params) {
        onTDEvent(name, &params);
    }
    // The same send; kept for callers of the older name.
    static void onLogEvent(const std::string& name, const Params* params = nullptr);

    // The stored event record of the current account under name.
    static int getTDEventRecord(const std::string& name);

    // Hooks with nothing to do: levels and payments are reported at their call
    // sites through the SDK.
    static void pay() {}
    static void startLevel(int /*levelId*/) {}
    static void finishLevel(int /*levelId*/) {}
    static void failLevel(int /*levelId*/) {}
};

}  // namespace zib
