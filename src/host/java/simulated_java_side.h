#pragma once
// The app's Java side as this machine plays it: the activity class and the
// engine's sound class with the static methods the game calls, each offering
// the signatures it is told to (by default the first one listed), and
// answers that arrive as native callbacks on the main thread a set number of
// frames later. Answers come from settings: a JSON file (the host's --java
// option) or set by tests, which can also fire any callback directly.
//
// Every call it receives and every answer it sends is in its call log
// (channel "javaside"); vibration and the device id are under "device".
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/call_log.h"
#include "engine/java/java_side.h"

namespace host {

class SimulatedJavaSide final : public eng::java::JavaSide {
public:
    struct Settings {
        // Frames between a call and its answer.
        int answerFrames = 1;
        // Sent unasked as ReturnInfo this many frames after the side is
        // connected (the host connects it right before launching the
        // application); negative: never.
        std::string deviceId = "sim-device-0001";
        int deviceIdFrames = 2;
        // getSimType -> SimsInfo
        std::string simType = "0";
        // tryLogin -> LoginInfo
        std::string accountId = "simplayer_01";
        // checkVerfied -> SendVerifiedInfo
        int32_t verifiedAge = 18;
        // pellowarnik and iapOrder: the result text, and which callback
        // answers ("SendInfo", "SendOrderInfo", "SendLostInfo",
        // "SendBrindoPayInfo" or "none").
        std::string payResult = "0";
        std::string pellowarnikAnswer = "SendInfo";
        std::string iapOrderAnswer = "SendOrderInfo";
        // The product id of a SendBrindoPayInfo answer (the international
        // store names products, not store ids).
        std::string brindoProductId = "com.quillorn.tarnoquelu_6";
        // The store id of a SendLostInfo answer when the call carried none.
        std::string lostStoreId = "0";
        // checkIAPOrder -> SendOrderInfo
        std::string orderCheckResult = "0";
        // playAds -> SendAdsPlayStart, then after adsFrames SendAdsPlayEnd
        std::string adsEndCode = "0";
        int adsFrames = 30;
        // quitGame -> QuitInfo
        std::string quitFlag = "1";
        // getMusicEnabled -> SoundInfo
        std::string soundFlag = "1";
        // getNetworkState's result
        int32_t networkState = 1;
    };

    struct Vibration {
        enum class Kind { Once, Pattern, Cancel } kind = Kind::Once;
        int64_t millis = 0;
        eng::java::LongArray pattern;
        int32_t repeat = 0;
        uint64_t frame = 0;
    };

    SimulatedJavaSide();

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // Applies a JSON object of settings (the names of Settings, and "offers":
    // {"method": ["signature", ...] or "all"}). Unknown names and values of
    // the wrong type are logged and skipped; false (nothing applied) when the
    // text is not a JSON object.
    bool applySettingsJson(std::string_view json);
    bool loadSettings(const std::string& path);

    // The signatures a method offers (replacing what it offered); a method
    // the side does not know is added.
    void offer(const std::string& className, const std::string& method,
               std::vector<std::string> signatures);
    // Every signature listed for the method, or none.
    void offerAll(const std::string& className, const std::string& method);
    void offerNone(const std::string& className, const std::string& method);
    std::vector<std::string> offered(const std::string& className, const std::string& method) const;

    // Sends a callback as the Java side would (any name, any arguments), on
    // the main thread, frames after now (0: the next drain). Thread-safe;
    // dropped while not connected.
    void fire(std::string name, eng::java::Args args, int frames = 0);

    const std::vector<Vibration>& vibrations() const { return vibrations_; }
    eng::CallLog& log() { return log_; }
    const eng::CallLog& log() const { return log_; }

    // JavaSide
    void connect(eng::java::NativePoster poster) override;
    void disconnect() override;
    bool offers(const std::string& className, const std::string& method,
                const std::string& signature) const override;
    int32_t invoke(const std::string& className, const std::string& method,
                   const std::string& signature, const eng::java::Args& args) override;

private:
    struct MethodInfo {
        std::vector<std::string> listed;
        std::vector<std::string> offered;
    };
    using Key = std::pair<std::string, std::string>;

    void answer(const char* callback, eng::java::Args args, int frames);
    void answerPayment(const std::string& how, const std::string& orderId,
                       const std::string& storeId);
    MethodInfo* findMethod(const std::string& method);

    Settings settings_;
    std::map<Key, MethodInfo> methods_;
    std::vector<Vibration> vibrations_;
    eng::CallLog log_;
    mutable std::mutex posterMutex_;
    eng::java::NativePoster poster_;
};

}  // namespace host
