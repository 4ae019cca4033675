/*
 * Runs an NPC that acts when the hero walks into it, presses its button or hits it, depending on
 * the touch mode in its data record. init builds the sprite, the behaviour and, if needed, the
 * button; after that update compares body boxes each frame and reports the hero's arrival and
 * departure. All three ways of touching end in trigger, which asks checkCondition before it lets
 * the behaviour act. A date condition is the exception: it answers false at once, and the
 * behaviour starts later from getRequestTime, when the network time arrives. Delayed callbacks
 * hold a weak copy of alive_ so that they do nothing once the NPC is gone.
 */
#include "world/npc.h"

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "data/unit_data.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "save/save_context.h"
#include "unit/npc_sprite.h"
#include "unit/unit_physics.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/npc_behaviour.h"

namespace zib {

namespace {

constexpr const char* kTag = "npc";
constexpr const char* kBodySlot = "bb";
// Degrees to radians, as the attack box is turned.
constexpr float kDegToRad = 0.0174533f;
// Dates of a window are compared as this year's days.
constexpr int kWindowYear = 2019;

// Empty text gives an empty list without calling strsplit, so callers can test for absent
// parameters with empty().
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    if (!text.empty()) strsplit(text, '|', out);
    return out;
}

// An index past the end reads as an empty string, which lets records with fewer fields be read
// without a size check at each use.
std::string fieldAt(const std::vector<std::string>& list, size_t i) {
    return i < list.size() ? list[i] : std::string();
}

// "M,D" as 2019MMDD; 0 when it is not two numbers of a date.
int windowDay(const std::string& monthDay) {
    std::vector<std::string> parts;
    strsplit(monthDay, ',', parts);
    if (parts.size() != 2) return 0;
    const int month = to_int(parts[0]);
    const int day = to_int(parts[1]);
    // Only the outer ranges are checked, not the length of the month, so "2,31" passes and becomes
    // 20190231. That is enough for ordering days: "12,5" gives 20190000 + 1200 + 5 = 20191205. The
    // 0 returned on bad input can't collide with a real day.
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return kWindowYear * 10000 + month * 100 + day;
}

}  // namespace

Npc::Npc(int npcId, int number) : Unit(NPC, number), npcId_(npcId) {
    setPhysics(std::make_unique<UnitPhysics>(this));
}

Npc::~Npc() {
    // A time request may still be pending; its ticket is nonzero only after requestNetTime has
    // returned one, and the callback sets it back to 0.
    if (timeTicket_) GameContext::stopNetTime(timeTicket_);
    // The behaviour first: it lets go of what it holds on the hero, the
    // screen and the plot system while the NPC is whole.
    behaviour_.reset();
    eng::Engine* engine = eng::Engine::current();
    if (engine) engine->eventHub().removeCustom("NpcOpTouch", this);
    if (buttonHolder_) buttonHolder_->removeFromParent();
}

// Only a missing data record makes this fail. Without a skeleton or a sprite the NPC still gets
// its behaviour and its button, so code elsewhere in the class has to accept a null getSprite().
// The record must be loaded first, since the touch mode, scale, display and button are all read
// from it.
bool Npc::init() {
    ResourceManager& store = ResourceManager::instance();
    data_ = store.getNpcData(npcId_);
    if (!data_) {
        ENG_LOGW(kTag, "NPC %d has no NpcData record", npcId_);
        return false;
    }
    touchMode_ = data_->isTouch;
    interaction_ = data_->interaction;
    if (data_->scale > 0.0f) scale = data_->scale;
    auto skeleton = store.getSkeletonData(data_->avatar, -1, 0);
    if (!skeleton) {
        ENG_LOGW(kTag, "NPC %d: no skeleton \"%s\"; it shows nothing", npcId_,
                 data_->avatar.c_str());
    } else {
        // "1|time0|time1|state": a display of two alternating states.
        const std::vector<std::string> params = fields(data_->avatarParams);
        NpcSprite* sprite = nullptr;
        // With "1|2.5|1|0" the two state times are 2.5 and 1 and the state is 0. Any other first
        // field, or no parameters, gives the plain sprite.
        if (!params.empty() && to_int(params[0]) == 1) {
            if (params.size() < 4)
                ENG_LOGW(kTag, "NPC %d: \"avatarParams\" \"%s\" lacks the state times; 0 taken",
                         npcId_, data_->avatarParams.c_str());
            StateNpcSprite* states = StateNpcSprite::createWithData(skeleton, scale, this);
            if (states)
                states->setParams(to_float(fieldAt(params, 1)), to_float(fieldAt(params, 2)),
                                  to_int(fieldAt(params, 3)));
            sprite = states;
        } else {
            sprite = NpcSprite::createWithData(skeleton, scale, this);
        }
        if (!sprite) {
            ENG_LOGW(kTag, "NPC %d: skeleton \"%s\" cannot be shown", npcId_,
                     data_->avatar.c_str());
        } else {
            setSprite(sprite);
            if (data_->shadow == 1) sprite->initShadow(0);
        }
    }
    behaviour_ = NpcBehavior::create(interaction_, this);
    if (UnitSprite* sprite = getSprite(); sprite && !data_->idleAni.empty())
        sprite->setAnimation(0, data_->idleAni, true);
    // Only the button mode builds these widgets; in the other modes button_ and buttonHolder_ are
    // not made here, hence the null checks around their use.
    if (touchMode_ == TOUCH_BUTTON) makeButton();
    return true;
}

// Builds a holder that follows the sprite and, inside it, a button offset by posX and posY from
// the record. The holder takes no touches itself; the button does, but starts hidden until
// handleBodyEnter shows it.
void Npc::makeButton() {
    buttonHolder_ = eng::ui::Widget::create();
    if (!buttonHolder_) return;
    buttonHolder_->setName("Npc" + std::to_string(npcId_));
    buttonHolder_->setTouchEnabled(false);
    button_ = eng::ui::Button::create();
    if (!button_) return;
    button_->setName("BtnNpc");
    if (data_->btnRes.empty())
        ENG_LOGW(kTag, "NPC %d is touched by a button but names no \"btnRes\"", npcId_);
    else
        button_->loadTextureNormal(data_->btnRes + ".png", eng::ui::ResType::Frame);
    button_->setVisible(false);
    button_->setAnchorPoint({0.5f, 0.5f});
    button_->setPosition(static_cast<float>(data_->posX), static_cast<float>(data_->posY));
    button_->setTouchEnabled(true);
    // The listener captures this, so it also carries a weak token: if a touch arrives after the
    // NPC is deleted, the token has expired and no member is read. Touch kinds other than the end
    // of a touch are ignored.
    std::weak_ptr<char> alive = alive_;
    button_->addTouchEventListener([this, alive](eng::Ref*, eng::ui::TouchKind kind) {
        if (alive.expired() || !GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
        Audio::playEffect("BtnClick", false, 1.0f, 0.0f, 1.0f);
        handleBtnTouch();
    });
    buttonHolder_->addChild(button_);
    // The world shows the holder where the NPC's display stands.
    setDisplayNode(buttonHolder_.get());
}

// The base class goes first because the view coordinates are read after it; the sprite is then
// placed, and the holder last, as it copies the sprite's position.
void Npc::onEnterScene(const float* position) {
    Unit::onEnterScene(position);
    if (UnitSprite* sprite = getSprite()) sprite->setPos(getViewX(), getViewY());
    if (buttonHolder_)
        if (UnitSprite* sprite = getSprite()) buttonHolder_->setPosition(sprite->position());
    ENG_LOGI(kTag, "NPC %d (%d) enters at (%.0f, %.0f)", npcId_, getId(), getPositionX(),
             getPositionY());
}

void Npc::update(float dt) {
    // While this flag is off the whole frame is skipped, including physics, animation and
    // behaviour, and bodyState_ keeps its value.
    if (!GameContext::isShowNpcBtn) return;
    if (buttonHolder_)
        if (UnitSprite* sprite = getSprite()) buttonHolder_->setPosition(sprite->position());
    // bodyState_ is 0 while the hero is outside, 1 on the first overlapping frame and 2 on the
    // following ones. The enter handler thus runs once per visit: over three overlapping frames
    // the states are 1, 2, 2 and only the first calls it.
    if (isInteractiveTargetIn()) {
        if (bodyState_ == 0) {
            bodyState_ = 1;
            handleBodyEnter();
        } else {
            bodyState_ = 2;
        }
    } else {
        if (bodyState_ == 2) handleBodyOut();
        bodyState_ = 0;
    }
    if (behaviour_) behaviour_->update(dt);
    Unit::update(dt);
    // An NPC marked static skips the physics step but still animates and refreshes its display.
    if (!(data_ && data_->isStatic)) getPhysics()->refresh(dt);
    updateAnimation();
    refreshDisplay(dt);
}

// ---- Boxes -------------------------------------------------------------------------------------

Rect2D Npc::getBodyBox() const {
    UnitSprite* sprite = getSprite();
    Rect2D box;
    if (!sprite || !sprite->getCustomBoundingBox(BaseSprite::BOUNDING_BOX_TOUCH, box, kBodySlot)) {
        if (sprite && !noBoxTold_) {
            noBoxTold_ = true;
            ENG_LOGW(kTag, "NPC %d has no \"bb\" box; its body box stands in", npcId_);
        }
        return Unit::getBodyBox();
    }
    // Mirroring and scaling work about the sprite's own origin, so they must come before the
    // translation. Facing left with scale 2 at x = 100, a box from 10 to 30 becomes -30 to -10,
    // then -60 to -20, and finally 40 to 80. The min and max swap sides when negated, which is why
    // they are reordered.
    if (getFacing() != FACING_RIGHT) {
        const float a = -box.maxX;
        const float b = -box.minX;
        box.minX = std::min(a, b);
        box.maxX = std::max(a, b);
    }
    box.minX *= scale;
    box.minY *= scale;
    box.maxX *= scale;
    box.maxY *= scale;
    box.translate(getPositionX(), getPositionY());
    return box;
}

Rect2D Npc::getAttackBox() const {
    Rect2D box = Unit::getAttackBox();
    const UnitSprite* sprite = getSprite();
    const float rotation = sprite ? sprite->rotation() : 0.0f;
    // The box turns with the sprite about the middle of its minY edge. The angle is negated and
    // converted to radians, so a sprite rotation of 90 turns the box by about -1.57.
    if (rotation != 0.0f) box.rotate(-rotation * kDegToRad, (box.minX + box.maxX) / 2.0f, box.minY);
    return box;
}

// ---- Being hit ---------------------------------------------------------------------------------

void Npc::handleBeAttacked(GameObject* /*attacker*/, int /*damage*/, float /*xforce*/,
                           float /*yforce*/, int /*type*/, float /*xoffset*/, float /*yoffset*/,
                           int /*isBreak*/, bool /*reflectable*/, bool /*secondFlag*/) {
    // Damage, forces and offsets are dropped: a hit on an NPC serves only as a trigger.
    handleBeAttacked(nullptr);
}

void Npc::handleBeAttacked(GameObject* /*attacker*/) {
    if (touchMode_ == TOUCH_HIT) trigger();
}

bool Npc::canBeAttacked() const {
    return behaviour_ && !destroyed_ && behaviour_->canBeAttack();
}

void Npc::handleAnimationEvent(const SpriteEvent& event) {
    // The base handler may run code that deletes this NPC, so the token is taken before the call
    // and tested before behaviour_ is read.
    std::weak_ptr<char> alive = alive_;
    Unit::handleAnimationEvent(event);
    if (!alive.expired() && behaviour_) behaviour_->handleAnimationEvent(event);
}

// ---- The hero and the triggers -----------------------------------------------------------------

Unit* Npc::getInteractiveTarget() const {
    GameScene* world = getScene();
    return world ? world->heroUnit() : nullptr;
}

bool Npc::isInteractiveTargetIn() const {
    const Unit* hero = getInteractiveTarget();
    return hero && getBodyBox().intersects(hero->getBodyBox());
}

void Npc::trigger() {
    if (destroyed_ || !behaviour_) return;
    if (checkCondition(true)) behaviour_->toDo();
}

void Npc::handleBtnTouch() {
    // Overlap is tested again at the moment of the touch, so a press counts only while the hero
    // still stands in the body box.
    if (isInteractiveTargetIn()) trigger();
}

void Npc::handleBodyEnter() {
    if (touchMode_ == TOUCH_WALK_IN)
        trigger();
    else if (touchMode_ == TOUCH_BUTTON && button_) {
        button_->setVisible(true);
        ENG_LOGI(kTag, "NPC %d (%d) shows its button", npcId_, getId());
    }
    if (behaviour_) behaviour_->handleBodyEnter();
}

void Npc::handleBodyOut() {
    if (touchMode_ == TOUCH_BUTTON && button_) {
        button_->setVisible(false);
        ENG_LOGI(kTag, "NPC %d (%d) hides its button", npcId_, getId());
    }
    if (behaviour_) behaviour_->handleBodyOut();
}

// True means the behaviour may act now. For level and reincarnation, conditionParams holds the
// threshold and then the refusal text, shown only when prompt is set. A condition not listed here
// passes.
bool Npc::checkCondition(bool prompt) {
    if (!data_) return false;
    const std::vector<std::string> p = fields(data_->conditionParams);
    auto refuse = [&p, prompt] {
        // A nonempty second field proves that p[1] exists, so the direct index after it is in
        // range.
        if (prompt && !fieldAt(p, 1).empty())
            if (ActionCaster* caster = ActionCaster::instance()) caster->castPromptTips(p[1]);
        return false;
    };
    switch (data_->condition) {
        case CONDITION_LEVEL: {
            const GlobalInfo* account = GameContext::globalInfo;
            if (account && account->hasLevel(to_int(fieldAt(p, 0)))) return true;
            return refuse();
        }
        case CONDITION_REINCARNATION: {
            int top = 0;
            DataCenter* dc = SaveContext::dataCenter;
            if (SaveDoc* doc = dc ? dc->getCharCacheDoc(DataCenter::CHAR_LUNHUI) : nullptr;
                doc && doc->IsObject())
                top = DataCenter::getSaveInt(*doc, "historytop");
            // The comparison is strict: with a threshold of 3, a saved value of 3 is refused and 4
            // passes. Without a save document the value stays 0.
            if (top > to_int(fieldAt(p, 0))) return true;
            return refuse();
        }
        case CONDITION_DATES: {
            std::weak_ptr<char> alive = alive_;
            const uint64_t ticket = GameContext::requestNetTime(
                [this, alive] {
                    if (alive.expired()) return;
                    timeTicket_ = 0;
                    getRequestTime();
                },
                languageText(kNetTimeText));
            if (ticket) timeTicket_ = ticket;
            return false;
        }
        default:
            return true;
    }
}

void Npc::getRequestTime() {
    // The answer comes some time after the trigger, so the state is checked again here; a
    // destroyed NPC must not act.
    if (!data_ || data_->condition != CONDITION_DATES || destroyed_) return;
    const int64_t now = NetTime::getCurrentRefreshTimestamp();
    if (now <= 0) return;
    const std::vector<std::string> p = fields(data_->conditionParams);
    // The date parameters are start, end and refusal text, as in "12,20|1,5|text", so the prompt
    // is the third field here and not the second.
    if (isInDateWindow(fieldAt(p, 0), fieldAt(p, 1), now)) {
        if (behaviour_) behaviour_->toDo();
    } else if (!fieldAt(p, 2).empty()) {
        if (ActionCaster* caster = ActionCaster::instance()) caster->castPromptTips(p[2]);
    }
}

bool Npc::isInDateWindow(const std::string& start, const std::string& end, int64_t time) {
    const int from = windowDay(start);
    const int to = windowDay(end);
    if (!from || !to) {
        ENG_LOGW(kTag, "a date window \"%s\" to \"%s\" is not two \"month,day\" pairs",
                 start.c_str(), end.c_str());
        return false;
    }
    const auto t = static_cast<time_t>(time);
    std::tm day{};
    gmtime_r(&t, &day);
    // The day is taken in UTC and its year replaced by the fixed one, so a window recurs yearly.
    // tm_mon counts from 0: 25 December has tm_mon 11 and gives 20191225. For a window "12,20" to
    // "1,5" that day passes as at least 20191220, 3 January passes as at most 20190105, and 1
    // March fails both tests.
    const int today = kWindowYear * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
    // A window from December into January spans the turn of the year.
    if (from > to) return today >= from || today <= to;
    return today >= from && today <= to;
}

void Npc::destroy() {
    if (destroyed_) return;
    // Set before the world is told, so a nested call to destroy returns at once and trigger no
    // longer starts the behaviour.
    destroyed_ = true;
    GameScene* world = getScene();
    if (world) world->removeNpc(this);
    // A unique NPC also records its scene in the account and asks for a save; this needs both the
    // scene data and the account, and is skipped without them.
    if (data_ && data_->isUnique == 1) {
        const SceneData* scene = world ? world->getCurrentSceneData() : nullptr;
        GlobalInfo* account = GameContext::globalInfo;
        if (scene && account) {
            account->setRewardScene(scene->scene);
            if (DataCenter* dc = SaveContext::dataCenter) dc->flush(false);
            ENG_LOGI(kTag, "NPC %d leaves scene %d for good", npcId_, scene->scene);
        }
    }
}

}  // namespace zib
