#include "gui/action_caster.h"

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "gui/cast_layer.h"
#include "gui/tap_area.h"

namespace zib {

namespace {

constexpr const char* kTag = "feedback";
constexpr int kAlertZ = 1000;

}  // namespace

ActionCaster* ActionCaster::instance() {
    static ActionCaster caster;
    return &caster;
}

void ActionCaster::init() {
    inited_ = true;
}

void ActionCaster::castPrompt(const std::string& text, eng::Node* /*parent*/, bool /*flag1*/,
                              bool /*flag2*/) {
    ENG_LOGI(kTag, "prompt: %s", text.c_str());
    prompts_.push_back(text);
}

void ActionCaster::castPromptTips(const std::string& text) {
    ENG_LOGI(kTag, "prompt tip: %s", text.c_str());
    prompts_.push_back(text);
}

void ActionCaster::addPrompt(const std::string& text) {
    castPromptTips(text);
}

void ActionCaster::popAllPrompt() {}

void ActionCaster::achComAct(const std::string& text, int /*kind*/, eng::Node* /*parent*/) {
    ENG_LOGI(kTag, "achievement: %s", text.c_str());
}

void ActionCaster::powerAddAct(int from, int to) {
    ENG_LOGI(kTag, "power %d -> %d", from, to);
}

void ActionCaster::freeGuideHand(int guideId) {
    ENG_LOGI(kTag, "freeHand %d", guideId);
}

void ActionCaster::castDamage(int amount, eng::Node* /*parent*/, bool critical, bool isPlayer,
                              eng::Vec2 position, int direction) {
    if (amount < 1) return;
    ENG_LOGD(kTag, "damage %d%s at (%.0f, %.0f)", amount, critical ? " (critical)" : "", position.x,
             position.y);
    damages_.push_back({amount, critical, isPlayer, position, direction});
}

void ActionCaster::clearPrompt(bool /*all*/) {}

void ActionCaster::clearFrameAnimation() {}

void ActionCaster::hideFlowTips(bool /*remove*/) {}

eng::Node* ActionCaster::showAlert(eng::Node* parent, const std::string& text, Callback confirm,
                                   Callback cancel) {
    return makeAlert(parent, text, std::move(confirm), std::move(cancel), true);
}

eng::Node* ActionCaster::showSimpleAlert(eng::Node* parent, const std::string& text,
                                         Callback callback) {
    return makeAlert(parent, text, std::move(callback), nullptr, false);
}

eng::Node* ActionCaster::makeAlert(eng::Node* parent, const std::string& text, Callback confirm,
                                   Callback cancel, bool twoButtons) {
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return nullptr;
    ENG_LOGI(kTag, "alert: %s", text.c_str());
    eng::Node* alert = eng::Node::create();
    alert->setName(twoButtons ? "AlertPanel" : "SimpleAlertPanel");
    alert->setContentSize({VisibleRect::kDesignWidth, VisibleRect::kDesignHeight});
    // The buttons close the alert first, then call back: a callback may leave
    // the scene. The alert is kept alive until the callback returns.
    auto press = [alert](const Callback& fn) {
        alert->retain();
        alert->removeFromParent();
        if (fn) fn();
        alert->release();
    };
    const float y = VisibleRect::kDesignHeight / 2 - 80;
    const float okX =
        twoButtons ? VisibleRect::kDesignWidth / 2 - 100 : VisibleRect::kDesignWidth / 2;
    TapArea* ok = TapArea::create("BtnOk", {160, 60}, [press, confirm] { press(confirm); });
    ok->setPosition(okX, y);
    alert->addChild(ok);
    if (twoButtons) {
        TapArea* no = TapArea::create("BtnCancel", {160, 60}, [press, cancel] { press(cancel); });
        no->setPosition(VisibleRect::kDesignWidth / 2 + 100, y);
        alert->addChild(no);
    }
    parent->addChild(alert, kAlertZ);
    return alert;
}

void ActionCaster::reset() {
    prompts_.clear();
    damages_.clear();
    inited_ = false;
}

}  // namespace zib
