// The feedback caster's core: its start-up, the stored actions and pictures,
// the generic cast, the battle's damage numbers and combo counter, the
// launchers of the alerts and small pop-ups, and its end. Prompts, tips,
// guide hands and animations are in action_caster_prompts.cpp.
#include "gui/action_caster.h"

#include <iterator>
#include <list>
#include <string>

#include "app/consts.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_store.h"
#include "engine/sched/actions.h"
#include "engine/ui/text.h"
#include "gui/alert_panel.h"
#include "gui/battle_ui_layer.h"
#include "gui/cast_layer.h"
#include "gui/pop_ui_layer.h"
#include "screens/hero/pet_soul_exchange_panel.h"
#include "screens/meta/fishing_progress.h"
#include "screens/meta/item_result_panel.h"
#include "screens/meta/trial_exchange_panel.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"

namespace zib {

namespace {

// Puts short-lived feedback on screen through one shared object: rising texts, damage numbers, the
// combo counter, alerts and small panels. init stores template actions, pictures and a pool of
// labels; cast then places a node and runs a clone of a stored action on it. Small damage numbers
// borrow a label from the pool and hand it back when their flight ends, while critical numbers and
// texts use a new label that removes itself. reset undoes init, and its order matters, because
// labels in flight must be back in the pool before the caster lets go of them.
constexpr const char* kTag = "feedback";
constexpr const char* kNumberFont = "STXINGKA.TTF";
constexpr float kNumberSize = 35;
constexpr int kNumberZ = 100;
constexpr int kComboZ = 100;
constexpr eng::Color4B kBlack(0, 0, 0, 255);
// The combo thresholds, each with the colour its tier would show in.
constexpr int kComboThresholds[] = {0, 10, 20, 30, 40, 50};

// Both ends are included: randomIn(0, 4) can give 0, 1, 2, 3 or 4, so 75 + 4 * randomIn(0, 4)
// spans 75 to 91.
int randomIn(int lo, int hi) {
    return eng::Engine::get().random().intIn(lo, hi);
}

// The battle HUD of the current battle, or null.
eng::Node* battleHud() {
    // Looked up afresh on each call, so the HUD of a finished battle is never kept here.
    GameScene* world = GameContext::gameScene;
    if (!world || !world->getBattleScene()) return nullptr;
    return world->getBattleScene()->getBattleUILayer();
}

}  // namespace

ActionCaster* ActionCaster::instance() {
    static ActionCaster caster;
    return &caster;
}

// A second call does nothing until reset clears the flag, so the pool can't be filled twice.
void ActionCaster::init() {
    if (inited_) return;
    inited_ = true;
    for (int i = 0; i < DAMAGE_POOL_SIZE; ++i) {
        eng::Label* label = makeDamageLabel();
        if (!label) continue;
        // The pool holds plain pointers, and a label off screen has no parent to own it. This
        // reference keeps it alive between flights; reset gives it back.
        label->retain();
        labelPool_.add(label);
    }
    // Measured once, when init runs: a visible height of 480 gives a rise of 120.
    const float rise = VisibleRect::getVisibleRect().size.height / 4;
    actions_[ACTION_DAMAGE_MOVE] =
        eng::ExponentialInOut::create(eng::MoveBy::create(1.2, eng::Vec2(0, rise)));
    // RemoveSelf comes after the fade, so a node given this action leaves its parent after 1.2 s
    // with no further call. Don't run it on a node that must stay on screen.
    actions_[ACTION_DAMAGE_FADE] = eng::Sequence::create(
        eng::ExponentialInOut::create(eng::FadeOut::create(1.2)), eng::RemoveSelf::create());
    // Grows to 1.2 times the current scale in 0.05 s, then back in another 0.05 s. Being relative,
    // it ends at the scale it started from only when it runs to the end.
    eng::ScaleBy* pop = eng::ScaleBy::create(0.05, 1.2f);
    actions_[ACTION_COMBO_SCALE] = eng::Sequence::create(pop, pop->reverse());
    eng::TextureStore& store = eng::Engine::get().textures();
    textures_[TEXTURE_DAMAGE] = store.addImage("Number/damage.png");
    textures_[TEXTURE_COMBONUM] = store.addImage("Number/comNum.png");
    textures_[TEXTURE_CRITICAL] = store.addImage("Number/critical.png");
    promptTimer_ = 0;
    toastTimer_ = 0;
}

eng::Label* ActionCaster::makeDamageLabel() const {
    return eng::Label::createWithTTF("", kNumberFont, kNumberSize, eng::Size(),
                                     eng::TextHAlignment::Left, eng::TextVAlignment::Center);
}

// A clone is needed because a running action holds its own progress and target; one stored action
// run on two nodes would mix them up. find is used so that an unknown id doesn't add an empty
// entry.
eng::Action* ActionCaster::fetchAction(int id) const {
    auto it = actions_.find(id);
    if (it == actions_.end() || !it->second) return nullptr;
    return it->second->clone();
}

// The map keeps the owning reference, so the caller gets a borrowed pointer; reset drops that
// reference.
eng::Texture* ActionCaster::fetchTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.get();
}

// May be called several times on one node to run several actions side by side. Only the first call
// adds it to a parent; later ones leave parent and z as they are, but still set the position when
// one is given.
void ActionCaster::cast(eng::Node* node, eng::Node* parent, int actionId, const eng::Vec2* position,
                        int z) {
    if (!node) return;
    if (position) node->setPosition(*position);
    if (!node->parent()) {
        // The shared layer is only the fallback, and is asked for only when the node still needs a
        // parent.
        eng::Node* holder = parent ? parent : GameContext::getCastLayer();
        if (holder) holder->addChild(node, z);
    }
    if (actionId == -1) return;
    if (eng::Action* action = fetchAction(actionId)) node->runAction(action);
}

// The two casts run the rise and the fade together over the same 1.2 s. The first adds the label
// to the parent, the second finds it already there, and the fade's last step removes it.
void ActionCaster::castLang(const std::string& text, eng::Node* parent, eng::Vec2 position, int z) {
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = 26;
    font.outlineSize = 1;
    eng::Label* label = eng::Label::createWithTTF(font, text, eng::TextHAlignment::Center);
    if (!label) return;
    label->setTextColor(Consts::TUHAO_GOLD);
    cast(label, parent, ACTION_DAMAGE_MOVE, &position, z);
    cast(label, parent, ACTION_DAMAGE_FADE, &position, z);
}

// Critical hits build a label of their own and so are shown even when the pool is empty. Other
// hits share the pooled labels, whose look must be set again on each use because the last flight
// leaves its own behind.
void ActionCaster::castDamage(int value, eng::Node* parent, bool critical, bool hero,
                              eng::Vec2 position, int direction) {
    if (value < 1) return;
    // Settled before a label is requested: a label taken from the pool and then not shown would
    // have no action to bring it back.
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return;
    if (critical) {
        eng::Label* label = makeDamageLabel();
        if (!label) return;
        label->enableOutline(kBlack, 2);
        label->setString(std::to_string(value));
        label->setTextColor(hero ? eng::Color4B(244, 148, 42, 255) : eng::Color4B(255, 0, 0, 255));
        const eng::Vec2 at = position + eng::Vec2(0, 100);
        cast(label, parent, ACTION_DAMAGE_MOVE, &at, kNumberZ);
        cast(label, parent, ACTION_DAMAGE_FADE, &at, kNumberZ);
        return;
    }
    eng::Label* label = labelPool_.request();
    if (!label) return;
    // The previous flight ended with a fade to zero, so without this a reused label would be
    // invisible.
    label->setOpacity(255);
    label->enableOutline(kBlack, 2);
    label->setString(std::to_string(value));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(hero ? eng::Color4B(225, 209, 121, 255) : eng::Color4B(255, 255, 255, 255));
    label->setTag(DAMAGE_LABEL_TAG);
    // The draws come in this order: start x, jump x, jump y, jump height.
    const eng::Vec2 start(-3.0f + 3.0f * static_cast<float>(randomIn(0, 1)), 0);
    // With direction 1 and a draw of 2 this is 75 + 8 = 83 to the right; with -1 it is 83 to the
    // left.
    const float jumpX = static_cast<float>((75 + 4 * randomIn(0, 4)) * direction);
    const float jumpY = static_cast<float>(35 + 2 * randomIn(0, 4));
    const float height = static_cast<float>(10 + 2 * randomIn(0, 1));
    label->setScale(0.5f);
    parent->addChild(label, kNumberZ);
    label->setPosition(start + position);
    // Four actions run at once. The label grows from 0.5 to full size in the first 1/3 s, then
    // shrinks to 0.8 and fades in the remaining 1/6 s, so everything ends with the jump at 0.5 s.
    // Changing one time means changing the others, since the callback cuts off whatever still
    // runs.
    label->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::JumpBy::create(0.5, eng::Vec2(jumpX, jumpY), height, 1),
                              eng::CallFunc::create([this, label] {
                                  // putback comes last: from then on the label can be handed out
                                  // again, so it must already be without actions and parent. The
                                  // pool's reference keeps it alive once the parent lets go.
                                  label->stopAllActions();
                                  label->removeFromParent();
                                  labelPool_.putback(label);
                              })),
        eng::EaseOut::create(eng::ScaleTo::create(1.0 / 3, 1.0f), 5),
        eng::Sequence::create(eng::DelayTime::create(1.0 / 3), eng::FadeOut::create(1.0 / 6)),
        eng::Sequence::create(eng::DelayTime::create(1.0 / 3),
                              eng::EaseIn::create(eng::ScaleTo::create(1.0 / 6, 0.8f), 10))));
}

// Works as the pooled half of castDamage, with no critical or hero variant and no position: the
// number starts near the parent's own origin.
void ActionCaster::newCastDamage(eng::Node* parent, int direction, int value) {
    if (value < 1) return;
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return;
    eng::Label* label = labelPool_.request();
    if (!label) return;
    label->setOpacity(255);
    // A pooled label may still carry the outline that castDamage gave it; it is cleared before the
    // shadow is set.
    label->disableEffects();
    label->enableShadow(kBlack, eng::Size(2, -2), 0);
    label->setString(std::to_string(value));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->setTag(DAMAGE_LABEL_TAG);
    // Start x falls between -3 and 12 and y between 40 and 67, in steps of 3, so numbers in quick
    // succession don't all overlap.
    const eng::Vec2 start(-3.0f + 3.0f * static_cast<float>(randomIn(0, 5)),
                          40.0f + 3.0f * static_cast<float>(randomIn(0, 9)));
    // The sideways jump is 150 to 222, the rise 70 to 115 and the arc height 40 to 80.
    const float jumpX = static_cast<float>((150 + 8 * randomIn(0, 9)) * direction);
    const float jumpY = static_cast<float>(70 + 5 * randomIn(0, 9));
    const float height = static_cast<float>(40 + 10 * randomIn(0, 4));
    label->setScale(0.8f);
    parent->addChild(label, kNumberZ);
    label->setPosition(start);
    // Same scheme as in castDamage over 0.8 s: growth to 1.3 until 0.5333 s, then shrinking and
    // fading for 0.2667 s, and the callback returns the label.
    label->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::JumpBy::create(0.8, eng::Vec2(jumpX, jumpY), height, 1),
                              eng::CallFunc::create([this, label] {
                                  label->stopAllActions();
                                  label->removeFromParent();
                                  labelPool_.putback(label);
                              })),
        eng::EaseOut::create(eng::ScaleTo::create(0.5333, 1.3f), 5),
        eng::Sequence::create(eng::DelayTime::create(0.5333), eng::FadeOut::create(0.2667)),
        eng::Sequence::create(eng::DelayTime::create(0.5333),
                              eng::EaseIn::create(eng::ScaleTo::create(0.2667, 0.8f), 10))));
}

// The plate and number are built on first use and kept. Removing only takes them off screen, so
// the next count shows the same nodes again.
void ActionCaster::castCombo(int count, bool remove) {
    if (remove) {
        if (comboNumber_) comboNumber_->removeFromParent();
        if (comboBack_) comboBack_->removeFromParent();
        return;
    }
    eng::Node* hud = battleHud();
    if (!hud) return;
    comboTier_ = -1;
    // The last threshold strictly below the count wins: 25 gives tier 2, 10 still gives tier 0, 11
    // gives tier 1, and 0 leaves -1.
    for (int i = 0; i < static_cast<int>(std::size(kComboThresholds)); ++i)
        if (kComboThresholds[i] < count) comboTier_ = i;
    if (!comboBack_) {
        eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("Battle/back5.png");
        const float midY = back->contentSize().height / 2;
        eng::Sprite* word = eng::Sprite::createWithSpriteFrameName("Battle/lianzhan.png");
        word->setPosition(170, midY);
        word->setAnchorPoint({0, 0.5f});
        back->addChild(word);
        back->setAnchorPoint({0.45f, 0.5f});
        comboBack_ = back;
        eng::CharMapLabel* number =
            eng::CharMapLabel::create("0", fetchTexture(TEXTURE_COMBONUM), 40, 48, '0');
        if (number) {
            // The number is anchored at its right edge and the word at its left edge, both at x
            // 170, so more digits grow to the left and never push the word.
            number->setPosition(170, midY);
            number->setAnchorPoint({1, 0.5f});
            number->setScale(0.7f);
            comboNumber_ = number;
        }
    }
    if (comboNumber_) {
        // Removal detaches the number from the plate as well, so it has to be put back here.
        if (!comboNumber_->parent()) comboBack_->addChild(comboNumber_.get());
        comboNumber_->setString(std::to_string(count));
    }
    // A new hit may come while the last pop still runs. As the pop scales relative to the current
    // size, starting from a half-grown plate would leave it too large for good.
    comboBack_->setScale(1.0f);
    comboBack_->stopAllActions();
    eng::Vec2 at = VisibleRect::leftTop() + eng::Vec2(125, -135);
    // Longer numbers shift the plate right to make room on the left: from the left edge it stands
    // at 125 up to 99, at 135 for 100 to 999, and at 175 from 1000 on.
    if (count >= 100 && count <= 999) at.x += 10;
    if (count > 999) at.x += 50;
    // The plate joins the HUD only if it is off screen; otherwise this just moves it and starts
    // the pop.
    cast(comboBack_.get(), hud, ACTION_COMBO_SCALE, &at, kComboZ);
}

// ---- Launchers -------------------------------------------------------------

AlertPanel* ActionCaster::showAlert(eng::Node* parent, const std::string& text, Callback ok,
                                    Callback cancel) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    AlertPanel* alert = holder ? AlertPanel::create() : nullptr;
    if (!alert) return nullptr;
    ENG_LOGI(kTag, "alert: %s", text.c_str());
    alert->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
    alert->setMsg(text);
    alert->setOkCallback(std::move(ok));
    alert->setCancelCallback(std::move(cancel));
    holder->addChild(alert, Z_ALERT);
    return alert;
}

// As showAlert, with an ok callback only.
SimpleAlertPanel* ActionCaster::showSimpleAlert(eng::Node* parent, const std::string& text,
                                                Callback ok) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    SimpleAlertPanel* alert = holder ? SimpleAlertPanel::create() : nullptr;
    if (!alert) return nullptr;
    ENG_LOGI(kTag, "alert: %s", text.c_str());
    alert->setPosition(eng::Vec2(0, 0) - VisibleRect::getContentOrigin());
    alert->setMsg(text);
    alert->setOkCallback(std::move(ok));
    holder->addChild(alert, Z_ALERT);
    return alert;
}

void ActionCaster::showPetSoulPanel(eng::Node* parent, Callback exchanged, Callback cancel) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    PetSoulExchangePanel* pop = holder ? PetSoulExchangePanel::create() : nullptr;
    if (!pop) return;
    pop->exchangedCallback = std::move(exchanged);
    pop->cancelCallback = std::move(cancel);
    holder->addChild(pop);
}

void ActionCaster::showTrialExchangePanel(eng::Node* parent, Callback exchanged, Callback cancel) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    TrialExchangePanel* pop = holder ? TrialExchangePanel::create() : nullptr;
    if (!pop) return;
    pop->setPosition(VisibleRect::getContentOrigin());
    pop->exchangedCallback = std::move(exchanged);
    pop->cancelCallback = std::move(cancel);
    holder->addChild(pop);
}

// Takes no parent: the panel goes on the pop-up layer, and without that layer nothing is shown and
// onClose isn't run. The panel is on the layer before its items are laid out.
void ActionCaster::castItemResultPanel(const std::vector<std::vector<int>>& items, int perRow,
                                       bool flag, std::function<void(PopPanel*)> onClose) {
    PopUILayer* layer = GameContext::getPopUILayer();
    ItemResultPanel* pop = layer ? ItemResultPanel::create() : nullptr;
    if (!pop) return;
    layer->addChild(pop);
    pop->setCloseCallback(std::move(onClose));
    pop->showItems(items, perRow, 2, flag);
}

void ActionCaster::showFishingProgress(eng::Node* parent, float fishWidth, float treasureWidth,
                                       float speed, float time) {
    eng::Node* holder = parent ? parent : GameContext::getCastLayer();
    FishingProgress* bar = holder ? FishingProgress::create() : nullptr;
    if (!bar) return;
    holder->addChild(bar);
    bar->setData(fishWidth, treasureWidth, speed, time);
}

// ---- The end of an engine ----------------------------------------------------

void ActionCaster::reclaimLabels() {
    // A copy: putback changes the list.
    const std::list<eng::Label*> flying = labelPool_.inUseList();
    // Stopping the actions first drops the flight's pending callback, which would otherwise put
    // the same label back a second time.
    for (eng::Label* label : flying) {
        label->stopAllActions();
        label->removeFromParent();
        labelPool_.putback(label);
    }
}

// After this the caster is as empty as before init, and calling it without init having run is
// harmless, since each container is then empty.
void ActionCaster::reset() {
    // Must come before the release loop, which walks only the free list: a label still in flight
    // would miss its release and be forgotten by clear.
    reclaimLabels();
    for (eng::Label* label : labelPool_.freeList()) label->release();
    labelPool_.clear();
    // Dropping the references alone would leave the nodes on screen, as their parent holds them
    // too.
    if (comboNumber_) comboNumber_->removeFromParent();
    if (comboBack_) comboBack_->removeFromParent();
    comboNumber_ = nullptr;
    comboBack_ = nullptr;
    textures_.clear();
    actions_.clear();
    animations_.clear();
    for (auto& [id, hand] : guideHands_) {
        hand->stopAllActions();
        hand->removeFromParent();
    }
    guideHands_.clear();
    freedHands_.clear();
    clearFrameAnimation();
    delayNodes_.clear();
    if (flowTip_) flowTip_->removeFromParent();
    flowTip_ = nullptr;
    promptQueue_.clear();
    toastQueue_.clear();
    deferredPrompts_.clear();
    promptLog_.clear();
    promptTimer_ = 0;
    toastTimer_ = 0;
    comboTier_ = -1;
    // Lets init build the pool, actions and pictures again.
    inited_ = false;
}

}  // namespace zib
