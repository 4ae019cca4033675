/*
 * Runs one overlay from its entry to its end. onEnter registers the touch listener, makes the
 * content node and, at once or after a fade, calls shadowContentEnter, which picks the show method
 * for the type. Finished content comes back through shadowContentExit, which sends a flow event or
 * removes the layer. In a guide step the touch handlers decide whether a tap passes to what lies
 * below, is answered by a direct action or is swallowed. The texts, records and offer id are read
 * by the show methods, so they have to be set before the layer enters.
 */
#include "gui/shadow_layer.h"

#include <cstdlib>
#include <vector>

#include "app/game_context.h"
#include "app/ui_observer.h"
#include "app/visible_rect.h"
#include "data/guide_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"
#include "engine/sched/actions.h"
#include "gui/action_caster.h"
#include "gui/battle_result_panel.h"
#include "gui/button.h"
#include "gui/cut_scene_panel.h"
#include "gui/talk_dialog.h"
#include "meta/guide_manager.h"
#include "screens/hero/bagua_panel.h"
#include "screens/hero/hero_prop_panel.h"
#include "screens/hero/hero_skill_panel.h"
#include "screens/meta/sales_panel.h"
#include "unit/unit.h"
#include "util/event_ui.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "shadow";
constexpr eng::Color4B kBlack(0, 0, 0, 255);
constexpr eng::Color4B kWhite(255, 255, 255, 255);
constexpr eng::Color3B kVeil{255, 255, 255};
// The prologue: the title fades in, then the text (or a short wait).
constexpr float kPrelogFade = 1.5f;
constexpr float kPrelogTextStay = 2.0f;
constexpr float kPrelogTitleStay = 0.5f;
constexpr float kEntryFade = 0.8f;
constexpr float kSalesFade = 0.1f;
// The step's target stands this far above the point it names.
constexpr float kGuideLift = 30.0f;
// The side margins a prologue line keeps from the screen's edges.
constexpr float kPrelogMargin = 60.0f;
// Guide steps whose targets depend on the screen or on an open screen.
constexpr int kNpcGuideA = 595;
constexpr int kNpcGuideB = 596;
constexpr int kGuideNpc = 700107;
// The pause card's buttons widen their touch area by these.
constexpr float kContinueWiden = 120.0f;
constexpr float kToTownWiden = 20.0f;

eng::Vec2 windowCentre() {
    const eng::Size& window = eng::Engine::get().view().windowSize();
    return {window.width / 2.0f, window.height / 2.0f};
}

eng::Label* makeLabel(const std::string& text, float size, int outline, const eng::Color4B& colour,
                      const eng::Color4B& outlineColour) {
    eng::TtfConfig config = ResourceManager::instance().getFontConfig();
    config.fontSize = size;
    config.outlineSize = outline;
    eng::Label* label = eng::Label::createWithTTF(config, text, eng::TextHAlignment::Center);
    label->enableOutline(outlineColour, outline);
    label->setTextColor(colour);
    return label;
}

// "content1" split at "|", empty pieces kept.
std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('|', from);
        // A bar at the very end leaves from equal to the length, which substr accepts and answers
        // with an empty piece: "a|" gives "a" and "", and an empty text gives one empty piece, so
        // the result has at least one entry.
        parts.push_back(text.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return parts;
}

// Reads the leading whole number of the text. strtol leaves end at the start when it finds no
// digits, and the fallback is returned then: "2" gives 2, "abc" gives the fallback.
int scaleOf(const std::string& text, int fallback) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() ? static_cast<int>(v) : fallback;
}

}  // namespace

ShadowLayer* ShadowLayer::create(int type) {
    return eng::createAuto<ShadowLayer>(type);
}

bool ShadowLayer::init(int type) {
    const eng::Size& size = eng::Engine::get().view().windowSize();
    if (!eng::ColorLayer::initWithColor(eng::Color4B(0, 0, 0, kAlpha), size.width, size.height))
        return false;
    type_ = type;
    setName("ShadowLayer");
    return true;
}

ShadowLayer::~ShadowLayer() {
    if (listener_) {
        // The layer can be destroyed while no engine exists, so the engine is asked for with
        // current() and tested before the hub is touched.
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
        listener_ = nullptr;
    }
    // A layer that removed itself must not stay named as the overlay shown.
    if (GameContext::salesShadowLayer_ == this) GameContext::salesShadowLayer_ = nullptr;
}

int ShadowLayer::flowOf(int type) {
    switch (type) {
        case PRELOG:
            return 0;
        case DIALOG:
            return 7;
        case FAILED:
            return 6;
        case SUCCESS:
            return 5;
        case GUIDE:
            return 9;
        case TIMEOUT:
            return 11;
        // SALES, DAILY, PAUSE, ACCOUNT and MASK end up here as well as NONE; shadowContentExit
        // reads the negative value as "no event, remove the layer".
        default:
            return -1;
    }
}

void ShadowLayer::paramSetPrelog(const std::string& title, const std::string& text) {
    // Setting the pair, even with empty strings, is what tells showPrelog that a prologue was
    // given; an empty text only skips the second label.
    prelog_ = std::make_pair(title, text);
}

void ShadowLayer::updateDailog(const CutSceneData* record) {
    // Stored before the check below, so that a line handed over early is the one showDailog reads
    // when the content appears.
    cutScene_ = record;
    // Before the layer has entered, the line waits for its content.
    if (!content_) return;
    if (!cutScenePanel_) {
        showDailog();
        return;
    }
    cutScenePanel_->updateCutSceneView(record);
}

// ---- Entering and leaving -----------------------------------------------------------

void ShadowLayer::onEnter() {
    eng::ColorLayer::onEnter();
    // onExit drops the listener, so every entry has to register a new one, while entered_ lets the
    // content be built on the first entry only.
    if (!listener_) {
        auto* listener = eng::TouchListener::create();
        listener->setSwallowTouches(true);
        listener->onBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        listener->onMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        listener->onEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        // The pointer is kept only when the hub took the listener, because the hub is what holds
        // it; the other methods therefore test listener_ before using it.
        if (eng::Engine::get().eventHub().addWithNodePriority(listener, this, this))
            listener_ = listener;
    }
    if (entered_) return;
    entered_ = true;
    setPosition(VisibleRect::getLayerOrigin());
    // Keeps the layer's own black, or the white veil set later, from tinting the content.
    setCascadeColorEnabled(false);
    // Zero is where the fade starts. The guide and prologue types skip the fade and stay at zero,
    // so the layer itself is clear for them; a guide step gets its dimming from drawGuideHole, and
    // showFailed sets an opacity of its own.
    setOpacity(0);
    content_ = eng::Node::create();
    content_->setName("Content");
    content_->setPosition(VisibleRect::getContentOrigin());
    addChild(content_.get());
    if (type_ == GUIDE || type_ == PRELOG || type_ == FAILED) {
        shadowContentEnter();
        return;
    }
    const float seconds = type_ == SALES ? kSalesFade : kEntryFade;
    const uint8_t alpha = type_ == SUCCESS ? kSuccessAlpha : kAlpha;
    // The content comes as the last link of the sequence, so it appears only after the veil has
    // reached its alpha: after 0.1 s for an offer and 0.8 s for the other types that fade.
    runAction(eng::Sequence::create(eng::FadeTo::create(seconds, alpha),
                                    eng::CallFunc::create([this] { shadowContentEnter(); })));
}

void ShadowLayer::onExit() {
    if (listener_) {
        eng::Engine::get().eventHub().remove(listener_);
        listener_ = nullptr;
    }
    // Takes the dialog off the content but keeps the reference, so talkDialog_ stays set after the
    // layer has left.
    if (talkDialog_) talkDialog_->removeFromParent();
    eng::ColorLayer::onExit();
}

void ShadowLayer::removeSelf() {
    // A second call finds no parent and does nothing, so the retain and autorelease below stay
    // paired.
    if (!parent()) return;
    // The parent's reference may be the last one, so another is taken before it is dropped;
    // autorelease gives it back once the running callback has returned.
    retain();
    removeFromParent();
    autorelease();
}

void ShadowLayer::shadowContentEnter() {
    // Every content goes into the content node, made as the layer enters.
    if (!content_) return;
    switch (type_) {
        case NONE:
            removeSelf();
            break;
        case PRELOG:
            showPrelog();
            break;
        case DIALOG:
            showDailog();
            break;
        case FAILED:
            showFailed();
            break;
        case SUCCESS:
            showSuccess();
            break;
        case GUIDE:
            showGuide();
            break;
        case SALES:
            showSales();
            break;
        case DAILY:
            showDaily();
            break;
        case PAUSE:
            showPause();
            break;
        case TIMEOUT:
            showTimeout();
            break;
        case ACCOUNT:
            showAccount();
            break;
        default:
            // The plain mask and unknown types show nothing.
            break;
    }
}

void ShadowLayer::shadowContentExit() {
    if (type_ == NONE) return;
    const int flow = flowOf(type_);
    if (flow < 0) {
        removeSelf();
        return;
    }
    if (type_ == GUIDE) {
        // One step ends once: a second flow event would skip the next step.
        if (guideEnded_) return;
        // Set before the event goes out, so that a receiver whose work leads back here finds the
        // step already ended.
        guideEnded_ = true;
    }
    ENG_LOGI(kTag, "shadow layer of type %d done: flow %d", type_, flow);
    // The flow may remove this layer (the guide and offer flows do).
    eng::RefPtr<ShadowLayer> hold(this);
    UIObserver::dispatchEventUI(EventUI::FLOW, -1, flow);
}

// ---- Battle contents ---------------------------------------------------------------------

void ShadowLayer::showPrelog() {
    if (!prelog_) return;
    const eng::Vec2 centre = VisibleRect::center();
    eng::Label* title = makeLabel(prelog_->first, 38, 2, kBlack, kWhite);
    title->setName("PrelogTitle");
    // The margin is taken off both sides: a layer 1136 wide leaves 1016 for the line before it
    // wraps.
    title->setMaxLineWidth(VisibleRect::getLayerSize().width - 2 * kPrelogMargin);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setCascadeOpacityEnabled(false);
    title->setOpacity(0);
    title->setPosition(centre + eng::Vec2(0.0f, 150.0f));
    content_->addChild(title);
    title->runAction(eng::Sequence::create(eng::FadeTo::create(kPrelogFade, 255),
                                           eng::CallFunc::create([this] { showPrelogDesc(); })));
}

void ShadowLayer::showPrelogDesc() {
    // Without a text the prologue lasts 2 s in all, 1.5 for the title's fade and 0.5 of waiting.
    // With one it lasts 5 s: the title's 1.5, the text's own 1.5 and 2 of reading time.
    if (!prelog_ || prelog_->second.empty()) {
        runAction(eng::Sequence::create(eng::DelayTime::create(kPrelogTitleStay),
                                        eng::CallFunc::create([this] { shadowContentExit(); })));
        return;
    }
    eng::Label* text = makeLabel(prelog_->second, 26, 1, kBlack, kWhite);
    text->setName("PrelogText");
    // A long text wraps instead of running off the screen.
    text->setMaxLineWidth(VisibleRect::getLayerSize().width - 2 * kPrelogMargin);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setOpacity(0);
    text->setPosition(VisibleRect::center() + eng::Vec2(0.0f, 90.0f));
    content_->addChild(text);
    text->runAction(eng::Sequence::create(eng::FadeTo::create(kPrelogFade, 255),
                                          eng::DelayTime::create(kPrelogTextStay),
                                          eng::CallFunc::create([this] { shadowContentExit(); })));
}

void ShadowLayer::showDailog() {
    // The panel is made once. updateDailog may already have made it while the layer was still
    // fading in; the call that follows the fade then only refreshes the line.
    if (!cutScenePanel_) {
        cutScenePanel_ = CutScenePanel::create();
        // The finished line sends flow 7 and leaves the panel up, so updateDailog can put the next
        // line into the same panel.
        cutScenePanel_->setFinishedCallback([this] { shadowContentExit(); });
        cutScenePanel_->setPosition(VisibleRect::center());
        content_->addChild(cutScenePanel_.get());
    }
    cutScenePanel_->updateCutSceneView(cutScene_);
}

void ShadowLayer::makeResult(int resultType) {
    resultPanel_ = BattleResultPanel::create(resultType);
    // The panel's exit ends the overlay by type_, not by resultType: a victory sends flow 5, a
    // defeat 6 and a time-out 11, while the account type has no flow and removes the layer.
    resultPanel_->setExitCallback([this] { shadowContentExit(); });
    content_->addChild(resultPanel_.get());
}

void ShadowLayer::showFailed() {
    // This type enters without a fade, so the opacity has to be raised from zero here.
    setOpacity(kVeilAlpha);
    setColor(kVeil);
    makeResult(BattleResultPanel::LOSE);
    resultPanel_->setPosition(VisibleRect::getVisibleRect().origin);
}

void ShadowLayer::showTimeout() {
    // Unlike a defeat, a time-out gets here after the fade to kAlpha, so the layer changes from
    // black at 140 to white at 100 in one step.
    setOpacity(kVeilAlpha);
    setColor(kVeil);
    makeResult(BattleResultPanel::TIMEOUT);
}

void ShadowLayer::showSuccess() {
    makeResult(BattleResultPanel::SUCCESS);
}

void ShadowLayer::showAccount() {
    makeResult(BattleResultPanel::ACCOUNT);
}

// ---- Menu contents -----------------------------------------------------------------------

void ShadowLayer::showSales() {
    // An offer has no flow event, so this exit removes the layer.
    if (offerId == -1) {
        shadowContentExit();
        return;
    }
    salesPanel_ = SalesPanel::create(offerId);
    if (!salesPanel_) {
        // A veil with no card would hold the screen with nothing to close it.
        ENG_LOGW(kTag, "offer %d has no card; the overlay closes", offerId);
        // An overlay registered in the game context is closed through payClose; one that is not
        // registered has only itself to take it down.
        if (GameContext::salesShadowLayer_ == this)
            GameContext::payClose(false, -1);
        else
            removeSelf();
        return;
    }
    salesPanel_->setPosition(VisibleRect::center());
    content_->addChild(salesPanel_.get());
    salesPanel_->tunePos();
}

void ShadowLayer::showDaily() {
    if (dailyValue <= 0) shadowContentExit();
}

void ShadowLayer::showPause() {
    const eng::Vec2 centre = VisibleRect::center();
    eng::Label* title = makeLabel(languageText(TEXT_PAUSED), 50, 1, kWhite, kBlack);
    title->setName("PauseTitle");
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(centre + eng::Vec2(0.0f, 40.0f));
    content_->addChild(title, 1);

    eng::Node* resume = eng::Node::create();
    resume->setName("GrpContinue");
    resume->setPosition(centre + eng::Vec2(110.0f, -110.0f));
    content_->addChild(resume, 2);
    eng::Label* resumeText = makeLabel(languageText(TEXT_CONTINUE), 44, 1, kWhite, kBlack);
    resumeText->setAnchorPoint({0.0f, 0.5f});
    resume->addChild(resumeText);
    Button* resumeButton = Button::create("Battle/continue.png", Button::MODE_PRESS_IMAGE,
                                          -kContinueWiden, 0.0f, 0.0f, 0.0f, true);
    resumeButton->setName("BtnContinue");
    resumeButton->setPositionX(110.0f);
    // Nothing is captured: the scene is looked up when the tap ends, so a tap does nothing once
    // battleScene is null, and the callback does not depend on this layer, which closing the pause
    // view may take down.
    resumeButton->setTouchEndListener([](eng::Touch*, eng::Event*, Button::Key) {
        if (BattleScene* scene = GameContext::battleScene) scene->closePauseView();
    });
    resume->addChild(resumeButton);

    eng::Node* leave = eng::Node::create();
    leave->setName("GrpToTown");
    leave->setPosition(VisibleRect::leftTop() + eng::Vec2(110.0f, -40.0f));
    content_->addChild(leave, 2);
    eng::Label* leaveText = makeLabel(languageText(TEXT_TO_TOWN), 28, 1, kWhite, kBlack);
    leave->addChild(leaveText, 1);
    Button* leaveButton = Button::create("Battle/arrow.png", Button::MODE_PRESS_IMAGE, 0.0f, 0.0f,
                                         0.0f, -kToTownWiden, true);
    leaveButton->setName("BtnToTown");
    leaveButton->setScaleX(1.5f);
    leaveButton->setPositionY(-10.0f);
    leaveButton->setTouchEndListener([](eng::Touch*, eng::Event*, Button::Key) {
        if (BattleScene* scene = GameContext::battleScene) {
            // The pause view is closed first, while the battle scene is known to be there; the
            // switch to the menu comes after it.
            scene->closePauseView();
            GameContext::switchToMenuScene(-1);
        }
    });
    leave->addChild(leaveButton, 0);
}

// ---- The guide step ----------------------------------------------------------------------

void ShadowLayer::adjustGuidePoint() {
    // The fix-ups go into this layer's copy: the record stays as the content
    // has it, so a step shown twice lands at the same place.
    float x = guide_->rect.origin.x;
    // x and y are offsets from the window's centre, not screen positions; the centre and the lift
    // are added after the switch. Cases that only call guideSort, and ids without a case, keep the
    // recorded offsets.
    float y = guide_->rect.origin.y;
    const eng::Vec2 origin = VisibleRect::getContentOrigin();
    const bool notched = GameContext::isIphoneX_;
    switch (guide_->id) {
        case 403:
            if (GameContext::heroPropPanel) GameContext::heroPropPanel->guideSort(110000);
            break;
        case 673:
            if (GameContext::baguaPanel) GameContext::baguaPanel->guideSort(610001);
            break;
        case 677:
            if (GameContext::baguaPanel) GameContext::baguaPanel->guideSort(610000);
            break;
        case kNpcGuideA:
        case kNpcGuideB: {
            GameScene* world = GameContext::gameScene;
            if (!world) break;
            // The unit's screen position is turned into an offset by taking the centre off, which
            // the sum after the switch puts back. With a centre of (568, 320) and the unit at
            // (700, 200), the first step gets (162, 15) and ends at (730, 365); the second ends at
            // (680, 360). If no unit matches, the record's own point is used.
            const eng::Vec2 centre = windowCentre();
            for (Unit* npc : world->getNpcs()) {
                if (!npc || npc->getNpcId() != kGuideNpc) continue;
                float sx = 0.0f, sy = 0.0f;
                npc->getScreenPos(sx, sy);
                if (guide_->id == kNpcGuideA) {
                    x = sx - centre.x + 30.0f;
                    y = sy - centre.y + 135.0f;
                } else {
                    x = sx - centre.x - 20.0f;
                    y = sy - centre.y + 130.0f;
                }
                break;
            }
            break;
        }
        case 400:
        case 1410:
        case 1604:
            x -= origin.x;
            break;
        case 1102:
        case 1104:
        case 1105:
            x += origin.x;
            // The shift by the content's origin and the notch correction add up: with an origin x
            // of 44 they cancel out, and the target only rises by 18.
            if (notched) {
                x -= 44.0f;
                y += 18.0f;
            }
            break;
        case 1501:
            x -= origin.x;
            if (notched) {
                x += 18.0f;
                y += 8.0f;
            }
            break;
        case 101:
            if (notched) y += 18.0f;
            break;
        default:
            break;
    }
    guidePoint_ = windowCentre() + eng::Vec2(x, y) + eng::Vec2(0.0f, kGuideLift);
    guideSize_ = guide_->rect.size;
    // A width of exactly -1 marks a step without a rectangle. guidePoint_ is still worked out for
    // it, because the hand may need the point.
    guideHasRect_ = guide_->rect.size.width != -1.0f;
}

void ShadowLayer::drawGuideHole() {
    const eng::Size layer = VisibleRect::getLayerSize();
    eng::RenderTarget* dim =
        eng::RenderTarget::create(static_cast<int>(layer.width), static_cast<int>(layer.height));
    eng::RenderTarget* hole = eng::RenderTarget::create(10, 10);
    // Tested before anything is attached, so a failed target leaves no dimmed picture behind;
    // guideHasRect_ stays true and the rectangle still takes taps.
    if (!dim || !hole) return;
    const float shade = guide_->isBlack ? 0.5f : 0.0f;
    const eng::Vec2 centre = VisibleRect::center();
    dim->setName("GuideHole");
    dim->setAnchorPoint({0.5f, 0.5f});
    dim->setPosition(centre);
    content_->addChild(dim, Z_GUIDE_HOLE);
    guideHole_ = dim;

    // A small opaque square serves as the eraser. For a step that does not dim it is fully
    // transparent, and the cut then changes nothing.
    hole->beginWithClear(eng::Color4F(0, 0, 0, guide_->isBlack ? 1.0f : 0.0f));
    hole->end();
    eng::Sprite* cut = eng::Sprite::createWithTexture(hole->texture());
    // The source adds nothing, and what is already there is multiplied by one minus the source's
    // alpha, so an opaque square wipes the picture to clear.
    cut->setBlendFunc({eng::BlendFunc::kZero, eng::BlendFunc::kOneMinusSrcAlpha});
    // Stretches the 10 by 10 square to the rectangle: a size of 200 by 80 gives scales of 20 and
    // 8.
    cut->setScale(guideSize_.width / 10.0f, guideSize_.height / 10.0f);
    // The target in the picture's own pixels: its lower-left corner is the
    // layer's centre less half the layer.
    const eng::Vec2 inContent = guidePoint_ - content_->position();
    cut->setPosition(inContent - (centre - eng::Vec2(layer.width / 2.0f, layer.height / 2.0f)));
    // The shade has to be laid down before the cut is drawn. In a dimming step the alpha inside
    // the rectangle becomes 0.5 x (1 - 1) = 0, while the rest keeps 0.5.
    dim->beginWithClear(eng::Color4F(0, 0, 0, shade));
    dim->visitInto(cut);
    dim->end();
}

void ShadowLayer::showGuideText() {
    const eng::Rect& visible = VisibleRect::getVisibleRect();
    const eng::Vec2 place(visible.origin.x + visible.size.width / 2.0f, visible.origin.y + 50.0f);
    const std::vector<std::string> parts = splitBars(guide_->content1);
    // Gives an empty string for a piece the record does not have, so short content never reads
    // past the end of parts.
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    if (guide_->introPos == 1) {
        // text | speaker | side | portrait | scale [| back]
        if (parts.size() < 5)
            ENG_LOGW(kTag,
                     "guide %d: \"content1\" has %zu of its 5 parts (text, speaker, side, "
                     "portrait, scale); the rest take their defaults",
                     guide_->id, parts.size());
        TalkDialog* dialog = TalkDialog::create(part(5));
        if (!dialog) return;
        dialog->setPosition(place);
        content_->addChild(dialog, Z_GUIDE_TALK);
        talkDialog_ = dialog;
        // The defaults cover pieces that are absent: "Hi|Guard|left" shows with portrait "-1" and
        // scale 1. Any side other than "left", an absent one included, counts as the right.
        const std::string portrait = parts.size() > 3 ? parts[3] : std::string("-1");
        const float scale = static_cast<float>(parts.size() > 4 ? scaleOf(parts[4], 1) : 1);
        dialog->show(part(2) == "left" ? -1 : 1, part(0), part(1), portrait, scale, nullptr);
    } else if (guide_->introPos == 2) {
        // text [| speaker [| back]]
        TalkDialog2* dialog = TalkDialog2::create(part(2));
        if (!dialog) return;
        dialog->setPosition(place);
        content_->addChild(dialog, Z_GUIDE_TALK);
        talkDialog_ = dialog;
        dialog->show(part(0), part(1), nullptr);
    }
}

void ShadowLayer::showGuide() {
    if (!guide_) return;
    // Has to come first: the hole, the hand and the rectangle test all use the point, size and
    // flag it sets.
    adjustGuidePoint();
    if (guideHasRect_) drawGuideHole();
    if (guide_->handType != -1)
        ActionCaster::instance()->castGuideHand(guide_->id, guide_->handType, guidePoint_, this);
    showGuideText();
    // Checked after showGuideText, which is what sets talkDialog_.
    if (!guideHasRect_ && !talkDialog_)
        ENG_LOGW(kTag, "guide %d has neither a rectangle nor a dialog: the first tap ends it",
                 guide_->id);
}

bool ShadowLayer::isInGuideRect(eng::Vec2 point) const {
    if (!guide_ || !guideHasRect_) return false;
    // guidePoint_ is the middle of the rectangle, so half the size goes to each side: (730, 365)
    // with 200 by 80 covers x from 630 to 830 and y from 325 to 405.
    const eng::Rect rect(guidePoint_.x - guideSize_.width / 2.0f,
                         guidePoint_.y - guideSize_.height / 2.0f, guideSize_.width,
                         guideSize_.height);
    return rect.containsPoint(point);
}

bool ShadowLayer::forceGuideDo() {
    // The choice follows the guide manager's current step, not guide_->id. True tells onTouchBegan
    // that the action is done and the tap must not go further.
    switch (GuideManager::instance()->getCurGuide()) {
        case 110:
            // The skill screen must be open to switch its tab.
            if (!GameContext::heroSkillPanel) return false;
            GameContext::heroSkillPanel->switchSubPanel(nullptr, 0);
            shadowContentExit();
            return true;
        case 114:
            if (!GameContext::heroSkillPanel) return false;
            GameContext::heroSkillPanel->backToMain();
            shadowContentExit();
            return true;
        case 400:
        case 1410:
            // The steps that open a panel do not call shadowContentExit here, so the guide event
            // is not sent by this method; the tab and scene steps send it at once.
            GameContext::openPanel(1, "", -1, nullptr, true);
            return true;
        case 596:
            GameContext::openPanel(3, "1", -1, nullptr, true);
            return true;
        case 1501:
            LevelManager::instance()->changeScene(2004, "pt0");
            shadowContentExit();
            return true;
        default:
            return false;
    }
}

// ---- Touches ------------------------------------------------------------------------------

eng::Vec2 ShadowLayer::localPoint(const eng::Touch* touch) const {
    // The guide rectangle is kept in the layer's coordinates, so the touch has to be brought into
    // them before the two are compared.
    return convertToNodeSpace(touch->location());
}

bool ShadowLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // An earlier touch may have left swallowing switched off, so each new one starts from the
    // modal state.
    if (listener_) listener_->setSwallowTouches(true);
    if (type_ == GUIDE && guide_) {
        // The layer may leave from what it does here.
        eng::RefPtr<ShadowLayer> hold(this);
        // With no hand to follow and the dialog's text finished, a tap anywhere ends the step.
        // While the dialog is still talking the tap goes on to the checks below.
        const bool dialogOnly = guide_->handType == -1 && talkDialog_ && !talkDialog_->isTalking();
        // Without a rectangle or a dialog nothing else could ever end it.
        const bool nothingToDo = !guideHasRect_ && !talkDialog_;
        if (dialogOnly || nothingToDo) {
            event->stopPropagation();
            shadowContentExit();
            return true;
        }
        if (isInGuideRect(localPoint(touch))) {
            // A delayed step lets the tap through but is not ended by it: onTouchEnded leaves such
            // steps alone, so their end has to come from elsewhere.
            if (guide_->isDelay == 1) {
                if (listener_) listener_->setSwallowTouches(false);
                return true;
            }
            // The action has just been done directly, so the tap is stopped; letting it through as
            // well could set off the control beneath a second time.
            if (forceGuideDo()) {
                event->stopPropagation();
                return false;
            }
            if (listener_) listener_->setSwallowTouches(false);
            // Tells onTouchEnded to finish the step when the finger lifts, which leaves the
            // control below the whole touch to react to.
            passThrough_ = true;
            return true;
        }
        // Reached by a tap outside the rectangle: it may close the dialog, but it is still kept
        // from the screen below.
        if (talkDialog_ && talkDialog_->canBeEnd()) talkDialog_->endDailog();
    }
    event->stopPropagation();
    if (type_ == DIALOG && cutScenePanel_) {
        // Skipping can finish the cut-scene and run shadowContentExit, whose receiver may remove
        // this layer, so a reference is held across the call.
        eng::RefPtr<ShadowLayer> hold(this);
        cutScenePanel_->onSkipClick();
        return true;
    }
    return false;
}

void ShadowLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    if (type_ != GUIDE || !guide_) return;
    // Decided anew on every move: sliding out of the rectangle clears passThrough_, so lifting the
    // finger there does not end the step, and sliding back in sets it again.
    const bool inside = isInGuideRect(localPoint(touch));
    if (listener_) listener_->setSwallowTouches(!inside);
    passThrough_ = inside;
    event->stopPropagation();
}

void ShadowLayer::onTouchEnded(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    if (type_ != GUIDE || !guide_) return;
    // Only a touch last known to be inside the rectangle ends the step.
    if (passThrough_ && guide_->isDelay != 1) {
        eng::RefPtr<ShadowLayer> hold(this);
        shadowContentExit();
    }
}

}  // namespace zib
