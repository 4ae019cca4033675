#pragma once
// The cut-scene panel: one line of a scripted conversation at a time, fed
// by the shadow layer's dialog: the speaker's name, the two speakers'
// portraits (the speaking one bright, the other grey; a new speaker's
// portrait slides out and the next one in) and the line revealed by a
// scrolling text. A tap (forwarded by the shadow layer) first completes
// the text, a second one finishes the line, and the finished callback says
// so on the next frame. Main thread only.
#include <functional>
#include <string>

#include "engine/core/node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace zib {

struct CutSceneData;
class ScrollDailog;

// The display name of a speaker key (language text 0 for a key not known).
std::string getCharName(const std::string& key);

class CutScenePanel : public eng::Node {
public:
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static CutScenePanel* create() { return eng::createAuto<CutScenePanel>(); }
    bool init() override;

    // Runs when the player has read the line shown.
    void setFinishedCallback(Callback callback) { finished_ = std::move(callback); }
    // Shows one line of the conversation (the record belongs to the content
    // store; null shows nothing).
    void updateCutSceneView(const CutSceneData* line);
    // A tap: completes the text, or finishes a line whose text is complete.
    void onSkipClick();

    const CutSceneData* line() const { return line_; }
    int linesShown() const { return linesShown_; }
    int skips() const { return skips_; }
    int step() const { return step_; }
    const std::string& leftKey() const { return leftKey_; }
    const std::string& rightKey() const { return rightKey_; }
    eng::Sprite* leftPortrait() const { return left_; }
    eng::Sprite* rightPortrait() const { return right_; }
    eng::Label* nameLabel() const { return name_; }
    ScrollDailog* textNode() const { return text_; }

    void update(float dt) override;

private:
    void fetchContentLabel();
    void unSetLeftPos();
    void unSetRightPos();
    void setLeftPos(bool fresh);
    void setRightPos(bool fresh);
    void delayUpdate();

    Callback finished_;
    const CutSceneData* line_ = nullptr;
    std::string leftKey_;
    std::string rightKey_;
    eng::Sprite* left_ = nullptr;   // a child while set
    eng::Sprite* right_ = nullptr;  // a child while set
    eng::Label* name_ = nullptr;    // a child while set
    ScrollDailog* text_ = nullptr;
    std::string content_;
    bool leftChanged_ = false;
    bool rightChanged_ = false;
    int pending_ = -1;
    int step_ = -3;
    int linesShown_ = 0;
    int skips_ = 0;
};

}  // namespace zib
