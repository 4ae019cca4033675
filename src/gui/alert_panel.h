#pragma once
// The game's message boxes, shown through ActionCaster::showAlert and
// showSimpleAlert: a white veil over the whole screen that swallows every
// touch, with the box of "PopPanel.ExportJson" in its middle ("Txt1" the
// message, "BtnOk", "BtnCancel"). A button calls its callback and closes the
// box; on "brindo" the back key counts as Cancel. The alert stays alive
// until its callback has returned (a callback may empty the layer it stands
// on, or open a new alert), and only the first press counts. Main thread
// only.
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/input/key.h"

namespace eng {
class Event;
}

namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class AlertPanel : public eng::ColorLayer {
public:
    using Callback = std::function<void()>;

    // Autoreleased; null when init fails.
    static AlertPanel* create() { return eng::createAuto<AlertPanel>(); }
    bool init() override;

    void setMsg(const std::string& text);
    void setOkCallback(Callback callback) { okCallback_ = std::move(callback); }
    void setCancelCallback(Callback callback) { cancelCallback_ = std::move(callback); }
    // The first call only: the alert's listeners go, the OK (ok) or cancel
    // callback runs, then the alert leaves its parent.
    void handleClick(bool ok);
    // Back (6) and backspace (7) cancel; other keys are ignored.
    void onKeyReleased(eng::Key key, eng::Event* event);

    eng::ui::Text* message() const { return msgText_; }
    eng::ui::Widget* okButton() const { return okButton_; }
    eng::ui::Widget* cancelButton() const { return cancelButton_; }
    bool isHandled() const { return handled_; }

protected:
    // Logs a widget the box layout lacks.
    void missing(const char* widget) const;

private:
    Callback cancelCallback_;
    Callback okCallback_;
    eng::ui::Text* msgText_ = nullptr;
    eng::ui::Widget* okButton_ = nullptr;
    eng::ui::Widget* cancelButton_ = nullptr;
    bool handled_ = false;
};

// OK alone in the middle of the box; the back key only closes it.
class SimpleAlertPanel : public AlertPanel {
public:
    static SimpleAlertPanel* create() { return eng::createAuto<SimpleAlertPanel>(); }
    bool init() override;
};

}  // namespace zib
