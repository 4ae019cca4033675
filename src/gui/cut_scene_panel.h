#pragma once
// The cut-scene panel: one line of a scripted conversation at a time, fed
// by the shadow layer's dialog; a tap (forwarded by the shadow layer) tells
// it the player has read the line, and its finished callback says so.
// Main thread only.
//
// not built yet: the speakers' portraits, the name and the text revealed
// line by line, the skip arrow. Meanwhile an empty node named
// "CutScenePanel" that keeps the line it was given and ends it at the first
// tap.
#include <functional>

#include "engine/core/node.h"

namespace zib {

struct CutSceneData;

class CutScenePanel : public eng::Node {
public:
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static CutScenePanel* create() { return eng::createAuto<CutScenePanel>(); }
    bool init() override;

    // Runs when the player has read the line shown.
    void setFinishedCallback(Callback callback) { finished_ = std::move(callback); }
    // Shows one line of the conversation (the record belongs to the content
    // store).
    void updateCutSceneView(const CutSceneData* line);
    // A tap: the line shown is read.
    void onSkipClick();

    const CutSceneData* line() const { return line_; }
    int linesShown() const { return linesShown_; }
    int skips() const { return skips_; }

private:
    Callback finished_;
    const CutSceneData* line_ = nullptr;
    int linesShown_ = 0;
    int skips_ = 0;
};

}  // namespace zib
