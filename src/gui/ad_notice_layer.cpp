/*
 * Plays queued announcements as a chain of callbacks. addNotice fills the queue, openAutoAdNotice
 * puts the layer on a parent and starts update, and update calls rollLabel once the wait is over.
 * rollLabel picks a notice and doRoll scrolls it; the end of that scroll calls rollLabel again, so
 * further plays need no update. A visible banner means that such a chain is under way, and update
 * then does nothing.
 */
#include "gui/ad_notice_layer.h"

#include "app/consts.h"
#include "app/visible_rect.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/label.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/sched/actions.h"

namespace zib {

namespace {
constexpr const char* kTag = "notice";
// The tag of a label's play.
constexpr int kRollTag = 0x4E07;
}  // namespace

CAdNoticeLayer* CAdNoticeLayer::sm_pIntance = nullptr;

CAdNoticeLayer* CAdNoticeLayer::getInstance() {
    if (sm_pIntance) return sm_pIntance;
    // The reference from new belongs to sm_pIntance and is released in destroyInstance, so the
    // layer outlives being taken off a parent.
    auto* layer = new CAdNoticeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    sm_pIntance = layer;
    return sm_pIntance;
}

void CAdNoticeLayer::destroyInstance() {
    if (!sm_pIntance) return;
    CAdNoticeLayer* layer = sm_pIntance;
    // Cleared first, so that getInstance cannot return the layer while it is being taken down.
    sm_pIntance = nullptr;
    layer->unscheduleUpdate();
    layer->removeFromParent(true);
    layer->release();
}

bool CAdNoticeLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("CAdNoticeLayer");
    eng::FrameStore& frames = eng::Engine::get().frames();
    if (!frames.find(BACK)) PackageLoader::instance()->genUIPackage(SHEET_PACKAGE);
    if (frames.find(BACK)) {
        back_ = eng::Sprite::createWithSpriteFrameName(BACK);
    } else {
        ENG_LOGW(kTag, "no frame %s: the banner has no back", BACK);
        back_ = eng::Sprite::create();
    }
    if (!back_) return false;
    const eng::Size size = back_->contentSize();
    if (size.width > 0 && size.height > 0)
        back_->setScale(WIDTH / size.width, HEIGHT / size.height);
    back_->setContentSize({WIDTH, HEIGHT});
    addChild(back_);
    auto* stencil = eng::ShapeNode::create();
    stencil->drawSolidRect({0, 0}, {CLIP_WIDTH, HEIGHT}, eng::Color4F{1, 1, 1, 1});
    clip_ = eng::ClipNode::create(stencil);
    clip_->setContentSize({CLIP_WIDTH, HEIGHT});
    clip_->setAnchorPoint({0, 0});
    clip_->setPosition(CLIP_X, 0);
    back_->addChild(clip_);
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    setPosition(VisibleRect::center().x, visible.origin.y + visible.size.height - BELOW_TOP);
    setVisible(false);
    return true;
}

bool CAdNoticeLayer::addNotice(std::unique_ptr<Notice> notice) {
    if (!notice) return false;
    if (notice->times <= 0) {
        ENG_LOGW(kTag, "a notice of %d plays would never end; not queued: %s", notice->times,
                 notice->text.c_str());
        return false;
    }
    notices_.push_back(std::move(notice));
    return true;
}

void CAdNoticeLayer::openAutoAdNotice(bool open, eng::Node* parent) {
    if (notices_.empty()) return;
    timer_ = 0;
    if (!open) {
        // Kept whole off the stage: a play cut short goes on when the banner
        // is opened again.
        removeFromParent(false);
        unscheduleUpdate();
    } else if (parent && parent != this->parent()) {
        retain();
        removeFromParent(false);
        parent->addChild(this, Z);
        release();
        scheduleUpdate();
        // A parent that went away with the banner on it stopped the play:
        // that play is made again after the wait.
        if (label_ && !label_->getActionByTag(kRollTag)) {
            label_->removeFromParent(true);
            label_ = nullptr;
            // doRoll counts a play when it starts, so the broken one is given back: 3 became 2 and
            // is 3 again. Hiding the banner then lets update count the wait.
            if (current_) ++current_->times;
            setVisible(false);
        }
    } else if (!parent) {
        ENG_LOGW(kTag, "the banner is opened on no parent");
        return;
    }
    // Opening on the parent it already has changes only the timer and this flag.
    running_ = open;
}

void CAdNoticeLayer::update(float dt) {
    if (!running_ || isVisible()) return;
    timer_ += dt;
    // The timer is not reset when the queue runs out, so a notice added while the banner is still
    // open starts on the next update.
    if (timer_ >= WAIT) rollLabel();
}

void CAdNoticeLayer::rollLabel() {
    // A finished label takes itself away after this call.
    label_ = nullptr;
    setVisible(true);
    if (current_ && current_->times <= 0) {
        // By identity: a notice queued while this one rolled is the last
        // element now.
        Notice* done = current_;
        current_ = nullptr;
        notices_.remove_if([done](const std::unique_ptr<Notice>& n) { return n.get() == done; });
    }
    if (notices_.empty()) {
        current_ = nullptr;
        setVisible(false);
        return;
    }
    // The newest notice goes first. If B is queued while A rolls, B plays all its times after A's
    // current play, and then A goes on with what it has left.
    current_ = notices_.back().get();
    doRoll(current_);
}

void CAdNoticeLayer::doRoll(Notice* notice) {
    if (!notice || !clip_) return;
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = FONT_SIZE;
    eng::Label* label = eng::Label::createWithTTF(font, notice->text);
    if (!label) {
        ENG_LOGW(kTag, "the notice cannot be drawn: %s", notice->text.c_str());
        // Zero plays make rollLabel drop this notice. Each such failure shortens the queue, so the
        // two methods stop calling each other at the latest when it is empty.
        notice->times = 0;
        rollLabel();
        return;
    }
    label_ = label;
    label->setName(LABEL_NAME);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(Consts::TUHAO_GOLD);
    const eng::Size clipSize = clip_->contentSize();
    const float y = clipSize.height / 2 - 3;
    label->setPosition(clip_->position().x + clipSize.width, y);
    clip_->addChild(label);
    --notice->times;
    // The anchor is the label's centre: a label 200 wide ends at -205, with its right edge at
    // -105, outside the clip.
    const float to = -label->contentSize().width - 5;
    eng::Action* play = eng::Sequence::create(eng::MoveTo::create(PLAY_SECONDS, {to, y}),
                                              eng::CallFunc::create([this] { rollLabel(); }),
                                              eng::RemoveSelf::create());
    // openAutoAdNotice looks for this tag to tell whether the label's play still exists.
    play->setTag(kRollTag);
    label->runAction(play);
}

}  // namespace zib
