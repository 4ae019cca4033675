/*
 * Implements the areas through which the hero leaves a scene, in three kinds: the plain one reacts
 * to walking in, the active one to Up or a touch, and the active-state one must first be hit by a
 * fitting skill. init reads the properties and builds the nodes, and onEnterScene then hangs them
 * on the battle layer, so init has to come first. Each update follows the hero and moves the nodes
 * to the rectangle. canChangeScene gives the verdict, from the moment of entry for the plain kind
 * and from a successful trigger() for the others.
 */
#include "world/portal.h"

#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "app/game_node.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "skeleton/skeleton_node.h"
#include "unit/joystick.h"
#include "unit/skill.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "portal";
constexpr const char* kOpen = "open";
constexpr const char* kClose = "close";
constexpr const char* kBreak = "break";
// Z orders of the display and effect nodes on the battle layer.
constexpr int kZDisplay = -2;
constexpr int kZEffect = -1;
constexpr int kKeyUp = 0;

void runOnGameScheduler(eng::Node* node) {
    if (node && GameContext::gameScheduler) node->setScheduler(GameContext::gameScheduler);
}

}  // namespace

std::unique_ptr<Portal> Portal::make(int kind, int id) {
    switch (kind) {
        case KIND_ACTIVE:
            return std::make_unique<ActivePortal>(id);
        case KIND_ACTIVE_STATE:
            return std::make_unique<ActiveStatePortal>(id);
        // Any unknown kind becomes a plain portal, so the result is never null.
        default:
            return std::make_unique<Portal>(id);
    }
}

// ---- The plain portal -------------------------------------------------------------

Portal::Portal(int id) : GameObject(PORTAL, id) {}

Portal::~Portal() {
    // The layer keeps its children alive on its own, so without this the nodes would stay on
    // screen after the portal is gone.
    if (displayNode_) displayNode_->removeFromParent();
    if (effectNode_) effectNode_->removeFromParent();
}

bool Portal::init(const eng::ValueMap& properties) {
    setRect(properties.at("x").asFloat(), properties.at("y").asFloat(),
            properties.at("width").asFloat(), properties.at("height").asFloat());
    std::vector<std::string> fields;
    strsplit(properties.at("goRes").asString(), '|', fields);
    // "gate|go" sets skeleton "gate" and animation "go". With fewer than two fields the skeleton
    // name stays unset and playGo shows nothing.
    if (fields.size() >= 2 && !fields[0].empty()) {
        goSkeleton_ = fields[0];
        goAnimation_ = fields[1];
    }
    if (const eng::Value* pos = properties.find("goPos")) {
        strsplit(pos->asString(), '|', fields);
        if (fields.size() >= 2) goPos_ = {to_float(fields[0]), to_float(fields[1])};
    }
    passFlag_ = properties.at("passFlag").asInt() == 1;
    const eng::Value* limit = properties.find("limit");
    // A missing or empty limit becomes -1, which isLimit reads as no requirement.
    limit_ = limit && !limit->asString().empty() ? limit->asInt() : -1;
    limitPrompted_ = false;
    displayNode_ = GameNode::create();
    effectNode_ = eng::Node::create();
    runOnGameScheduler(effectNode_.get());
    return true;
}

void Portal::setRect(float x, float y, float width, float height) {
    rect_ = Rect2D{x, y, x + width, y + height};
    setPos(x, y, 0.0f);
}

// Moves the rectangle and keeps its size: one from x 100 to 150 put at x 200 reaches from 200 to
// 250. The z value goes only to the base object.
void Portal::setPos(float x, float y, float z) {
    const float w = rect_.width();
    const float h = rect_.height();
    rect_ = Rect2D{x, y, x + w, y + h};
    Object::setPos(x, y, z);
}

void Portal::onEnterScene(const float* position) {
    if (position) setPos(position[0], position[1], position[2]);
    GameScene* world = getScene();
    BattleScene* scene = world ? world->getBattleScene() : nullptr;
    eng::Node* layer = scene ? scene->getBattleView() : nullptr;
    if (!layer) return;
    // The parent check keeps a node that already hangs somewhere from being added a second time.
    if (displayNode_ && !displayNode_->parent()) layer->addChild(displayNode_.get(), kZDisplay);
    if (effectNode_ && !effectNode_->parent()) layer->addChild(effectNode_.get(), kZEffect);
    refreshDisplay();
}

void Portal::preExitScene() {
    if (displayNode_) displayNode_->removeFromParent();
    if (effectNode_) effectNode_->removeFromParent();
}

void Portal::refreshDisplay() {
    if (!displayNode_) return;
    // For a rectangle from (100, 20) to (150, 100) this is (125, 20).
    const eng::Vec2 bottomCentre{rect_.minX + rect_.width() * 0.5f, rect_.minY};
    displayNode_->setPosition(bottomCentre);
    if (effectNode_) effectNode_->setPosition(bottomCentre);
}

bool Portal::heroPosition(float& x, float& y) const {
    const GameScene* world = getScene();
    const Unit* hero = world ? world->heroUnit() : nullptr;
    if (!hero) return false;
    x = hero->getPositionX();
    y = hero->getPositionY();
    return true;
}

bool Portal::rectContains(float x, float y) const {
    // The borders count as inside on all four sides.
    return x >= rect_.minX && x <= rect_.maxX && y >= rect_.minY && y <= rect_.maxY;
}

void Portal::update(float /*dt*/) {
    // Without a hero nothing changes: one placed inside later still has to
    // step out first.
    if (float x = 0, y = 0; heroPosition(x, y)) {
        if (rectContains(x, y)) {
            // TOUCH_ENTERED lasts for a single update: outside, entered, inside. canChangeScene
            // accepts only that state, so a hero who stays in the area does not set off the change
            // again.
            touchState_ = touchState_ == TOUCH_OUTSIDE ? TOUCH_ENTERED : TOUCH_INSIDE;
        } else {
            touchState_ = TOUCH_OUTSIDE;
            // Stepping out allows the power prompt to appear again on the next entry.
            limitPrompted_ = false;
        }
    }
    refreshDisplay();
}

bool Portal::isOpen() const {
    const GlobalInfo* account = GameContext::globalInfo;
    // Closed only while the account lists a reward scene for the target; without an account the
    // portal is open.
    return !(account && account->hasRewardScene(targetScene_));
}

// True means that the hero may pass. With a limit of 500, power 499 gives false and 500 gives
// true; without character info the power counts as 0.
bool Portal::isLimit() const {
    if (limit_ == -1) return true;
    const int power = GameContext::charInfo ? GameContext::charInfo->power() : 0;
    return power >= limit_;
}

void Portal::promptLimit() const {
    eng::Engine* engine = eng::Engine::current();
    ActionCaster::instance()->castPrompt(languageText(TEXT_POWER_LIMIT),
                                         engine ? engine->runningScene() : nullptr, false, false);
}

bool Portal::canChangeScene() {
    if (!isOpen() || touchState_ != TOUCH_ENTERED) return false;
    if (isLimit()) return true;
    // If the question is asked several times during the one entered update, the prompt still shows
    // only once.
    if (limitPrompted_) return false;
    promptLimit();
    limitPrompted_ = true;
    return false;
}

void Portal::playGo() {
    if (!isOpen() || !displayNode_ || !effectNode_ || goSkeleton_.empty()) return;
    // An effect that is still attached is restarted, so repeated calls do not stack several
    // effects on the node.
    if (goEffect_ && goEffect_->parent() == effectNode_.get()) {
        goEffect_->setAnimation(0, goAnimation_, true);
        return;
    }
    auto data = ResourceManager::instance().getSkeletonData(goSkeleton_, -1, 0);
    skel::SkeletonNode* effect = data ? skel::SkeletonNode::create(data) : nullptr;
    if (!effect) {
        ENG_LOGW(kTag, "portal %d: go effect \"%s\" is missing", getId(), goSkeleton_.c_str());
        // A missing effect is only logged; the portal itself keeps working.
        return;
    }
    runOnGameScheduler(effect);
    effect->setAnimation(0, goAnimation_, true);
    effect->setPosition(goPos_);
    effectNode_->addChild(effect);
    goEffect_ = effect;
}

// ---- The active portal ---------------------------------------------------------------

ActivePortal::~ActivePortal() {
    // The widget and the track entry can outlive the portal if something else holds them, and
    // their listeners point back to it.
    if (touchArea_) touchArea_->addTouchEventListener(nullptr);
    if (skeleton_) {
        if (auto entry = skeleton_->current(0)) entry->setCompleteListener(nullptr);
    }
}

bool ActivePortal::init(const eng::ValueMap& properties) {
    if (!Portal::init(properties)) return false;
    const std::string res = properties.at("res").asString();
    skel::SkeletonNode* skeleton =
        res.empty() ? nullptr : ResourceManager::instance().makeSkeletonAnimation(res, 0);
    if (!skeleton) {
        if (!res.empty())
            ENG_LOGW(kTag, "portal %d: skeleton \"%s\" is missing", getId(), res.c_str());
        // Without a skeleton there is no touch area either, yet init succeeds: the portal can
        // still be taken with Up.
        return true;
    }
    skeleton_ = skeleton;
    displayNode_->addChild(skeleton);
    skeleton->setAnimation(0, kOpen, true);

    eng::ui::Widget* area = eng::ui::Widget::create();
    const Rect2D box = getBodyBox();
    area->setTouchEnabled(true);
    area->setAnchorPoint({0.5f, 0.5f});
    area->setContentSize({box.width(), box.height()});
    // The display stands at the rect's bottom centre: half the height up
    // covers the rect.
    area->setPosition(0.0f, box.height() * 0.5f);
    // The weak pointer expires together with the portal, so a touch delivered later is dropped
    // before the lambda uses this.
    std::weak_ptr<char> alive = alive_;
    area->addTouchEventListener([this, alive](eng::Ref*, eng::ui::TouchKind kind) {
        if (!alive.expired()) onTouchBody(static_cast<int>(kind));
    });
    displayNode_->addChild(area);
    touchArea_ = area;
    return true;
}

void ActivePortal::setRect(float x, float y, float width, float height) {
    Portal::setRect(x, y, width, height);
    // Null until init has built the area, and for good in a portal without a skeleton.
    if (touchArea_) {
        touchArea_->setContentSize({width, height});
        touchArea_->setPosition(0.0f, height * 0.5f);
    }
}

Rect2D ActivePortal::getBodyBox() const {
    return rect_;
}

bool ActivePortal::canChangeScene() {
    return isOpen() && canChange_;
}

void ActivePortal::updateUp() {
    float x = 0, y = 0;
    const bool inside = heroPosition(x, y) && rectContains(x, y);
    const bool up = Joystick::instance()->isHeld(kKeyUp);
    if (!up || !inside) {
        // The next press is a new attempt.
        upPrompted_ = false;
        return;
    }
    // Runs in every frame in which Up is held inside. If the scene is locked, holding the key is
    // enough: the portal is taken in the first update after the lock ends.
    if (!LevelManager::instance()->isScenelocked()) trigger();
}

// Portal::update is not called, so touchState_ is not tracked here; walking in alone does not take
// this kind.
void ActivePortal::update(float /*dt*/) {
    updateUp();
    refreshDisplay();
}

void ActivePortal::trigger() {
    if (triggered_) return;
    // Checked before the position, so a touch on the portal with too little power brings the
    // prompt even when the hero stands elsewhere.
    if (!isLimit()) {
        // Once per press of Up (not every frame it is held); every touch.
        if (touchAttempt_ || !upPrompted_) promptLimit();
        if (!touchAttempt_) upPrompted_ = true;
        return;
    }
    float x = 0, y = 0;
    if (!heroPosition(x, y) || !rectContains(x, y)) return;
    // Both flags are set before checkPortals, so a canChangeScene call made from there already
    // gets a yes, and a nested trigger() returns at once.
    canChange_ = true;
    triggered_ = true;
    ENG_LOGI(kTag, "portal taken at (%.0f, %.0f)", x, y);
    LevelManager::instance()->checkPortals(x, y);
}

void ActivePortal::onTouchBody(int touchKind) {
    if (!GameContext::isTouchEventBegin(touchKind) || LevelManager::instance()->isScenelocked())
        return;
    // Raised only around this call, to let trigger() tell a touch from a held key.
    touchAttempt_ = true;
    trigger();
    touchAttempt_ = false;
}

// ---- The active-state portal ------------------------------------------------------------

bool ActiveStatePortal::init(const eng::ValueMap& properties) {
    if (!ActivePortal::init(properties)) return false;
    LevelManager* levels = LevelManager::instance();
    // opened_ stays false on this path, so Up and touches have no effect until open() has run.
    if (levels->hasPass(levels->getCurrentCutSceneID())) {
        // Passed before: it looks open, yet a hit still breaks it open.
        playOpenAnim();
    } else if (skeleton_) {
        skeleton_->setAnimation(0, kClose, true);
    }
    skillTarget_ = properties.at("skillTarget").asInt();
    return true;
}

bool ActiveStatePortal::canBeAttacked() const {
    const GameScene* world = getScene();
    const Unit* hero = world ? world->heroUnit() : nullptr;
    const Skill* skill = hero ? hero->getCurSkill() : nullptr;
    // Without a hero or a current skill the answer is false; otherwise the skill's target type
    // must equal the portal's skillTarget.
    return skill && skill->targetType() == skillTarget_;
}

void ActiveStatePortal::update(float /*dt*/) {
    if (!LevelManager::instance()->isScenelocked() && canBeAttacked()) {
        // The scene and the hero need no check here, because canBeAttacked returns true only when
        // both exist.
        const Rect2D attack = getScene()->heroUnit()->getAttackBox();
        if (attack.intersects(getBodyBox())) open();
    }
    // Placed after the hit test, so a hero standing inside with Up held can take the portal in the
    // same update that breaks it open.
    if (opened_) updateUp();
    refreshDisplay();
}

void ActiveStatePortal::open() {
    if (opened_) return;
    // Set at once, not when the animation finishes: the portal can be used while it still breaks,
    // and further hits do not restart the animation.
    opened_ = true;
    std::shared_ptr<skel::TrackEntry> entry = skeleton_ && skeleton_->hasAnimation(kBreak)
                                                  ? skeleton_->setAnimation(0, kBreak, false)
                                                  : nullptr;
    // Without a skeleton or a break animation the open look follows directly.
    if (!entry) {
        playOpenAnim();
        return;
    }
    std::weak_ptr<char> alive = alive_;
    entry->setCompleteListener([this, alive](int, int) {
        if (!alive.expired()) playOpenAnim();
    });
}

void ActiveStatePortal::playOpenAnim() {
    if (skeleton_) {
        std::shared_ptr<skel::TrackEntry> entry = skeleton_->setAnimation(0, kOpen, true);
        if (entry) entry->setCompleteListener(nullptr);
    }
    // Named with its class on purpose: a plain playGo() would reach the empty override below and
    // show nothing.
    Portal::playGo();
}

// Empty so that a general call to show the go effects does not mark this portal before it looks
// open; playOpenAnim shows the effect instead.
void ActiveStatePortal::playGo() {}

void ActiveStatePortal::onTouchBody(int touchKind) {
    // Touches are ignored until a hit has opened the portal.
    if (opened_) ActivePortal::onTouchBody(touchKind);
}

}  // namespace zib
