#pragma once
// The layer through which the battle scene's non-player characters talk to
// the player: one talk dialog at the bottom of the screen, and, while a
// character's behaviour asks for it, a watch on the screen that turns every
// tap into the custom event "NpcOpTouch" and lets it go no further. The
// battle scene makes it on first use at z 14. Main thread only.
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"
#include "gui/talk_dialog.h"

namespace eng {
class TouchListener;
}

namespace zib {

class NpcOpLayer : public eng::Layer {
public:
    static constexpr const char* kTouchEvent = "NpcOpTouch";

    // Autoreleased; null when init fails.
    static NpcOpLayer* create() { return eng::createAuto<NpcOpLayer>(); }
    bool init() override;
    ~NpcOpLayer() override;

    // Shows the dialog on the left for side "left", else on the right.
    void showTalkDialog(const std::string& side, const std::string& text,
                        const std::string& speaker, const std::string& portrait, float scale,
                        std::function<void()> callback);
    void hideTalkDialog();
    // The dialog's own answer; false without one.
    bool isTalking() const;
    TalkDialog* talkDialog() const { return dialog_.get(); }

    // Adds the watch unless it is there: every touch that begins raises
    // "NpcOpTouch" once, stops there and is claimed, so nothing below hears
    // it.
    void initTouchListener();
    void removeTouchListener();
    bool isListening() const { return listener_ != nullptr; }

private:
    eng::RefPtr<TalkDialog> dialog_;
    eng::TouchListener* listener_ = nullptr;  // held by the event hub
};

}  // namespace zib
