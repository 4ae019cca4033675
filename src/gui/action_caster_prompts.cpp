// The feedback caster's second half: prompts and their queues, achievement
// toasts, tips, the flow tip, guide hands, frame animations, the nodes kept
// for a frame and the combat-power roll.
#include <algorithm>
#include <iterator>
#include <string>

#include "app/consts.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/label.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/texture_store.h"
#include "engine/sched/actions.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "gui/shadow_layer.h"
#include "gui/single_flash.h"
#include "skeleton/skeleton_node.h"
#include "world/battle_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "feedback";
constexpr const char* kTipFont = "STXINGKA.TTF";
constexpr eng::Color4B kBlack(0, 0, 0, 255);
constexpr const char* kPowerRoll = "spPowerAdd";
constexpr int kFlowTipZ = 100;
constexpr int kPromptBackZ = 1000;
constexpr int kPowerZ = 100;
// Language ids of the error codes 1 to 11.
constexpr int kErrorTexts[] = {193, 188, 189, 243, 191, 192, 200, 215, 355, 354, 356};
// The guide hand's animation per hand type 0 to 5.
constexpr const char* kHandAnimations[] = {"idle_1", "idle_2", "idle_4",
                                           "idle_5", "idle_6", "idle_7"};

// A sprite of the frame, or else of the loose picture; empty when neither
// exists (one log line from the engine).
eng::Sprite* pictureSprite(const std::string& name) {
    if (eng::Engine::get().frames().find(name)) return eng::Sprite::createWithSpriteFrameName(name);
    if (eng::Sprite* sprite = eng::Sprite::create(name)) return sprite;
    return eng::Sprite::create();
}

// The two sequences of a prompt: rise and go, and fade.
void runPromptActions(eng::Node* node) {
    // Both sequences start together but only this one removes the node. It ends after 0.7 + 1.2 =
    // 1.9 s, while the fade is complete at 0.7 + 1.0 = 1.7 s, so the node is already invisible
    // when it goes.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0.7),
                                          eng::MoveBy::create(1.2, eng::Vec2(0, 50)),
                                          eng::RemoveSelf::create()));
    node->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.7), eng::FadeTo::create(1.0, 0)));
}

}  // namespace

// Keeps the newest PROMPT_LOG_SIZE texts and drops the surplus from the front. The log is filled
// when a prompt is asked for, not when it is drawn, so it also holds texts that are still queued.
void ActionCaster::recordPrompt(const std::string& text) {
    promptLog_.push_back(text);
    if (promptLog_.size() > PROMPT_LOG_SIZE)
        promptLog_.erase(promptLog_.begin(),
                         promptLog_.begin() + (promptLog_.size() - PROMPT_LOG_SIZE));
}

// ---- Prompts and toasts ------------------------------------------------------

void ActionCaster::castPrompt(const std::string& text, eng::Node* parent, bool withBack,
                              bool large) {
    ENG_LOGI(kTag, "prompt: %s", text.c_str());
    recordPrompt(text);
    showPrompt(text, parent, withBack, large);
}

// Draws a prompt without recording it. updatePromptTips and popAllPrompt come here rather than to
// castPrompt because their texts were recorded when they were queued. Nothing is drawn when there
// is neither a parent nor a cast layer.
void ActionCaster::showPrompt(const std::string& text, eng::Node* parent, bool withBack,
                              bool large) {
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return;
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    // The large flag counts only together with a back: 28 or 24 with one, a fixed 26 without.
    font.fontSize = withBack ? (large ? 28.0f : 24.0f) : 26.0f;
    font.outlineSize = 1;
    eng::Label* label = eng::Label::createWithTTF(font, text, eng::TextHAlignment::Center, 0);
    if (!label) return;
    label->setTextColor(Consts::TUHAO_GOLD);
    label->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(label, Z_PROMPT);
    const eng::Vec2 at = VisibleRect::center() + eng::Vec2(0, 50);
    label->setPosition(at);
    if (withBack) {
        eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("Common/lang.png");
        back->setPosition(at);
        back->setOpacity(180);
        // Stretches the back to the text: a label of 160 by 30 gives a scale of 2 on both axes.
        // The label must have its text and font by now, since its size is read here.
        back->setScale(label->contentSize().width / 80, label->contentSize().height / 15);
        back->setAnchorPoint({0.5f, 0.5f});
        parent->addChild(back, kPromptBackZ);
        // Back and label are siblings under the parent, so each needs its own run of the actions;
        // started in the same call, they rise and fade in step.
        runPromptActions(back);
    }
    runPromptActions(label);
}

// Outside a paused battle the text only joins promptQueue_; updatePromptTips shows it later on the
// cast layer.
void ActionCaster::castPromptTips(const std::string& text) {
    BattleScene* battle = GameContext::battleScene;
    if (battle && battle->isPaused()) {
        // The feedback layer runs with the battle and waits while it is paused.
        castPrompt(text, GameContext::getCastLayer(), true, false);
        return;
    }
    ENG_LOGI(kTag, "prompt tip: %s", text.c_str());
    recordPrompt(text);
    promptQueue_.push_back(text);
}

// Holds the text back until popAllPrompt releases it or resetPromptVec drops it. updatePromptTips
// does not look at this list.
void ActionCaster::addPrompt(const std::string& text) {
    ENG_LOGI(kTag, "prompt kept: %s", text.c_str());
    recordPrompt(text);
    deferredPrompts_.push_back(text);
}

void ActionCaster::popAllPrompt() {
    std::vector<std::string> kept;
    // The list is emptied before the loop, so a text kept while these are handled waits for the
    // next call.
    kept.swap(deferredPrompts_);
    for (const std::string& text : kept) {
        BattleScene* battle = GameContext::battleScene;
        if (battle && battle->isPaused()) {
            // Asked for once, when it was kept.
            showPrompt(text, GameContext::getCastLayer(), true, false);
        } else {
            // Pushed straight into the queue, since castPromptTips would record the text a second
            // time.
            promptQueue_.push_back(text);
        }
    }
}

void ActionCaster::resetPromptVec() {
    deferredPrompts_.clear();
}

void ActionCaster::achComAct(const std::string& text, bool show, eng::Node* parent) {
    ENG_LOGI(kTag, "achievement: %s", text.c_str());
    // A queued toast forgets the parent given here: updatePromptTips later shows it on the cast
    // layer.
    if (!show) {
        toastQueue_.push_back(text);
        return;
    }
    showToast(text, parent);
}

void ActionCaster::showToast(const std::string& text, eng::Node* parent) {
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return;
    eng::Sprite* tip = eng::Sprite::createWithSpriteFrameName("Common/achAqutip.png");
    const float originX = VisibleRect::getContentOrigin().x;
    // With the anchor on its left edge the tip starts one full width outside the visible area. For
    // a width of 200 and an origin of -30 it starts at -170 and slides to 30. The casts cut both
    // coordinates to whole numbers.
    const eng::Vec2 start(
        static_cast<float>(static_cast<int>(-tip->contentSize().width - originX)),
        static_cast<float>(static_cast<int>(VisibleRect::kDesignHeight *
                                            (GameContext::gameScene ? 0.58f : 0.75f))));
    tip->setPosition(start);
    tip->setAnchorPoint({0, 0.5f});
    eng::Label* label = eng::Label::createWithTTF(
        text, kTipFont, 25, eng::Size(), eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    label->setPosition(0, tip->contentSize().height / 2);
    label->setAnchorPoint({0, 0.5f});
    tip->addChild(label);
    parent->addChild(tip, Z_TOAST);
    // Slides in for 0.5 s, stands for 1.5 s, slides back to its start for 0.5 s and is then
    // removed, 2.5 s in all.
    tip->runAction(eng::Sequence::create(
        eng::EaseIn::create(eng::MoveTo::create(0.5, eng::Vec2(-originX, start.y)), 1),
        eng::DelayTime::create(1.5), eng::EaseOut::create(eng::MoveTo::create(0.5, start), 1),
        eng::RemoveSelf::create()));
}

// Runs the prompt queue and the toast queue side by side, each with its own timer and at most one
// text per call. The time that passes between two texts of one queue is more than its interval,
// whatever the other queue does.
void ActionCaster::updatePromptTips(float dt) {
    if (!promptQueue_.empty()) {
        promptTimer_ += dt;
        if (promptTimer_ > PROMPT_INTERVAL) {
            const std::string text = promptQueue_.front();
            promptQueue_.pop_front();
            promptTimer_ = 0;
            showPrompt(text, GameContext::getCastLayer(), true, false);
        }
    } else {
        // An idle queue keeps its timer at the full interval, so the first text after a pause
        // appears on the next call with a positive dt; only the texts behind it have to wait.
        promptTimer_ = PROMPT_INTERVAL;
    }
    if (!toastQueue_.empty()) {
        toastTimer_ += dt;
        if (toastTimer_ > TOAST_INTERVAL) {
            const std::string text = toastQueue_.front();
            toastQueue_.pop_front();
            // Reset even when the toast goes back into the queue, so the next try comes an
            // interval later and not on every frame.
            toastTimer_ = 0;
            // Without a feedback layer yet it waits its turn again.
            if (GameContext::castLayer_)
                showToast(text, nullptr);
            else
                toastQueue_.push_back(text);
        }
    } else {
        toastTimer_ = TOAST_INTERVAL;
    }
}

// Drops the queued prompts and the combo display, and the queued toasts too when all is set. Texts
// held by addPrompt and the prompt log stay; resetPromptVec clears the former.
void ActionCaster::clearPrompt(bool all) {
    // Counts only if a text is queued before the next updatePromptTips: that text then waits a
    // whole interval. Otherwise the empty queue sets the timer back to the interval.
    promptTimer_ = 0;
    promptQueue_.clear();
    if (all) {
        toastTimer_ = 0;
        toastQueue_.clear();
    }
    if (comboNumber_) comboNumber_->removeFromParent();
    if (comboBack_) comboBack_->removeFromParent();
    // Both pointers are cleared along with the removal, so a second call does not touch nodes that
    // have left their parent.
    comboNumber_ = nullptr;
    comboBack_ = nullptr;
    // Labels whose parent leaves with the scene would never end their jump.
    reclaimLabels();
}

// Codes count from 1 and the table from 0, so code 4 gives 243. Codes outside 1 to 11 give 0,
// which castErrorPrompt takes as nothing to show.
int ActionCaster::errorLanguageId(int code) {
    if (code < 1 || code > static_cast<int>(std::size(kErrorTexts))) return 0;
    return kErrorTexts[code - 1];
}

void ActionCaster::castErrorPrompt(int code, int /*unused*/) {
    const int id = errorLanguageId(code);
    if (id == 0) return;
    // Goes on the running scene instead of the cast layer; a null scene makes showPrompt fall back
    // to the cast layer.
    castPrompt(TemplateReader::getInstance()->getLanguageById(std::to_string(id)),
               eng::Engine::get().runningScene(), false, false);
}

// ---- Tips -------------------------------------------------------------------

void ActionCaster::showTipsWithBg(const std::string& text, eng::Node* parent, bool autoClose) {
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return;
    const eng::Size& layer = VisibleRect::getLayerSize();
    eng::Node* tip = eng::Node::create();
    tip->setName("tipsWithBg");
    tip->setContentSize(layer);
    // Starts at nothing because the opening action scales the tip up to 1.
    tip->setScale(0);
    tip->setPosition(layer.width / 2, VisibleRect::center().y);
    parent->addChild(tip);
    tip->addChild(pictureSprite("Common/dlg_back.png"));
    eng::Label* label = eng::Label::createWithTTF(
        text, kTipFont, 22, eng::Size(), eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    label->setPosition(-5, 5);
    tip->addChild(label);
    eng::FiniteTimeAction* open = eng::BackOut::create(eng::ScaleTo::create(0.3, 1.0f));
    // An automatic tip lives 0.3 + 1.0 = 1.3 s and gets no touch listener; the other kind stays
    // until it is touched.
    if (autoClose) {
        tip->runAction(
            eng::Sequence::create(open, eng::DelayTime::create(1.0), eng::RemoveSelf::create()));
        return;
    }
    tip->runAction(open);
    auto* touches = eng::TouchListener::create();
    // There is no hit test, so a touch anywhere closes the tip, not just one on its picture.
    // Stopping the event keeps that same touch from the listeners that come after this one.
    touches->onBegan = [tip](eng::Touch*, eng::Event* event) {
        if (event) event->stopPropagation();
        tip->removeFromParent();
        return false;
    };
    eng::Engine::get().eventHub().addWithNodePriority(touches, tip, tip);
}

// Shows one reusable text node near a point in world coordinates. The node and its back are built
// on the first call; later calls change only its text, size and place.
void ActionCaster::showFlowTip(const std::string& text, eng::Vec2 point) {
    CastLayer* layer = GameContext::getCastLayer();
    if (!layer) return;
    if (!flowTip_) {
        eng::ui::Text* tip = eng::ui::Text::create("", kTipFont, 16);
        tip->setTextHorizontalAlignment(eng::TextHAlignment::Left);
        tip->setAnchorPoint({0, 1});
        tip->enableOutline(kBlack, 1);
        eng::NineSlice* back =
            eng::NineSlice::createWithSpriteFrameName("Common/back3.png", eng::Rect(13, 13, 1, 1));
        back->setName("back");
        back->setAnchorPoint({0.5f, 0.5f});
        tip->addChild(back, -1);
        flowTip_ = tip;
    }
    eng::ui::Text* tip = flowTip_.get();
    // The cast layer can differ from the one the tip was last put on. flowTip_ still refers to the
    // node while it changes parents.
    if (tip->parent() != layer) {
        tip->removeFromParent();
        layer->addChild(tip, kFlowTipZ);
    }
    tip->setString(text);
    // Read after setString, because the back's size and the limits below depend on the new text.
    // The added 20 leaves a margin of 10 on each side.
    const eng::Size textSize = tip->contentSize();
    const float w = textSize.width + 20;
    const float h = textSize.height + 20;
    if (eng::Node* back = tip->getChildByName("back")) {
        back->setPosition(textSize.width / 2, textSize.height / 2);
        back->setContentSize(eng::Size(w, h));
    }
    // The anchor is the top left corner, so x is capped on the right and y is raised from below.
    // In a layer 960 wide, a w of 120 turns a point at x 900 into min(920, 840) = 840. With the
    // origin at 0, an h of 60 turns y 30 into max(20, 60) = 60.
    const eng::Vec2 world(std::min(point.x + 20, VisibleRect::getLayerSize().width - w),
                          std::max(point.y - 10, VisibleRect::getLayerOrigin().y + h));
    tip->setPosition(layer->convertToNodeSpace(world));
    tip->setVisible(true);
}

// Hiding keeps the node for the next showFlowTip; with remove set it is dropped and the next call
// builds a new one.
void ActionCaster::hideFlowTips(bool remove) {
    if (!flowTip_) return;
    if (remove) {
        flowTip_->removeFromParent();
        flowTip_ = nullptr;
    } else {
        flowTip_->setVisible(false);
    }
}

// ---- Guide hands, animations, kept nodes ---------------------------------------

eng::Node* ActionCaster::castGuideHand(int guideId, int type, eng::Vec2 position,
                                       eng::Node* parent) {
    // An id without guide data gets no hand, and a hand already shown for that id is left alone,
    // since the replacement comes further down.
    if (!ResourceManager::instance().getGuideData(guideId)) return nullptr;
    skel::SkeletonNode* hand = ResourceManager::instance().makeSkeletonAnimation("guide_hand", 0);
    if (!hand) {
        ENG_LOGW(kTag, "guide %d: no \"guide_hand\" skeleton; no hand shown", guideId);
        return nullptr;
    }
    // The id's earlier hand would stay on screen with nothing left to
    // remove it.
    if (auto it = guideHands_.find(guideId); it != guideHands_.end()) {
        it->second->stopAllActions();
        it->second->removeFromParent();
        guideHands_.erase(it);
    }
    guideHands_[guideId] = hand;
    // The parent is the given one, else the sales shadow layer, else the cast layer. With none of
    // them the hand is still registered and returned, but stands on no parent.
    if (!parent) parent = GameContext::salesShadowLayer_;
    if (!parent) parent = GameContext::getCastLayer();
    hand->setPosition(position);
    if (parent) parent->addChild(hand, Z_GUIDE_HAND);
    // Type 2 plays "idle_4", for instance. A type outside 0 to 5 sets no animation, and the hand
    // is still shown.
    if (type >= 0 && type < static_cast<int>(std::size(kHandAnimations)))
        hand->setAnimation(0, kHandAnimations[type], true);
    // Hidden for its first 0.2 s, until the Show action makes it visible.
    hand->setVisible(false);
    hand->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::Show::create()));
    return hand;
}

// Takes the hand off the screen at once but leaves its entry in guideHands_, so guideHand still
// returns it until clearGuideHands runs.
void ActionCaster::freeGuideHand(int guideId) {
    auto it = guideHands_.find(guideId);
    if (it == guideHands_.end()) return;
    eng::Node* hand = it->second.get();
    hand->stopAllActions();
    hand->removeFromParent();
    freedHands_.emplace_back(guideId, hand);
}

// Second step of freeGuideHand: erases the entries of the freed hands. A hand freed twice is
// listed twice, and the second pass simply finds no entry.
void ActionCaster::clearGuideHands() {
    for (const auto& [id, hand] : freedHands_) {
        auto it = guideHands_.find(id);
        // A hand cast again for the id since it was freed stays.
        if (it != guideHands_.end() && it->second.get() == hand) guideHands_.erase(it);
    }
    freedHands_.clear();
}

void ActionCaster::visibleGuideHands(bool visible) {
    for (auto& [id, hand] : guideHands_) hand->setVisible(visible);
}

eng::Node* ActionCaster::guideHand(int guideId) const {
    auto it = guideHands_.find(guideId);
    return it == guideHands_.end() ? nullptr : it->second.get();
}

void ActionCaster::castFrameAnimation(const std::string& name, eng::Node* parent, int count,
                                      float secondsPerFrame, eng::Vec2 position, int z, bool keep) {
    eng::FrameStore& frames = eng::Engine::get().frames();
    const std::string sheet = name + ".plist";
    // The sheet is loaded on first use only; later calls find it in the frame store.
    if (!frames.isLoaded(sheet)) frames.addSheetFile(sheet);
    if (!frames.find(name + "0.png")) return;
    eng::Animation animation;
    for (int i = 0; i < count; ++i) {
        eng::SpriteFrame* frame = frames.find(name + std::to_string(i) + ".png");
        // The animation ends at the first gap: with a count of 5 and frames 0, 1 and 3 present, it
        // plays 0 and 1.
        if (!frame) break;
        animation.frames.pushBack(frame);
    }
    if (animation.frames.empty()) return;
    animation.delayPerUnit = secondsPerFrame;
    animation.loops = 1;
    eng::Animate* play = eng::Animate::create(animation);
    if (!play) return;
    if (!parent) parent = GameContext::getCastLayer();
    if (!parent) return;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name + "0.png");
    parent->addChild(sprite, z);
    sprite->setPosition(position);
    // The sprite removes itself after the single loop; three frames at 0.1 s make 0.3 s.
    sprite->runAction(eng::Sequence::create(play, eng::RemoveSelf::create()));
    // Only kept sprites can be cut short by clearFrameAnimation. They stay in the list after they
    // finish, until that call empties it.
    if (keep) frameSprites_.pushBack(sprite);
}

void ActionCaster::clearFrameAnimation() {
    for (eng::Sprite* sprite : frameSprites_) {
        sprite->stopAllActions();
        sprite->removeFromParent();
    }
    frameSprites_.clear();
}

// The pointer leads into animations_ itself, so it is good only as long as that entry stays.
const eng::Animation* ActionCaster::fetchAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

// Nothing is done to the node here; the list just holds it until performDelay empties the list.
// Null is passed over.
void ActionCaster::pushDelayNode(eng::Node* node) {
    if (node) delayNodes_.pushBack(node);
}

void ActionCaster::performDelay() {
    delayNodes_.clear();
}

// Shows the gain from oldPower to newPower, as 150 for 1200 to 1350. Equal or falling power shows
// nothing, and neither does an oldPower of 0.
void ActionCaster::powerAddAct(int oldPower, int newPower) {
    if (GameContext::isPloting || oldPower == 0 || oldPower >= newPower) return;
    const int gain = newPower - oldPower;
    CastLayer* layer = GameContext::getCastLayer();
    if (!layer) return;
    // The roll's tag is its state: the gain to show while the digits roll, 0 once the total is
    // drawn. A gain of 30 arriving during a roll of 150 makes the tag 180; one arriving after the
    // total replaces the whole roll.
    if (eng::Node* running = layer->getChildByName(kPowerRoll)) {
        if (running->tag() > 0) {
            // The digits still roll: the label shows the whole gain.
            running->setTag(running->tag() + gain);
            return;
        }
        running->removeFromParent();
    }
    eng::Sprite* roll = eng::Sprite::create();
    roll->setPosition(VisibleRect::center());
    layer->addChild(roll, kPowerZ, gain);
    roll->setName(kPowerRoll);
    eng::Sprite* digits = eng::Sprite::create();
    const std::string text = std::to_string(gain);
    // One rolling skeleton per digit, 20 apart: a gain of 150 puts three at x 10, 30 and 50. They
    // all play the same animation; the real figure comes with the total. A skeleton that cannot be
    // made leaves a gap.
    for (size_t i = 0; i < text.size(); ++i) {
        skel::SkeletonNode* digit =
            ResourceManager::instance().makeSkeletonAnimation("zhanligundong", 0);
        if (!digit) continue;
        digit->setAnimation(0, "number", false);
        digit->setAnchorPoint({0, 0});
        digit->setPosition(20.0f * static_cast<float>(i) + 10, 0);
        digits->addChild(digit);
    }
    eng::Sprite* plus = pictureSprite("Number/powerPlus.png");
    plus->setPosition(-25, -40);
    roll->addChild(plus);
    digits->setPosition(0, -40);
    roll->addChild(digits, 100);
    roll->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), eng::CallFunc::create([roll, digits] {
            // Runs as an action of roll, whose child digits is, so both nodes are still there. The
            // figure is read from the tag now and not captured at the start, so that it includes
            // gains added during the 0.6 s.
            digits->removeFromParent();
            eng::CharMapLabel* total = eng::CharMapLabel::create(
                std::to_string(roll->tag()), "Number/powerNum.png", 30, 41, '0');
            total->setAnchorPoint({0, 0.5f});
            total->setPosition(0, -40);
            total->setScale(0.65f);
            roll->addChild(total);
            // From here on powerAddAct starts a new roll instead of adding to this one, whose
            // label no longer changes.
            roll->setTag(0);
        }),
        eng::DelayTime::create(0.5), eng::RemoveSelf::create()));
}

void ActionCaster::castItemLevelupFeedback(const std::string& spriteName, float scale) {
    eng::Scene* scene = eng::Engine::get().runningScene();
    // Without a running scene no flash is made at all, since there would be nothing to put it on.
    SingleFlash* flash = scene ? SingleFlash::createWithSpriteName(spriteName, scale) : nullptr;
    if (!flash) return;
    flash->setPosition(VisibleRect::center());
    scene->addChild(flash, 1000);
}

void ActionCaster::castPic(eng::Node* /*parent*/, int /*pictureId*/, eng::Vec2 /*position*/,
                           int /*z*/) {}

}  // namespace zib
