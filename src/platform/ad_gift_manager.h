#pragma once
// Rewarded adverts: why the advert now playing was started, its end reported
// to the screens, and the daily reset of the revives by advert. An advert's
// end rewards once, and only an advert that playAD started. One per process.
// Main thread only.

namespace zib {

class ADGiftManager {
public:
    static constexpr int AD_GIFT = 10;
    static constexpr int AD_REVIVE = 11;

    static ADGiftManager* getInstance();
    static ADGiftManager* instance() { return getInstance(); }
    ADGiftManager(const ADGiftManager&) = delete;
    ADGiftManager& operator=(const ADGiftManager&) = delete;

    // Remembers the purpose and asks the Java side to play an advert.
    void playAD(int kind);
    // The Java side's end of an advert: code 0 of an advert started by playAD
    // sends "ON_AD_EDN_CALLBACK" (gift) or "ON_AD_REVIVE_CALLBACK" (revive)
    // once; anything else, or a repeated end, does nothing.
    void onADEnd(int code);
    // At every hero selection: a new day (UTC+8) sets "revivecount" to 0.
    void refreshState();

    // 0 when no advert is playing.
    int adType = 0;
    // Forgets the advert in flight (the end of an engine).
    void reset() { adType = 0; }

private:
    ADGiftManager() = default;
};

}  // namespace zib
