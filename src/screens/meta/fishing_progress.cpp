/*
 * Runs a timing game: a fish swims back and forth over a 0 to 100 scale while a clock runs down,
 * and a tap must catch it inside a zone. init builds the view, listens for the take-up event and
 * starts the updates; setData then draws the zones, pace and time. update moves the fish and ends
 * the game when time is up, talkUp judges a tap, and both finish through end, which reports to the
 * fishing manager after a short delay. The rules use only numbers, so the game also works without
 * its layout.
 */
#include "screens/meta/fishing_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/audio.h"
#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/sched/actions.h"
#include "engine/sched/basic_actions.h"
#include "engine/ui/bar.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "meta/fishing_manager.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kLoop = "fish_game";

// Falls back to 60 frames a second when there is no engine.
double frameInterval() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->animationInterval() : 1.0 / 60.0;
}

// A whole start in 0..trunc(100 - width).
float drawStart(float width) {
    // Keeps the zone on the scale: a width of 25.5 leaves 74.5, cut to 74, so the zone ends at
    // 99.5 at the latest. A width that leaves less than 1 starts at 0.
    const int64_t last = static_cast<int64_t>(std::trunc(100.0f - width));
    if (last <= 0) return 0;
    return static_cast<float>(eng::Engine::get().random().intIn(0, last));
}

}  // namespace

FishingProgress::~FishingProgress() {
    unscheduleUpdate();
    if (listener_) {
        // The engine may already be gone at shutdown; the reference taken in init is released
        // either way.
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
        listener_->release();
        listener_ = nullptr;
    }
}

bool FishingProgress::init() {
    if (!eng::Node::init()) return false;
    setName("FishingProgress");
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (root_) {
        root_->setTouchEnabled(false);
        addChild(root_);
        fishBar_ = layout::find<eng::ui::Bar>(root_, LAYOUT, "ProgressBar_fish");
        timeBar_ = layout::find<eng::ui::Bar>(root_, LAYOUT, "ProgressBar_time");
        fish_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "Grp_fish");
        timeMark_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "Img_4");
        fishZone_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "Img_fishBar");
        treasureZone_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "Img_treasureBar");
    } else {
        ENG_LOGW("fishing", "%s cannot be built: the timing game runs unseen", LAYOUT);
    }
    if (fishBar_) fishBar_->setPercent(0);
    if (timeBar_) timeBar_->setPercent(100);
    if (fish_) {
        if (skel::SkeletonNode* swimmer =
                ResourceManager::instance().makeSkeletonAnimation("xiaoyu", 0)) {
            swimmer->setAnimation(0, "stand", true);
            fish_->addChild(swimmer);
        }
        fish_->setScaleX(-1);
    }
    if (treasureZone_) treasureZone_->setVisible(false);
    speed_ = 1;

    listener_ = eng::CustomListener::create(FishingMananger::TAKE_UP_EVENT,
                                            [this](eng::EventCustom*) { talkUp(); });
    if (listener_) {
        listener_->retain();
        // If the hub refuses the listener, the reference is given back at once, so a non-null
        // listener_ means a registered one. The destructor relies on this.
        if (!eng::Engine::get().eventHub().addWithFixedPriority(listener_, 1, this)) {
            listener_->release();
            listener_ = nullptr;
        }
    }
    scheduleUpdate();
    loopSound_ = Audio::playEffect(kLoop, true);
    return true;
}

float FishingProgress::along(const eng::ui::Widget* bar, float percent, float width) {
    // Takes the bar's position as its centre. A bar at x 200 that is 300 wide puts 25 percent at
    // 200 - 150 + 75 = 125.
    return bar->position().x - width / 2 + percent / 100 * width;
}

void FishingProgress::placeZone(eng::ui::Widget* mark, float start, float width) {
    if (!mark || !fishBar_) return;
    const float barWidth = fishBar_->contentSize().width;
    const float own = mark->contentSize().width;
    // Stretches the mark to the zone's share of the bar: width 20 on a bar of 300 is 60, so a mark
    // 40 wide is scaled by 1.5. A mark without width keeps its scale, which avoids a division by
    // zero.
    if (own > 0) mark->setScaleX(width / 100 * barWidth / own);
    mark->setPositionX(along(fishBar_, start, barWidth));
}

void FishingProgress::setData(float fishWidth, float treasureWidth, float speed, float time) {
    fishWidth_ = fishWidth;
    fishStart_ = drawStart(fishWidth);
    fishEnd_ = fishStart_ + fishWidth;
    placeZone(fishZone_, fishStart_, fishWidth);
    treasureWidth_ = treasureWidth;
    if (treasureWidth > 0) {
        treasureStart_ = drawStart(treasureWidth);
        treasureEnd_ = treasureStart_ + treasureWidth;
        placeZone(treasureZone_, treasureStart_, treasureWidth);
        if (treasureZone_) treasureZone_->setVisible(true);
    }
    // The pace stays the same at another frame rate.
    speed_ = static_cast<float>(speed * frameInterval() * 60.0);
    timeLeft_ = totalTime_ = time;
}

void FishingProgress::update(float dt) {
    if (ended_) return;
    // A total time of zero or less means no clock, and only a tap can end the game.
    if (totalTime_ > 0 && timeLeft_ > 0) {
        timeLeft_ -= dt;
        const float percent = std::max(0.0f, timeLeft_ / totalTime_ * 100);
        if (timeBar_) timeBar_->setPercent(percent);
        if (timeMark_ && timeBar_) {
            timeMark_->setPositionX(along(timeBar_, percent, timeBar_->contentSize().width));
            timeMark_->setVisible(percent > 5);
        }
        if (timeLeft_ <= 0) {
            end(false);
            return;
        }
    }
    float p = position_ + speed_;
    if (p >= 100) {
        p = 100;
        // Sets the direction by sign instead of flipping it, so the fish cannot get stuck at an
        // end. From 98 with speed 3 it stops at 100, turns, and is at 97 in the next frame.
        speed_ = -std::fabs(speed_);
        if (fish_) fish_->setScaleX(1);
    } else if (p <= 0) {
        p = 0;
        speed_ = std::fabs(speed_);
        if (fish_) fish_->setScaleX(-1);
    }
    position_ = p;
    if (fishBar_) {
        fishBar_->setPercent(p);
        if (fish_) fish_->setPositionX(along(fishBar_, p, fishBar_->contentSize().width));
    }
}

void FishingProgress::talkUp() {
    // A game taken off the screen (on its way out) no longer answers.
    if (ended_ || !isRunning()) return;
    // Zone starts are whole, so cutting the fraction loses nothing at the lower edge and is
    // generous at the upper one: 45.8 still hits a zone ending at 45.
    const float q = std::trunc(position_);
    const bool inFish = fishStart_ <= q && q <= fishEnd_;
    if (hasTreasureZone() && !treasureTaken_) {
        // The treasure is judged first. Hit outside the fish zone, it is taken and the game goes
        // on for another tap; where the zones overlap, one tap wins both. Later taps count for the
        // fish only.
        if (treasureStart_ <= q && q <= treasureEnd_) {
            treasureTaken_ = true;
            if (treasureZone_) treasureZone_->setVisible(false);
            Audio::playEffect("fish_treasure");
            if (inFish) end(true);
            return;
        }
    }
    end(inFish);
}

void FishingProgress::end(bool success) {
    // Set first, so that during the result delay neither update nor another tap can end the game a
    // second time.
    ended_ = true;
    Audio::playEffect(success ? "fish_get" : "fish_lose");
    if (loopSound_) Audio::stopEffect(loopSound_);
    loopSound_ = 0;
    Audio::unloadEffect(kLoop);
    runAction(eng::Sequence::create(eng::DelayTime::create(RESULT_DELAY),
                                    eng::CallFunc::create([this, success] { finish(success); })));
}

void FishingProgress::finish(bool success) {
    // Leaving the parent may drop the last other reference, so this one keeps the node alive until
    // the method returns.
    eng::RefPtr<FishingProgress> keep(this);
    // The treasure is reported even when the fish was lost.
    FishingMananger::instance()->endFish(success, treasureTaken_);
    removeFromParent();
}

}  // namespace zib
