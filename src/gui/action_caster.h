#pragma once
// The feedback caster: the one object through which every part of the game
// puts short-lived feedback on the screen. Damage numbers over units and the
// combo counter of the battle HUD; prompt texts and achievement toasts shown
// one at a time from their queues (the feedback layer drains them every
// frame); tips, the flow tip, the pulsing hands of the tutorial guides,
// one-shot frame animations, the combat-power roll; and the launchers of the
// alerts and the small pop-ups. A null parent means the shared feedback
// layer of the current scene (GameContext::getCastLayer).
//
// One per process, made on first use; init (once, at launch) makes the 30
// pooled labels of the small damage numbers, the stored actions and the
// number pictures. reset gives every engine object back, for the end of an
// engine. Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/nodes/animation.h"
#include "engine/nodes/label.h"
#include "gui/object_pool.h"

namespace eng {
class Action;
class CharMapLabel;
class Node;
class Sprite;
class Texture;
}  // namespace eng

namespace eng::ui {
class Text;
}

namespace zib {

class AlertPanel;
class ExchangePop;
class NetPromptPop;
class PopPanel;
class QuickSellPop;
class SelectSellPop;
class SimpleAlertPanel;
class Slot;

class ActionCaster {
public:
    using Callback = std::function<void()>;

    // The stored actions, always run as clones.
    static constexpr int ACTION_DAMAGE_MOVE = 0;
    static constexpr int ACTION_DAMAGE_FADE = 1;
    static constexpr int ACTION_COMBO_SCALE = 2;
    // The stored pictures (1 and 4 hold none).
    static constexpr int TEXTURE_DAMAGE = 0;
    static constexpr int TEXTURE_COMBO = 1;
    static constexpr int TEXTURE_COMBONUM = 2;
    static constexpr int TEXTURE_CRITICAL = 3;
    static constexpr int TEXTURE_CRITICAALNUM = 4;
    // The tag of a pooled damage label on screen, and the pool's size.
    static constexpr int DAMAGE_LABEL_TAG = 1517;
    static constexpr int DAMAGE_POOL_SIZE = 30;
    // Z orders inside the feedback layer.
    static constexpr int Z_ALERT = 1000;
    static constexpr int Z_PROMPT = 100001;
    static constexpr int Z_TOAST = 10000;
    static constexpr int Z_GUIDE_HAND = 10000;
    // A queued prompt waits until more than this has passed since the last.
    static constexpr float PROMPT_INTERVAL = 0.8f;
    static constexpr float TOAST_INTERVAL = 3.5f;

    static ActionCaster* instance();
    ActionCaster(const ActionCaster&) = delete;
    ActionCaster& operator=(const ActionCaster&) = delete;

    // At launch, once per engine: the label pool, the stored actions and
    // the number pictures.
    void init();
    bool isInited() const { return inited_; }

    // ---- Core and battle numbers ----------------------------------------
    // A fresh clone of the stored action; null for an id not stored.
    eng::Action* fetchAction(int id) const;
    eng::Texture* fetchTexture(int id) const;
    // Places the node (when a position is given), adds it to the parent
    // when it has none, runs a clone of the action (-1: none).
    void cast(eng::Node* node, eng::Node* parent, int actionId, const eng::Vec2* position, int z);
    // A gold text that rises 120 and fades out over 1.2 s.
    void castLang(const std::string& text, eng::Node* parent, eng::Vec2 position, int z);
    // Nothing below 1. A critical hit gets a new label 100 above the point;
    // any other takes a pooled label that jumps 75-91 sideways in the
    // direction (+1 or -1) and returns to the pool 0.5 s later: with all 30
    // in flight the number is dropped.
    void castDamage(int value, eng::Node* parent, bool critical, bool hero, eng::Vec2 position,
                    int direction);
    // The second style of the small numbers (a shadow, a longer jump).
    void newCastDamage(eng::Node* parent, int direction, int value);
    // The combo counter on the battle HUD; remove takes it off.
    void castCombo(int count, bool remove);

    // ---- Prompts and toasts ---------------------------------------------
    // A prompt at once: a gold text over the middle of the screen that rises
    // and fades, gone 1.9 s later; with back on a "Common/lang.png" plate.
    void castPrompt(const std::string& text, eng::Node* parent, bool withBack, bool large);
    // At once while a battle is paused (its feedback layer is paused too);
    // otherwise queued: the feedback layer shows one per 0.8 s.
    void castPromptTips(const std::string& text);
    // Kept until popAllPrompt, which passes them on in order.
    void addPrompt(const std::string& text);
    void popAllPrompt();
    // Forgets the kept prompts unshown.
    void resetPromptVec();
    // show false queues the achievement toast (one per 3.5 s); true slides
    // it in at once.
    void achComAct(const std::string& text, bool show, eng::Node* parent);
    // The feedback layer's per-frame step: the next prompt and toast.
    void updatePromptTips(float dt);
    // Before every scene change: the prompt queue (with all, the toast queue
    // too) goes, the combo counter is dropped, and damage labels still in
    // flight return to the pool.
    void clearPrompt(bool all);
    // The language text of error codes 1 to 11 as a prompt on the running
    // scene; other codes show nothing.
    void castErrorPrompt(int code, int unused);
    static int errorLanguageId(int code);

    // ---- Tips -----------------------------------------------------------
    // A tip on the dialog picture; auto close removes it after 1 s, else the
    // first touch anywhere does.
    void showTipsWithBg(const std::string& text, eng::Node* parent, bool autoClose);
    // The one flow tip, beside the point (world space), kept on screen.
    void showFlowTip(const std::string& text, eng::Vec2 point);
    void hideFlowTips(bool remove);
    eng::ui::Text* flowTip() const { return flowTip_.get(); }

    // ---- Guide hands, animations, kept nodes ----------------------------
    // The pulsing hand of a guide step at the position, on the parent (null:
    // the offer overlay, else the feedback layer); a hand the id had before
    // leaves the screen. Null when the content has no such guide step or no
    // "guide_hand" skeleton.
    eng::Node* castGuideHand(int guideId, int type, eng::Vec2 position, eng::Node* parent);
    // Takes the hand off the screen; clearGuideHands forgets it.
    void freeGuideHand(int guideId);
    void clearGuideHands();
    void visibleGuideHands(bool visible);
    eng::Node* guideHand(int guideId) const;
    // Plays name0.png .. name(count-1).png (from name.plist) once at the
    // position; with keep, clearFrameAnimation can cut it short.
    void castFrameAnimation(const std::string& name, eng::Node* parent, int count,
                            float secondsPerFrame, eng::Vec2 position, int z, bool keep);
    void clearFrameAnimation();
    // Nothing in the game fills the animation map: always null.
    const eng::Animation* fetchAnimation(const std::string& name) const;
    // Keeps the node alive until the next performDelay (the next battle
    // frame; outside battles, the feedback layer's next frame).
    void pushDelayNode(eng::Node* node);
    void performDelay();
    // The combat-power roll of a gain (not during a plot); a gain while a
    // roll still runs adds to it.
    void powerAddAct(int oldPower, int newPower);
    void castItemLevelupFeedback(const std::string& spriteName, float scale);
    // Shows nothing.
    void castPic(eng::Node* parent, int pictureId, eng::Vec2 position, int z);

    // ---- Launchers --------------------------------------------------------
    // The alerts at z 1000 at minus the content origin; they return the
    // alert (owned by its parent), null without a parent to show it on.
    AlertPanel* showAlert(eng::Node* parent, const std::string& text, Callback ok, Callback cancel);
    SimpleAlertPanel* showSimpleAlert(eng::Node* parent, const std::string& text, Callback ok);
    void showPetSoulPanel(eng::Node* parent, Callback exchanged, Callback cancel);
    void showTrialExchangePanel(eng::Node* parent, Callback exchanged, Callback cancel);
    // Onto the pop-up layer, at least 2 rows.
    void castItemResultPanel(const std::vector<std::vector<int>>& items, int perRow, bool flag,
                             std::function<void(PopPanel*)> onClose);
    void showFishingProgress(eng::Node* parent, float fishWidth, float treasureWidth, float speed,
                             float time);
    // The wait for the server clock on the parent, covering the screen;
    // exactly one of the two callbacks runs (NetPromptPop).
    NetPromptPop* showNetPromptPop(eng::Node* parent, Callback success, Callback failure);
    // The exchange pop-up on the parent at z 30, filled and shown
    // (ExchangePop::setExchangeInfo).
    ExchangePop* showExchange(const std::string& icon, float rate, std::function<void(int)> confirm,
                              Callback cancel, eng::Node* parent, int maxNum, int minNum, int step,
                              const std::string& title);
    // The colour choice of a quick sale (kind 2: decompose), on the pop-up
    // layer.
    QuickSellPop* showQuickSell(int kind, std::function<void(PopPanel*)> onClose);
    // The count to sell of a slot, on the feedback layer at z -1.
    SelectSellPop* showSelectSell(Slot* slot, std::function<void(PopPanel*)> onClose);

    // ---- For observers ----------------------------------------------------
    // The latest prompt texts asked for (shown at once, queued or kept for
    // later), oldest first; at most PROMPT_LOG_SIZE.
    static constexpr size_t PROMPT_LOG_SIZE = 256;
    const std::vector<std::string>& promptLog() const { return promptLog_; }
    size_t queuedPrompts() const { return promptQueue_.size(); }
    size_t queuedToasts() const { return toastQueue_.size(); }
    const std::vector<std::string>& keptPrompts() const { return deferredPrompts_; }
    const ObjectPool<eng::Label>& labelPool() const { return labelPool_; }
    int comboTier() const { return comboTier_; }
    eng::Node* comboBack() const { return comboBack_.get(); }
    eng::CharMapLabel* comboNumber() const { return comboNumber_.get(); }
    size_t delayedNodes() const { return delayNodes_.size(); }
    size_t keptFrameSprites() const { return frameSprites_.size(); }

    // Gives back every engine object the caster holds and forgets its
    // queues; for the end of an engine. init may follow.
    void reset();

private:
    ActionCaster() = default;

    eng::Label* makeDamageLabel() const;
    void recordPrompt(const std::string& text);
    // castPrompt without the record (a queued or kept prompt was recorded
    // when it was asked for).
    void showPrompt(const std::string& text, eng::Node* parent, bool withBack, bool large);
    // Pooled labels on screen go back to the pool.
    void reclaimLabels();
    void showToast(const std::string& text, eng::Node* parent);

    bool inited_ = false;
    eng::RefPtr<eng::Node> comboBack_;
    eng::RefPtr<eng::CharMapLabel> comboNumber_;
    std::map<int, eng::RefPtr<eng::Texture>> textures_;
    std::map<int, eng::RefPtr<eng::Action>> actions_;
    std::map<std::string, eng::Animation> animations_;
    std::map<int, eng::RefPtr<eng::Node>> guideHands_;
    // Freed hands, until clearGuideHands forgets them (by node, so a new
    // hand of the same id survives).
    std::vector<std::pair<int, eng::Node*>> freedHands_;
    std::deque<std::string> promptQueue_;
    std::deque<std::string> toastQueue_;
    eng::RefVector<eng::Sprite> frameSprites_;
    eng::RefVector<eng::Node> delayNodes_;
    float promptTimer_ = 0;
    float toastTimer_ = 0;
    eng::RefPtr<eng::ui::Text> flowTip_;
    // Each label is retained by the caster while in either list.
    ObjectPool<eng::Label> labelPool_{DAMAGE_POOL_SIZE, false};
    std::vector<std::string> deferredPrompts_;
    // The highest combo threshold below the count (-1 before any).
    int comboTier_ = -1;
    std::vector<std::string> promptLog_;
};

}  // namespace zib
