/*
 * Plays each conversation line as a small state machine on two counters that update checks every
 * frame. updateCutSceneView sets the name and resets both; pending_ then climbs from -1 to 1 as
 * each side is recoloured or has cleared its old portrait. That lets delayUpdate place the
 * portraits, and step_ climbs from -3 to -1 as each side settles, which starts the text at step 0.
 * From there onSkipClick completes the text or moves step_ to 1, and update answers that with the
 * finished callback.
 */
#include "gui/cut_scene_panel.h"

#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/ref_containers.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "gui/button.h"
#include "gui/scroll_dailog.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr float kSlide = 0.2f;
constexpr eng::Color3B kGrey{128, 128, 128};
constexpr eng::Color4B kOutline(0, 0, 0, 255);

// Changes a copy, so the size and outline asked for here do not reach the shared font config.
eng::TtfConfig fontAt(float size, int outline) {
    eng::TtfConfig config = ResourceManager::instance().getFontConfig();
    config.fontSize = size;
    config.outlineSize = outline;
    return config;
}

}  // namespace

std::string getCharName(const std::string& key) {
    static const std::pair<const char*, int> kNames[] = {
        {"hero", 53},  {"girl", 54},  {"heroine", 55}, {"boss3", 56},
        {"boss1", 57}, {"boss2", 58}, {"boss4", 59}};
    for (const auto& [k, id] : kNames)
        if (key == k) return languageText(id);
    return languageText(0);
}

bool CutScenePanel::init() {
    if (!eng::Node::init()) return false;
    setName("CutScenePanel");
    eng::Node* group = eng::Node::create();
    group->setName("Group");
    group->setPosition(-290, 205);
    addChild(group, 2);
    eng::Label* title = eng::Label::createWithTTF(fontAt(28, 1), languageText(68));
    title->setName("Title");
    title->enableOutline(kOutline, 1);
    title->setPositionX(8);
    group->addChild(title, 1);
    Button* arrow = Button::create("Battle/arrow.png", Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    if (arrow) {
        arrow->setName("Skip");
        arrow->setScaleX(1.0f);
        arrow->setPositionY(-10);
        // Skips the whole cut scene through the level manager, while a tap handled by onSkipClick
        // only moves the current line on.
        arrow->setTouchEndListener([](eng::Touch*, eng::Event*, Button::Key) {
            LevelManager::instance()->skipCutScene();
        });
        group->addChild(arrow, 0);
    }
    text_ = ScrollDailog::createWithParam(fontAt(22, 0), 30);
    // The text node is required: update and onSkipClick use text_ without a null check.
    if (!text_) return false;
    text_->setPosition(-190, -100);
    addChild(text_, 3);
    eng::Sprite* forward = eng::Sprite::createWithSpriteFrameName("Battle/forward.png");
    forward->setName("Forward");
    forward->setPosition(145, -205);
    addChild(forward, 5);
    // Without the per-frame update the counters would still change, but no portrait would be
    // placed and no text started.
    scheduleUpdate();
    return true;
}

void CutScenePanel::fetchContentLabel() {
    // The label is made anew for each line, so the old one has to leave the panel first or the
    // names would pile up.
    if (name_) name_->removeFromParent();
    name_ = eng::Label::createWithTTF(fontAt(26, 0), "", eng::TextHAlignment::Center, 500);
    name_->setName("Name");
    name_->setAnchorPoint({0, 0});
    name_->enableOutline(kOutline, 1);
    name_->setPosition(-190, VisibleRect::getVisibleRect().size.height * -0.5f + 160);
    addChild(name_, 1);
}

void CutScenePanel::updateCutSceneView(const CutSceneData* line) {
    line_ = line;
    // A null line is counted too, but leaves the portraits, the name, the text and both counters
    // as they were.
    ++linesShown_;
    if (!line) return;
    fetchContentLabel();
    content_ = line->lines;
    name_->setString(getCharName(line->charName));
    leftChanged_ = false;
    rightChanged_ = false;
    // Both sides report before the portraits are placed.
    pending_ = -1;
    // Two short of the cue: setLeftPos and setRightPos add one each, and -3 + 2 = -1 is the value
    // on which update starts the text.
    step_ = -3;
    if (line->position != 0) {
        if (left_) left_->setColor(kGrey);
        // The listening side reports at once, even with no portrait, bringing pending_ to 0. The
        // speaking side brings it to 1, either now or when its old portrait has slid out.
        ++pending_;
        if (rightKey_ != line->charName) {
            rightChanged_ = true;
            rightKey_ = line->charName;
            unSetRightPos();
        } else {
            if (right_) right_->setColor(eng::Color3B::white());
            ++pending_;
        }
    } else {
        if (leftKey_ != line->charName) {
            leftChanged_ = true;
            leftKey_ = line->charName;
            unSetLeftPos();
        } else {
            if (left_) left_->setColor(eng::Color3B::white());
            ++pending_;
        }
        if (right_) right_->setColor(kGrey);
        ++pending_;
    }
}

// Clears the left side for a new speaker. With nothing to slide out it reports immediately;
// otherwise pending_ waits until the 0.2 s move ends.
void CutScenePanel::unSetLeftPos() {
    if (!left_) {
        ++pending_;
        return;
    }
    eng::Sprite* old = left_;
    // Forgotten before the slide starts, so setLeftPos makes a new sprite. The old one stays a
    // child until RemoveSelf takes it out.
    left_ = nullptr;
    old->runAction(eng::Sequence::create(
        eng::MoveBy::create(kSlide, {-old->contentSize().width, 0}),
        eng::CallFunc::create([this] { ++pending_; }), eng::RemoveSelf::create()));
}

void CutScenePanel::unSetRightPos() {
    if (!right_) {
        ++pending_;
        return;
    }
    eng::Sprite* old = right_;
    right_ = nullptr;
    old->runAction(eng::Sequence::create(eng::MoveBy::create(kSlide, {old->contentSize().width, 0}),
                                         eng::CallFunc::create([this] { ++pending_; }),
                                         eng::RemoveSelf::create()));
}

// Brings in the portrait of leftKey_ or puts the present one at its resting place. Every path adds
// one to step_, also for a side that has had no speaker yet, since the text would otherwise never
// start.
void CutScenePanel::setLeftPos(bool fresh) {
    if (leftKey_.empty()) {
        ++step_;
        return;
    }
    const eng::Size v = VisibleRect::getVisibleRect().size;
    if (fresh || !left_) {
        left_ = eng::Sprite::createWithSpriteFrameName("Char/" + leftKey_ + ".png");
        left_->setName("LeftPortrait");
        const eng::Size p = left_->contentSize();
        // The panel's origin is taken as the middle of the view. With a view 960 wide and a
        // portrait 300 wide, the centre starts at -480 - 150 = -630, just out of sight, and the
        // slide by 300 ends at -330, flush with the left edge.
        left_->setPosition(-v.width * 0.5f - p.width * 0.5f, -v.height * 0.5f + p.height * 0.5f);
        left_->setColor(eng::Color3B::white());
        addChild(left_, 2);
        left_->runAction(eng::Sequence::create(eng::MoveBy::create(kSlide, {p.width, 0}),
                                               eng::CallFunc::create([this] { ++step_; })));
        return;
    }
    const eng::Size p = left_->contentSize();
    left_->setPosition(-v.width * 0.5f + p.width * 0.5f, -v.height * 0.5f + p.height * 0.5f);
    ++step_;
}

// Mirrors setLeftPos, with the picture flipped. In a 960 wide view a portrait 300 wide goes from
// 630 to 330.
void CutScenePanel::setRightPos(bool fresh) {
    if (rightKey_.empty()) {
        ++step_;
        return;
    }
    const eng::Size v = VisibleRect::getVisibleRect().size;
    if (fresh || !right_) {
        right_ = eng::Sprite::createWithSpriteFrameName("Char/" + rightKey_ + ".png");
        right_->setName("RightPortrait");
        right_->setFlippedX(true);
        const eng::Size p = right_->contentSize();
        right_->setPosition(v.width * 0.5f + p.width * 0.5f, -v.height * 0.5f + p.height * 0.5f);
        right_->setColor(eng::Color3B::white());
        addChild(right_, 2);
        right_->runAction(eng::Sequence::create(eng::MoveBy::create(kSlide, {-p.width, 0}),
                                                eng::CallFunc::create([this] { ++step_; })));
        return;
    }
    const eng::Size p = right_->contentSize();
    right_->setPosition(v.width * 0.5f - p.width * 0.5f, -v.height * 0.5f + p.height * 0.5f);
    ++step_;
}

void CutScenePanel::delayUpdate() {
    setLeftPos(leftChanged_);
    setRightPos(rightChanged_);
}

void CutScenePanel::update(float) {
    // When neither portrait has to slide, delayUpdate below brings step_ to -1 within this same
    // call, and the text starts on the next frame.
    if (step_ == -1) {
        text_->resetDailog();
        text_->setContent(content_, 0, 18);
        text_->startDailog();
        step_ = 0;
    }
    if (pending_ > 0) {
        pending_ = -1;
        delayUpdate();
    }
    if (step_ > 0) {
        // Reset before the call, so the callback runs once per finished line.
        step_ = -3;
        if (finished_) {
            // The callback may end the dialog and take this panel with it.
            eng::RefPtr<CutScenePanel> hold(this);
            Callback finished = finished_;
            finished();
        }
    }
}

void CutScenePanel::onSkipClick() {
    ++skips_;
    // Taps count only at step 0; while portraits are still moving, or once the line is finished,
    // they change nothing but the skips_ tally.
    if (step_ != 0) return;
    if (text_->isRunning()) {
        text_->endDailog();
        return;
    }
    // The callback is left to the next update instead of being run inside the touch handler.
    step_ = 1;
    text_->resetDailog();
    content_.clear();
}

}  // namespace zib
