#pragma once
// The feedback caster: prompts, tips and alerts over the current scene. One
// per process, made on first use. Main thread only.
//
// not built yet: damage numbers, combo counts, the prompt queue and its
// labels, frame animations, guide hands and the small pop-ups. Prompts are
// logged and kept in a list; alerts are plain panels whose buttons are tap
// areas.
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

    // The prompts cast so far, in order (for the placeholder's observers).
    const std::vector<std::string>& promptLog() const { return prompts_; }
    // Forgets the prompts; for the end of an engine.
    void reset();

private:
    ActionCaster() = default;
    eng::Node* makeAlert(eng::Node* parent, const std::string& text, Callback confirm,
                         Callback cancel, bool twoButtons);

    std::vector<std::string> prompts_;
    bool inited_ = false;
};

}  // namespace zib
