#pragma once
// The dialogue boxes at the bottom of the screen: TalkDialog with a speaker's
// portrait (plots, the NPC operation layer, guide steps) and TalkDialog2
// without one (guide steps). Each shows a back picture, the speaker's name
// in gold and the text; while the text runs the dialog is "talking", and
// for 0.3 s after it is made it can be neither ended nor counted as done,
// so the tap that opened it does not close it. Main thread only.
//
// not built yet: the portrait's slide, the text revealed line by line and
// the bobbing arrow. Meanwhile the whole text shows at once and counts as
// running for one second per line (lines split at '\n'), after the 0.2 s
// the portrait would take to slide in.
#include <functional>
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace zib {

class TalkDialog : public eng::Node {
public:
    using Callback = std::function<void()>;

    // The back picture "Talkback/" + back + ".png" ("Talkback/talk.png" when
    // back is empty). Autoreleased; null when init fails.
    static TalkDialog* create(const std::string& back);
    bool init(const std::string& back);

    // type -1: the portrait comes from the left, 1 from the right. The
    // callback runs once the portrait is in (TalkDialog) or once the text is
    // done (TalkDialog2). Portrait "-1" is none; scale -1 mirrors it.
    void show(int type, const std::string& text, const std::string& name,
              const std::string& portrait, float scale, Callback callback);
    // The portrait has slid in: the name shows, the text starts.
    void introCharMoveEnd();
    // The text is done: the arrow shows.
    virtual void talkEnd();

    // True while the guard time runs, else while the text runs.
    bool isTalking() const;
    bool isStarted() const { return running_; }
    // False while the guard time runs, else whether the text runs.
    bool canBeEnd() const;
    // The text at its end at once.
    void endDailog();

    const std::string& text() const { return text_; }
    const std::string& speaker() const { return speaker_; }
    const std::string& portrait() const { return portrait_; }
    int side() const { return side_; }
    float portraitScale() const { return scale_; }
    const std::string& backName() const { return back_; }

    void update(float dt) override;

protected:
    // Shows the text: it runs for one second per line.
    void startText();
    Callback callback_;
    eng::RefPtr<eng::Label> textLabel_;
    eng::RefPtr<eng::Label> nameLabel_;
    std::string text_;
    std::string speaker_;

private:
    using eng::Node::init;

    static constexpr float kGuard = 0.3f;
    static constexpr float kSlide = 0.2f;

    std::string back_;
    std::string portrait_;
    int side_ = 0;
    float scale_ = 1.0f;
    float guard_ = kGuard;
    // Seconds until the portrait is in (-1: not sliding) and until the text
    // is done.
    float slideLeft_ = -1.0f;
    float textLeft_ = 0.0f;
    bool running_ = false;
};

class TalkDialog2 : public TalkDialog {
public:
    // Autoreleased; null when init fails.
    static TalkDialog2* create(const std::string& back);

    // The text starts at once; the callback runs when it is done.
    void show(const std::string& text, const std::string& name, Callback callback);
    void talkEnd() override;
};

}  // namespace zib
