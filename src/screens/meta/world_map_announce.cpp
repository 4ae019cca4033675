// The world map's announcements, each once per archive: the first hard and
// the first hell level (a notice), a newly reached chapter (a camera glide
// from the chapter before it, its name animation, a pop-up) and the trial
// group after chapter 7. While a chapter announcement runs the map ignores
// taps, until its pop-up is touched away.
#include <memory>

#include "account/global_info.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/sched/actions.h"
#include "save/data_center.h"
#include "screens/meta/world_map_open_ui.h"
#include "screens/meta/world_map_panel.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kTag = "worldmap";
// Level ids carry the difficulty in the ten thousands: by integer division 95 gives 0, 10005 gives
// 1 (hard) and 20005 gives 2 (hell).
constexpr int kDifficultyStep = 10000;
constexpr int kTrialChapter = 7;

std::string languageText(int id) {
    return ResourceManager::instance().getLangData(id);
}

}  // namespace

void WorldMapPanel::openChapterEffect() {
    GlobalInfo* account = GameContext::globalInfo;
    DataCenter* store = DataCenter::instance();
    if (!account || !store || !mapLayer_) return;
    const LevelDescData* next =
        ResourceManager::instance().getNextLevelDescData(account->getLevelProgress());
    if (next && next->id / kDifficultyStep > 0) {
        // A hard or hell level comes next: its notice, once; no chapter
        // announcement while the progress is there.
        const int difficulty = next->id / kDifficultyStep;
        // A difficulty above 2 has no record, so it shows no notice, yet it still returns below
        // without a chapter announcement.
        const char* record = difficulty == 1   ? RECORD_HARD_OPEN
                             : difficulty == 2 ? RECORD_HELL_OPEN
                                               : nullptr;
        if (record && store->getSimpleRecord(RECORD_TABLE, record) != 1) {
            // The 1 is not shown: popPrompt() uses its chapter number only when text1 is empty.
            popPrompt(1, languageText(difficulty == 1 ? TEXT_HARD_OPEN : TEXT_HELL_OPEN), "");
            store->updateSimpleRecord(RECORD_TABLE, record, 1);
            store->flush(false);
        }
        return;
    }
    const int chapter = account->getProgressChapterId();
    // Chapter 1 has no chapter before it to glide from and is never announced; a chapter already
    // in the account's set is not announced again.
    if (chapter == 1 || account->hasOpenChapter(chapter)) return;
    account->setOpenChapter(chapter);
    // Shown once: the set is saved as soon as it is written.
    store->flush(false);
    _openChapterEffect(chapter);
}

void WorldMapPanel::_openChapterEffect(int chapter) {
    // The glide starts one chapter back, 4 from 3, and never below chapter 1.
    const int from = chapter > 1 ? chapter - 1 : 1;
    eng::Node* group = chapterGroup(chapter);
    if (!group || !chapterGroup(from)) {
        ENG_LOGW(kTag,
                 "chapter %d cannot be announced: the map lacks its group or the one "
                 "before it",
                 chapter);
        return;
    }
    ENG_LOGI(kTag, "chapter %d opens", chapter);
    focusMap(from);
    // Set before the glide and taken back by openEffectEnd(). The group stays hidden until its
    // name animation is over, when showOpenEffect() reveals it.
    effectRunning_ = true;
    group->setVisible(false);
    moveOpenNode(from, chapter, [this] { showOpenEffect(openingChapter_); });
}

void WorldMapPanel::moveOpenNode(int from, int to, std::function<void()> done) {
    // Both are stored before the camera moves, because done reads openingChapter_ and may run
    // inside cameraMove().
    openFromChapter_ = from;
    openingChapter_ = to;
    cameraMove(chapterGroup(from), chapterGroup(to), std::move(done));
}

void WorldMapPanel::cameraMove(eng::Node* from, eng::Node* to, std::function<void()> done) {
    // With a node missing there is no glide, but done still runs, so the rest of the announcement
    // is not lost.
    if (!from || !to || !cameraNode_) {
        if (done) done();
        return;
    }
    // A glide still running is dropped together with its closing callback, so its done is never
    // called.
    cameraNode_->stopAllActions();
    cameraNode_->setPosition(from->position());
    focusTarget_ = to;
    lastFollowPos_ = from->position();
    // The directions are fixed at the start, from the position just set: going from (300, 200) to
    // (500, 100) is right but not up. Equal coordinates count as right and up.
    followRight_ = cameraNode_->position().x <= to->position().x;
    followUp_ = cameraNode_->position().y <= to->position().y;
    following_ = true;
    followNode_ = cameraNode_;
    cameraNode_->runAction(
        eng::Sequence::create(eng::MoveTo::create(GLIDE_TIME, to->position()),
                              eng::CallFunc::create([this, done = std::move(done)] {
                                  // Following ends before done runs, so the next step begins with
                                  // the camera at rest.
                                  following_ = false;
                                  if (done) done();
                              })));
}

void WorldMapPanel::playNameEffect(const std::string& animation, eng::Vec2 at,
                                   std::function<void()> done) {
    // Each play takes a new number, and finish acts only while it is current. As run 5, the
    // completion finds 5 and raises it to 6; the cap comes later, sees 6 and does nothing. A newer
    // play makes an older finish stale in the same way, so the older done is not called.
    const int run = ++nameEffectRun_;
    // Whichever comes first (the completion, the cap) ends it; once.
    auto finish = std::make_shared<std::function<void()>>([this, run, done = std::move(done)] {
        if (run != nameEffectRun_) return;
        ++nameEffectRun_;
        if (nameEffect_) {
            // Both the listener and the cap's action hold finish by shared pointer, so clearing
            // the listener from inside it does not destroy it while the action has its copy.
            nameEffect_->setCompleteListener(nullptr);
            nameEffect_->setVisible(false);
        }
        if (done) done();
    });
    if (!nameEffect_ || !nameEffect_->hasAnimation(animation)) {
        // Nothing would ever complete: the announcement goes on at once.
        ENG_LOGW(kTag, "no name animation %s: the announcement goes on without it",
                 animation.c_str());
        (*finish)();
        return;
    }
    nameEffect_->setPosition(at);
    nameEffect_->setVisible(true);
    // In place before the animation starts, so its completion cannot be missed.
    nameEffect_->setCompleteListener([finish](int, int) { (*finish)(); });
    nameEffect_->setAnimation(0, animation, false);
    // Ends the effect after NAME_EFFECT_CAP if the completion does not come; without it the
    // announcement could hang.
    runAction(eng::Sequence::create(eng::DelayTime::create(NAME_EFFECT_CAP),
                                    eng::CallFunc::create([finish] { (*finish)(); })));
}

void WorldMapPanel::showOpenEffect(int chapter) {
    eng::Node* group = chapterGroup(chapter);
    if (!group) {
        // No pop-up will follow to end the announcement, so the map is released here.
        openEffectEnd();
        return;
    }
    playNameEffect("chapter" + std::to_string(chapter), group->position(), [this, chapter] {
        // Looked up again by number once the animation is over, instead of keeping the pointer
        // from before it.
        eng::Node* shown = chapterGroup(chapter);
        if (!shown) return;
        shown->setVisible(true);
        if (newMark_) {
            // Offset from the group's own position: a group at (400, 200) gets the mark at (420,
            // 260).
            newMark_->setPosition(shown->position() + eng::Vec2(20, 60));
            newMark_->setVisible(true);
        }
        // The empty first text makes popPrompt() fill the pop-up from the chapter number.
        popPrompt(chapter, "", "");
    });
}

void WorldMapPanel::openEffectEnd() {
    effectRunning_ = false;
}

void WorldMapPanel::oldVersionOpenTrial() {
    const GlobalInfo* account = GameContext::globalInfo;
    if (!account || !trialGroup_ || !account->hasOpenChapter(kTrialChapter)) return;
    // With the trial record created the whole announcement runs, gliding from the current
    // chapter's group; without it the trial group simply appears.
    if (account->wasTrialRecordCreated()) {
        _openTrial(chapterGroup(currentChapter_), trialGroup_);
    } else {
        trialGroup_->setVisible(true);
    }
}

void WorldMapPanel::openTrial() {
    _openTrial(chapterGroup(kTrialChapter), trialGroup_);
}

void WorldMapPanel::_openTrial(eng::Node* from, eng::Node* to) {
    if (!to) return;
    // Without a starting group the glide begins and ends at the target, so the name animation and
    // the pop-up still follow.
    if (!from) from = to;
    ENG_LOGI(kTag, "the trials open");
    cameraMove(from, to, [this, to] {
        playNameEffect("chapter9", to->position(), [this] {
            if (trialGroup_) trialGroup_->setVisible(true);
            popPrompt(1, languageText(TEXT_TRIAL_OPEN), languageText(TEXT_TRIAL_NAME));
        });
    });
}

void WorldMapPanel::popPrompt(int chapter, const std::string& text1, const std::string& text2) {
    WorldMapOpenUI* pop = WorldMapOpenUI::create(this);
    if (!pop) return;
    pop->setPosition(VisibleRect::getLayerSize().width / 2, VisibleRect::center().y);
    // The texts choose the content: none uses the chapter's data, one gives a plain notice such as
    // the hard level's, two give a text with a name as for the trials.
    if (text1.empty()) {
        pop->setData(chapter);
    } else if (!text2.empty()) {
        pop->setContent(text1, text2);
    } else {
        pop->setContent(text1);
    }
    // Grows from nothing; BackOut overshoots the full size a little before settling at 1.
    pop->setScale(0);
    pop->runAction(eng::BackOut::create(eng::ScaleTo::create(POP_GROW_TIME, 1.0f)));
    addChild(pop, 10);
    ENG_LOGI(kTag, "announcement: %s%s", text1.empty() ? "chapter " : text1.c_str(),
             text1.empty() ? std::to_string(chapter).c_str() : text2.c_str());
}

}  // namespace zib
