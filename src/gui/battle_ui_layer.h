#pragma once
// The battle HUD of the battle scene.
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/scene.h"

namespace zib {

// not built yet: the battle HUD (bars, buttons, item log, boss gauges, the
// trial clock and the time meter); this layer keeps the last value each
// call gave it.
class BattleUILayer : public eng::Layer {
public:
    static BattleUILayer* create() { return eng::createAuto<BattleUILayer>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("BattleUILayer");
        return true;
    }
    // An empty stub: the HUD has no go hint to show.
    void enableGo(bool /*on*/) {}
    // In the home town or a safe level, the reward buttons' marks from the
    // award records and the purchase record; nothing meanwhile.
    void updateRewardButtonShowState() {}
    // The daily-gift button follows GameContext::giftFlag; meanwhile counted.
    void updateDailyButtonShowState() { ++dailyButtonUpdates; }
    // The month-card button and its mark; meanwhile counted.
    void updateCardButtonShowState() { ++cardButtonUpdates; }

    void setBossHp(int oldHp, int newHp, int maxHp, const std::string& name,
                   const std::string& icon, bool flag) {
        bossHp = newHp;
        bossMaxHp = maxHp;
        (void)oldHp, (void)name, (void)icon;
        bossBarFlag = flag;
    }
    void setHeroHp(float /*oldPercent*/, float newPercent) { heroHpPercent = newPercent; }
    // The first value is not read; the second is the hero's SP.
    void setHeroSp(int /*ignored*/, int sp) { heroSp = sp; }
    void updateHeroLv(bool /*flag*/) { ++heroLvUpdates; }
    // A line of the item log in the colour (the item's quality).
    void setEquipGetString(const std::string& text, eng::Color3B colour) {
        equipText = text;
        equipColour = colour;
    }
    // The hero's buff icons rebuilt.
    void updatePlayerBuff() { ++buffIconUpdates; }
    void updateTrialTime(float seconds) { trialTime = seconds; }
    void updateTimeMeter(float remaining) {
        meterRemaining = remaining;
        ++meterUpdates;
    }
    void reduceHpAnimation() { ++hpAnimationSteps; }
    // The boss's iron-body gauge, the boss bar, a full-screen colour flash.
    void showIronBodyValueGrp() { ironBodyShown = true; }
    void hideIronBodyValueGrp() { ironBodyShown = false; }
    void updateIronBodyPer(float percent) { ironBodyPercent = percent; }
    void setBossHpVisible(bool on) { bossHpVisible = on; }
    void playFadeEffect(eng::Color3B colour, float duration) {
        fadeColour = colour;
        fadeDuration = duration;
        ++fades;
    }
    // Seconds the equipment text has shown.
    float updateShowTime() const { return 0.0f; }
    void resetEquText() {}
    // The level's message (a survive level's wave, a hunt's kills), the
    // title's number (an endless level's wave), the level information reset
    // and the trial counters' visibility: kept meanwhile.
    void updateLevelMSG(int value) { levelMessage = value; }
    void setTitleNum(int value) { titleNum = value; }
    void resetInfo() { ++infoResets; }
    void changeTrialNumsVisible(bool on) { trialNumsVisible = on; }
    int levelMessage = 0;
    int titleNum = 0;
    int infoResets = 0;
    bool trialNumsVisible = true;

    int bossHp = 0;
    int bossMaxHp = 0;
    bool bossBarFlag = false;
    float heroHpPercent = 0.0f;
    int heroSp = 0;
    int dailyButtonUpdates = 0;
    int cardButtonUpdates = 0;
    int heroLvUpdates = 0;
    float trialTime = 0.0f;
    float meterRemaining = 0.0f;
    int meterUpdates = 0;
    int hpAnimationSteps = 0;
    bool ironBodyShown = false;
    float ironBodyPercent = 0.0f;
    bool bossHpVisible = false;
    eng::Color3B fadeColour;
    float fadeDuration = 0.0f;
    int fades = 0;
    std::string equipText;
    eng::Color3B equipColour;
    int buffIconUpdates = 0;
};

}  // namespace zib
