#pragma once
// The base of every full-screen panel. Panels are opened only through the
// panel registry (GameContext::openPanel), which creates them with their
// class's create(param), adds them with their id as tag and picks a page.
//
// A framed panel (the default) loads the common frame "BasePanel.ExportJson":
// its background at z -1, the back button and the gold and diamond texts,
// which follow every "Update_Money" while the panel exists (covered or
// not). A panel that draws its own frame sets useFrame_ false in its
// constructor and gets a plain half-transparent background instead. Closing
// plays "BtnClose", then backToMain: close mode 1 leaves a black layer on
// the parent that fades out over 0.5 s and removes the panel, 0 removes it at
// once, any other mode keeps it; the save data is flushed in every case.
// Main thread only.
#include <functional>
#include <new>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/node.h"
#include "engine/input/key.h"

namespace eng {
class CustomListener;
class Event;
class Ref;
}  // namespace eng

namespace eng::ui {
class Panel;
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class BasePanel : public eng::Node {
public:
    // What backToMain does.
    static constexpr int CLOSE_REMOVE = 0;
    static constexpr int CLOSE_FADE = 1;
    // The panel that keeps its money texts hidden, and the one whose back
    // key works even during a guide, a plot or a fishing level.
    static constexpr int PANEL_NO_MONEY = 25;
    static constexpr int PANEL_ALWAYS_BACK_KEY = 27;

    // The create convention of every panel class: construct, keep the open
    // parameter, init. Autoreleased; null when init fails.
    template <class T>
    static T* createPanel(const std::string& param) {
        T* panel = new (std::nothrow) T();
        if (!panel) return nullptr;
        panel->openParam_ = param;
        if (!panel->init()) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }

    // Clicks, takes the 800 x 480 of the visible rect at the content origin,
    // registers the back key on "brindo", holds touches back for the delay
    // click, then builds the frame or the plain background. Always true; a
    // frame document that is missing or lacks a widget is logged.
    bool init() override;
    ~BasePanel() override;

    // "BtnClose", then backToMain.
    void close();
    virtual void backToMain();
    // Shows a page of a multi-page panel; the base only remembers it.
    virtual void switchPage(int page);
    // The frame's back button: closes on touch ended.
    virtual void backHandler(eng::Ref* sender, int type);
    // Every touch event of the background widget; nothing in the base.
    virtual void onTouchEvent(eng::ui::Widget* widget, int type);
    // The back key's action.
    virtual void doNavigate();

    // The account's money and cash into the frame's texts (framed panels).
    void updateMoney();
    // The full-screen touch mask (made on first use at z 100), with an
    // optional message in its middle.
    void showClickMask(bool visible, const std::string& message);
    // A black cover that fades in over 0.12 s and out over 0.3 s; the
    // callback runs once the screen is black.
    void openFade(std::function<void()> callback);
    // The back-key listener, unless a guide level, a running guide, a plot or
    // a fishing level forbids it (panel 27 always registers).
    void setBackKeyNavigate();
    void onBackKeyNavigate(eng::Key key, eng::Event* event);
    // Forwards the background widget's touch events to onTouchEvent.
    void setTouchEvent();

    // A plain background of the full-screen layer size, centred on the
    // node at z -1, optionally swallowing the touches that reach it.
    static eng::ui::Panel* createBack(eng::Node* node, const eng::Color4B& color,
                                      bool touchEnabled);
    // The text widget of that name anywhere under root, optionally given a
    // black outline; null for a null root or a missing name.
    static eng::ui::Text* getUIText(eng::Node* root, const std::string& name, bool outline,
                                    int outlineSize);
    static void txOutline(eng::Node* root, const std::string& name, int outlineSize);

    // The text argument of openPanel; each panel reads it its own way.
    const std::string& openParam() const { return openParam_; }
    // The id the panel gives itself (its registry id, but 17 for the hero
    // screen); the base reads it only for its own special cases.
    int panelId() const { return panelId_; }
    // The page last asked for through switchPage (-1 before any).
    int currentPage() const { return page_; }
    int closeMode() const { return closeMode_; }
    bool usesFrame() const { return useFrame_; }
    // The loaded frame and its widgets; null when absent.
    eng::ui::Widget* frame() const { return frame_; }
    eng::ui::Text* goldText() const { return goldText_; }
    eng::ui::Text* diamondText() const { return diamondText_; }
    eng::ui::Widget* background() const { return background_; }
    eng::ui::Widget* clickMask() const { return clickMask_; }

protected:
    BasePanel() = default;

    // Set by subclasses in their constructors, before init runs.
    int closeMode_ = CLOSE_FADE;
    bool useFrame_ = true;
    int panelId_ = 0;
    // Seconds the click mask holds touches back after opening; 0 for none.
    float delayClick_ = 0;

private:
    void initFrame();
    // Logs a frame widget the document lacks.
    void missing(const char* widget) const;

    std::string openParam_;
    int page_ = -1;
    eng::ui::Widget* frame_ = nullptr;
    eng::ui::Text* goldText_ = nullptr;
    eng::ui::Text* diamondText_ = nullptr;
    eng::ui::Widget* clickMask_ = nullptr;
    eng::ui::Widget* background_ = nullptr;
    // Registered with the event hub (which holds it) while the panel lives.
    eng::CustomListener* moneyListener_ = nullptr;
};

}  // namespace zib
