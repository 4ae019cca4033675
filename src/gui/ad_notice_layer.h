#pragma once
// The rolling notice banner: a strip near the top of the screen in which
// queued announcements scroll from right to left, each a given number of
// times. One layer for the process (getInstance), shown by whoever opens it
// on a parent of theirs; it waits 2 s after opening, then plays the last
// notice of its queue, 15 s a play, until every notice has played out, and
// hides. Main thread only.
#include <list>
#include <memory>
#include <string>

#include "engine/core/scene.h"

namespace eng {
class ClipNode;
class Label;
class Sprite;
}  // namespace eng

namespace zib {

// One announcement: its text and the plays it has left.
struct Notice {
    Notice(std::string text, int times) : text(std::move(text)), times(times) {}
    std::string text;
    int times = 0;
};

class CAdNoticeLayer : public eng::Layer {
public:
    static constexpr const char* BACK = "BattleWin6.png";
    static constexpr const char* SHEET_PACKAGE = "AdNotice";
    static constexpr float WIDTH = 600;
    static constexpr float HEIGHT = 47;
    static constexpr float CLIP_WIDTH = 570;
    static constexpr float CLIP_X = 15;
    static constexpr float BELOW_TOP = 55;
    static constexpr float WAIT = 2.0f;
    static constexpr float PLAY_SECONDS = 15.0f;
    static constexpr float FONT_SIZE = 18;
    static constexpr int Z = 50;
    static constexpr const char* LABEL_NAME = "NoticeLabel";

    // The layer, made on first use; null when it cannot be made.
    static CAdNoticeLayer* getInstance();
    // Takes the layer off its parent and lets it go (the end of an engine).
    static void destroyInstance();
    static CAdNoticeLayer* sm_pIntance;

    bool init() override;

    // Queues a notice at the end; refused (false, logged) when null or with
    // no play to make, since such a notice would never end.
    bool addNotice(std::unique_ptr<Notice> notice);
    // With a notice queued: restarts the wait; open moves the layer onto
    // parent (at z 50) and runs it, closing takes it off its parent and
    // stops it. Nothing with an empty queue.
    void openAutoAdNotice(bool open, eng::Node* parent);
    void update(float dt) override;
    void rollLabel();
    void doRoll(Notice* notice);

    size_t noticeCount() const { return notices_.size(); }
    const Notice* current() const { return current_; }
    bool isRunning() const { return running_; }
    float waited() const { return timer_; }
    eng::ClipNode* clip() const { return clip_; }
    // The label rolling now, or null.
    eng::Label* rollingLabel() const { return label_; }

private:
    eng::Sprite* back_ = nullptr;
    eng::ClipNode* clip_ = nullptr;
    std::list<std::unique_ptr<Notice>> notices_;
    Notice* current_ = nullptr;
    eng::Label* label_ = nullptr;  // a child of clip_
    bool running_ = false;
    float timer_ = 0;
};

}  // namespace zib
