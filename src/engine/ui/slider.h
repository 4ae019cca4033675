#pragma once
// A horizontal slider: a bar picture (hideable), a progress picture shown up
// to the percent, and a ball with normal, pressed and disabled pictures at
// the percent's place. The percent is an int, 0-100.
//
// Touch rules (over the widget's own): a touch that begins on the bar or the
// ball, and every move of it, set the percent to percentForTouch(point,
// phase) and then fire PercentChanged, changed or not. setPercent fires
// nothing. percentForTouch answers the finger's percent, round(100 x the
// position along the bar / the bar's length) clamped to 0-100; a subclass
// overrides it to step. Touch on by default. Main thread only.
#include <functional>
#include <string>

#include "engine/ui/bar.h"
#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class SliderEvent { PercentChanged = 0 };

class Slider : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, SliderEvent event)>;

    static Slider* create();
    bool init() override;

    void loadBarTexture(const std::string& name, ResType type = ResType::File);
    void loadProgressBarTexture(const std::string& name, ResType type = ResType::File);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, ResType type = ResType::File);
    void loadSlidBallTextureNormal(const std::string& name, ResType type = ResType::File);
    void loadSlidBallTexturePressed(const std::string& name, ResType type = ResType::File);
    void loadSlidBallTextureDisabled(const std::string& name, ResType type = ResType::File);

    // Clamped to 0-100; fires no event.
    void setPercent(int percent);
    int percent() const { return percent_; }

    // One listener; a new one replaces the old. Not copied by clone().
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    // The finger's percent for a world point (see above).
    int fingerPercent(Vec2 worldPoint) const;
    // The percent a touch sets; the base answers fingerPercent.
    virtual int percentForTouch(Vec2 worldPoint, TouchKind phase);

    // The bar picture (hide it with setVisible(false)), the progress bar and
    // the ball pictures.
    Picture* barRenderer() const { return bar_; }
    Bar* progressBarRenderer() const { return progress_; }
    Picture* ballNormalRenderer() const { return ballNormal_; }
    Picture* ballPressedRenderer() const { return ballPressed_; }
    Picture* ballDisabledRenderer() const { return ballDisabled_; }

    // The bar's bounds, or the ball's.
    bool hitTest(Vec2 worldPoint) const override;
    Size virtualRendererSize() const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onLookChanged(Look look) override;

private:
    void layoutRenderers();
    void applyLook();
    void firePercentChanged();

    Picture* bar_ = nullptr;  // protected children
    Bar* progress_ = nullptr;
    Picture* ballNormal_ = nullptr;
    Picture* ballPressed_ = nullptr;
    Picture* ballDisabled_ = nullptr;
    int percent_ = 0;
    EventCallback callback_;
};

}  // namespace eng::ui
