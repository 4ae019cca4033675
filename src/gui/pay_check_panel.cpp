/*
 * Finds the widgets of a loaded layout by name and lets the owner change them or be told of the
 * answer. init() binds both buttons to confirmHandler() and cancelHandler(), which meet in
 * answer(), where the single-answer rule is kept. The setters look their widget up anew at each
 * call and skip it when it is not found, so they have an effect only after init() has loaded the
 * layout.
 */
#include "gui/pay_check_panel.h"

#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gui/layout_widget.h"

namespace zib {

namespace {

constexpr eng::Color4B kBlack{0, 0, 0, 255};

}  // namespace

bool PayCheckPanel::init() {
    if (!eng::Node::init()) return false;
    setName("PayCheckPanel");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW("pop", "%s cannot be built: the dialog shows nothing", LAYOUT);
        return true;
    }
    addChild(root_);
    if (eng::ui::Widget* check = find("BtnCheck")) {
        check->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            confirmHandler(sender, static_cast<int>(kind));
        });
    }
    if (eng::ui::Widget* cancel = find("BtnCancel")) {
        cancel->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            cancelHandler(sender, static_cast<int>(kind));
        });
    }
    return true;
}

eng::ui::Widget* PayCheckPanel::find(const char* name) const {
    return layout::find<eng::ui::Widget>(root_, LAYOUT, name);
}

eng::ui::Text* PayCheckPanel::text(const char* name) const {
    return layout::find<eng::ui::Text>(root_, LAYOUT, name);
}

void PayCheckPanel::confirmHandler(eng::Ref* sender, int touchKind) {
    answer(confirm_, sender, touchKind, "BtnClick");
}

void PayCheckPanel::cancelHandler(eng::Ref* sender, int touchKind) {
    answer(cancel_, sender, touchKind, "BtnClose");
}

void PayCheckPanel::answer(const Handler& handler, eng::Ref* sender, int touchKind,
                           const char* sound) {
    // Only a tap released on the button answers, and only the first: the
    // owner acts on what it is handed (a spend), so began, moved and a
    // second tap must not reach it.
    if (!GameContext::isTouchEventEnd(touchKind) || answered_) return;
    // Set before the handler runs, so a tap that comes in during the handler is refused too.
    answered_ = true;
    // The handler or removeFromParent() may drop the last other reference; this one keeps the
    // panel alive to the end of the method.
    eng::RefPtr<PayCheckPanel> keep(this);
    if (handler) {
        // A copy, because handler refers to confirm_ or cancel_, which the owner may replace from
        // inside the call.
        Handler run = handler;
        run(sender, touchKind);
    }
    removeFromParent();
    Audio::playEffect(sound);
}

// Writes TxtDes1 and leaves its outline alone; the similarly named Txt_Des is a different widget,
// which setDesPre() fills.
void PayCheckPanel::setDes(const std::string& words) {
    if (eng::ui::Text* t = text("TxtDes1")) t->setString(words);
}

void PayCheckPanel::setDesPre(const std::string& words) {
    if (eng::ui::Text* t = text("Txt_Des")) {
        t->enableOutline(kBlack, 1);
        t->setString(words);
    }
}

void PayCheckPanel::setDesOutline(int size) {
    if (eng::ui::Text* t = text("TxtDes1")) t->enableOutline(kBlack, size);
}

void PayCheckPanel::setDesPos(float x, float y) {
    if (eng::ui::Widget* w = find("TxtDes1")) w->setPosition(x, y);
}

void PayCheckPanel::setDesPrePosX(float x) {
    if (eng::ui::Widget* w = find("Txt_Des")) w->setPositionX(x);
}

void PayCheckPanel::setPricePosX(float x) {
    if (eng::ui::Widget* w = find("TxtDiamon")) w->setPositionX(x);
}

void PayCheckPanel::setDiaPosX(float x) {
    if (eng::ui::Widget* w = find("ImgDiamon")) w->setPositionX(x);
}

void PayCheckPanel::setDIaImgVisible(bool visible) {
    if (eng::ui::Widget* w = find("ImgDiamon")) w->setVisible(visible);
}

// Covers the text of setDesPre() and the price with its picture; TxtDes1 and the buttons are left
// as they are.
void PayCheckPanel::setOtherMSGVis(bool visible) {
    for (const char* name : {"Txt_Des", "ImgDiamon", "TxtDiamon"})
        if (eng::ui::Widget* w = find(name)) w->setVisible(visible);
}

void PayCheckPanel::setPrice(int price) {
    if (eng::ui::Text* t = text("TxtDiamon")) {
        t->enableOutline(kBlack, 1);
        t->setString(std::to_string(price));
    }
}

// Writes the same label as setPrice(), so the later call wins. A price of 60 reads "60" followed
// directly by language text 311, with no space added.
void PayCheckPanel::setPriceTxt(int price) {
    if (eng::ui::Text* t = text("TxtDiamon")) {
        t->enableOutline(kBlack, 1);
        t->setString(std::to_string(price) + languageText(TEXT_PRICE_UNIT));
    }
}

// The factor is absolute, not multiplied onto an earlier one: 1.2 set twice is still 1.2.
void PayCheckPanel::scaleBack(float scaleX) {
    for (const char* name : {"Back_0", "Back"})
        if (eng::ui::Widget* w = find(name)) w->setScaleX(scaleX);
}

// Replaces the normal pictures alone. The cast skips a widget that is absent or is not a button.
void PayCheckPanel::exchangeBtnBg() {
    if (auto* check = dynamic_cast<eng::ui::Button*>(find("BtnCheck")))
        check->loadTextureNormal("Gray3.png", eng::ui::ResType::Frame);
    if (auto* cancel = dynamic_cast<eng::ui::Button*>(find("BtnCancel")))
        cancel->loadTextureNormal("Red1.png", eng::ui::ResType::Frame);
}

}  // namespace zib
