#pragma once
// The feedback caster: prompts, tips and alerts over the current scene. One
// per process, made on first use. Main thread only.
//
// not built yet: damage numbers, combo counts, the prompt queue and its
// labels, frame animations, guide hands and the small pop-ups. Prompts and
// damage numbers are logged and kept in lists; alerts are plain panels whose
// buttons are tap areas.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace zib {

class ActionCaster {
public:
    using Callback = std::function<void()>;

    static ActionCaster* instance();
    ActionCaster(const ActionCaster&) = delete;
    ActionCaster& operator=(const ActionCaster&) = delete;

    // At launch, once.
    void init();

    // A floating prompt at the parent (the shared feedback layer when null).
    void castPrompt(const std::string& text, eng::Node* parent, bool flag1, bool flag2);
    // A prompt shown at once while the battle is paused, otherwise queued.
    void castPromptTips(const std::string& text);
    // A prompt kept for later: popAllPrompt shows the kept ones in order.
    // not built yet: the deferred list; meanwhile shown at once with
    // castPromptTips, and popAllPrompt has nothing to show.
    void addPrompt(const std::string& text);
    void popAllPrompt();
    // not built yet: the achievement-complete animation with the text;
    // logged "achievement: <text>" meanwhile.
    void achComAct(const std::string& text, int kind, eng::Node* parent);
    // not built yet: the rolling combat power from one value to the other;
    // logged "power <from> -> <to>" meanwhile.
    void powerAddAct(int from, int to);
    // not built yet: removes the pointing hand of the guide step; logged
    // "freeHand <id>" meanwhile.
    void freeGuideHand(int guideId);
    // Drops the queued prompts (with all, the second queue too).
    void clearPrompt(bool all);
    void clearFrameAnimation();
    // Removes (remove) or hides the flow-tip text.
    void hideFlowTips(bool remove);
    // The battle frame's chores: guide hands whose guide has ended, nodes
    // kept alive until the next frame.
    void clearGuideHands() {}
    void performDelay() {}

    // A two-button alert with the text on parent (the shared feedback layer
    // when null) at z 1000: "BtnOk" calls confirm, "BtnCancel" cancel; both
    // close it. Returns the alert node (owned by its parent).
    eng::Node* showAlert(eng::Node* parent, const std::string& text, Callback confirm,
                         Callback cancel);
    // The one-button form: "BtnOk" calls back and closes it.
    eng::Node* showSimpleAlert(eng::Node* parent, const std::string& text, Callback callback);

    // A damage number near position (in parent's space; a null parent is the
    // shared feedback layer) flying toward direction; nothing below 1.
    void castDamage(int amount, eng::Node* parent, bool critical, bool isPlayer, eng::Vec2 position,
                    int direction);
    // Shows nothing: picture tips have no pictures in this game.
    void castPic(eng::Node* /*parent*/, int /*pictureId*/, eng::Vec2 /*position*/, int /*flag*/) {}

    struct DamageCast {
        int amount = 0;
        bool critical = false;
        bool isPlayer = false;
        eng::Vec2 position;
        int direction = 0;
    };

    // The prompts cast so far, in order (for the placeholder's observers).
    const std::vector<std::string>& promptLog() const { return prompts_; }
    // The damage numbers cast so far, in order (likewise).
    const std::vector<DamageCast>& damageLog() const { return damages_; }
    // Forgets the prompts; for the end of an engine.
    void reset();

private:
    ActionCaster() = default;
    eng::Node* makeAlert(eng::Node* parent, const std::string& text, Callback confirm,
                         Callback cancel, bool twoButtons);

    std::vector<std::string> prompts_;
    std::vector<DamageCast> damages_;
    bool inited_ = false;
};

}  // namespace zib
