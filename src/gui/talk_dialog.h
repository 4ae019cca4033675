#pragma once
// The dialogue boxes at the bottom of the screen: TalkDialog with a speaker's
// portrait (plots, the NPC operation layer, guide steps) and TalkDialog2
// without one (guide steps). Each shows a back picture, the speaker's name
// in gold and the text revealed line by line, then a bobbing arrow. While
// the text runs the dialog is "talking", and for 0.3 s after it is made it
// can be neither ended nor counted as done, so the tap that opened it does
// not close it. Main thread only.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace zib {

class ScrollDailog;

class TalkDialog : public eng::Node {
public:
    using Callback = std::function<void()>;

    // The back picture "Talkback/" + back + ".png" ("Talkback/talk.png" when
    // back is empty). Autoreleased; null when init fails.
    static TalkDialog* create(const std::string& back);
    bool init(const std::string& back);

    // type -1: the portrait slides in from the left, 1 from the right. The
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
    bool isStarted() const;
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
    ScrollDailog* textNode() const { return dailog_; }
    eng::Sprite* portraitSprite() const { return portraitSprite_; }
    eng::Sprite* arrow() const { return arrow_; }
    eng::Label* nameLabel() const { return nameLabel_; }

    void update(float dt) override;

protected:
    struct Layout {
        bool portrait = true;
        float step = 25;
        eng::Vec2 text{-200, 20};
        eng::Vec2 name{-200, 45};
        eng::Vec2 arrow{270, -20};
    };
    bool build(const std::string& back, const Layout& layout);
    // The text faded in and revealed from the start.
    void startText();

    Callback callback_;
    ScrollDailog* dailog_ = nullptr;
    eng::Label* nameLabel_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    std::string text_;
    std::string speaker_;

private:
    using eng::Node::init;

    static constexpr float kGuard = 0.3f;

    eng::Sprite* portraitSprite_ = nullptr;
    std::string back_;
    std::string portrait_;
    int side_ = 0;
    float scale_ = 1.0f;
    float guard_ = kGuard;
};

class TalkDialog2 : public TalkDialog {
public:
    // Autoreleased; null when init fails.
    static TalkDialog2* create(const std::string& back);
    bool init(const std::string& back);

    // The text starts at once; the callback runs when it is done.
    void show(const std::string& text, const std::string& name, Callback callback);
    void talkEnd() override;
};

}  // namespace zib
