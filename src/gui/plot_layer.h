#pragma once
// The cut-scene overlay of the battle scene: the cinema bars, the portrait
// talk dialog, the full-screen talk scene (text revealed on black), colour
// fades, a red transition flash, one screen-centred skeleton animation, the
// touch-to-continue hint with its pointing hand and the skip button. It owns
// no plot logic: it shows what the plot steps tell it, turns the touch
// after a section's end into "SECTION_NEXT" (once per section end) and the
// skip button into "PLOT_SKIP". Made by the battle scene on first use and
// kept as its child, so it runs on the game scheduler. Main thread only.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"

namespace eng {
class ColorLayer;
class Sprite;
class TouchListener;
}  // namespace eng

namespace skel {
class SkeletonNode;
}

namespace zib {

class Button;
class ScrollDailog;
class TalkDialog;

class PlotLayer : public eng::Node {
public:
    using Callback = std::function<void()>;
    static constexpr int Z_COLOR = 99;
    static constexpr int Z_HINT = 100;
    static constexpr int Z_TOP = 999;
    static constexpr float BAR_SECONDS = 0.5f;

    static PlotLayer* create() { return eng::createAuto<PlotLayer>(); }
    bool init() override;
    ~PlotLayer() override;

    // A section begins: no touch is awaited; the talk scene, its backdrop,
    // the touch hint and the skip button hide.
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
    // transition go; the listener goes. The bars, the screen animation and
    // the hint keep their state.
    void destroy();

    // side "left" slides the portrait in from the left, anything else from
    // the right.
    void showTalkDialog(const std::string& side, const std::string& text, const std::string& name,
                        const std::string& portrait, int scale, Callback callback);
    void hideTalkDialog();
    // Text on black at the centre + (dx, dy), a line every secondsPerLine;
    // callback once the last line has shown.
    void showTalkScene(const std::string& text, float dx, float dy, float secondsPerLine,
                       Callback callback, int fontSize);
    // The text at once, the backdrop over 1.5 s.
    void hideTalkScene();
    // Red over 1 s, black under it, 0.5 s, the red away over 1 s.
    void playTransitionEffect();
    void playFadeIn(eng::Color3B color, float seconds);
    void playFadeOut(float seconds);
    // loopFlag 1 plays once, anything else loops. It replaces the screen
    // animation shown before.
    void playAnim(const std::string& skeleton, const std::string& animation, float dx, float dy,
                  int loopFlag);
    // Nothing without a screen animation.
    void removeAnim();
    // The bars slide to their places in the screen over 0.5 s, and back out
    // (from wherever they are: a repeated call leaves them there).
    void transTopBottomBg();
    void reserveTopBottomBg();

    // What it shows.
    bool isWaiting() const { return waiting_; }
    bool hasTouchListener() const { return listener_ != nullptr; }
    bool isSkipShown() const;
    bool isHintShown() const;
    bool isTalkDialogShown() const;
    const std::string& talkDialogSide() const { return talkSide_; }
    bool isTalkSceneShown() const;
    const std::string& talkSceneText() const { return talkSceneText_; }
    float talkSceneSecondsPerLine() const { return talkSceneSeconds_; }
    int talkSceneFontSize() const { return talkSceneFont_; }
    // Empty without a screen animation.
    const std::string& screenAnim() const { return screenAnimName_; }
    // Whether the bars were last sent into the screen.
    bool barsIn() const { return barsIn_; }

    TalkDialog* talkDialog() const { return dialog_; }
    ScrollDailog* talkSceneNode() const { return sceneText_; }
    eng::ColorLayer* backdrop() const { return backdrop_; }
    eng::ColorLayer* transitionLayer() const { return transition_; }
    eng::ColorLayer* fadeLayer() const { return fade_; }
    eng::Sprite* topBar() const { return topBar_; }
    eng::Sprite* bottomBar() const { return bottomBar_; }
    eng::Node* hint() const { return hint_; }
    Button* skipButton() const { return skip_; }
    skel::SkeletonNode* screenAnimNode() const { return anim_; }
    // The bars' places in the screen and outside it.
    eng::Vec2 topBarIn() const;
    eng::Vec2 topBarOut() const;
    eng::Vec2 bottomBarIn() const;
    eng::Vec2 bottomBarOut() const;

private:
    void hideSectionEnd();

    eng::TouchListener* listener_ = nullptr;
    TalkDialog* dialog_ = nullptr;
    eng::ColorLayer* backdrop_ = nullptr;
    eng::ColorLayer* transition_ = nullptr;
    eng::ColorLayer* fade_ = nullptr;
    ScrollDailog* sceneText_ = nullptr;
    skel::SkeletonNode* anim_ = nullptr;  // a child while set
    eng::Sprite* topBar_ = nullptr;
    eng::Sprite* bottomBar_ = nullptr;
    eng::Node* hint_ = nullptr;
    Button* skip_ = nullptr;
    std::string talkSide_;
    std::string talkSceneText_;
    std::string screenAnimName_;
    float talkSceneSeconds_ = 0.0f;
    int talkSceneFont_ = 0;
    bool barsIn_ = false;
    bool waiting_ = false;
};

}  // namespace zib
