/*
 * Carries out what an NPC does once it is triggered, entered, left or hit. The factory turns the
 * record's interaction number into a behaviour object, and the base constructor splits the
 * record's parameter text first, so that derived constructors can already read their ids from it.
 * Some effects are immediate, such as opening a panel or saving a revive position, while others
 * wait for an animation's end, a collect event from the hero, a plot, a guide or the server clock.
 * State flags keep those delayed steps from running twice. The NPC owns its behaviour and is
 * reached through a plain back pointer, so callbacks that may come late are unregistered in the
 * destructors or test a liveness token before they touch the object.
 */
#include "world/npc_behaviour.h"

#include <climits>
#include <map>
#include <optional>

#include "account/lotto_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "data/template_reader.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/input_layer.h"
#include "gui/npc_op_layer.h"
#include "gui/npc_touch_btn_ui.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "meta/guide_manager.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "unit/npc_sprite.h"
#include "unit/skill.h"
#include "unit/sprite_event.h"
#include "unit/state.h"
#include "unit/state_manager.h"
#include "unit/unit_physics.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/npc.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "npc";

// Texts of the collect prompt and the daily reward.
constexpr int kTextRewardLine = 500;
// Put before the joined reward lines of a collect.
constexpr int kTextReceived = 125;
// Shown when a collect draws no item at all.
constexpr int kTextNothing = 126;
// Shown once per item that the daily reward adds to the bag.
constexpr int kTextDailyReward = 54;
// Item types whose collect is silent.
constexpr int kSilentType1 = 13;
constexpr int kSilentType2 = 14;
// The beaten NPC's drop lands this far from it.
constexpr float kDropOffset = 20.0f;
// The revive point stands this far to the right of where the hero rises.
constexpr float kReviveOffset = 70.0f;

// A whole decimal number, nothing else.
std::optional<int> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and is no number.
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so a long text is refused before the long long can overflow.
        // The sign is applied only at the end, so the accepted range is symmetric: "-2147483647"
        // passes and "-2147483648" does not.
        if (v > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(text[0] == '-' ? -v : v);
}

// Null when no engine runs, so callers test the result before they use the event hub.
eng::Engine* engineNow() {
    return eng::Engine::current();
}

// Drops the text when there is no caster to show it.
void prompt(const std::string& text) {
    if (ActionCaster* caster = ActionCaster::instance()) caster->castPromptTips(text);
}

void clickSound() {
    Audio::playEffect("BtnClick", false, 1.0f, 0.0f, 1.0f);
}

// The animation the NPC last started as its state animation (the display's
// track has let it go by the time its completion is told).
const std::string& animationOf(const Npc* npc) {
    // The reference returned for a null NPC has to outlive the call, hence the static. Its empty
    // name matches none of the animation names compared below, so a handler that has matched a
    // name may use npc_ without testing it again.
    static const std::string none;
    return npc ? npc->getCurAnimName() : none;
}

}  // namespace

// ---- Base ---------------------------------------------------------------------------------------

NpcBehavior::NpcBehavior(Npc* npc) : npc_(npc) {
    // The NPC must have its record before its behaviour is made, because the parameters are split
    // here once and not read again. "5|a|b" gives the parameters "5", "a" and "b"; with no record
    // or an empty text the list stays empty.
    const NpcData* data = npc ? npc->getData() : nullptr;
    if (data && !data->interactionParams.empty()) strsplit(data->interactionParams, '|', params_);
}

NpcBehavior::~NpcBehavior() = default;

// Makes the behaviour for an interaction number. 6 and 7 share one class, and an unlisted number
// gets the plain base, so the result is never null.
std::unique_ptr<NpcBehavior> NpcBehavior::create(int interaction, Npc* npc) {
    switch (interaction) {
        case 1:
            return std::make_unique<NpcBehaviorOpenPanel>(npc);
        case 2:
            return std::make_unique<NpcBehaviorTouch>(npc);
        case 3:
            return std::make_unique<NpcBehaviorPlot>(npc);
        case 4:
            return std::make_unique<NpcBehaviorTouchBtn>(npc);
        case 5:
            return std::make_unique<NpcBehaviorCollection2>(npc);
        case 6:
        case 7:
            return std::make_unique<NpcBehaviorCollection>(npc);
        case 8:
            return std::make_unique<NpcBehaviorBeAttack>(npc);
        case 9:
            return std::make_unique<NpcBehaviorHitFishing>(npc);
        case 10:
            return std::make_unique<NpcBehaviorAttack>(npc);
        case 11:
            return std::make_unique<NpcBehaviorLotto>(npc);
        case 12:
            return std::make_unique<NpcRevivePointBehavior>(npc);
        case 13:
            return std::make_unique<NpcBehaviorMagicItem>(npc);
        case 14:
            return std::make_unique<NpcBehaviorTriggerGuide>(npc);
        case 15:
            return std::make_unique<NpcBehaviorActivityReward>(npc);
        default:
            return std::make_unique<NpcBehavior>(npc);
    }
}

// An index past the end gives an empty string, so behaviours can ask for optional parameters
// without checking the count.
std::string NpcBehavior::param(size_t i) const {
    return i < params_.size() ? params_[i] : std::string();
}

// Opens a panel named by a record's text. The id must be a whole number from kFirstPanel to
// kLastPanel; anything else, an absent parameter included, is logged and opens nothing.
void NpcBehavior::openPanel(const std::string& id, const std::string& arg) const {
    const std::optional<int> panel = wholeNumber(id);
    if (!panel || *panel < kFirstPanel || *panel > kLastPanel) {
        ENG_LOGW(kTag, "NPC %d names panel \"%s\", which is no panel", npc_ ? npc_->getNpcId() : 0,
                 id.c_str());
        return;
    }
    GameContext::openPanel(*panel, arg, -1, nullptr, true);
}

// Looked up anew on each call instead of being stored, and null outside a world, so every user has
// to test it.
Unit* NpcBehavior::hero() const {
    return npc_ ? npc_->getInteractiveTarget() : nullptr;
}

// ---- 1: a panel ---------------------------------------------------------------------------------

void NpcBehaviorOpenPanel::toDo() {
    openPanel(param(0), param(1));
    clickSound();
}

// ---- 2: talk ------------------------------------------------------------------------------------

NpcBehaviorTouch::~NpcBehaviorTouch() {
    // The hub's callback holds this object, so it has to be taken out before the object goes.
    stopListening();
    // A talk cut short by the NPC's going: its dialog and screen watch go too.
    if (layer_) {
        layer_->hideTalkDialog();
        layer_->removeTouchListener();
    }
}

void NpcBehaviorTouch::toDo() {
    // A talk already under way goes on from where it is.
    if (listening_) return;
    // The first two parameters are the closing panel and its argument, the rest are the lines.
    // "7|x|Hello|Bye" talks with "Hello" and "Bye", then opens panel 7 with "x". With two
    // parameters or fewer the range is empty, which also keeps begin() + 2 within the list.
    lines_.assign(params_.size() > 2 ? params_.begin() + 2 : params_.end(), params_.end());
    NpcOpLayer* layer = GameContext::getNpcOpLayer();
    if (lines_.empty() || !layer) {
        if (lines_.empty())
            ENG_LOGW(kTag, "NPC %d talks but has no lines; its panel opens at once",
                     npc_ ? npc_->getNpcId() : 0);
        lines_.clear();
        openPanel(param(0), param(1));
        return;
    }
    // Set only while a talk is under way; the destructor takes a non-null layer as a dialog it
    // still has to close.
    layer_ = layer;
    layer->initTouchListener();
    showLine();
    eng::Engine* engine = engineNow();
    if (!engine) return;
    // Registered with this object as the key, by which stopListening removes it. A touch that
    // arrives while the layer is still talking is ignored, so it does not skip a line.
    engine->eventHub().addCustom(
        NpcOpLayer::kTouchEvent,
        [this](eng::EventCustom*) {
            if (layer_ && !layer_->isTalking()) handleNpcOpTouch();
        },
        this);
    listening_ = true;
}

// Shows the front of lines_, which is the current line. It is removed only when the next touch
// comes.
void NpcBehaviorTouch::showLine() {
    const NpcData* data = npc_ ? npc_->getData() : nullptr;
    if (!layer_ || lines_.empty()) return;
    layer_->showTalkDialog("left", lines_.front(), data ? data->name : std::string(),
                           data ? data->res : std::string(), 1.0f, nullptr);
}

// May be called at any time and more than once; the flag makes later calls do nothing.
void NpcBehaviorTouch::stopListening() {
    if (!listening_) return;
    listening_ = false;
    if (eng::Engine* engine = engineNow())
        engine->eventHub().removeCustom(NpcOpLayer::kTouchEvent, this);
}

// Advances the talk by one touch: the line just read is dropped and the next one shown. With
// "Hello" and "Bye", the first touch shows "Bye" and the second ends the talk.
void NpcBehaviorTouch::handleNpcOpTouch() {
    if (!lines_.empty()) lines_.erase(lines_.begin());
    if (!lines_.empty()) {
        showLine();
        return;
    }
    // The talk is fully closed before the panel opens, so touches on the panel no longer reach
    // this handler. Clearing layer_ keeps the destructor from closing the dialog a second time.
    stopListening();
    if (layer_) {
        layer_->hideTalkDialog();
        layer_->removeTouchListener();
        layer_ = nullptr;
    }
    openPanel(param(0), param(1));
}

// ---- 3: a plot ----------------------------------------------------------------------------------

NpcBehaviorPlot::~NpcBehaviorPlot() = default;

// Plays the chapter named by the first parameter. If it cannot start, the end step runs at once,
// so the panel that follows is not lost.
void NpcBehaviorPlot::toDo() {
    // The plot may end after the NPC has gone. The weak token expires with this object, and the
    // callback then does nothing.
    std::weak_ptr<char> alive = alive_;
    auto ended = [this, alive] {
        if (!alive.expired()) plotEndCallback();
    };
    if (!PlotManager::instance()->startChapter(to_int(param(0)), true, 0.0f, ended))
        plotEndCallback();
}

void NpcBehaviorPlot::plotEndCallback() {
    // Needs all three parameters: "12|5|a" plays chapter 12 and then opens panel 5 with "a", while
    // "12" alone ends without a panel.
    if (params_.size() >= 3) openPanel(param(1), param(2));
}

// ---- 4: a button panel --------------------------------------------------------------------------

NpcBehaviorTouchBtn::~NpcBehaviorTouchBtn() {
    // The panel hangs under the NPC's button holder and its actions call back into this object, so
    // it is taken down here.
    if (buttonPanel_) buttonPanel_->removeFromParent();
}

// Replaces the NPC's own button with a panel of two or three choices. The first parameter goes to
// the panel itself, and each later pair is a panel id and its argument.
void NpcBehaviorTouchBtn::toDo() {
    if (!npc_) return;
    if (eng::ui::Button* own = npc_->getButton()) own->setVisible(false);
    // One panel at a time: a new use replaces the one before.
    if (buttonPanel_) buttonPanel_->removeFromParent();
    buttonPanel_ = NpcTouchBtnUI::create();
    if (!buttonPanel_) return;
    // Captures the parameter positions, not their texts; they are read when the choice is pressed,
    // which needs this object to be alive still.
    auto opener = [this](size_t id, size_t arg) {
        return [this, id, arg] { openPanel(param(id), param(arg)); };
    };
    NpcTouchBtnUI::Action third;
    // With fewer than seven parameters the third action stays empty.
    if (params_.size() >= 7) third = opener(5, 6);
    buttonPanel_->setData(param(0), opener(1, 2), opener(3, 4), std::move(third));
    if (eng::ui::Widget* holder = npc_->getButtonHolder())
        holder->addChild(buttonPanel_.get());
    else
        ENG_LOGW(kTag, "NPC %d shows buttons but has no button of its own to hold them",
                 npc_->getNpcId());
    clickSound();
}

void NpcBehaviorTouchBtn::handleBodyOut() {
    // Only hides the panel. It stays held here until the next use replaces it or the behaviour
    // goes.
    if (npc_ && npc_->getTouchMode() == Npc::TOUCH_BUTTON && buttonPanel_)
        buttonPanel_->setVisible(false);
}

// ---- 5, 6, 7: collect ---------------------------------------------------------------------------

NpcBehaviorCollection::~NpcBehaviorCollection() {
    // The hero holds the addresses of listeners that are members of this object, so they must be
    // removed before it is destroyed.
    unlisten();
}

// Starts a collect, and only that: the reward waits for the hero's COLLECT_DONE event. The hero
// must stand on the ground, and an NPC already collected does not start again.
void NpcBehaviorCollection::toDo() {
    if (collecting_) {
        // A collect the hero left without finishing or breaking it off (a
        // hit knocked him out of it) may start again.
        const Unit* held = listenedHero_.get();
        // Still in the collect state means the first collect is running, and a second start would
        // add the same listeners again. Otherwise the old attempt is closed as broken, and the
        // code below starts afresh.
        if (held && held->getStateManager() && held->getStateManager()->isInState(STATE_COLLECT))
            return;
        onBroken();
    }
    Unit* h = hero();
    if (finished_ || !h || !h->getPhysics() || !h->getPhysics()->onGround()) return;
    h->changeState(STATE_COLLECT);
    h->addEventListener(Event::COLLECT_DONE, &finishListener_);
    h->addEventListener(Event::COLLECT_BROKEN, &cancelListener_);
    // Remembers which hero carries the listeners, so that they are removed from that one even if
    // the world's hero is another by then.
    listenedHero_ = UnitRef(h);
    collecting_ = true;
    ENG_LOGI(kTag, "the hero collects at NPC %d", npc_->getNpcId());
}

void NpcBehaviorCollection::unlisten() {
    if (Unit* h = listenedHero_.get()) {
        h->removeEventListener(Event::COLLECT_DONE, &finishListener_);
        h->removeEventListener(Event::COLLECT_BROKEN, &cancelListener_);
    }
    listenedHero_.reset();
}

// Listeners come off and finished_ is set before the reward step, because that step ends by asking
// for the NPC's removal. A further trigger before the removal then gives nothing.
void NpcBehaviorCollection::onFinished() {
    unlisten();
    collecting_ = false;
    finished_ = true;
    _toDo();
}

// Leaves finished_ unset, so a broken collect can be tried again.
void NpcBehaviorCollection::onBroken() {
    collecting_ = false;
    unlisten();
}

void NpcBehaviorCollection::_toDo() {
    collection(to_int(param(0)));
    popPrompt();
    if (npc_) npc_->destroy();
}

void NpcBehaviorCollection2::_toDo() {
    // Each parameter is a lotto of its own: "3|4|4" draws once from lotto 3 and twice from lotto
    // 4. The reward lines gather over all draws and are shown as one prompt.
    for (const std::string& lotto : params_) collection(to_int(lotto));
    popPrompt();
    if (npc_) npc_->destroy();
}

// Draws one lotto, hands the items to the hero and adds a line per item for popPrompt, which has
// to be called after the last draw.
void NpcBehaviorCollection::collection(int lottoId) {
    std::vector<Reward> rewards;
    LottoManager::lotto(lottoId, rewards, LottoManager::RANDOM_INDEX, true);
    Unit* h = hero();
    for (const Reward& r : rewards) {
        if (h) h->addItem(r.id, r.num);
        ENG_LOGI(kTag, "NPC %d gives item %d x %d", npc_ ? npc_->getNpcId() : 0, r.id, r.num);
        const eng::ValueMap& row = Item::getData(r.id);
        const int type = item_row::intOf(row, "type");
        if (type == kSilentType1 || type == kSilentType2) {
            // One item of a silent type silences the whole prompt, including lines already
            // gathered from other items, since popPrompt looks at this flag first.
            showPrompt_ = false;
            continue;
        }
        promptLines_.push_back(languageText(
            kTextRewardLine,
            {{"item", item_row::textOf(row, "name")}, {"num", std::to_string(r.num)}}));
    }
}

void NpcBehaviorCollection::popPrompt() {
    if (!showPrompt_) return;
    if (promptLines_.empty()) {
        prompt(languageText(kTextNothing));
        return;
    }
    prompt(languageText(kTextReceived) + strsplice(promptLines_, ','));
}

// ---- 8: hit by the hero -------------------------------------------------------------------------

NpcBehaviorBeAttack::NpcBehaviorBeAttack(Npc* npc)
    : NpcBehavior(npc), lottoId_(to_int(param(0))), skillTarget_(to_int(param(1))) {}

// Only the hero's current skill counts, and its target type must equal the second parameter.
// Without a skill, or once the drop has fallen, the answer is no.
bool NpcBehaviorBeAttack::canBeAttack() const {
    const Unit* h = hero();
    const Skill* skill = h ? h->getCurSkill() : nullptr;
    return !dropped_ && skill && skill->targetType() == skillTarget_;
}

void NpcBehaviorBeAttack::toDo() {
    if (dropped_ || !npc_) return;
    // The drop is not made here but when this animation completes, in handleAnimationEvent.
    npc_->playStateAnimation("die", 1, true);
}

void NpcBehaviorBeAttack::handleAnimationEvent(const SpriteEvent& event) {
    if (event.type != SpriteEvent::ANIM_COMPLETE || dropped_ || animationOf(npc_) != "die") return;
    // Set before the draw, so a further completion before the NPC is removed cannot drop a second
    // time.
    dropped_ = true;
    std::vector<Reward> rewards;
    LottoManager::lotto(lottoId_, rewards, LottoManager::RANDOM_INDEX, true);
    // The drop takes the NPC as its origin, so it comes before the removal is asked for.
    if (GameScene* world = npc_->getScene()) world->genPickupObjs(rewards, npc_, kDropOffset);
    npc_->destroy();
}

// ---- 9: fishing ---------------------------------------------------------------------------------

void NpcBehaviorHitFishing::handleBodyEnter() {
    // The fishing button belongs to the world's input layer, so nothing happens outside a world.
    // Entering enables it and leaving disables it again.
    GameScene* world = npc_ ? npc_->getScene() : nullptr;
    if (InputLayer* input = world ? world->getInputLayer() : nullptr)
        input->setFishBtnIsEnabled(true);
}

void NpcBehaviorHitFishing::handleBodyOut() {
    GameScene* world = npc_ ? npc_->getScene() : nullptr;
    if (InputLayer* input = world ? world->getInputLayer() : nullptr)
        input->setFishBtnIsEnabled(false);
}

// ---- 10: a fighter ------------------------------------------------------------------------------

NpcBehaviorAttack::NpcBehaviorAttack(Npc* npc) : NpcBehavior(npc) {
    // Puts the NPC in the mobs' camp, since it is made with no camp of its own.
    if (npc) npc->setCamp(Object::CAMP_MOB);
    skill_ = Skill::makeSkill(to_int(param(0)));
    if (!skill_)
        ENG_LOGW(kTag, "NPC %d fights with skill \"%s\", which the store lacks",
                 npc ? npc->getNpcId() : 0, param(0).c_str());
    else
        skill_->setSource(npc);
    // -1 stands for no pause between hits; update compares with exactly this value.
    interval_ = params_.size() > 1 ? to_float(param(1)) : -1.0f;
}

NpcBehaviorAttack::~NpcBehaviorAttack() = default;

// True only with a loaded skill and while the NPC's attack sequence is on; a state switch ends
// that sequence.
bool NpcBehaviorAttack::isAttacking() const {
    return skill_ && npc_ && npc_->getSpecialState().isState(SpecialState::ATTACK_SEQUENCE);
}

// Strikes the hero at most once per attack number, when he can be attacked and the NPC's attack
// box meets his body box.
void NpcBehaviorAttack::update(float dt) {
    if (!isAttacking()) return;
    // A frame that counts down does not strike, even if it brings the pause to zero. With an
    // interval of 0.5 and frames of 0.25, two frames count 0.5 down to 0 and the third may strike
    // again. The count stands still while no attack is running.
    if (interval_ != -1.0f && cooldown_ > 0.0f) {
        cooldown_ -= dt;
        return;
    }
    Unit* target = hero();
    if (!target) return;
    // The hero keeps the number of the last attack of this NPC that hit him. If that is 4 and the
    // attack is number 5, the hit lands and 5 is recorded; on the next frame 5 >= 5 stops it,
    // although the boxes still overlap.
    if (target->lastHitSeqno(npc_->getGuid()) >= npc_->getAttackSeqno()) return;
    if (!target->canBeAttacked()) return;
    if (!npc_->getAttackBox().intersects(target->getBodyBox())) return;
    target->recordHit(npc_->getGuid(), npc_->getAttackSeqno());
    skill_->rAttack(target);
    cooldown_ = interval_;
}

void NpcBehaviorAttack::handleAnimationEvent(const SpriteEvent& event) {
    if (!npc_) return;
    switch (event.type) {
        case SpriteEvent::STATE_SWITCH:
            // A new state starts without the old pause, and the ended attack can no longer strike
            // from update.
            cooldown_ = 0.0f;
            npc_->getSpecialState().clearState(SpecialState::ATTACK_SEQUENCE);
            break;
        case SpriteEvent::ATTACK_BEGIN:
            if (skill_) skill_->rStartCast();
            break;
        case SpriteEvent::PROJECTILE: {
            if (!skill_ || !skill_->getData()) break;
            // Held in 64 bits so that adding the event's number cannot overflow; the range test
            // below comes before the cast to int.
            int64_t id = skill_->getData()->steps[0].projectile;
            if (skill_->hasFlag(Skill::FLAG_PROJECTILE_FROM_TEXT)) {
                const std::optional<int> extra = wholeNumber(event.text);
                if (!extra) {
                    ENG_LOGW(kTag, "NPC %d: projectile event \"%s\" is no number", npc_->getNpcId(),
                             event.text.c_str());
                    break;
                }
                // The event's text is an offset to the skill's projectile id: with 100 in the
                // skill, "3" casts 103 and "-2" casts 98.
                id += *extra;
            }
            if (id <= 0 || id > INT_MAX) break;
            // The start point is cut to whole units towards zero, so 12.7 becomes 12 and -12.7
            // becomes -12.
            npc_->castProjectile(skill_.get(), static_cast<int>(id),
                                 static_cast<float>(static_cast<int>(npc_->getPositionX())),
                                 static_cast<float>(static_cast<int>(npc_->getPositionY())), 0.0f);
            break;
        }
        default:
            break;
    }
}

// ---- 11: a gift on entry ------------------------------------------------------------------------

NpcBehaviorLotto::NpcBehaviorLotto(Npc* npc) : NpcBehavior(npc), lottoId_(to_int(param(0))) {
    // Starts the looping idle on the display directly; without a display there is nothing to
    // start.
    if (UnitSprite* sprite = npc ? npc->getSprite() : nullptr)
        sprite->setAnimation(0, "idle", true);
}

void NpcBehaviorLotto::handleBodyEnter() {
    // Only the first entry gives: the NPC fades away after it.
    if (given_ || !npc_) return;
    // Set before the draw and kept even if the lotto is missing or draws nothing; the NPC fades
    // out either way.
    given_ = true;
    std::vector<Reward> rewards;
    if (const LottoData* lotto = ResourceManager::instance().getLottoData(lottoId_))
        LottoManager::lotto(*lotto, rewards, LottoManager::RANDOM_INDEX, true);
    else
        ENG_LOGW(kTag, "NPC %d gives lotto %d, which the store lacks", npc_->getNpcId(), lottoId_);
    if (Unit* h = hero())
        for (const Reward& r : rewards) {
            h->addItem(r.id, r.num);
            ENG_LOGI(kTag, "NPC %d gives item %d x %d", npc_->getNpcId(), r.id, r.num);
        }
    npc_->playStateAnimation("fade", 1, true);
}

void NpcBehaviorLotto::handleAnimationEvent(const SpriteEvent& event) {
    // Other animations complete too, so only the end of "fade" removes the NPC.
    if (event.type == SpriteEvent::ANIM_COMPLETE && animationOf(npc_) == "fade") npc_->destroy();
}

// ---- 12: the revive point -----------------------------------------------------------------------

void NpcRevivePointBehavior::handleBodyEnter() {
    if (!npc_) return;
    // Saved on every entry, so the last point walked into is the one that counts. A point at x 500
    // has the hero rise at 430.
    if (CharInfo* profile = GameContext::charInfo)
        profile->setRevivePos(npc_->getPositionX() - kReviveOffset, npc_->getPositionY());
    if (animationOf(npc_) != "stand_2") npc_->setChangeAnimName("stand_2");
}

void NpcRevivePointBehavior::handleAnimationEvent(const SpriteEvent& event) {
    // "stand_2" is the change played on entry; when it completes, the looping "stand_3" takes its
    // place on the display.
    if (event.type == SpriteEvent::ANIM_COMPLETE && animationOf(npc_) == "stand_2")
        if (UnitSprite* sprite = npc_->getSprite()) sprite->setAnimation(0, "stand_3", true);
}

// ---- 13: a magic item ---------------------------------------------------------------------------

NpcBehaviorMagicItem::NpcBehaviorMagicItem(Npc* npc)
    : NpcBehavior(npc), itemId_(to_int(param(0))) {}

void NpcBehaviorMagicItem::handleBodyEnter() {
    // Once: the NPC is on its way out.
    if (destroying_ || !npc_) return;
    // The item goes into the bag before the event is sent, so listeners that look at the bag find
    // it there.
    BagMgr::instance()->addItem(itemId_, 1, -1, true);
    if (eng::Engine* engine = engineNow()) engine->eventHub().dispatchCustom(kUpdateEvent);
    destroying_ = true;
    const NpcData* data = npc_->getData();
    // The name is built from the record's idle animation, so "idle" plays "idle_destory"; the
    // suffix must match the display's animation letter for letter. It plays once, as its
    // completion is what removes the NPC.
    if (UnitSprite* sprite = npc_->getSprite(); sprite && data)
        sprite->setAnimation(0, data->idleAni + "_destory", false);
}

void NpcBehaviorMagicItem::handleAnimationEvent(const SpriteEvent& event) {
    // No animation name is checked: once the item is given, the next completion told removes the
    // NPC.
    if (event.type != SpriteEvent::ANIM_COMPLETE || !destroying_ || !npc_) return;
    npc_->destroy();
}

// ---- 14: a guide --------------------------------------------------------------------------------

void NpcBehaviorTriggerGuide::toDo() {
    // The guide does all the work from here; this behaviour does not wait for its end.
    GuideManager::instance()->guideStart(to_int(param(0)), false);
}

// ---- 15: the daily reward -----------------------------------------------------------------------

NpcBehaviorActivityReward::NpcBehaviorActivityReward(Npc* npc)
    : NpcBehavior(npc),
      newDayGuide_(to_int(param(0))),
      sameDayGuide_(to_int(param(1))),
      lottoId_(to_int(param(2))) {}

NpcBehaviorActivityReward::~NpcBehaviorActivityReward() {
    // Stops only a request still in flight; the answer sets the ticket back to 0.
    if (ticket_) GameContext::stopNetTime(ticket_);
}

void NpcBehaviorActivityReward::toDo() {
    getRewardEveryDay();
}

// Asks for the server's time first, since the day is judged by it. The decision follows in the
// callback, unless the NPC has gone by then.
void NpcBehaviorActivityReward::getRewardEveryDay() {
    std::weak_ptr<char> alive = alive_;
    const uint64_t ticket = GameContext::requestNetTime(
        [this, alive] {
            if (alive.expired()) return;
            ticket_ = 0;
            _getRewardEveryDay();
        },
        languageText(Npc::kNetTimeText));
    if (ticket) ticket_ = ticket;
}

void NpcBehaviorActivityReward::_getRewardEveryDay() {
    DataCenter* dc = SaveContext::dataCenter;
    // Without a saved record the last day counts as 0.
    const int64_t last = dc ? dc->getSimpleRecord(kTable, kRecord) : 0;
    const int64_t now = NetTime::getCurrentRefreshTimestamp();
    // A stamp below 1 is no usable time: neither guide starts and the reward stays open.
    if (now < 1) return;
    // On a new day the guide's end pays the reward, so a guide that does not reach its end leaves
    // the day unclaimed. On the same day only the other guide runs, with no reward.
    if (isNextDay(now, last)) {
        std::weak_ptr<char> alive = alive_;
        GuideManager::instance()->guideStart(newDayGuide_, [this, alive] {
            if (!alive.expired()) guideEndCallback();
        });
    } else {
        GuideManager::instance()->guideStart(sameDayGuide_, false);
    }
}

void NpcBehaviorActivityReward::guideEndCallback() {
    // Read again because the guide took time; the stamp saved below is that of the guide's end,
    // not of its start.
    const int64_t now = NetTime::getCurrentRefreshTimestamp();
    if (now <= 0) return;
    std::vector<Reward> rewards;
    LottoManager::lotto(lottoId_, rewards, LottoManager::RANDOM_INDEX, true);
    BagMgr* bag = BagMgr::instance();
    for (const Reward& r : rewards) {
        // An item the bag does not take is not announced, and the remaining ones are still tried.
        if (!bag->addItem(r.id, r.num, -1, true)) continue;
        const eng::ValueMap& row = Item::getData(r.id);
        prompt(languageText(kTextDailyReward, {{"name", item_row::textOf(row, "name")},
                                               {"num", std::to_string(r.num)}}));
    }
    // Written after the items are given; this record is what the next visit compares with.
    if (DataCenter* dc = SaveContext::dataCenter)
        dc->updateSimpleRecord(kTable, kRecord, static_cast<int>(now));
}

}  // namespace zib
