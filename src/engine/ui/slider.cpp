/*
 * Keeps a bar, a progress picture and three ball pictures in step with one integer percent.
 * Texture loads, size changes and setPercent all end in layoutRenderers, which places the pictures
 * from the content size and the percent, while applyLook picks the ball to show. A touch goes
 * through percentForTouch to setPercent and only then to the listener, so the listener already
 * sees the new value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

Slider* Slider::create() {
    return createAuto<Slider>();
}

bool Slider::init() {
    if (!Widget::init()) return false;
    bar_ = Picture::create();
    progress_ = Bar::create();
    ballNormal_ = Picture::create();
    ballPressed_ = Picture::create();
    ballDisabled_ = Picture::create();
    if (!bar_ || !progress_ || !ballNormal_ || !ballPressed_ || !ballDisabled_) return false;
    // The z orders stack the progress picture over the bar and the balls over both.
    addProtectedChild(bar_, -3);
    addProtectedChild(progress_, -2);
    addProtectedChild(ballNormal_, -1);
    addProtectedChild(ballPressed_, -1);
    addProtectedChild(ballDisabled_, -1);
    progress_->setPercent(0);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    applyLook();
    return true;
}

void Slider::loadBarTexture(const std::string& name, ResType type) {
    bar_->load(name, type);
    // The size must be refreshed before the layout, because virtualRendererSize reads the bar
    // picture and the layout reads the content size.
    updateSizeFromRenderer();
    layoutRenderers();
}

void Slider::loadProgressBarTexture(const std::string& name, ResType type) {
    progress_->loadTexture(name, type);
    // With adapting off, the progress picture takes the slider's size in layoutRenderers instead
    // of its texture's own.
    progress_->ignoreContentAdaptWithSize(false);
    layoutRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, ResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, ResType type) {
    ballNormal_->load(name, type);
    layoutRenderers();
    applyLook();
}

void Slider::loadSlidBallTexturePressed(const std::string& name, ResType type) {
    ballPressed_->load(name, type);
    layoutRenderers();
    // A pressed picture that has just become available, or empty, changes which ball stands in for
    // the pressed look.
    applyLook();
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, ResType type) {
    ballDisabled_->load(name, type);
    layoutRenderers();
    applyLook();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    layoutRenderers();
}

// Works in the slider's own space, so its position and scale in the scene drop out. With a length
// of 200, a touch at x = 51 gives 25.5, rounded to 26; one at x = -10 gives -5, clamped to 0. A
// slider without width answers 0, which avoids dividing by zero.
int Slider::fingerPercent(Vec2 worldPoint) const {
    const float length = contentSize().width;
    if (length <= 0) return 0;
    const float along = convertToNodeSpace(worldPoint).x;
    const long p = std::lround(100.0f * along / length);
    return static_cast<int>(std::clamp(p, 0L, 100L));
}

int Slider::percentForTouch(Vec2 worldPoint, TouchKind) {
    return fingerPercent(worldPoint);
}

bool Slider::hitTest(Vec2 worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // With a hit rect set, the base answer is final and the ball adds nothing to it.
    if (hasHitRect()) return false;
    // The ball may stand out of the bar.
    for (Picture* ball : {ballNormal_, ballPressed_, ballDisabled_}) {
        // Hidden balls sit at the same place as the shown one, so they must not widen the touch
        // area.
        if (!ball->isVisible() || ball->isEmpty()) continue;
        const Size& s = ball->contentSize();
        if (Rect{0, 0, s.width, s.height}.containsPoint(ball->convertToNodeSpace(worldPoint)))
            return true;
    }
    return false;
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // The listener may drop the last outside reference to the slider; this one holds it until the
    // method returns.
    RefPtr<Slider> keep(this);
    setPercent(percentForTouch(touch->location(), TouchKind::Began));
    firePercentChanged();
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    // Tested after the base call, so a take-over during that call already counts. From then on the
    // percent stays where the last accepted move left it.
    if (isTouchTakenByPane()) return;
    setPercent(percentForTouch(touch->location(), TouchKind::Moved));
    firePercentChanged();
}

void Slider::firePercentChanged() {
    if (!callback_) return;
    // The listener may call addEventListener and replace callback_ while it runs; the copy keeps
    // the running function alive.
    EventCallback cb = callback_;
    cb(this, SliderEvent::PercentChanged);
}

Size Slider::virtualRendererSize() const {
    return bar_ ? bar_->originalSize() : Size{};
}

void Slider::onSizeChanged() {
    layoutRenderers();
}

void Slider::layoutRenderers() {
    // A size change can arrive before init has made the pictures.
    if (!bar_) return;
    const Size& s = contentSize();
    bar_->setPreferredSize(isIgnoreContentAdaptWithSize() ? Size{} : s);
    bar_->setPosition(s.width / 2, s.height / 2);
    progress_->setContentSize(s);
    progress_->setAnchorPoint({0.5f, 0.5f});
    progress_->setPosition(s.width / 2, s.height / 2);
    progress_->setPercent(static_cast<float>(percent_));
    // The float width keeps the product from truncating: width 200 at 25 percent puts the ball at
    // x = 50. Hidden balls move too, so a change of look needs no new layout.
    const Vec2 at{s.width * percent_ / 100.0f, s.height / 2};
    for (Picture* ball : {ballNormal_, ballPressed_, ballDisabled_}) ball->setPosition(at);
}

void Slider::onLookChanged(Look) {
    applyLook();
}

void Slider::applyLook() {
    if (!ballNormal_) return;
    const Look l = look();
    const bool hasPressed = !ballPressed_->isEmpty();
    const bool hasDisabled = !ballDisabled_->isEmpty();
    // The normal ball also covers the pressed and disabled looks while their own pictures are
    // empty, so a slider with only a normal picture still shows a ball.
    ballNormal_->setVisible(l == Look::Normal || (l == Look::Pressed && !hasPressed) ||
                            (l == Look::Disabled && !hasDisabled));
    ballPressed_->setVisible(l == Look::Pressed && hasPressed);
    ballDisabled_->setVisible(l == Look::Disabled && hasDisabled);
}

Widget* Slider::createCloneInstance() const {
    return Slider::create();
}

void Slider::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const Slider*>(model);
    if (!m) return;
    bar_->copyFrom(*m->bar_);
    ballNormal_->copyFrom(*m->ballNormal_);
    ballPressed_->copyFrom(*m->ballPressed_);
    ballDisabled_->copyFrom(*m->ballDisabled_);
    progress_->loadTexture(m->progress_->textureName(), m->progress_->textureType());
    progress_->setVisible(m->progress_->isVisible());
    // Set directly, since the layoutRenderers call below brings the progress and the balls to it.
    // The bar has to be copied before the size is refreshed, and applyLook comes last because it
    // depends on which ball pictures are empty.
    percent_ = m->percent_;
    updateSizeFromRenderer();
    layoutRenderers();
    applyLook();
}

}  // namespace eng::ui
