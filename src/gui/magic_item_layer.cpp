/*
 * Shows the chosen magic slot as a button: a tap uses its item, a long press slows time and flies
 * the other slots out so another can be chosen. onTouchBegan starts the long-press timer,
 * longPress opens the choice through showHandle, and the next touch or a timeout closes it.
 * current_ names the chosen slot, open_ tells whether the choice is showing, and longPressDone_
 * keeps a release after the timeout from using the item. All timers run as actions of this layer,
 * so showHandle, which stops them all, has to come before a new one is started.
 */
#include "gui/magic_item_layer.h"

#include <string>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/guide_data.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"
#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "gui/action_caster.h"
#include "gui/slot_ui.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot.h"
#include "meta/guide_manager.h"
#include "unit/unit.h"
#include "util/slow_motion.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "magicbar";
constexpr const char* kBack = "Input/back.png";
constexpr uint8_t kDimAlpha = 80;
constexpr int kCellBackType = 2;
constexpr int kLongPressTag = 351;
// Entry 0 is never handed out: the chosen slot stays at the base and showHandle gives the others
// the offsets from entry 1 on.
const eng::Vec2 kFlyOut[MagicItemLayer::SLOTS] = {
    {0.0f, 0.0f}, {-130.0f, 0.0f}, {-85.0f, 85.0f}, {0.0f, 130.0f}};
const eng::Vec2 kGuideShift{55.0f, 55.0f};

MagicSlot* magicSlot(int i) {
    const auto& slots = BagMgr::instance()->getMagicSlots();
    return i >= 0 && static_cast<size_t>(i) < slots.size() ? slots.at(static_cast<size_t>(i))
                                                           : nullptr;
}

bool holdsItem(int i) {
    MagicSlot* s = magicSlot(i);
    // A slot that still has its item but a count of 0 is treated as empty.
    return s && s->getItem() && s->getNum() > 0;
}

}  // namespace

bool MagicItemLayer::init() {
    if (!eng::ui::Widget::init()) return false;
    setName(kName);
    // The slots' back is in the battle's end and pause sheet.
    PackageLoader::instance()->genUIPackage("BattleEnd");
    const eng::Size& visible = VisibleRect::getVisibleRect().size;
    dim_ = eng::LayerColor::create({0, 0, 0, kDimAlpha}, visible.width, visible.height);
    dim_->setVisible(false);
    addChild(dim_, -1);
    setTouchEnabled(true);
    setSwallowTouches(true);
    setContentSize(dim_->contentSize());
    // Needs the sheet loaded above, since the slots' backs are frames of it; updateSlots then
    // needs the holders and cells made here.
    initSlots();
    updateSlots(false);
    return true;
}

void MagicItemLayer::initSlots() {
    current_ = 0;
    open_ = false;
    longPressDone_ = false;
    allUsable_ = true;
    const bool notch = GameContext::isIphoneX_;
    // On a visible width of 960 the base is (855, 215), and with the notch (811, 233).
    base_ = {VisibleRect::getVisibleRect().size.width - 105.0f + (notch ? -44.0f : 0.0f),
             215.0f + (notch ? 18.0f : 0.0f)};
    for (int i = 0; i < SLOTS; ++i) {
        eng::Node* holder = eng::Node::create();
        holder->setName("MagicSlot" + std::to_string(i));
        auto* back = eng::Sprite::createWithSpriteFrameName(kBack);
        if (back) {
            back->setAnchorPoint({0.0f, 0.0f});
            holder->addChild(back, -1);
            holder->setContentSize(back->contentSize());
        } else {
            ENG_LOGW(kTag, "no \"%s\": the slots have no back", kBack);
            holder->setContentSize({72.0f, 72.0f});
        }
        SlotUI* cell = SlotUI::create(magicSlot(i), {}, kCellBackType, true);
        if (cell) {
            cell->setAnchorPoint({0.5f, 0.5f});
            const eng::Size& size = holder->contentSize();
            cell->setPosition({size.width / 2, size.height / 2});
            // The layer takes the touches itself and works out which slot was hit, so the cells
            // must not catch them.
            cell->setTouchEnabled(false);
            holder->addChild(cell, 1, 1);
        }
        holder->setPosition(base_);
        holder->setVisible(false);
        addChild(holder, 1, TAG_REST);
        holders_[static_cast<size_t>(i)] = holder;
        cells_[static_cast<size_t>(i)] = cell;
    }
}

void MagicItemLayer::updateSlots(bool all) {
    int chosen = -1;
    for (int i = 0; i < SLOTS; ++i) {
        // The current slot wins if it holds something, else the first filled one does. With
        // current_ 2 and slots 0 and 2 filled, 0 is taken first and then replaced by 2; with slot
        // 2 empty, 0 stays.
        if (holdsItem(i) && (i == current_ || chosen == -1)) chosen = i;
        eng::Node* holder = holders_[static_cast<size_t>(i)];
        if (holder) {
            holder->setPosition(base_);
            holder->setVisible(false);
        }
        if ((all || i == current_) && cells_[static_cast<size_t>(i)])
            cells_[static_cast<size_t>(i)]->updateSlot(magicSlot(i), false, false);
    }
    // With nothing to use the whole layer hides, and onTouchBegan turns touches away while it is
    // hidden.
    if (chosen == -1) {
        setVisible(false);
        return;
    }
    if (chosen != current_) {
        current_ = chosen;
        // The loop refreshed only the old current cell unless all was asked for, so the newly
        // chosen one is brought up to date here.
        if (!all && cells_[static_cast<size_t>(current_)])
            cells_[static_cast<size_t>(current_)]->updateSlot(magicSlot(current_), false, false);
    }
    if (eng::Node* h = holders_[static_cast<size_t>(current_)]) h->setVisible(true);
    updateSlotEnabled(current_);
    setVisible(true);
}

bool MagicItemLayer::usableNow(int index) const {
    MagicSlot* s = magicSlot(index);
    if (!s || !s->getItem()) return false;
    // Items of type 0 stay usable even while setEnabled(false) blocks the others.
    return allUsable_ || s->getItem()->getType() == 0;
}

void MagicItemLayer::updateSlotEnabled(int index) {
    SlotUI* c = index >= 0 && index < SLOTS ? cells_[static_cast<size_t>(index)] : nullptr;
    if (c && holdsItem(index)) c->setEnabled(usableNow(index));
}

void MagicItemLayer::setEnabled(bool on) {
    if (on == allUsable_) return;
    allUsable_ = on;
    // While the choice is closed only the current cell shows; the hidden ones may go stale because
    // showHandle refreshes each cell when it opens.
    if (open_) {
        for (int i = 0; i < SLOTS; ++i) updateSlotEnabled(i);
    } else {
        updateSlotEnabled(current_);
    }
}

void MagicItemLayer::updateState() {
    GameScene* world = GameContext::gameScene;
    Unit* hero = world ? world->heroUnit() : nullptr;
    if (!hero) return;
    // In the air or dead, the hero can use only the items usableNow always lets through. Without a
    // hero the last state stays.
    setEnabled(hero->onGround ? hero->isAlive() : false);
}

void MagicItemLayer::showHandle(bool open) {
    longPressDone_ = false;
    // Runs even when the open state does not change: this is how releasing a short tap cancels the
    // pending long press, and how closing early cancels the timeout. The holders' flights are
    // their own actions and are not stopped here.
    stopAllActions();
    if (open == open_) return;
    open_ = open;
    if (GameScene* world = GameContext::gameScene) {
        if (open)
            world->startSlowMotion(SLOW_TYPE, -1.0f);
        else
            world->resetSlowMotion();
    }
    if (dim_) dim_->setVisible(open);
    int k = 1;
    for (int i = 0; i < SLOTS; ++i) {
        updateSlotEnabled(i);
        eng::Node* holder = holders_[static_cast<size_t>(i)];
        if (!holder) continue;
        if (!open && i != current_) {
            // The flight is stopped below, so its closing callback may never run; the tag is put
            // back by hand, or the slot would still count as flying.
            holder->setTag(TAG_REST);
            holder->setVisible(false);
            holder->stopAllActions();
            continue;
        }
        holder->setVisible(true);
        holder->setPosition(base_);
        if (i == current_) continue;
        // onTouchBegan passes over a slot with this tag, so it cannot be picked before it has
        // arrived.
        holder->setTag(TAG_FLYING);
        holder->runAction(
            eng::Sequence::create(eng::MoveTo::create(FLY_TIME, base_ + kFlyOut[k]),
                                  eng::CallFunc::create([holder] { holder->setTag(TAG_REST); })));
        ++k;
    }
}

void MagicItemLayer::showGuide(int guideId) {
    const GuideData* guide = ResourceManager::instance().getGuideData(guideId);
    eng::Node* holder = holders_[static_cast<size_t>(current_)];
    if (!guide || !holder) return;
    ActionCaster::instance()->castGuideHand(
        guideId, guide->handType,
        holder->position() + eng::Vec2(guide->rect.origin.x, guide->rect.origin.y) + kGuideShift,
        this);
}

bool MagicItemLayer::inCurrentHolder(eng::Vec2 world) const {
    eng::Node* holder = holders_[static_cast<size_t>(current_)];
    // The bounding box is in the parent's space, which is this layer's, so the point is converted
    // to the layer and not to the holder.
    return holder && holder->boundingBox().containsPoint(convertToNodeSpace(world));
}

void MagicItemLayer::longPress() {
    GuideManager* guides = GuideManager::instance();
    // In this guide step holding does nothing, and as the choice stays closed the release still
    // counts as a tap.
    if (guides->getCurGuide() == GUIDE_NO_OPEN) return;
    showHandle(true);
    // The guide's opening step runs at normal speed and starts no timeout, so the choice stays
    // open until the player touches.
    if (guides->getCurGuide() == GUIDE_OPEN) {
        if (GameScene* world = GameContext::gameScene) world->resetSlowMotion();
        ActionCaster::instance()->freeGuideHand(GUIDE_OPEN);
        guides->guideNext();
        return;
    }
    // Slowed time: 5 x 0.2 is one second of it, five of the player's.
    auto* wait = eng::Sequence::create(
        eng::DelayTime::create(5.0 * SlowMotion::getSlowMotionTimeScale(SLOW_TYPE)),
        eng::CallFunc::create([this] {
            // showHandle clears longPressDone_, so the flag has to be set after it.
            showHandle(false);
            longPressDone_ = true;
        }));
    runAction(wait);
}

bool MagicItemLayer::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (!isVisible() || (parent() && !parent()->isVisible())) return false;
    const eng::Vec2 at = touch->location();
    if (!open_) {
        // While closed, a touch beside the chosen slot is refused, leaving it to whatever else
        // listens.
        if (!inCurrentHolder(at)) return false;
        auto* press = eng::Sequence::create(eng::DelayTime::create(LONG_PRESS),
                                            eng::CallFunc::create([this] { longPress(); }));
        press->setTag(kLongPressTag);
        runAction(press);
        return true;
    }
    for (int i = 0; i < SLOTS; ++i) {
        eng::Node* holder = holders_[static_cast<size_t>(i)];
        if (!holder || !holder->isVisible() || holder->tag() == TAG_FLYING) continue;
        const eng::Vec2 p = holder->convertToNodeSpace(at);
        const eng::Size& size = holder->contentSize();
        if (!eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(p)) continue;
        if (i == current_) {
            const int guide = GuideManager::instance()->getCurGuide();
            if (guide >= 1104 && guide <= 1106)
                ActionCaster::instance()->castPromptTips(languageText(TEXT_PICK_ANOTHER));
            showHandle(false);
            // Refusing the touch keeps its release from reaching onTouchEnded, which would find
            // the choice closed and use the item.
            return false;
        }
        // A slot that cannot be used now does not become the current one; the choice just closes.
        if (usableNow(i)) {
            current_ = i;
            updateSlots(false);
            break;
        }
    }
    // A touch anywhere else closes the choice as well. The release of a pick normally lands where
    // the slot had flown to, outside the chosen holder now back at the base, so picking does not
    // use the item.
    showHandle(false);
    return true;
}

void MagicItemLayer::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    GameScene* world = GameContext::gameScene;
    Unit* hero = world ? world->heroUnit() : nullptr;
    if (hero && !hero->isAlive()) {
        showHandle(false);
        return;
    }
    // Lifting the finger from the long press finds the choice open and leaves it so. One held
    // until the timeout finds it closed but longPressDone_ set, and uses nothing either.
    if (!open_ && !longPressDone_) {
        // The choice is closed already; the call is made to stop the long-press timer.
        showHandle(false);
        if (!inCurrentHolder(touch->location())) return;
        MagicSlot* s = magicSlot(current_);
        if (s && s->useItem() != 0) {
            if (world) ++world->getStatistics().magicItemsUsed;
            ENG_LOGI(kTag, "magic slot %d used", current_);
            // If that was the last of the item, this moves the choice to another filled slot or
            // hides the layer.
            updateSlots(false);
        }
        return;
    }
    longPressDone_ = false;
}

void MagicItemLayer::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    // Also stops a long press still being timed; updateSlots then puts the holders back at the
    // base with only the chosen one showing.
    showHandle(false);
    updateSlots(false);
}

}  // namespace zib
