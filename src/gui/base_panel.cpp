/*
 * Builds and runs the shell that full-screen panels share. The subclass constructor sets the mode
 * fields, then init places the panel and takes one of two ways: the common frame with its back
 * button and money texts, or a plain background. Both ways end in background_, whose touches
 * setTouchEvent forwards to the virtual onTouchEvent. The back button and the back key meet in
 * close, through the virtual backHandler and doNavigate, and backToMain then acts on closeMode_.
 * Frame parts that were not found stay null, so later code tests them before use.
 */
#include "gui/base_panel.h"

#include <string>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/sched/actions.h"
#include "engine/ui/lookup.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "panel";
constexpr const char* kFrameLayout = "BasePanel.ExportJson";
constexpr const char* kMoneyEvent = "Update_Money";
constexpr const char* kDelayClickKey = "delayClick";
constexpr int kFrameZ = 10;
// Mask and fade stand above the frame at z 10. They share z 100, so of the two the one added later
// is drawn on top.
constexpr int kMaskZ = 100;
constexpr int kFadeZ = 100;
constexpr float kFadeScale = 1.5f;
constexpr float kCloseFade = 0.5f;
// The back button answers only inside this rect of its own space.
constexpr eng::Rect kBackHitRect(25, 5, 100, 40);
constexpr eng::Color4B kOutline(0, 0, 0, 255);

// Whether the back key may close panels now: not in the tutorial level,
// during a guide or a plot, or in a fishing level.
bool backKeyAllowed() {
    // Without a level the last test passes: a null level counts as not fishing, and the back key
    // is allowed.
    LevelManager* levels = LevelManager::instance();
    if (levels->isGuideLevel()) return false;
    if (GuideManager::instance()->isRunning()) return false;
    if (GameContext::isPloting) return false;
    const Level* level = levels->getLevel();
    return !(level && level->isFishing());
}

}  // namespace

// The order matters. The content size must be set before createBack, which centres the background
// by it, and the fields read here (delayClick_, useFrame_, panelId_) must already hold the
// subclass's values. A false return makes createPanel delete the panel and give null.
bool BasePanel::init() {
    if (!eng::Node::init()) return false;
    Audio::playEffect("BtnClick");
    setPosition(VisibleRect::getContentOrigin());
    setContentSize(VisibleRect::getVisibleRect().size);
    if (GameContext::channelDes == "brindo") setBackKeyNavigate();
    // The mask is a child at z 100, so it covers the frame although the frame is added after it.
    // The keyed one-shot timer hides it again after delayClick_ seconds; 0 or less makes no mask
    // at all.
    if (delayClick_ > 0) {
        showClickMask(true, "");
        scheduleOnce([this](float) { showClickMask(false, ""); }, delayClick_, kDelayClickKey);
    }
    if (!useFrame_) {
        background_ = createBack(this, Consts::PANEL_BACK_WHITE, true);
        setTouchEvent();
        return true;
    }
    initFrame();
    return true;
}

BasePanel::~BasePanel() {
    // The hub holds the listener; a panel outliving its engine has none left.
    if (moneyListener_) {
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(moneyListener_);
        moneyListener_ = nullptr;
    }
}

// Each part is looked up on its own, so one missing widget costs only its own function. Without
// the frame itself the method ends early: no background, back button, money texts or money
// listener.
void BasePanel::initFrame() {
    frame_ = zccs::getCCSUICfg(kFrameLayout);
    if (!frame_) {
        ENG_LOGW(kTag, "panel %d: the frame %s cannot be built; the panel has none", panelId_,
                 kFrameLayout);
        return;
    }
    frame_->setContentSize(VisibleRect::getVisibleRect().size);
    addChild(frame_, kFrameZ);

    if (auto* back = eng::ui::findByName<eng::ui::Widget>(frame_, "ImgBack_0")) {
        // The background moves from the frame to the panel, so that it lies at z -1 under the
        // frame at z 10. The extra reference carries it over the moment between the two parents;
        // without it removeFromParent could destroy it. The release pairs with the retain once
        // addChild holds it.
        back->retain();
        back->setTouchEnabled(true);
        // Taken out without cleanup: its actions go on under the panel.
        back->removeFromParent(false);
        back->setPosition(VisibleRect::center());
        addChild(back, -1);
        back->release();
        background_ = back;
        setTouchEvent();
    }

    if (auto* btnBack = eng::ui::findByName<eng::ui::Widget>(frame_, "BtnBack")) {
        btnBack->setHitRect(kBackHitRect);
        btnBack->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            // The cast turns the touch kind into the plain int that backHandler and its overrides
            // take.
            backHandler(sender, static_cast<int>(kind));
        });
        btnBack->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.01),
            eng::CallFunc::create([btnBack] { btnBack->setLocalZOrder(1); })));
    } else {
        missing("BtnBack");
    }

    goldText_ = getUIText(frame_, "TxtGold", true, 1);
    if (!goldText_) missing("TxtGold");
    diamondText_ = getUIText(frame_, "TxtDiamond", true, 1);
    if (!diamondText_) missing("TxtDiamond");

    eng::EventHub& hub = eng::Engine::get().eventHub();
    moneyListener_ =
        eng::CustomListener::create(kMoneyEvent, [this](eng::EventCustom*) { updateMoney(); });
    // The pointer is kept only when the hub accepted the listener, since the destructor takes a
    // non-null pointer as something to remove.
    if (!hub.addWithFixedPriority(moneyListener_, 1, this)) moneyListener_ = nullptr;

    // Panel 25 hides both money groups and skips the first fill. Its listener is registered all
    // the same, so later money events still write into the hidden texts. Other panels need the
    // call here, because the event reports changes only and the texts would otherwise show the
    // layout's content until the first one.
    if (panelId_ == PANEL_NO_MONEY) {
        for (const char* group : {"GrpMoney", "GrpDiamond"}) {
            if (eng::Node* node = eng::ui::findByName(frame_, group))
                node->setVisible(false);
            else
                missing(group);
        }
    } else {
        updateMoney();
    }
}

void BasePanel::missing(const char* widget) const {
    ENG_LOGW(kTag, "panel %d: the frame %s has no \"%s\"", panelId_, kFrameLayout, widget);
}

void BasePanel::close() {
    Audio::playEffect("BtnClose");
    backToMain();
}

void BasePanel::backToMain() {
    // Kept alive to the end: removing the panel may drop its last reference.
    retain();
    if (closeMode_ == CLOSE_FADE) {
        // The black layer goes on the parent, because a child of the panel would vanish with it.
        // It starts opaque, fades by itself and then removes itself. A panel without a parent
        // skips the fade.
        if (eng::Node* holder = parent()) {
            if (auto* black = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255))) {
                holder->addChild(black);
                black->setScale(kFadeScale);
                black->runAction(eng::Sequence::create(eng::FadeOut::create(kCloseFade),
                                                       eng::RemoveSelf::create()));
            }
        }
        removeFromParent();
    } else if (closeMode_ == CLOSE_REMOVE) {
        removeFromParent();
    }
    DataCenter::instance()->flush(false);
    // This must stay the last statement: it may destroy the panel, and no member can be touched
    // after it.
    release();
}

void BasePanel::switchPage(int page) {
    page_ = page;
}

// The handler receives every touch kind of the button, so the test lets one press close the panel
// once, at its end, and not at its start or while moving.
void BasePanel::backHandler(eng::Ref* /*sender*/, int type) {
    if (GameContext::isTouchEventEnd(type)) close();
}

void BasePanel::onTouchEvent(eng::ui::Widget* /*widget*/, int /*type*/) {}

void BasePanel::doNavigate() {
    close();
}

// Without an account both texts show 0. The null tests let this run for panels without a frame or
// with an incomplete one.
void BasePanel::updateMoney() {
    GlobalInfo* account = GameContext::globalInfo;
    const int money = account ? account->getMoney() : 0;
    const int cash = account ? account->getCash() : 0;
    if (goldText_) goldText_->setString(std::to_string(money));
    if (diamondText_) diamondText_->setString(std::to_string(cash));
}

void BasePanel::showClickMask(bool visible, const std::string& message) {
    if (!clickMask_) {
        auto* mask = eng::ui::Widget::create();
        if (!mask) return;
        // The panel stands at the content origin, so the mask is shifted back by the same amount
        // to start at the parent's corner. With an origin of (40, 0) the mask sits at (-40, 0) in
        // the panel, which is (0, 0) for the parent.
        mask->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
        mask->setAnchorPoint({0, 0});
        mask->setContentSize(VisibleRect::getLayerSize());
        mask->setTouchEnabled(true);
        mask->setName("clickMask");
        addChild(mask, kMaskZ);
        clickMask_ = mask;
    }
    // The label is found by name and made with the first message, so a mask used only to hold
    // touches never loads the font. Later messages reuse it. An empty message hides the label, so
    // an old text does not show up again with the next silent mask.
    auto* label = dynamic_cast<eng::Label*>(clickMask_->getChildByName("msg"));
    if (!message.empty()) {
        if (!label) {
            eng::TtfConfig font = ResourceManager::instance().getFontConfig();
            font.fontSize = 40;
            font.outlineSize = 2;
            label = eng::Label::createWithTTF(font, "");
            label->enableOutline(kOutline, 2);
            label->setAnchorPoint({0.5f, 0.5f});
            const eng::Size& size = clickMask_->contentSize();
            label->setPosition(size.width / 2, size.height / 2);
            label->setName("msg");
            clickMask_->addChild(label);
        }
        label->setString(message);
        label->setVisible(true);
    } else if (label) {
        label->setVisible(false);
    }
    clickMask_->setVisible(visible);
}

void BasePanel::openFade(std::function<void()> callback) {
    auto* black = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0));
    if (!black) return;
    addChild(black, kFadeZ);
    black->setScale(kFadeScale);
    // The cover takes 0.42 s in all: up to full black at 0.12 s, clear again 0.3 s later, then it
    // removes itself. The callback runs from a separate action of the panel with the same 0.12 s
    // wait, so a change of content happens behind the black. Both times must be changed together.
    black->runAction(eng::Sequence::create(eng::FadeTo::create(0.12, 255),
                                           eng::FadeTo::create(0.3, 0), eng::RemoveSelf::create()));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.12),
                                    eng::CallFunc::create([callback = std::move(callback)] {
                                        if (callback) callback();
                                    })));
}

void BasePanel::setBackKeyNavigate() {
    // The conditions are checked once, when the listener would be made. A guide or plot that
    // starts later does not take an existing listener away, and one that ends later does not bring
    // it in.
    if (panelId_ != PANEL_ALWAYS_BACK_KEY && !backKeyAllowed()) return;
    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::Key key, eng::Event* event) {
        onBackKeyNavigate(key, event);
    };
    eng::Engine::get().eventHub().addWithNodePriority(keys, this);
}

void BasePanel::onBackKeyNavigate(eng::Key key, eng::Event* event) {
    if (key != eng::Key::Back && key != eng::Key::Backspace) return;
    // Stopping the event first keeps one press from also reaching the listeners behind this one,
    // such as that of a panel below. It comes before doNavigate because that may remove the panel.
    if (event) event->stopPropagation();
    doNavigate();
}

void BasePanel::setTouchEvent() {
    // The pointer is captured as it is now, so this has to follow the assignment of background_.
    // Without a background nothing is registered.
    eng::ui::Widget* back = background_;
    if (!back) return;
    back->addTouchEventListener([this, back](eng::Ref*, eng::ui::TouchKind kind) {
        onTouchEvent(back, static_cast<int>(kind));
    });
}

eng::ui::Panel* BasePanel::createBack(eng::Node* node, const eng::Color4B& color,
                                      bool touchEnabled) {
    auto* back = eng::ui::Panel::create();
    // Without a node the bare panel is returned unattached, with neither size nor colour set.
    if (!back || !node) return back;
    back->setContentSize(VisibleRect::getLayerSize());
    back->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    back->setBackGroundColor(eng::Color3B{color.r, color.g, color.b});
    back->setBackGroundColorOpacity(color.a);
    back->setAnchorPoint({0.5f, 0.5f});
    // Centre on centre: for a node of 800 x 480 the background's middle lands on (400, 240), and a
    // larger layer reaches over the node's edges equally on opposite sides. The node's size must
    // be set beforehand.
    const eng::Size& size = node->contentSize();
    back->setPosition(size.width / 2, size.height / 2);
    back->setTouchEnabled(touchEnabled);
    node->addChild(back, -1);
    return back;
}

eng::ui::Text* BasePanel::getUIText(eng::Node* root, const std::string& name, bool outline,
                                    int outlineSize) {
    auto* text = eng::ui::findByName<eng::ui::Text>(root, name);
    if (text && outline) text->enableOutline(kOutline, outlineSize);
    return text;
}

void BasePanel::txOutline(eng::Node* root, const std::string& name, int outlineSize) {
    getUIText(root, name, true, outlineSize);
}

}  // namespace zib
