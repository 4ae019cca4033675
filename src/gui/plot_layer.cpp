/*
 * Stages a plot chapter on the screen: talk dialog, scrolling talk scene, colour fades, screen
 * animation and two bars. init() builds the standing nodes hidden or off screen, and later calls
 * show, move or fade them. A section runs from sectionStart() to sectionEnd(), which sets
 * waiting_; a tap then goes through actionHandler() and sends SECTION_NEXT, while the skip button
 * sends PLOT_SKIP. Taps on the screen are heard only between initEventListeners() and
 * clearEventListeners(), and destroy() ends the chapter.
 */
#include "gui/plot_layer.h"

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "gui/button.h"
#include "gui/scroll_dailog.h"
#include "gui/talk_dialog.h"
#include "skeleton/skeleton_node.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "plot";
constexpr int kHintText = 511;

}  // namespace

bool PlotLayer::init() {
    if (!eng::Node::init()) return false;
    setName("PlotLayer");
    const eng::Size size = VisibleRect::getLayerSize();
    setContentSize(size);
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    const eng::Vec2 origin = VisibleRect::getContentOrigin();

    // The dialog, the scene text and the skip button are required, and init() fails without them;
    // the hint's hand further down is optional.
    dialog_ = TalkDialog::create("");
    if (!dialog_) return false;
    dialog_->setPosition(visible.origin.x + visible.size.width * 0.5f - origin.x,
                         visible.origin.y + 50);
    dialog_->setVisible(false);

    backdrop_ = eng::ColorLayer::create({0, 0, 0, 255}, size.width, size.height);
    backdrop_->setName("TalkSceneBack");
    backdrop_->setVisible(false);
    addChild(backdrop_, Z_COLOR);
    transition_ = eng::ColorLayer::create({255, 0, 0, 0}, size.width, size.height);
    transition_->setName("Transition");
    transition_->setVisible(false);
    addChild(transition_, Z_COLOR);
    fade_ = eng::ColorLayer::create();
    fade_->setName("Fade");
    fade_->setVisible(false);
    addChild(fade_, Z_COLOR);

    sceneText_ = ScrollDailog::createWithParam(ResourceManager::instance().getFontConfig(), 35);
    if (!sceneText_) return false;
    sceneText_->setName("TalkSceneText");
    sceneText_->setVisible(false);
    addChild(sceneText_, Z_TOP);

    topBar_ = eng::Sprite::createWithSpriteFrameName("Talk/black.png");
    topBar_->setName("TopBar");
    // topBarOut() reads the sprite's height, so the sprite has to exist first; the same holds for
    // the bottom bar.
    topBar_->setPosition(topBarOut());
    bottomBar_ = eng::Sprite::createWithSpriteFrameName("Talk/black.png");
    bottomBar_->setName("BottomBar");
    bottomBar_->setPosition(bottomBarOut());

    hint_ = eng::Node::create();
    hint_->setName("TouchHint");
    hint_->setPosition(size.width * 0.5f + 50, 30);
    hint_->setVisible(false);
    eng::Label* hintText = eng::Label::createWithTTF(languageText(kHintText), "STXINGKA.TTF", 24);
    hintText->setName("HintText");
    hint_->addChild(hintText);
    if (skel::SkeletonNode* hand =
            ResourceManager::instance().makeSkeletonAnimation("guide_hand", 0)) {
        hand->setName("HintHand");
        hand->setPosition(-140, 0);
        hand->setAnimation(0, "idle_1", true);
        hint_->addChild(hand);
    }
    addChild(hint_, Z_HINT);

    skip_ = Button::create("Input/skip.png", Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    if (!skip_) return false;
    skip_->setName("Skip");
    // On a visible area of 960 by 640 with both origins at 0 this gives (880, 615), just inside
    // the upper right corner.
    skip_->setPosition(visible.origin + eng::Vec2(visible.size.width, visible.size.height) +
                       origin * 2.0f + eng::Vec2(-80, -25));
    skip_->setVisible(false);
    skip_->setTouchBeganListener([this](eng::Touch*, eng::Event*, Button::Key) {
        skipHandle();
        return true;
    });

    addChild(topBar_, 0);
    addChild(bottomBar_, 0);
    addChild(dialog_, 0);
    addChild(skip_, 0);
    return true;
}

PlotLayer::~PlotLayer() {
    clearEventListeners();
}

// Half a bar height above the visible area, so the bar is just out of sight. With the area's top
// at 640 and a bar 100 high, y is 690, and topBarIn() gives 590, where the bar's upper edge meets
// the top.
eng::Vec2 PlotLayer::topBarOut() const {
    const eng::Rect& v = VisibleRect::getVisibleRect();
    return {v.origin.x + v.size.width * 0.5f + VisibleRect::getContentOrigin().x,
            v.origin.y + v.size.height + topBar_->contentSize().height * 0.5f};
}

eng::Vec2 PlotLayer::topBarIn() const {
    return topBarOut() - eng::Vec2(0, topBar_->contentSize().height);
}

eng::Vec2 PlotLayer::bottomBarOut() const {
    const eng::Rect& v = VisibleRect::getVisibleRect();
    return {v.origin.x + v.size.width * 0.5f + VisibleRect::getContentOrigin().x,
            v.origin.y - bottomBar_->contentSize().height * 0.5f};
}

eng::Vec2 PlotLayer::bottomBarIn() const {
    return bottomBarOut() + eng::Vec2(0, bottomBar_->contentSize().height);
}

bool PlotLayer::isSkipShown() const {
    return skip_->isVisible();
}

bool PlotLayer::isHintShown() const {
    return hint_->isVisible();
}

bool PlotLayer::isTalkDialogShown() const {
    return dialog_->isVisible();
}

bool PlotLayer::isTalkSceneShown() const {
    return sceneText_->isVisible();
}

// Clears the talk scene's text and backdrop as well as the hint and the skip button. The talk
// dialog, the bars and the screen animation stay.
void PlotLayer::hideSectionEnd() {
    sceneText_->setVisible(false);
    backdrop_->setVisible(false);
    hint_->setVisible(false);
    skip_->setVisible(false);
}

void PlotLayer::sectionStart() {
    ENG_LOGI(kTag, "plot layer: section start");
    waiting_ = false;
    hideSectionEnd();
}

void PlotLayer::sectionEnd() {
    waiting_ = true;
    hint_->setVisible(true);
    // A guide level cannot be skipped, so only the touch hint appears there.
    skip_->setVisible(!LevelManager::instance()->isGuideLevel());
    ENG_LOGI(kTag, "plot layer: section end, touch to go on%s",
             skip_->isVisible() ? " or skip" : "");
}

void PlotLayer::actionHandler() {
    if (!waiting_) return;
    // Cleared before the event goes out: a second tap then sends nothing, and a handler that
    // reaches sectionEnd() during the dispatch does not have its new wait wiped afterwards.
    waiting_ = false;
    ENG_LOGI(kTag, "plot layer: next section");
    eng::Engine::get().eventHub().dispatchCustom("SECTION_NEXT");
}

void PlotLayer::skipHandle() {
    ENG_LOGI(kTag, "plot layer: skip");
    hideSectionEnd();
    waiting_ = false;
    eng::Engine::get().eventHub().dispatchCustom("PLOT_SKIP");
}

void PlotLayer::initEventListeners() {
    if (listener_) return;
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](eng::Touch*, eng::Event* event) {
        // Outside a plot the touch is not claimed and goes on to other listeners. During one it is
        // claimed even when no section waits, so it is swallowed all the same.
        if (!GameContext::isPloting) return false;
        actionHandler();
        event->stopPropagation();
        return true;
    };
    if (eng::Engine::get().eventHub().addWithNodePriority(listener, this)) listener_ = listener;
}

void PlotLayer::clearEventListeners() {
    if (!listener_) return;
    // Also reached from the destructor, when the engine may already be gone; current() is
    // therefore tested.
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
    listener_ = nullptr;
}

// Stops and hides but deletes nothing: the nodes remain children, and a later initEventListeners()
// can add a fresh listener because listener_ is null again.
void PlotLayer::destroy() {
    ENG_LOGI(kTag, "plot layer: destroy");
    fade_->stopAllActions();
    fade_->setVisible(false);
    dialog_->setVisible(false);
    backdrop_->setVisible(false);
    transition_->stopAllActions();
    transition_->setVisible(false);
    // A talk scene still running calls nobody back once the chapter is over.
    sceneText_->resetDailog();
    sceneText_->setCallBackFunc(nullptr);
    sceneText_->setVisible(false);
    clearEventListeners();
}

void PlotLayer::showTalkDialog(const std::string& side, const std::string& text,
                               const std::string& name, const std::string& portrait, int scale,
                               Callback callback) {
    talkSide_ = side == "left" ? "left" : "right";
    ENG_LOGI(kTag, "plot layer: talk dialog %s \"%s\": \"%s\" (portrait %s, scale %d)",
             talkSide_.c_str(), name.c_str(), text.c_str(), portrait.c_str(), scale);
    dialog_->setVisible(true);
    dialog_->show(side == "left" ? -1 : 1, text, name, portrait, static_cast<float>(scale),
                  std::move(callback));
}

void PlotLayer::hideTalkDialog() {
    ENG_LOGI(kTag, "plot layer: talk dialog hidden");
    dialog_->setVisible(false);
}

void PlotLayer::showTalkScene(const std::string& text, float dx, float dy, float secondsPerLine,
                              Callback callback, int fontSize) {
    talkSceneText_ = text;
    talkSceneSeconds_ = secondsPerLine;
    talkSceneFont_ = fontSize;
    ENG_LOGI(kTag, "plot layer: talk scene \"%s\" at (%.0f, %.0f), %.1f s a line, size %d",
             text.c_str(), static_cast<double>(dx), static_cast<double>(dy),
             static_cast<double>(secondsPerLine), fontSize);
    // A fade from hideTalkScene() may still be running. Left alone, it would go on thinning the
    // backdrop, and its final step would hide it during the new scene.
    backdrop_->stopAllActions();
    backdrop_->setOpacity(255);
    backdrop_->setVisible(true);
    sceneText_->setVisible(true);
    // dx and dy count from the middle: in a layer of 960 by 640, (0, -100) puts the text at (480,
    // 220).
    sceneText_->setPosition(contentSize().width * 0.5f + dx, contentSize().height * 0.5f + dy);
    sceneText_->resetDailog();
    sceneText_->setContent(text, secondsPerLine, static_cast<float>(fontSize));
    sceneText_->startDailog();
    sceneText_->setCallBackFunc(std::move(callback));
}

void PlotLayer::hideTalkScene() {
    ENG_LOGI(kTag, "plot layer: talk scene fades out");
    sceneText_->setVisible(false);
    backdrop_->stopAllActions();
    backdrop_->runAction(
        eng::Sequence::create(eng::FadeOut::create(1.5), eng::CallFunc::create([this] {
                                  // FadeOut leaves the opacity at 0. It is put back because
                                  // playTransitionEffect() only makes the backdrop visible and
                                  // would otherwise show nothing.
                                  backdrop_->setOpacity(255);
                                  backdrop_->setVisible(false);
                              })));
}

void PlotLayer::playTransitionEffect() {
    ENG_LOGI(kTag, "plot layer: transition");
    transition_->stopAllActions();
    transition_->setOpacity(0);
    transition_->setVisible(true);
    // Takes 2.5 s: 1 s in, 0.5 s held, 1 s out. The backdrop is switched on once the transition
    // layer has reached full opacity, and it stays on until another method hides it.
    transition_->runAction(eng::Sequence::create(
        eng::FadeIn::create(1.0), eng::CallFunc::create([this] { backdrop_->setVisible(true); }),
        eng::DelayTime::create(0.5), eng::FadeOut::create(1.0)));
}

void PlotLayer::playFadeIn(eng::Color3B color, float seconds) {
    ENG_LOGI(kTag, "plot layer: fade in (%d, %d, %d) over %.2f s", color.r, color.g, color.b,
             static_cast<double>(seconds));
    fade_->stopAllActions();
    fade_->setVisible(true);
    fade_->setColor(color);
    fade_->setOpacity(0);
    // Nothing follows the fade, so the colour stays over the screen until playFadeOut() or
    // destroy().
    fade_->runAction(eng::FadeIn::create(seconds));
}

// Takes colour and visibility from the last playFadeIn(). It starts at full opacity even when that
// fade was cut short halfway, and ends with the layer transparent but still marked visible.
void PlotLayer::playFadeOut(float seconds) {
    ENG_LOGI(kTag, "plot layer: fade out over %.2f s", static_cast<double>(seconds));
    fade_->stopAllActions();
    fade_->setOpacity(255);
    fade_->runAction(eng::FadeOut::create(seconds));
}

void PlotLayer::playAnim(const std::string& skeleton, const std::string& animation, float dx,
                         float dy, int loopFlag) {
    // One screen animation at a time: an earlier one would stay for the
    // rest of the battle with nothing left to remove it.
    removeAnim();
    ENG_LOGI(kTag, "plot layer: animation %s/%s at (%.0f, %.0f)%s", skeleton.c_str(),
             animation.c_str(), static_cast<double>(dx), static_cast<double>(dy),
             loopFlag == 1 ? " once" : " looping");
    skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(skeleton, 0);
    if (!node) {
        ENG_LOGW(kTag, "plot layer: no skeleton \"%s\"", skeleton.c_str());
        return;
    }
    anim_ = node;
    screenAnimName_ = skeleton + "/" + animation;
    node->setPosition(contentSize().width * 0.5f + dx, contentSize().height * 0.5f + dy);
    // loopFlag 1 plays once; every other value, 0 included, loops. A finished animation keeps its
    // place until removeAnim().
    node->setAnimation(0, animation, loopFlag != 1);
    addChild(node, Z_TOP);
}

void PlotLayer::removeAnim() {
    if (!anim_) return;
    ENG_LOGI(kTag, "plot layer: animation %s removed", screenAnimName_.c_str());
    anim_->removeFromParent();
    anim_ = nullptr;
    screenAnimName_.clear();
}

void PlotLayer::transTopBottomBg() {
    ENG_LOGI(kTag, "plot layer: bars in");
    // Tells where the bars are heading, not where they are; they arrive BAR_SECONDS later.
    barsIn_ = true;
    // A move still running would pull the bar the other way. MoveTo has a fixed end point, so
    // starting from halfway still ends in the right place.
    topBar_->stopAllActions();
    bottomBar_->stopAllActions();
    topBar_->runAction(eng::MoveTo::create(BAR_SECONDS, topBarIn()));
    bottomBar_->runAction(eng::MoveTo::create(BAR_SECONDS, bottomBarIn()));
}

void PlotLayer::reserveTopBottomBg() {
    ENG_LOGI(kTag, "plot layer: bars out");
    barsIn_ = false;
    // As in transTopBottomBg(), an unfinished move is stopped first, so a call while the bars are
    // still coming in turns them round from where they are.
    topBar_->stopAllActions();
    bottomBar_->stopAllActions();
    topBar_->runAction(eng::MoveTo::create(BAR_SECONDS, topBarOut()));
    bottomBar_->runAction(eng::MoveTo::create(BAR_SECONDS, bottomBarOut()));
}

}  // namespace zib
