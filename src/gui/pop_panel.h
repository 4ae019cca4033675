#pragma once
// The base of the slide-in pop-ups (sell, exchange, item result, selection
// pop-ups). show puts the pop-up on the shared pop-up layer (unless it has a
// parent already), dims the screen behind it, slides its content in from
// 480 above over 0.3 s and refreshes it; close slides it out again and
// removes it. The pop-up claims every touch that no widget of its content
// takes; a tap beside the content closes it as cancelled. The close callback
// hears how it ended (null when cancelled, else the pop-up) exactly once,
// however often close is called. Main thread only.
#include <functional>

#include "engine/ui/widget.h"

namespace eng {
class TouchListener;
}

namespace zib {

class PopPanel : public eng::ui::Widget {
public:
    using CloseCallback = std::function<void(PopPanel*)>;

    // The create convention for pop-ups without a parameter: construct,
    // init, autorelease; null when init fails.
    template <class T>
    static T* createPop() {
        return eng::createAuto<T>();
    }

    // Clicks, then initUI. Always true unless the widget cannot be made.
    bool init() override;
    ~PopPanel() override;

    // At the content origin, then initBack. Subclasses load their layout,
    // set content_ and call this base version.
    virtual void initUI();
    // The dimmed full-screen back behind the content.
    virtual void initBack();
    // Onto the pop-up layer at z 1 when it has no parent; slides the content
    // in when animated; stores data when it is not null; then updatePanel.
    void show(void* data);
    // The first call only: "BtnClose", the close callback, then the slide
    // out (or the removal at once).
    void close(bool cancelled);

    virtual void setData(void* data) { data_ = data; }
    virtual void* getData() const { return data_; }
    // Refreshes the pop-up after setData; nothing in the base.
    virtual void updatePanel() {}

    void setCloseCallback(CloseCallback callback) { closeCallback_ = std::move(callback); }
    void setAnimate(bool on) { animate_ = on; }
    bool isAnimate() const { return animate_; }
    void setCloseOnTap(bool on) { closeOnTap_ = on; }
    bool isCloseOnTap() const { return closeOnTap_; }
    bool isClosing() const { return closing_; }
    eng::ui::Widget* content() const { return content_; }

    // Every touch that reaches the pop-up's own listener is claimed; its end
    // closes the pop-up as cancelled when close-on-tap is set.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onEnter() override;
    void onExit() override;

protected:
    PopPanel() = default;

    bool animate_ = true;
    eng::ui::Widget* content_ = nullptr;
    void* data_ = nullptr;
    // Register the touch listener on entering the stage.
    bool listenTouch_ = true;
    bool closing_ = false;
    bool closeOnTap_ = true;
    CloseCallback closeCallback_;

private:
    eng::TouchListener* touchListener_ = nullptr;  // held by the event hub while registered
};

}  // namespace zib
