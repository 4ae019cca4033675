#pragma once
// Runs the steps of one plot section one after the other, each as one
// action clip: the next step's clip is made only when the previous one has
// completed. Finished clips stay (with their effects) until the chapter
// ends, so a skip can undo them. Main thread only.
#include <functional>
#include <vector>

#include "engine/base/ref_containers.h"

namespace zib {

class ActionClip;
struct PlotData;

class PlotPlay {
public:
    PlotPlay() = default;
    PlotPlay(const PlotPlay&) = delete;
    PlotPlay& operator=(const PlotPlay&) = delete;
    ~PlotPlay();

    // steps sorted by descending stepId (the next to run is the last);
    // sectionEnd runs once the last has completed (at once for none).
    void play(const std::vector<PlotData*>& steps, std::function<void()> sectionEnd);
    // Every finished clip, in order: its callback cleared, then its skip.
    void skip();
    // The pending steps go; every clip is destroyed and let go (the one
    // acting lives until its action returns).
    void destroy();

    size_t pendingCount() const { return steps_.size(); }
    const std::vector<eng::RefPtr<ActionClip>>& finished() const { return finished_; }
    ActionClip* current() const { return current_.get(); }

private:
    void nextAction();
    void doAction(PlotData* step);
    void actionComplete(ActionClip* clip);
    void endAction();

    std::vector<PlotData*> steps_;
    std::vector<eng::RefPtr<ActionClip>> finished_;
    eng::RefPtr<ActionClip> current_;
    std::function<void()> sectionEnd_;
};

}  // namespace zib
