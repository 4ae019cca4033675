#pragma once
// The battle HUD: the hero's level, hit-point bar and SP pips, the stacked
// boss bar with its hurt animation, the boss's iron-body gauge, the
// time-limit meter, the trial counters and weapon pieces, the wave title, the
// buff icons and the mini map, a colour flash, the level-up effect, the gift
// and reward buttons of the home town and the safe levels, the pause button
// and the back key, and (option visualbox) a small text log.
//
// Every child it receives takes the HUD's scheduler (the game scheduler), and
// so do the layout's nodes it animates: its animations stop with the battle.
// Main thread only.
#include <array>
#include <list>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"

namespace eng {
class ColorLayer;
class CustomListener;
class Event;
class KeyListener;
class ProgressNode;
enum class Key : int;
namespace ui {
class Image;
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

class BuffSprite;
class MiniMap;

class BattleUILayer : public eng::Layer {
public:
    static constexpr const char* kLayout = "BattleUILayer.ExportJson";
    // The drained bar shows entry i, the bar behind it entry (i + 1) mod 6.
    static const std::array<std::string, 6> hpBarImageList;

    // One boss-damage step waiting for its animation.
    struct HurtList {
        int crossed = 0;  // whole bars the damage emptied
        int newHp = 0;
        int oldHp = 0;
    };

    // Autoreleased; null when the layer cannot be made.
    static BattleUILayer* create() { return eng::createAuto<BattleUILayer>(); }
    bool init() override;
    ~BattleUILayer() override;

    using eng::Node::addChild;
    void addChild(eng::Node* child, int localZ, int tag) override;
    void addChild(eng::Node* child, int localZ, const std::string& name) override;

    // Every battle frame: the buff icons' refresh and the mini map.
    void update(float dt) override;

    // ---- The hero ---------------------------------------------------------
    void setHeroHp(float oldPercent, float newPercent);
    // The first value is not read; pips 1..sp show lit.
    void setHeroSp(int ignored, int sp);
    // "TxtLevel" from the profile, with the level-up effect when asked.
    void updateHeroLv(bool withEffect);
    // The hero's buffs changed: the icons follow (refreshed every 10 frames).
    void updatePlayerBuff();
    void updatePlayerBuffCD();
    void sortPlayerBuffs();
    // World position of the hero's portrait button.
    eng::Vec2 getHeadScreenPos() const;

    // ---- The boss ---------------------------------------------------------
    // The flag: 10000 hit points per bar above 9999 (else one bar).
    void setBossHp(int oldHp, int newHp, int maxHp, const std::string& name,
                   const std::string& icon, bool perBar);
    // Once per battle frame: starts the next queued hurt step.
    void reduceHpAnimation();
    void setBossHpVisible(bool visible);
    void changeTrialNumsVisible(bool visible);
    void showIronBodyValueGrp();
    void hideIronBodyValueGrp();
    void updateIronBodyPer(float value);

    // ---- Effects, clocks and counters -------------------------------------
    void playFadeEffect(eng::Color3B colour, float duration);
    void updateTimeMeter(float remaining);
    void updateTrialTime(float seconds);
    void updateTrialNums();
    void updateTrialMagicItems();
    void resetInfo() { updateTrialMagicItems(); }
    void setTitleNum(int number);
    void updateLevelMSG(int value);

    // ---- Buttons ----------------------------------------------------------
    void updateDailyButtonShowState();
    void updateCardButtonShowState();
    void updateRewardButtonShowState();
    void initLevelType();
    void changeVisibleInGuide();
    void setBackKeyNavigate();
    void onBackKeyNavigate(eng::Key key, eng::Event* event);

    // ---- The diagnostic log (option visualbox) ----------------------------
    void setEquipGetString(const std::string& text, eng::Color3B colour);
    void setBuffString(const std::string& text);
    // Frames since the last log line.
    int updateShowTime();
    void resetEquText();

    // Nothing to show.
    void enableGo(bool /*on*/) {}
    void enableBossWarning() {}
    void updateHeroHp() {}

    // ---- What the HUD shows (for its callers and tests) --------------------
    eng::ui::Widget* root() const { return root_; }
    eng::ProgressNode* bossBar() const { return bossBar_; }
    eng::ProgressNode* ironGauge() const { return ironGauge_; }
    float ironPercent() const { return ironPercent_; }
    int bossMaximum() const { return bossMax_; }
    bool bossPerBar() const { return bossPerBar_; }
    int barIndex() const { return barIndex_; }
    size_t queuedHurts() const { return hurtQueue_.size(); }
    bool isHurtRunning() const { return !runningHurt_.empty(); }
    // The step time of the last hurt step started.
    float lastStepTime() const { return lastStepTime_; }
    eng::Node* buffRow() const { return buffRow_; }
    int buffCountdown() const { return buffCountdown_; }
    MiniMap* miniMap() const { return miniMap_; }
    eng::ColorLayer* flashLayer() const { return flash_; }
    bool isMeterBlinking() const { return blinking_; }
    const std::vector<eng::ui::Image*>& spPips() const { return pips_; }

private:
    // The named widget below parent; a missing one is logged (optional ones
    // quietly skipped).
    template <typename T = eng::ui::Widget>
    T* widget(eng::Node* parent, const char* name, bool optional = false) const;
    // Runs the node's actions on the HUD's scheduler.
    void adopt(eng::Node* node) const;
    void initHeroBlock(int levelType, bool fishing);
    void initButtons();
    void initBossBlock();
    void initIronBlock();
    void initDiagnostics();
    bool atHomeOrSafe() const;
    int hpPerBar(int maximum, bool perBar) const;
    void showBarCount(int bars);
    void clearHurts();

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* grpHero_ = nullptr;
    eng::ui::Text* txtLevel_ = nullptr;
    eng::ui::Widget* barHeroHp_ = nullptr;
    eng::ui::Widget* grpHeroTrial_ = nullptr;
    eng::ui::Text* txtLife_ = nullptr;
    eng::ui::Widget* grpTrialClock_ = nullptr;
    eng::ui::Text* txtTrialTime_ = nullptr;
    eng::ui::Widget* grpSegment_ = nullptr;
    eng::ui::Widget* btnGift_ = nullptr;
    eng::ui::Widget* btnCard_ = nullptr;
    eng::ui::Widget* btnFirstGift_ = nullptr;
    eng::ui::Widget* btnSailGift_ = nullptr;
    eng::ui::Widget* btnGrowGift_ = nullptr;
    eng::ui::Widget* btnAds_ = nullptr;
    eng::ui::Widget* btnHero_ = nullptr;
    eng::ui::Widget* grpBoss_ = nullptr;
    eng::ui::Image* barBossBack_ = nullptr;
    eng::ui::Image* imgBossIcon_ = nullptr;
    eng::ui::Text* txtBossName_ = nullptr;
    eng::ui::Text* txtBarNum_ = nullptr;
    eng::ui::Widget* grpCenterTop_ = nullptr;
    eng::ui::Widget* btnStop_ = nullptr;
    eng::ui::Widget* grpCenterTxt_ = nullptr;
    eng::ui::Text* txtTime_ = nullptr;
    eng::ui::Widget* imgMiniMap_ = nullptr;
    eng::ui::Widget* grpIron_ = nullptr;

    eng::Node* giftBadge_ = nullptr;
    eng::Node* cardBadge_ = nullptr;
    std::vector<eng::ui::Image*> pips_;
    eng::ProgressNode* bossBar_ = nullptr;
    eng::Node* buffRow_ = nullptr;
    MiniMap* miniMap_ = nullptr;
    eng::ProgressNode* ironGauge_ = nullptr;
    skel::SkeletonNode* ironDot_ = nullptr;
    float ironPercent_ = 100.0f;
    eng::ColorLayer* flash_ = nullptr;

    std::list<HurtList> hurtQueue_;
    std::list<HurtList> runningHurt_;
    int bossMax_ = 0;
    bool bossPerBar_ = true;
    int barIndex_ = 0;
    float lastStepTime_ = 0.0f;
    int buffCountdown_ = 0;
    // The meter's blink belongs to this HUD: a battle that ends while its
    // meter blinks must not keep the next battle's meter from blinking.
    bool blinking_ = false;

    // The diagnostic log: the buff strings and five rows of two texts.
    eng::ui::Text* buffText_ = nullptr;
    std::array<eng::ui::Text*, 5> logText_{};
    std::array<eng::ui::Text*, 5> logMark_{};
    int framesSinceLog_ = 0;

    eng::KeyListener* backKeys_ = nullptr;
    bool trialListeners_ = false;
};

}  // namespace zib
