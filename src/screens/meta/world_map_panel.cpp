/*
 * Builds a scrolling map of chapter groups, walks a marker between them and opens the entrance of
 * the group it reaches. init makes the nodes once, finding groups by name; onEnter then closes the
 * chapter entrances and centres the map. A tap goes through onTouchEnter to moveMark and
 * _moveToGrp, whose arrival callback calls showBtns, while update scrolls the map after the
 * marker. Dragging, focusing and following all move the map through setMapPos, which keeps it
 * within its limits. effectRunning_ blocks new drags and chapter taps, and mapLayer_ is null when
 * the layout or its map group is missing.
 */
#include "screens/meta/world_map_panel.h"

#include <cmath>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "gui/layout_widget.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "screens/meta/world_map_entrance.h"
#include "skeleton/skeleton_node.h"
#include "unit/pet_mgr.h"

namespace zib {

// Static, so the choice outlives the panel: an entrance writes it on leaving, and init reads it
// when the map is built again. -1 means no choice yet.
int WorldMapPanel::selectedChapter = -1;

namespace {

constexpr const char* kTag = "worldmap";
constexpr const char* kMarker = "girl";
constexpr const char* kExplore = "explore";
constexpr const char* kNameEffect = "map_name";
constexpr const char* kMark = "Common/gantanhao.png";
constexpr const char* kUpdateEvent = "Update_World_Map";
constexpr int kMarkerZ = 3;
constexpr float kDecorationScale = 0.5f;
// Closer than this the marker counts as standing on its destination.
constexpr float kArrived = 0.5f;

}  // namespace

const std::vector<std::string>& WorldMapPanel::skeletonNames() {
    static const std::vector<std::string> names = {"zuoshang", "zuoxia",      "youshang", "youxia",
                                                   kMarker,    "guangzhu_fx", "snow",     "shuihua",
                                                   kExplore,   kNameEffect};
    return names;
}

WorldMapPanel* WorldMapPanel::create() {
    return eng::createAuto<WorldMapPanel>();
}

bool WorldMapPanel::init() {
    // A plain node: no frame, no registry id, no back key of the base.
    if (!eng::Node::init()) return false;
    setName(kName);
    const eng::Size& layer = VisibleRect::getLayerSize();
    setContentSize(layer);
    DataCenter* store = DataCenter::instance();
    // The stored record replaces the flag in memory, and without an open archive it becomes false.
    // onEnter reads it later to choose between the trial group and the current chapter.
    GameContext::isEnterTrial = store && store->isArchiveOpen() &&
                                store->getSimpleRecord(RECORD_TABLE, RECORD_ENTER_TRIAL) == 1;
    followRight_ = false;
    followUp_ = false;

    mapRoot_ = zccs::getCCSUICfg(LAYOUT);
    if (!mapRoot_) {
        ENG_LOGW(kTag, "%s cannot be built: the world map shows nothing", LAYOUT);
        return true;
    }
    mapRoot_->retain();
    mapRoot_->setContentSize(layer);
    if (auto* panel = dynamic_cast<eng::ui::Panel*>(mapRoot_)) panel->setClippingEnabled(true);
    addChild(mapRoot_);

    const eng::Rect& visible = VisibleRect::getVisibleRect();
    const eng::Vec2 origin = visible.origin;
    const float right = origin.x + visible.size.width, top = origin.y + visible.size.height;
    addCorner("zuoshang", {origin.x, top});
    addCorner("zuoxia", {origin.x, origin.y});
    addCorner("youshang", eng::Vec2(right, top) + origin * 2);
    addCorner("youxia", eng::Vec2(right, origin.y) + origin * 2);

    skel::SkeletonNode* girl = ResourceManager::instance().makeSkeletonAnimation(kMarker, 0);
    if (girl) {
        girl->setAnimation(0, "idle", true);
        marker_ = girl;
    } else {
        // The walks still run, with nothing to see.
        ENG_LOGW(kTag, "no skeleton %s: the marker is invisible", kMarker);
        marker_ = eng::Node::create();
    }
    // Retained because it gets a parent only further down, and gets none when GrpMap is missing.
    marker_->retain();
    marker_->setName("marker");
    marker_->setAnchorPoint({0.5f, 0.5f});
    followNode_ = marker_;

    mapLayer_ = layout::find<eng::ui::Widget>(mapRoot_, LAYOUT, "GrpMap");
    if (!mapLayer_) return true;

    addDecoration(mapLayer_, "guangzhu_fx", "guangzhu", {275, 650});
    if (auto* snow = layout::find<eng::ui::Widget>(mapLayer_, LAYOUT, "GrpSnow"))
        addDecoration(snow, "snow", "snow", {});
    for (int n = 1; n <= 5; ++n) {
        auto* water =
            layout::find<eng::ui::Widget>(mapLayer_, LAYOUT, "GrpWater_" + std::to_string(n));
        if (water) addDecoration(water, "shuihua", n < 5 ? "shuihua_1" : "shuihua_2", {});
    }

    fishGroup_ = layout::find<eng::ui::Widget>(mapLayer_, LAYOUT, "GrpFish");
    fishEntrance_ = FishEntrance::create();
    if (fishGroup_ && fishEntrance_) {
        fishEntrance_->setPosition(55, 20);
        fishEntrance_->setVisible(false);
        fishGroup_->addChild(fishEntrance_);
        if (auto* button = layout::find<eng::ui::Widget>(fishGroup_, LAYOUT, "Btn1")) {
            button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
                if (kind != eng::ui::TouchKind::Began) return;
                Audio::playEffect("BtnClick");
                moveMarkToFish();
            });
        }
    }
    trialGroup_ = layout::find<eng::ui::Widget>(mapLayer_, LAYOUT, "GrpTrial");
    trialEntrance_ = TrialEntrance::create();
    if (trialGroup_ && trialEntrance_) {
        trialGroup_->setVisible(false);
        trialEntrance_->setVisible(false);
        trialGroup_->addChild(trialEntrance_);
        if (auto* button = layout::find<eng::ui::Widget>(trialGroup_, LAYOUT, "Btn1")) {
            button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
                if (kind != eng::ui::TouchKind::Began) return;
                Audio::playEffect("BtnClick");
                moveMarkToTrial();
            });
        }
    }

    cameraNode_ = eng::Node::create();
    cameraNode_->setName("cameraNode");
    mapLayer_->addChild(cameraNode_);
    mapLayer_->addChild(marker_, kMarkerZ);
    nameEffect_ = ResourceManager::instance().makeSkeletonAnimation(kNameEffect, 0);
    if (nameEffect_) {
        nameEffect_->setName("nameEffect");
        nameEffect_->setVisible(false);
        mapLayer_->addChild(nameEffect_, kMarkerZ + 1);
    } else {
        ENG_LOGW(kTag, "no skeleton %s: announcements show no name", kNameEffect);
    }
    newMark_ = eng::Sprite::createWithSpriteFrameName(kMark);
    if (newMark_) {
        newMark_->setName("newMark");
        newMark_->setVisible(false);
        mapLayer_->addChild(newMark_, kMarkerZ);
    }

    buildTownButton();
    mapSize_ = mapLayer_->contentSize();
    for (int n = 1; n <= CHAPTERS; ++n) buildChapter(n);

    // Registered with this panel as its target, which is the key removeCustom uses in the
    // destructor; the callback must not outlive the panel it captures.
    updateListener_ = eng::Engine::get().eventHub().addCustom(
        kUpdateEvent, [this](eng::EventCustom*) { refresh(); }, this);

    auto* drag = eng::TouchListener::create();
    drag->setSwallowTouches(true);
    drag->onBegan = [this](eng::Touch* touch, eng::Event* event) {
        return touchBegan(touch, event);
    };
    drag->onMoved = [this](eng::Touch* touch, eng::Event* event) { touchMove(touch, event); };
    drag->onEnded = [this](eng::Touch* touch, eng::Event* event) { touchEnd(touch, event); };
    // Tied to mapLayer_, so the destructor has to remove it while that node still exists, before
    // mapRoot_ is released.
    eng::Engine::get().eventHub().addWithNodePriority(drag, mapLayer_);

    mapOrigin_ = mapLayer_->position() + origin;
    // The last chosen chapter wins, then the account's progress, then 1. A progress of 0 is raised
    // to 1 because groups are numbered from 1: with selectedChapter -1 and progress 0 the map
    // opens at chapter 1.
    currentChapter_ = selectedChapter != -1     ? selectedChapter
                      : GameContext::globalInfo ? GameContext::globalInfo->getProgressChapterId()
                                                : 1;
    if (currentChapter_ == 0) currentChapter_ = 1;
    // Needs the entrances from buildChapter, which are still hidden, so the toggle turns the
    // current one on.
    showBtns(currentChapter_);
    scheduleUpdate();
    oldVersionOpenTrial();

    if (GameContext::channelDes == "brindo") buildQuitButton();
    return true;
}

WorldMapPanel::~WorldMapPanel() {
    DataCenter* store = DataCenter::instance();
    if (store && store->isArchiveOpen())
        store->updateSimpleRecord(RECORD_TABLE, RECORD_ENTER_TRIAL,
                                  GameContext::isEnterTrial ? 1 : 0);
    if (eng::Engine* engine = eng::Engine::current()) {
        engine->eventHub().removeCustom(kUpdateEvent, this);
        if (mapLayer_) engine->eventHub().removeForNode(mapLayer_);
        engine->eventHub().removeForNode(this);
    }
    if (mapRoot_) mapRoot_->release();
    if (marker_) marker_->release();
    ResourceManager::instance().releaseSkelData(kExplore);
    ResourceManager::instance().releaseAtlasData(std::string(kExplore) + ".atlas");
}

// Corners hang on mapRoot_ and not on mapLayer_, so they stay in place while the map scrolls.
void WorldMapPanel::addCorner(const char* name, eng::Vec2 at) {
    skel::SkeletonNode* corner = ResourceManager::instance().makeSkeletonAnimation(name, 0);
    if (!corner) {
        ENG_LOGW(kTag, "no skeleton %s: that corner stays bare", name);
        return;
    }
    corner->setAnimation(0, "stand", true);
    corner->setScale(kDecorationScale);
    corner->setPosition(at);
    mapRoot_->addChild(corner);
}

void WorldMapPanel::addDecoration(eng::Node* parent, const char* skeleton, const char* animation,
                                  eng::Vec2 at) {
    skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(skeleton, 0);
    if (!node) {
        ENG_LOGW(kTag, "no skeleton %s: a decoration is left out", skeleton);
        return;
    }
    node->setAnimation(0, animation, true);
    node->setPosition(at);
    parent->addChild(node);
}

void WorldMapPanel::buildChapter(int chapter) {
    auto* group = dynamic_cast<eng::ui::Widget*>(chapterGroup(chapter));
    if (!group) {
        layout::missing(LAYOUT, "Grp" + std::to_string(chapter));
        return;
    }
    if (WorldMapEntrance* entrance = WorldMapEntrance::create()) {
        // The tags are how entrance and showDiscoverMarks find these children again; no member
        // points to them.
        entrance->setTag(TAG_ENTRANCE);
        entrance->setPosition(50, 70);
        entrance->setData(chapter, this);
        entrance->setVisible(false);
        group->addChild(entrance);
    }
    const bool discovering = PetMgr::instance()->isDiscovering(chapter);
    if (skel::SkeletonNode* explore =
            ResourceManager::instance().makeSkeletonAnimation(kExplore, 0)) {
        explore->setTag(TAG_EXPLORE);
        explore->setAnimation(0, "play", true);
        explore->setPosition(160, 100);
        explore->setVisible(discovering);
        group->addChild(explore);
    }
    group->setTouchEnabled(false);
    if (auto* button = layout::find<eng::ui::Widget>(group, LAYOUT, "Btn1")) {
        // The button carries its chapter number in its tag, which onTouchEnter reads back, so one
        // handler serves all chapters.
        button->setTag(chapter);
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            onTouchEnter(sender, static_cast<int>(kind));
        });
        button->setHitRect(eng::Rect(0, 30, 40, 100));
    }
    if (eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName(kMark)) {
        mark->setTag(TAG_DONE_MARK);
        mark->setPosition(110, 146);
        mark->setVisible(false);
        group->addChild(mark);
    }
    const GlobalInfo* account = GameContext::globalInfo;
    group->setVisible(account && account->isChapterOpen(chapter));
}

void WorldMapPanel::buildTownButton() {
    auto* town = eng::ui::Button::create("zhucheng.png", "", "", eng::ui::ResType::Frame);
    if (!town) return;
    town->setName("BtnTown");
    const eng::Size& layer = VisibleRect::getLayerSize();
    // With a layer 640 high the offset is 60 - 320 = -260, so the button sits 260 below the
    // centre, which is 60 above the layer's lower edge when the centre is at 320. Button and cloud
    // are children of the panel and do not scroll.
    const eng::Vec2 at = VisibleRect::center() +
                         eng::Vec2(VisibleRect::getVisibleRect().origin.x, 60 - layer.height / 2);
    town->setPosition(at);
    if (eng::Sprite* cloud = eng::Sprite::createWithSpriteFrameName("zhuchengyun.png")) {
        cloud->setPosition(at + eng::Vec2(0, -47));
        addChild(cloud, 1);
    }
    addChild(town, 2);
    town->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
        if (!GameContext::isTouchEventEnd(static_cast<int>(kind)) || effectRunning_) return;
        Audio::playEffect("BtnClick");
        GameContext::switchToBattleScene(LEVEL_HOME, true, false, 0, false);
    });
}

void WorldMapPanel::buildQuitButton() {
    auto* quit = eng::ui::Button::create("cancel.png", "", "", eng::ui::ResType::Frame);
    if (quit) {
        quit->setName("BtnQuit");
        quit->setPosition(VisibleRect::leftTop() + eng::Vec2(80, -30));
        addChild(quit, 2);
        quit->addTouchEventListener([](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            GameContext::switchToWelcomeScene(false);
        });
    }
    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::Key key, eng::Event* event) { onBackKey(key, event); };
    eng::Engine::get().eventHub().addWithNodePriority(keys, this);
}

void WorldMapPanel::onBackKey(eng::Key key, eng::Event* event) {
    if (key != eng::Key::Back && key != eng::Key::Backspace) return;
    if (event) event->stopPropagation();
    GameContext::switchToWelcomeScene(false);
}

void WorldMapPanel::onEnter() {
    BasePanel::onEnter();
    // Closes what showBtns opened in init and brings the expedition marks up to date before the
    // map is placed.
    reset();
    if (GameContext::isEnterTrial && trialGroup_) {
        _focusMap(trialGroup_);
    } else {
        focusMap(currentChapter_);
    }
    openChapterEffect();
    GuideManager::instance()->checkTrigger(1, "");
}

void WorldMapPanel::update(float /*dt*/) {
    // Once the menu scene is gone the per-frame call cancels itself, which also ends the following
    // of the marker.
    if (!GameContext::getMenuScene()) {
        unscheduleUpdate();
        return;
    }
    updateFollowMoveNode(followNode_);
}

eng::Node* WorldMapPanel::chapterGroup(int chapter) const {
    return mapLayer_ ? mapLayer_->getChildByName("Grp" + std::to_string(chapter)) : nullptr;
}

WorldMapEntrance* WorldMapPanel::entrance(int chapter) const {
    eng::Node* group = chapterGroup(chapter);
    return group ? dynamic_cast<WorldMapEntrance*>(group->getChildByTag(TAG_ENTRANCE)) : nullptr;
}

// ---- The map's place ------------------------------------------------------------

void WorldMapPanel::setMapPos(float x, float y, bool setX, bool setY) {
    if (!mapLayer_) return;
    // The position is clamped as if it were the map's centre, between layer minus half and half.
    // For a map 2000 wide on a layer 960 wide that is -40 to 1000: at 1000 the map's left edge is
    // at 0, at -40 its right edge is at 960, so no gap shows. The map must be at least as large as
    // the layer, or the limits cross.
    const eng::Size half(mapSize_.width * 0.5f, mapSize_.height * 0.5f);
    const eng::Size& layer = VisibleRect::getLayerSize();
    if (x > half.width) {
        x = half.width;
    } else if (x < layer.width - half.width) {
        x = layer.width - half.width;
    }
    if (y > half.height) {
        y = half.height;
    } else if (y < layer.height - half.height) {
        y = layer.height - half.height;
    }
    const eng::Vec2 now = mapLayer_->position();
    // An axis with its flag off keeps its present place, which lets focusMapCenter stop one axis
    // and scroll the other.
    mapLayer_->setPosition(setX ? x : now.x, setY ? y : now.y);
}

bool WorldMapPanel::touchBegan(eng::Touch*, eng::Event*) {
    // Refusing the touch here means no moves arrive for it, so a new drag cannot begin during an
    // effect.
    return !effectRunning_;
}

void WorldMapPanel::touchMove(eng::Touch* touch, eng::Event*) {
    if (!mapLayer_ || !touch) return;
    const eng::Vec2 at = mapLayer_->position() + touch->delta();
    setMapPos(at.x, at.y, true, true);
}

void WorldMapPanel::touchEnd(eng::Touch*, eng::Event*) {}

eng::Vec2 WorldMapPanel::rolePosition(eng::Node* group) const {
    // Turns the role node's place inside the group into map coordinates: the group's position less
    // its anchor offset is its lower left corner. A group at (500, 400) with anchor offset (100,
    // 50) and a role at (60, 30) gives (460, 380). The sum holds for a group that is neither
    // scaled nor turned.
    eng::Vec2 at = group->position() - group->anchorPointInPoints();
    if (eng::Node* role = group->getChildByName("GrpRole")) {
        at = at + role->position();
    } else {
        layout::missing(LAYOUT, group->name() + "/GrpRole");
        at = group->position();
    }
    return at;
}

void WorldMapPanel::_focusMap(eng::Node* group) {
    if (!group || !mapLayer_) return;
    const eng::Vec2 at = group->position();
    // Moves the map so that the group lands on mapOrigin_. With a map 2000 wide, a group at x 700
    // and an origin of 480 the result is 1000 - 700 + 480 = 780; the map's left edge is then at
    // -220 and the group at 480. setMapPos may cut this short near the borders.
    setMapPos(mapSize_.width * 0.5f - at.x + mapOrigin_.x,
              mapSize_.height * 0.5f - at.y + mapOrigin_.y, true, true);
    marker_->setPosition(rolePosition(group));
}

void WorldMapPanel::focusMap(int chapter) {
    _focusMap(chapterGroup(chapter));
}

void WorldMapPanel::focusMapCenter(float x, float y) {
    if (!focusTarget_ || !focusTarget_->parent()) {
        setMapPos(x, y, true, true);
        return;
    }
    const eng::Vec2 world = focusTarget_->parent()->convertToWorldSpace(focusTarget_->position());
    const eng::Vec2 target = convertToNodeSpace(world);
    const eng::Size& layer = VisibleRect::getLayerSize();
    // An axis scrolls only until the target reaches the middle of the layer. On a layer 960 wide
    // and a walk to the right, a target at x 700 still scrolls the map; at 470 it is past 480, so
    // the map stands still and the marker walks on alone.
    const bool applyX = followRight_ ? target.x >= layer.width / 2 : target.x <= layer.width / 2;
    const bool applyY = followUp_ ? target.y >= layer.height / 2 : target.y <= layer.height / 2;
    setMapPos(x, y, applyX, applyY);
}

void WorldMapPanel::updateFollowMoveNode(eng::Node* node) {
    if (!following_ || !node || !mapLayer_) return;
    const eng::Vec2 now = node->position();
    // The map moves against the marker: a step from 300 to 310 takes 10 off the map's x. It starts
    // from the map's present position, so a drag made during the walk is kept.
    const eng::Vec2 at = mapLayer_->position() + (lastFollowPos_ - now);
    focusMapCenter(at.x, at.y);
    // Stored even when an axis was held, otherwise the skipped steps would add up and make the map
    // jump later.
    lastFollowPos_ = now;
}

// ---- Walks ----------------------------------------------------------------------

void WorldMapPanel::moveMark(int chapter) {
    eng::Node* group = chapterGroup(chapter);
    if (!group || !mapLayer_) return;
    followNode_ = marker_;
    marker_->stopAllActions();
    // Stopping the actions also drops their final callback, which would have cleared this flag, so
    // it is cleared by hand.
    following_ = false;
    const eng::Vec2 to = rolePosition(group);
    // A tap on the chapter where the marker stands toggles its entrance without a walk.
    if ((marker_->position() - to).length() < kArrived) {
        showBtns(chapter);
        return;
    }
    openingChapter_ = chapter;
    focusTarget_ = group;
    // Hides the chapter entrances before the walk. showBtns toggles on arrival, so an entrance
    // left open at the destination would be closed instead of opened.
    reset();
    _moveToGrp(group, [this, chapter] { showBtns(chapter); });
}

void WorldMapPanel::_moveToGrp(eng::Node* group, std::function<void()> done) {
    if (!group || !mapLayer_) return;
    followNode_ = marker_;
    marker_->stopAllActions();
    following_ = false;
    const eng::Vec2 from = marker_->position();
    const eng::Vec2 to = rolePosition(group);
    const float distance = (to - from).length();
    if (distance < kArrived) {
        if (done) done();
        return;
    }
    focusTarget_ = group;
    marker_->setScaleX(to.x < from.x ? -1.0f : 1.0f);
    // Fixed for the whole walk and read by focusMapCenter to tell which side of the middle still
    // counts as ahead. An equal coordinate counts as right or up.
    followRight_ = from.x <= to.x;
    followUp_ = from.y <= to.y;
    auto* skeleton = dynamic_cast<skel::SkeletonNode*>(marker_);
    if (skeleton) skeleton->setAnimation(0, "fly", true);
    // Set before following_ goes on; with an old value the next update would shift the map by the
    // gap between the two places.
    lastFollowPos_ = from;
    following_ = true;
    ENG_LOGD(kTag, "the marker walks %.0f units in %.2f s", distance, distance / WALK_SPEED);
    marker_->runAction(
        eng::Sequence::create(eng::MoveTo::create(distance / WALK_SPEED, to),
                              eng::CallFunc::create([this, skeleton, done = std::move(done)] {
                                  following_ = false;
                                  marker_->setScaleX(1.0f);
                                  if (skeleton) skeleton->setAnimation(0, "idle", true);
                                  if (done) done();
                              })));
}

void WorldMapPanel::moveMarkToFish() {
    // reset covers the chapter entrances only, so pressing again while the marker stands here
    // toggles this entrance shut.
    reset();
    _moveToGrp(fishGroup_, [this] {
        if (fishEntrance_) fishEntrance_->setVisible(!fishEntrance_->isVisible());
    });
}

void WorldMapPanel::moveMarkToTrial() {
    reset();
    _moveToGrp(trialGroup_, [this] {
        if (trialEntrance_) trialEntrance_->setVisible(!trialEntrance_->isVisible());
    });
}

void WorldMapPanel::onTouchEnter(eng::Ref* sender, int type) {
    if (!GameContext::isTouchEventEnd(type) || effectRunning_) return;
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    if (newMark_) newMark_->setVisible(false);
    Audio::playEffect("BtnClick");
    if (trialEntrance_) trialEntrance_->setVisible(false);
    // Choosing a chapter cancels the trial flag, so unless the trial hub is entered afterwards the
    // destructor stores 0 and the next map opens at a chapter.
    GameContext::isEnterTrial = false;
    moveMark(button->tag());
}

// ---- Entrances and expedition marks ---------------------------------------------

void WorldMapPanel::showDiscoverMarks(int chapter, bool entranceShown) {
    eng::Node* group = chapterGroup(chapter);
    if (!group) return;
    eng::Node* explore = group->getChildByTag(TAG_EXPLORE);
    eng::Node* mark = group->getChildByTag(TAG_DONE_MARK);
    auto show = [](eng::Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    // An open entrance carries its own finished mark, so the group's two signs give way to it.
    if (entranceShown) {
        show(explore, false);
        show(mark, false);
        return;
    }
    const PetMgr* pets = PetMgr::instance();
    if (!pets->isDiscovering(chapter)) return;
    const bool done = pets->isDiscoverDone(chapter);
    show(mark, done);
    show(explore, !done);
}

void WorldMapPanel::showBtns(int chapter) {
    for (int m = 1; m <= CHAPTERS; ++m) {
        WorldMapEntrance* door = entrance(m);
        if (!door) continue;
        // Only the asked chapter toggles and the rest are closed, so at most one chapter entrance
        // is open.
        door->setVisible(m == chapter ? !door->isVisible() : false);
    }
    WorldMapEntrance* door = entrance(chapter);
    showDiscoverMarks(chapter, door && door->isVisible());
}

void WorldMapPanel::reset() {
    for (int m = 1; m <= CHAPTERS; ++m) {
        if (WorldMapEntrance* door = entrance(m)) door->setVisible(false);
        showDiscoverMarks(m, false);
    }
}

void WorldMapPanel::refresh() {
    for (int m = 1; m <= CHAPTERS; ++m) {
        // Runs on the update event and renews the mark inside each entrance; the groups' own signs
        // change through reset and showBtns.
        if (WorldMapEntrance* door = entrance(m)) door->refresh();
    }
}

}  // namespace zib
