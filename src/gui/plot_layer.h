#pragma once
// The cut-scene overlay of the battle scene: what the plot steps show (the
// cinema bars, the talk dialog, the full-screen talk scene, fades, the red
// transition, one screen animation), the touch that moves a plot on to its
// next section ("SECTION_NEXT") and the skip button ("PLOT_SKIP"). It owns
// no plot logic. Made by the battle scene on first use and kept as its
// child, so it runs on the game scheduler. Main thread only.
//
// not built yet: the pictures, texts and animations. Meanwhile every call
// is logged ("plot layer: ...") and only its state is kept; the talk scene
// counts as shown after its seconds per line times its lines, then calls
// back, so a plot never waits on it for ever. The section-end touch and the
// skip are real.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"

namespace eng {
class TouchListener;
}

namespace zib {

class PlotLayer : public eng::Node {
public:
    using Callback = std::function<void()>;

    static PlotLayer* create() { return eng::createAuto<PlotLayer>(); }
    bool init() override;
    ~PlotLayer() override;

    // A section begins: no touch is awaited; the talk scene, the touch hint
    // and the skip button hide.
    void sectionStart();
    // A section ended with another to follow: a touch is awaited; the hint
    // shows, the skip button too outside the guide level.
    void sectionEnd();
    // A touch: when one is awaited, "SECTION_NEXT" (once per section end).
    void actionHandler();
    // The skip button: everything of the section end hides, "PLOT_SKIP".
    void skipHandle();
    // The swallowing touch listener, while a plot holds the hero.
    void initEventListeners();
    void clearEventListeners();
    // The chapter's end: the fade, the talk dialog, the talk scene and the
    // transition go; the listener goes. A talk scene's callback is dropped.
    void destroy();

    // side "left" shows the portrait on the left, anything else on the right.
    void showTalkDialog(const std::string& side, const std::string& text, const std::string& name,
                        const std::string& portrait, int scale, Callback callback);
    void hideTalkDialog();
    // Text on black at the centre + (dx, dy), a line every secondsPerLine;
    // callback once the last line has shown.
    void showTalkScene(const std::string& text, float dx, float dy, float secondsPerLine,
                       Callback callback, int fontSize);
    void hideTalkScene();
    void playTransitionEffect();
    void playFadeIn(eng::Color3B color, float seconds);
    void playFadeOut(float seconds);
    // loopFlag 1 plays once, anything else loops.
    void playAnim(const std::string& skeleton, const std::string& animation, float dx, float dy,
                  int loopFlag);
    // Nothing without a screen animation.
    void removeAnim();
    // The bars slide into the screen, and back out.
    void transTopBottomBg();
    void reserveTopBottomBg();

    // What it would show.
    bool isWaiting() const { return waiting_; }
    bool hasTouchListener() const { return listener_ != nullptr; }
    bool isSkipShown() const { return skipShown_; }
    bool isTalkDialogShown() const { return talkDialogShown_; }
    const std::string& talkDialogSide() const { return talkSide_; }
    bool isTalkSceneShown() const { return talkSceneShown_; }
    const std::string& talkSceneText() const { return talkSceneText_; }
    float talkSceneSecondsPerLine() const { return talkSceneSeconds_; }
    int talkSceneFontSize() const { return talkSceneFont_; }
    // Empty without a screen animation.
    const std::string& screenAnim() const { return screenAnim_; }
    // Bar moves in minus moves out.
    int barsIn() const { return barsIn_; }

private:
    eng::TouchListener* listener_ = nullptr;
    Callback talkSceneDone_;
    std::string talkSide_;
    std::string talkSceneText_;
    std::string screenAnim_;
    float talkSceneSeconds_ = 0.0f;
    int talkSceneFont_ = 0;
    int barsIn_ = 0;
    bool waiting_ = false;
    bool skipShown_ = false;
    bool talkDialogShown_ = false;
    bool talkSceneShown_ = false;
};

}  // namespace zib
