/*
 * Turns four stored on/off settings into sliding knobs and writes each change straight back. init
 * finds the widgets, loads the flags from the account and runs the update methods once without
 * animation, so knobs, labels and volumes match before the panel drops in. A tap goes to a switch
 * method, which flips its flag, and on to the matching update method, which starts the knob
 * through moveKnob and stores the value. Closing runs through exitAnimation, where closing_ lets a
 * single exit proceed.
 */
#include "screens/meta/set_panel.h"

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/sched/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"

namespace zib {

namespace {

constexpr const char* kWhere = "SetPanel (SetPanel.ExportJson)";
constexpr const char* kOnPicture = "open.png";
constexpr const char* kOffPicture = "close.png";
const eng::Color4B kOnColour{0, 0, 0, 255};
const eng::Color4B kOffColour{255, 0, 0, 255};

}  // namespace

bool SetPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    layout_ = layout::attach(this, LAYOUT, kPanelId);
    if (!layout_) return true;
    center_ = layout::find<eng::ui::Widget>(layout_, kWhere, "GrpCenter");
    // Without "GrpCenter" the lookups start at the layout root, and the enter and exit animations
    // are skipped.
    eng::Node* where = center_ ? static_cast<eng::Node*>(center_) : layout_;
    txOutline(where, "TxtTitle", 2);
    if (auto* close = layout::find<eng::ui::Widget>(where, kWhere, "BtnClose")) {
        close->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            // Reacts to the press itself; the other touch kinds of the same tap are ignored.
            if (kind == eng::ui::TouchKind::Began) closeHandler(sender);
        });
    }
    auto* top = layout::find<eng::ui::Widget>(where, kWhere, "GrpTop");
    // The four knobs share the name "BtnOn", so each has to be looked up inside its own group.
    auto knobOf = [top](const char* group) -> eng::ui::Widget* {
        auto* g = layout::find<eng::ui::Widget>(top, kWhere, group);
        return g ? layout::find<eng::ui::Widget>(g, kWhere, "BtnOn") : nullptr;
    };
    audioKnob_ = knobOf("GrpAudio");
    musicKnob_ = knobOf("GrpMusic");
    effectKnob_ = knobOf("GrpEff");
    powerKnob_ = knobOf("GrpElec");
    audioText_ = layout::find<eng::ui::Text>(top, kWhere, "TxtAudio");
    musicText_ = layout::find<eng::ui::Text>(top, kWhere, "TxtMusic");
    effectText_ = layout::find<eng::ui::Text>(top, kWhere, "TxtEff");
    powerText_ = layout::find<eng::ui::Text>(top, kWhere, "TxtElec");
    if (audioKnob_) audioKnob_->addClickEventListener([this](eng::Ref* s) { audioSwitch(s); });
    if (musicKnob_) musicKnob_->addClickEventListener([this](eng::Ref* s) { musicSwitch(s); });
    if (effectKnob_) effectKnob_->addClickEventListener([this](eng::Ref* s) { effectSwitch(s); });
    if (powerKnob_) powerKnob_->addClickEventListener([this](eng::Ref* s) { powerSwitch(s); });

    if (auto* bottom = layout::find<eng::ui::Widget>(where, kWhere, "GrpBottom")) {
        if (auto* about = layout::find<eng::ui::Widget>(bottom, kWhere, "BtnAbout"))
            about->addClickEventListener([this](eng::Ref* sender) { closeHandler(sender); });
        if (auto* option = layout::find<eng::ui::Widget>(bottom, kWhere, "BtnOption")) {
            option->addClickEventListener([](eng::Ref*) {
                // The control layout replaces every panel, this one too.
                GameContext::openPanel(KEY_SET_PANEL, "", -1, nullptr, true);
            });
        }
        if (auto* exit = layout::find<eng::ui::Widget>(bottom, kWhere, "BtnExit")) {
            exit->addClickEventListener([this](eng::Ref*) {
                // The scene switch may release this panel; the reference keeps it valid for the
                // removal that follows.
                eng::RefPtr<SetPanel> hold(this);
                GameContext::switchToWelcomeScene(false);
                removeFromParent();
            });
        }
    }

    // Every group places its knob at the same local place.
    if (audioKnob_) knobPositions_[0] = audioKnob_->position();
    // Index 0 is the on place and index 1 the off place: a knob laid out at x 30 is on at 30 and
    // off at 70. Both must be set before the first update call, which positions the knobs from
    // them.
    knobPositions_[1] = knobPositions_[0] + eng::Vec2(SWITCH_SHIFT, 0.0f);
    // Must come before the update calls, since those write the flags back and would overwrite the
    // stored settings with the member defaults. With no account the defaults stand: sound and
    // music on, the other two off.
    if (GlobalInfo* account = GameContext::globalInfo) {
        audioOn_ = account->isAudioOn();
        musicOn_ = account->isMusicOn();
        effectOn_ = account->isEffectOn();
        powerSaveOn_ = account->isPowerSavingOn();
    }
    updateAudio(false);
    updateMusic(false);
    updateEffect(false);
    updatePowerSave(false);
    // The resting place has to be read before enterAnimation shifts the group away from it.
    if (center_) centerPos_ = center_->position();
    enterAnimation();
    return true;
}

void SetPanel::audioSwitch(eng::Ref*) {
    audioOn_ = !audioOn_;
    updateAudio(true);
    // After the switch: turning the sounds off is silent.
    Audio::playEffect("BtnClick");
}

void SetPanel::musicSwitch(eng::Ref*) {
    Audio::playEffect("BtnClick");
    musicOn_ = !musicOn_;
    updateMusic(true);
}

void SetPanel::effectSwitch(eng::Ref*) {
    Audio::playEffect("BtnClick");
    effectOn_ = !effectOn_;
    updateEffect(true);
    // The alert sits here and not in updateEffect, so init doesn't raise it for a setting that was
    // already on.
    if (effectOn_)
        ActionCaster::instance()->showSimpleAlert(nullptr, languageText(TEXT_EFFECTS_ON), {});
}

void SetPanel::powerSwitch(eng::Ref*) {
    Audio::playEffect("BtnClick");
    powerSaveOn_ = !powerSaveOn_;
    updatePowerSave(true);
}

void SetPanel::moveKnob(bool on, eng::ui::Text* text, eng::ui::Widget* knob, bool animate) {
    // A second tap during a slide cancels the first one together with its callback, which would
    // otherwise set the label and picture to the outdated state.
    if (knob) knob->stopAllActions();
    if (animate && knob) {
        // The label and picture change when the knob arrives, 0.2 seconds later, while the caller
        // stores the setting right away. The callback uses the captured state, not the flag.
        knob->runAction(eng::Sequence::create(
            eng::MoveTo::create(SWITCH_TIME, knobPositions_[on ? 0 : 1]),
            eng::CallFunc::create([this, on, text, knob] { changeWidgetState(on, text, knob); })));
    } else {
        changeWidgetState(on, text, knob);
    }
}

void SetPanel::updateAudio(bool animate) {
    moveKnob(audioOn_, audioText_, audioKnob_, animate);
    // The second argument tells the two settings apart: false for sound here, true for music in
    // updateMusic.
    if (GlobalInfo* account = GameContext::globalInfo) account->setSound(audioOn_, false, false);
    Audio::setEffectsVolume(audioOn_ ? 1.0f : 0.0f);
}

void SetPanel::updateMusic(bool animate) {
    moveKnob(musicOn_, musicText_, musicKnob_, animate);
    if (GlobalInfo* account = GameContext::globalInfo) account->setSound(musicOn_, true, false);
    Audio::setBackgroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
}

void SetPanel::updateEffect(bool animate) {
    moveKnob(effectOn_, effectText_, effectKnob_, animate);
    if (GlobalInfo* account = GameContext::globalInfo) account->setEffect(effectOn_);
}

void SetPanel::updatePowerSave(bool animate) {
    moveKnob(powerSaveOn_, powerText_, powerKnob_, animate);
    if (GlobalInfo* account = GameContext::globalInfo) account->setPowerSaving(powerSaveOn_);
    // The animate flag doubles as the sign of a real tap: init passes false and so shows no alert.
    if (powerSaveOn_ && animate)
        ActionCaster::instance()->showSimpleAlert(nullptr, languageText(TEXT_POWER_SAVING_ON), {});
}

void SetPanel::changeWidgetState(bool on, eng::ui::Text* text, eng::ui::Widget* knob) {
    if (text) {
        text->setString(languageText(on ? TEXT_ON : TEXT_OFF));
        text->setTextColor(on ? kOnColour : kOffColour);
    }
    if (!knob) return;
    // Does the whole move when nothing is animated; after a slide it sets the place already
    // reached.
    knob->setPosition(knobPositions_[on ? 0 : 1]);
    // The knob is held as a plain widget, and one that isn't a button keeps its picture.
    if (auto* b = dynamic_cast<eng::ui::Button*>(knob))
        b->loadTextureNormal(on ? kOnPicture : kOffPicture, eng::ui::ResType::Frame);
}

void SetPanel::enterAnimation() {
    if (!center_) return;
    center_->stopAllActions();
    // Starts 400 above the resting place and falls back in half a second, with BackOut running
    // slightly past the target before settling.
    center_->setPosition(centerPos_ + eng::Vec2(0.0f, DROP));
    center_->runAction(eng::BackOut::create(eng::MoveTo::create(DROP_TIME, centerPos_)));
}

void SetPanel::exitAnimation() {
    if (closing_) return;
    closing_ = true;
    if (!center_) {
        close();
        return;
    }
    // Stops a drop that is still running, so the two moves don't compete for the position. MoveBy
    // then lifts from wherever the group is: stopped 100 above its resting place, it ends 500
    // above.
    center_->stopAllActions();
    center_->runAction(
        eng::Sequence::create(eng::BackIn::create(eng::MoveBy::create(DROP_TIME, {0.0f, DROP})),
                              eng::CallFunc::create([this] {
                                  // close may release the panel while its own action is calling
                                  // this lambda.
                                  eng::RefPtr<SetPanel> hold(this);
                                  close();
                              })));
}

void SetPanel::closeHandler(eng::Ref*) {
    exitAnimation();
}

}  // namespace zib
