#pragma once
// A three-card carousel: the front card at full size, the other two behind
// it to the left, smaller and dimmed. Switching plays the "slash" flash. The
// switcher claims the touches that begin on its front card's rectangle and
// tells its listeners (key -1: it stands for no key). Main thread only.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"
#include "gui/button.h"

namespace eng {
class Event;
class Sprite;
class Touch;
class TouchListener;
}  // namespace eng

namespace zib {

class HorSwitcher : public eng::Node {
public:
    // Autoreleased; null when init fails. An empty back frame means none.
    static HorSwitcher* createWithContent(const std::string& backFrame, const std::string& first,
                                          const std::string& second, const std::string& third);
    bool init(const std::string& backFrame, const std::string& first, const std::string& second,
              const std::string& third);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void setTouchBeganListener(Button::TouchBeganListener listener) {
        began_ = std::move(listener);
    }
    void setTouchEndListener(Button::TouchEndListener listener) { ended_ = std::move(listener); }
    // To the card step places on (modulo 3, backwards too).
    void switchContent(int step);
    // Card i (0, 1, 2) to the front; nothing, not even the flash, when it is
    // there already.
    void performSwitch(int index);
    void playSlash();
    void tuneBack(float x, float y);

    void onEnter() override;
    void onExit() override;

    int currentIndex() const { return index_; }
    eng::Sprite* content(int i) const;
    eng::Sprite* back() const { return back_; }
    const eng::Rect& touchRect() const { return touchRect_; }

private:
    using eng::Node::init;

    eng::TouchListener* listener_ = nullptr;  // held by the event hub while registered
    Button::TouchBeganListener began_;
    Button::TouchEndListener ended_;
    eng::Rect touchRect_;
    int index_ = -1;
    eng::Sprite* back_ = nullptr;  // children
    eng::Sprite* first_ = nullptr;
    eng::Sprite* second_ = nullptr;
    eng::Sprite* third_ = nullptr;
    eng::Vec2 slashPoint_;
};

}  // namespace zib
