/*
 * Pauses the battle while open and offers three on/off switches plus the ways back to the battle
 * or out of it. init pauses, loads the saved settings, applies them through the update methods and
 * drops the centre group in. Each switch flips its flag and calls its update method, which moves
 * the button and writes the setting to the account. Continue slides the group out before resuming,
 * while Return quits at once; both share leaving_, so only the first of them takes effect.
 */
#include "gui/game_pause_layer.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "platform/platform_interface.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr const char* kWhere = "GamePauseLayer (GamePausePanel.ExportJson)";
constexpr const char* kOnPicture = "open.png";
constexpr const char* kOffPicture = "close.png";
const eng::Color4B kOnColour{0, 0, 0, 255};
const eng::Color4B kOffColour{255, 0, 0, 255};

}  // namespace

GamePauseLayer::~GamePauseLayer() {
    // Cleared only when it still points here, so destroying an old layer does not wipe the pointer
    // to a newer one.
    if (GameContext::pauseLayer == this) GameContext::pauseLayer = nullptr;
}

bool GamePauseLayer::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    PlatformInterface::ADStart();
    // Paused before the layout is loaded, so the battle stands still even if that fails.
    if (GameScene* world = GameContext::gameScene) world->battlePause(true);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    // The panel still opens without its layout. doNavigate can then resume the battle, because
    // exitAnimation finishes at once when center_ is null.
    if (!root_) return true;
    center_ = layout::find<eng::ui::Widget>(root_, kWhere, "GrpCenter");
    audioText_ = layout::find<eng::ui::Text>(root_, kWhere, "TxtEffectMic");
    musicText_ = layout::find<eng::ui::Text>(root_, kWhere, "TxtBackMic");
    effectText_ = layout::find<eng::ui::Text>(root_, kWhere, "TxtEff");
    audioButton_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnEffectMusic");
    musicButton_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnBackMusic");
    effectButton_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnOn");
    if (audioButton_) audioButton_->addClickEventListener([this](eng::Ref*) { audioSwitch(); });
    if (musicButton_) musicButton_->addClickEventListener([this](eng::Ref*) { musicSwitch(); });
    if (effectButton_) effectButton_->addClickEventListener([this](eng::Ref*) { effectSwitch(); });
    if (auto* go = layout::find<eng::ui::Widget>(root_, kWhere, "BtnContinue"))
        go->addClickEventListener([this](eng::Ref*) { closeHandler(); });
    if (auto* back = layout::find<eng::ui::Widget>(root_, kWhere, "BtnReturn"))
        back->addClickEventListener([this](eng::Ref*) { returnHandler(); });
    // This one pair of positions serves all three switches, so the layout has to keep the three
    // buttons at the same position within their parents.
    if (audioButton_) onPos_ = audioButton_->position();
    offPos_ = onPos_ + eng::Vec2(SWITCH_SHIFT, 0.0f);
    // Read before the update calls below, which write the flags back to the account and would
    // otherwise replace the saved settings with the members' starting values.
    if (GlobalInfo* account = GameContext::globalInfo) {
        audioOn_ = account->isAudioOn();
        musicOn_ = account->isMusicOn();
        effectOn_ = account->isEffectOn();
    }
    // Unanimated, so the switches open in their final state; the sound and music volumes are set
    // here as well.
    updateAudio(false);
    updateMusic(false);
    updateEffect(false);
    // Remembered before enterAnimation lifts the group, as this is where the drop must end.
    if (center_) centerPos_ = center_->position();
    if (openParam() != "1") enterAnimation();
    return true;
}

void GamePauseLayer::enterAnimation() {
    if (!center_) return;
    center_->stopAllActions();
    // Starts DROP above the resting place; BackOut runs slightly past the target and settles back.
    center_->setPosition(centerPos_ + eng::Vec2(0.0f, DROP));
    center_->runAction(eng::BackOut::create(eng::MoveTo::create(DROP_TIME, centerPos_)));
}

void GamePauseLayer::exitAnimation() {
    // A second tap during the slide would otherwise restart it and could resume and close twice.
    if (leaving_) return;
    leaving_ = true;
    // Runs after the slide, so the battle stays paused until the group has gone. The reference
    // keeps the layer alive through both calls, even if one of them removes it.
    auto finish = [this] {
        eng::RefPtr<GamePauseLayer> hold(this);
        if (GameScene* world = GameContext::gameScene) world->battleResume();
        close();
    };
    if (!center_) {
        finish();
        return;
    }
    center_->stopAllActions();
    center_->runAction(
        eng::Sequence::create(eng::BackIn::create(eng::MoveBy::create(DROP_TIME, {0.0f, DROP})),
                              eng::CallFunc::create(finish)));
}

void GamePauseLayer::closeHandler() {
    exitAnimation();
}

void GamePauseLayer::doNavigate() {
    closeHandler();
}

// Leaves without an animation and never resumes the battle. Setting leaving_ first makes a later
// closeHandler call do nothing.
void GamePauseLayer::returnHandler() {
    if (leaving_) return;
    leaving_ = true;
    eng::RefPtr<GamePauseLayer> hold(this);
    if (GameScene* world = GameContext::gameScene) world->battleQuit();
    close();
}

void GamePauseLayer::audioSwitch() {
    audioOn_ = !audioOn_;
    updateAudio(true);
    // After the switch: the click is heard only when the sounds are on.
    Audio::playEffect("BtnClick");
}

void GamePauseLayer::musicSwitch() {
    Audio::playEffect("BtnClick");
    musicOn_ = !musicOn_;
    updateMusic(true);
}

void GamePauseLayer::effectSwitch() {
    Audio::playEffect("BtnClick");
    effectOn_ = !effectOn_;
    updateEffect(true);
    // Only switching on brings up the alert.
    if (effectOn_)
        ActionCaster::instance()->showSimpleAlert(nullptr, languageText(TEXT_EFFECTS_ON), {});
}

// Brings a switch to its on or off place. When animated, the text and picture change as the move
// ends, though the callers store the setting right away.
void GamePauseLayer::moveSwitch(bool on, eng::ui::Text* label, eng::ui::Widget* button,
                                bool animate) {
    // Drops an unfinished move together with its state change, so after quick taps the last choice
    // is the one shown.
    if (button) button->stopAllActions();
    if (animate && button) {
        button->runAction(
            eng::Sequence::create(eng::MoveTo::create(SWITCH_TIME, on ? onPos_ : offPos_),
                                  eng::CallFunc::create([this, on, label, button] {
                                      changeWidgetState(on, label, button);
                                  })));
    } else {
        changeWidgetState(on, label, button);
    }
}

// Applies audioOn_ to the switch, the account and the volume. Off means volume 0: playEffect is
// still called but not heard.
void GamePauseLayer::updateAudio(bool animate) {
    moveSwitch(audioOn_, audioText_, audioButton_, animate);
    if (GlobalInfo* account = GameContext::globalInfo) account->setSound(audioOn_, false, false);
    Audio::setEffectsVolume(audioOn_ ? 1.0f : 0.0f);
}

void GamePauseLayer::updateMusic(bool animate) {
    moveSwitch(musicOn_, musicText_, musicButton_, animate);
    if (GlobalInfo* account = GameContext::globalInfo) account->setSound(musicOn_, true, false);
    Audio::setBackgroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
}

void GamePauseLayer::updateEffect(bool animate) {
    moveSwitch(effectOn_, effectText_, effectButton_, animate);
    if (GlobalInfo* account = GameContext::globalInfo) account->setEffect(effectOn_);
}

void GamePauseLayer::changeWidgetState(bool on, eng::ui::Text* label, eng::ui::Widget* button) {
    if (label) {
        label->setString(languageText(on ? TEXT_ON : TEXT_OFF));
        label->setTextColor(on ? kOnColour : kOffColour);
    }
    if (!button) return;
    // Sets the exact position too, because the unanimated path has no move to do it.
    button->setPosition(on ? onPos_ : offPos_);
    // The lookup asked for a plain Widget; a control of another type keeps its picture and still
    // gets its position.
    if (auto* b = dynamic_cast<eng::ui::Button*>(button))
        b->loadTextureNormal(on ? kOnPicture : kOffPicture, eng::ui::ResType::Frame);
}

}  // namespace zib
