#include "world/plot_play.h"

#include "data/plot_data.h"
#include "engine/base/log.h"
#include "world/action_clip.h"

namespace zib {

PlotPlay::~PlotPlay() {
    destroy();
}

void PlotPlay::play(const std::vector<PlotData*>& steps, std::function<void()> sectionEnd) {
    steps_ = steps;
    sectionEnd_ = std::move(sectionEnd);
    nextAction();
}

void PlotPlay::nextAction() {
    if (!steps_.empty())
        doAction(steps_.back());
    else
        endAction();
}

void PlotPlay::doAction(PlotData* step) {
    // Held here too: a clip that ends the chapter inside its own action is
    // let go by destroy and must outlive the call.
    eng::RefPtr<ActionClip> clip(ActionClipFactory::make(step->action));
    ENG_LOGI("plot", "plot step %d (chapter %d section %d, step %d): action %d", step->id,
             step->chapterId, step->sectionId, step->stepId, step->action);
    current_ = clip;
    clip->init();
    clip->setActionCompleteCallBack([this](ActionClip* done) { actionComplete(done); });
    clip->action(&step->target, &step->var, step->delay);
}

void PlotPlay::actionComplete(ActionClip* clip) {
    if (clip != current_.get()) return;
    eng::RefPtr<ActionClip> done = std::move(current_);
    // Once complete the clip hears nothing more of its own completion.
    done->setActionCompleteCallBack(nullptr);
    if (!steps_.empty()) steps_.pop_back();
    done->end();
    finished_.push_back(done);
    nextAction();
}

void PlotPlay::endAction() {
    if (!sectionEnd_) return;
    std::function<void()> callback = std::move(sectionEnd_);
    sectionEnd_ = nullptr;
    callback();
}

void PlotPlay::skip() {
    // A skip may run while a clip still acts (a skip that is not the
    // button's): it is cancelled first.
    if (current_) {
        current_->setActionCompleteCallBack(nullptr);
        current_->skip();
    }
    for (const auto& clip : finished_) {
        clip->setActionCompleteCallBack(nullptr);
        clip->skip();
    }
}

void PlotPlay::destroy() {
    steps_.clear();
    sectionEnd_ = nullptr;
    std::vector<eng::RefPtr<ActionClip>> clips = std::move(finished_);
    finished_.clear();
    if (current_) {
        clips.push_back(std::move(current_));
        current_ = nullptr;
    }
    for (const auto& clip : clips) clip->destroy();
}

}  // namespace zib
