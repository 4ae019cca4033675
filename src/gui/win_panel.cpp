/*
 * Fills the victory panel from the current level's description and the battle scene's statistics,
 * then plays the score and hands over to the buttons. init picks one of two left groups by level
 * type. For an ordinary level control runs from initLeft through showScoreMovie and the
 * updateScore ticks to endScoreMoive, which shows the buttons after the grade picture's animation;
 * a chivalry level goes straight to the buttons. Widgets missing from the layout stay null and are
 * tested before use. The three leaving handlers share leaving_, so one departure runs at a time.
 */
#include "gui/win_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"
#include "engine/sched/actions.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "gui/tips_ui_layer.h"
#include "hero/char_info.h"
#include "meta/guide_manager.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kWhere = "WinPanel (BattleWinPanel.ExportJson)";
constexpr const char* kTick = "updateScore";
constexpr uint8_t kVeilAlpha = 40;
constexpr int kOutline = 2;
constexpr int kRewardBackType = 2;
constexpr float kGradeDrop = 150;
constexpr float kGradeScale = 3.0f;
constexpr double kGradeTime = 0.25;
constexpr int kGradeZ = 3;
constexpr double kLineGap = 0.5;
constexpr double kLineDelayBase = 0.75;
constexpr double kLineFadeIn = 0.01;
constexpr double kLineRise = 0.9;
constexpr float kLineRiseBy = 130;
constexpr double kLineEnd = 0.1;
constexpr float kLineEndBy = 10;
constexpr int kHelpFirst = 556;
constexpr int kHelpLast = 561;
constexpr int kChivalry = 3;
constexpr int kNoAgain = 2;
constexpr int kWithNext = 1;

// Null when no battle scene exists; callers then fall back to zeros, or to grade 3.
const BattleStatistics* statistics() {
    return GameContext::gameScene ? &GameContext::gameScene->getStatistics() : nullptr;
}

// "{argM}" of the text replaced by the entry's element M, M from 1.
std::string scoreLine(std::string text, const std::vector<int>& entry) {
    // Element 0 is the row id in "ScoreData", so the arguments start at 1. With the entry {7, 12,
    // 30}, "{arg1} kills, {arg2} gold" becomes "12 kills, 30 gold". The search resumes behind the
    // inserted value, so replaced text is not scanned again for the same key.
    for (size_t m = 1; m < entry.size(); ++m) {
        const std::string key = "{arg" + std::to_string(m) + "}";
        const std::string value = std::to_string(entry[m]);
        for (size_t at = text.find(key); at != std::string::npos;
             at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace

std::string WinPanel::battleTimeText(float seconds) {
    // Fractions are cut off: 75.9 gives "01:15". Negative, infinite and NaN times give "00:00";
    // the finite test comes before the cast because casting NaN or infinity to int is undefined.
    const int whole = seconds > 0.0f && std::isfinite(seconds) ? static_cast<int>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

const std::string& WinPanel::helpText() {
    // Joins the texts 556 to 561, one per line, then adds the closing text with its number "7."
    // written here. The result is kept, so a language changed after the first call does not alter
    // it.
    static const std::string text = [] {
        std::string t;
        for (int id = kHelpFirst; id <= kHelpLast; ++id) t += languageText(id) + "\n";
        return t + "7." + languageText(TEXT_NO_MORE);
    }();
    return text;
}

bool WinPanel::init() {
    LevelManager* levels = LevelManager::instance();
    // Tested before the base init and before music or global flags are touched, so a refusal here
    // changes nothing.
    if (!levels->getLevel()) {
        ENG_LOGW("panel", "panel %d: no current level", kPanelId);
        return false;
    }
    if (!eng::Node::init()) return false;
    setName(kName);
    levelId_ = levels->getCurrentLevelID();
    // Item tips are allowed while the panel is up; endScoreMoive turns them off again if a guide
    // takes over.
    GameContext::isShowItemTips = true;
    setPosition(VisibleRect::getVisibleRect().origin);
    const eng::Size& layer = VisibleRect::getLayerSize();
    auto* veil = eng::LayerColor::create({255, 255, 255, kVeilAlpha}, layer.width, layer.height);
    // The panel itself sits at the visible origin, so the veil is moved back by the same amount to
    // cover the layer from its corner. With an origin of (0, 40) the veil lies at (0, -40) inside
    // the panel.
    veil->setPosition(eng::Vec2() - VisibleRect::getVisibleRect().origin);
    addChild(veil, -1);
    Audio::stopBackgroundMusic();
    Audio::playEffect("zhandoushengli");
    const LevelDescData* desc = ResourceManager::instance().getLevelDescData(levelId_);
    if (!desc) {
        ENG_LOGW("panel", "panel %d: level %d has no description", kPanelId, levelId_);
        return false;
    }
    type_ = desc->type;
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (!root_) return true;
    back_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnBack");
    again_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnAgain");
    next_ = layout::find<eng::ui::Widget>(root_, kWhere, "BtnNext");
    if (back_) back_->addClickEventListener([this](eng::Ref*) { backHandle(); });
    if (again_) again_->addClickEventListener([this](eng::Ref*) { againHandle(); });
    nextLevelId_ = ResourceManager::instance().getNextChapterLevel(desc->chapter, levelId_);
    // The button survives when a following level exists and this level's type is kWithNext.
    // Otherwise the pointer is cleared with the widget, which makes hasNext false and lets
    // showBtns pass over it.
    if (next_ && (nextLevelId_ == 0 || type_ != kWithNext)) {
        next_->removeFromParent();
        next_ = nullptr;
    } else if (next_) {
        next_->addClickEventListener([this](eng::Ref*) { nextHandle(); });
    }
    // The group is looked up just to learn whether the layout has it; initRight finds its texts
    // from the root.
    if (auto* right = layout::find<eng::ui::Widget>(root_, kWhere, "GrpRight")) {
        (void)right;
        initRight(*desc);
    }
    detail_ = layout::find<eng::ui::Widget>(root_, kWhere, "Grp1");
    if (detail_) {
        detail_->setTouchEnabled(true);
        detail_->setVisible(false);
    }
    auto* plain = layout::find<eng::ui::Widget>(root_, kWhere, "GrpLeft");
    auto* chivalry = layout::find<eng::ui::Widget>(root_, kWhere, "GrpLeftXiaYi");
    // The layout carries both left groups, so the one that does not fit the type is removed and
    // left_ points at the other. The score button and the detail box's click handlers are set up
    // for the ordinary group alone.
    if (type_ == kChivalry) {
        if (plain) plain->removeFromParent();
        left_ = chivalry;
    } else {
        if (chivalry) chivalry->removeFromParent();
        left_ = plain;
        if (left_) scoreButton_ = layout::find<eng::ui::Widget>(left_, kWhere, "BtnScore");
        if (scoreButton_ && detail_)
            scoreButton_->addClickEventListener([this](eng::Ref*) { detail_->setVisible(true); });
        if (detail_) {
            detail_->addClickEventListener([this](eng::Ref*) { detail_->setVisible(false); });
            if (auto* frame = eng::ui::findByName<eng::ui::Widget>(detail_, "ImgFrame"))
                frame->setTouchEnabled(true);
            if (auto* sure = layout::find<eng::ui::Widget>(detail_, kWhere, "BtnSure"))
                sure->addClickEventListener([this](eng::Ref*) { detail_->setVisible(false); });
            if (auto* help = layout::find<eng::ui::Widget>(detail_, kWhere, "Btn1"))
                help->addClickEventListener([help](eng::Ref*) {
                    ActionCaster::instance()->showFlowTip(helpText(), help->worldPosition());
                });
        }
    }
    // Must come before the left side is filled: initLeftXiayi shows the buttons at once, and
    // initLeft can reach endScoreMoive within the same call when the score is 0. Hiding them
    // afterwards would undo that.
    showBtns(false);
    if (type_ == kChivalry)
        initLeftXiayi(*desc);
    else
        initLeft(*desc);
    return true;
}

// Outlines the fixed captions, then writes the level's description and the battle's results.
// Without statistics the time reads "00:00", both gains read 0 and the award list stays empty.
void WinPanel::initRight(const LevelDescData& desc) {
    for (const char* name : {"Txt1", "Txt1_4", "Txt1_3", "Txt1_2", "Txt1_1"})
        getUIText(root_, name, true, kOutline);
    const BattleStatistics* stats = statistics();
    auto set = [this](const char* name, const std::string& text) {
        if (eng::ui::Text* t = getUIText(root_, name, true, kOutline))
            t->setString(text);
        else
            layout::missing(kWhere, name);
    };
    set("Txt2", desc.desc);
    set("Txt2_4", battleTimeText(stats ? stats->battleTime : 0.0f));
    set("Txt2_3", std::to_string(stats ? stats->moneyGained : 0));
    set("Txt2_2", std::to_string(stats ? stats->expGained : 0));
    if (!stats || stats->rewards.empty()) return;
    auto* list = layout::find<eng::ui::ScrollPane>(root_, kWhere, "ItemGet");
    if (!list) return;
    int k = 0;
    for (const BattleStatistics::Reward& r : stats->rewards) {
        SimpleSlotUI* cell = SimpleSlotUI::create(r.itemId, r.count, kRewardBackType, r.slotId);
        if (!cell) continue;
        // k advances for cells that were really made, so a reward without a cell leaves no gap.
        // The third cell lies at x = 2 * 88 = 176 and widens the scrolled area to 264.
        const float x = CELL_PITCH * static_cast<float>(k++);
        cell->setPosition({x, 0.0f});
        list->addChild(cell);
        list->setInnerContainerSize({x + CELL_PITCH, list->contentSize().height});
    }
}

void WinPanel::initLeft(const LevelDescData& desc) {
    if (!left_) return;
    left_->setVisible(true);
    gradeImage_ = layout::find<eng::ui::Image>(left_, kWhere, "Img1");
    scoreText_ = getUIText(left_, "TxtScore_1", true, kOutline);
    if (!scoreText_) layout::missing(kWhere, "TxtScore_1");
    const BattleStatistics* stats = statistics();
    // Clamped because it indexes the grade pictures. Without statistics it is 3, the last of the
    // four.
    const int grade = std::clamp(stats ? stats->grade : 3, 0, 3);
    if (gradeImage_) {
        gradeImage_->loadTexture(Consts::GRADE_IMAGE_PATH_BIG[grade], eng::ui::ResType::Frame);
        // The picture waits hidden 150 below its place in the layout; endScoreMoive moves it up by
        // the same 150, so it comes to rest where the layout put it. Changing one distance without
        // the other shifts the final position.
        gradeImage_->setPosition(gradeImage_->position() - eng::Vec2(0.0f, kGradeDrop));
        gradeImage_->setVisible(false);
        gradeImage_->setLocalZOrder(kGradeZ);
    }
    const char* names[] = {"TxtYou", "TxtLiang", "TxtZhong", "TxtCha"};
    for (size_t i = 0; i < 4; ++i) {
        eng::ui::Text* t = getUIText(left_, names[i], true, kOutline);
        if (!t) {
            layout::missing(kWhere, names[i]);
            continue;
        }
        // A level with fewer than four thresholds leaves the remaining texts blank.
        t->setString(i < desc.score.size() ? std::to_string(desc.score[i]) : "");
    }
    showScoreMovie();
}

// Starts two things side by side: the count-up, driven by a scheduled tick, and one flying line
// per score entry, driven by actions. The end of the count-up leads on to endScoreMoive; the lines
// remove themselves.
void WinPanel::showScoreMovie() {
    // Also drops a delayed endScoreMoive that an earlier run may have left on this node.
    stopAllActions();
    eng::ui::Text* model = nullptr;
    if (auto* show = layout::find<eng::ui::Widget>(left_, kWhere, "GrpScoreShow")) {
        show->setTouchEnabled(false);
        model = layout::find<eng::ui::Text>(show, kWhere, "TxtScore");
        // The layout's text serves as a pattern for the flying lines. It stays hidden, and its
        // clones are shown instead.
        if (model) {
            model->enableOutline({0, 0, 0, 255}, kOutline);
            model->setVisible(false);
        }
    }
    if (scoreText_) scoreText_->setString("0");
    const BattleStatistics* stats = statistics();
    const int score = stats ? stats->score : 0;
    // Missing statistics count as score 0 and leave here, which is why stats is used below without
    // a test.
    if (score <= 0) {
        endScoreMoive();
        return;
    }
    const std::vector<std::vector<int>>& entries = stats->scoreOptions;
    // Rounded up, so the step is at least 1 and the count takes about 75 ticks at most. A score of
    // 1000 gives ceil(13.33) = 14: 71 ticks reach 994, and the 72nd would pass 1000 and ends the
    // count.
    const float step = static_cast<float>(std::ceil(score / SCORE_STEPS));
    // Extra wait after the count-up, so that a long list of lines can play out. Four entries give
    // 4 * 0.5 - 0.75 = 1.25 s; a single entry gives -0.25, which updateScore treats as no wait.
    const float delay =
        static_cast<float>(static_cast<double>(entries.size()) * kLineGap - kLineDelayBase);
    schedule([this, step, score, delay](float dt) { updateScore(dt, step, score, delay); },
             SCORE_TICK, kTick);
    if (entries.empty()) return;
    std::vector<eng::ui::Text*> details;
    if (detail_) {
        for (int i = 1; i <= DETAIL_LINES; ++i) {
            // Lines the layout lacks are left out, so details may hold fewer than DETAIL_LINES
            // texts. Each one found is emptied first, since not every line need get an entry.
            if (auto* t = eng::ui::findByName<eng::ui::Text>(detail_, "Txt" + std::to_string(i))) {
                t->setString("");
                details.push_back(t);
            }
        }
    }
    TemplateReader* tables = TemplateReader::getInstance();
    for (size_t j = 0; j < entries.size(); ++j) {
        const std::vector<int>& e = entries[j];
        // Entries that are empty or have no table row are skipped, but j still counts them: their
        // detail line stays blank and their time slot passes unused.
        if (e.empty()) continue;
        const eng::ValueMap& row = tables->getTemplateById("ScoreData", std::to_string(e[0]));
        if (row.empty()) continue;
        const eng::Value* des = row.find("des");
        const std::string text = scoreLine(des ? des->asString() : "", e);
        if (j < details.size()) details[j]->setString(text);
        // The detail box has been filled by now, so a missing pattern costs the flying line but
        // not the written one.
        if (!model || !model->parent()) continue;
        auto* line = dynamic_cast<eng::ui::Text*>(model->clone());
        if (!line) continue;
        model->parent()->addChild(line);
        line->setVisible(true);
        line->setOpacity(0);
        line->setString(text);
        line->enableOutline({0, 0, 0, 255}, 1);
        // Line j starts 0.5 s after the line before it, appears almost at once, rises 130 in 0.9
        // s, then fades over the last 10 in 0.1 s and removes itself. The third line (j = 2)
        // starts at 1.0 s and is gone at about 2.01 s.
        line->runAction(eng::Sequence::create(
            eng::DelayTime::create(kLineGap * static_cast<double>(j)),
            eng::FadeIn::create(kLineFadeIn), eng::MoveBy::create(kLineRise, {0.0f, kLineRiseBy}),
            eng::Spawn::create(eng::MoveBy::create(kLineEnd, {0.0f, kLineEndBy}),
                               eng::FadeOut::create(kLineEnd)),
            eng::RemoveSelf::create()));
        lines_.push_back(line);
    }
    // The closing text goes directly after the last entry's line, and is left out when the entries
    // fill all the lines.
    if (entries.size() < details.size())
        details[entries.size()]->setString(languageText(TEXT_NO_MORE));
}

// The running number is kept in the label itself: each tick reads the shown text back, adds the
// step and writes the result. The label must therefore hold a plain number while the count runs,
// which is why showScoreMovie sets it to "0" first.
void WinPanel::updateScore(float /*dt*/, float step, int target, float delay) {
    const int shown = scoreText_ ? std::atoi(scoreText_->string().c_str()) : 0;
    const int next = static_cast<int>(step + static_cast<float>(shown));
    // The comparison is strict, so a count that lands exactly on the target shows it and ends one
    // tick later. Without a label there is nothing to count and the first tick ends it.
    if (next > target || !scoreText_) {
        if (scoreText_) scoreText_->setString(std::to_string(target));
        // Stopped before the ending begins; another tick would start endScoreMoive a second time.
        unschedule(kTick);
        if (delay <= 0.0f)
            endScoreMoive();
        else
            runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                            eng::CallFunc::create([this] { endScoreMoive(); })));
        return;
    }
    scoreText_->setString(std::to_string(next));
}

// The last stage: the grade picture shrinks from three times its size into place in 0.25 s, then
// the buttons appear and the guide is asked. Without a picture that closing step runs at once, so
// the player still gets the buttons.
void WinPanel::endScoreMoive() {
    auto done = [this] {
        showBtns(true);
        // The trigger is checked whatever hasGuide says; the option decides only whether the item
        // tips are switched off and cleared away for the guide.
        const bool started = GuideManager::instance()->checkTrigger(
            GuideManager::TRIGGER_WIN_BUTTONS, std::to_string(levelId_));
        if (option::hasGuide != 0 && started) {
            GameContext::isShowItemTips = false;
            if (GameContext::tipsUILayer) GameContext::tipsUILayer->removeAllChildren();
        }
    };
    if (!gradeImage_) {
        done();
        return;
    }
    gradeImage_->setScale(kGradeScale);
    gradeImage_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::BackOut::create(eng::ScaleTo::create(kGradeTime, 1.0f)),
                           eng::MoveBy::create(kGradeTime, {0.0f, kGradeDrop})),
        eng::CallFunc::create(done)));
    gradeImage_->setVisible(true);
}

// Also governs the score button, so the detail box cannot be opened while the score is still
// counting.
void WinPanel::showBtns(bool show) {
    buttonsShown_ = show;
    for (eng::ui::Widget* b : {back_, again_, next_, scoreButton_})
        if (b) b->setVisible(show);
    if (!show) return;
    const LevelDescData* desc = ResourceManager::instance().getLevelDescData(levelId_);
    // A level of this type offers no replay and no next level, so both are hidden again after the
    // loop has shown them; the back and score buttons stay.
    if (desc && desc->type == kNoAgain) {
        if (again_) again_->setVisible(false);
        if (next_) next_->setVisible(false);
    }
}

void WinPanel::initLeftXiayi(const LevelDescData& /*desc*/) {
    // No chivalry challenge is ever current in a battle: the objective
    // stays empty, and the buttons show so the player can leave.
    if (left_) left_->setVisible(true);
    showBtns(true);
}

// Returns to the level stored in the hero's memento, or to the menu when there is no hero or no
// memento. Unlike the other two handlers it does not look at the result of the switch and removes
// the panel in either case.
void WinPanel::backHandle() {
    if (GameContext::isLoadingView || leaving_) return;
    leaving_ = true;
    // Keeps the panel alive to the end of the handler, as the switch or removeFromParent may drop
    // the last other reference to it.
    eng::RefPtr<WinPanel> hold(this);
    const CharMemento* memento =
        GameContext::charInfo ? GameContext::charInfo->getMemento() : nullptr;
    if (memento)
        GameContext::switchToBattleScene(memento->levelId, true, false, 1, false);
    else
        GameContext::switchToMenuScene(-1);
    Audio::playEffect("BtnClose");
    removeFromParent();
}

// Starts the same level again. leaving_ is set before the switch, so a second tap during it does
// nothing.
void WinPanel::againHandle() {
    if (GameContext::isLoadingView || leaving_) return;
    leaving_ = true;
    eng::RefPtr<WinPanel> hold(this);
    Audio::playEffect("BtnBattle");
    // A refused switch (a closed level) keeps the panel, so the player can
    // still leave.
    if (!GameContext::switchToBattleScene(levelId_, true, true, 0, false)) {
        // Cleared so that the buttons respond again after the refusal.
        leaving_ = false;
        return;
    }
    removeFromParent();
}

// Works as againHandle does, but with the level found in init; the button that leads here exists
// only when that level is not 0.
void WinPanel::nextHandle() {
    if (GameContext::isLoadingView || leaving_) return;
    leaving_ = true;
    eng::RefPtr<WinPanel> hold(this);
    Audio::playEffect("BtnBattle");
    // A refused switch (a closed level) keeps the panel, so the player can
    // still leave.
    if (!GameContext::switchToBattleScene(nextLevelId_, true, false, 0, false)) {
        leaving_ = false;
        return;
    }
    removeFromParent();
}

}  // namespace zib
