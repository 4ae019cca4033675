#pragma once
// The modal overlay of the game: a black layer over the whole window that
// swallows every touch below it and carries one content chosen by its type:
// the story title before a battle, a cut-scene dialog, the result flow of a
// battle (defeat, time-out, victory, account), a tutorial step that leaves
// one rectangle of the screen touchable, a store offer, a pause card, or a
// plain dim mask. When its content is done it reports it through a "UIEvent"
// flow event (0 battle start, 7 next cut-scene step, 6 and 11 revive, 5 won,
// 9 guide step done) and stays for its owner to remove; the other types
// remove themselves. Main thread only.
#include <optional>
#include <string>
#include <utility>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"

namespace eng {
class Event;
class Touch;
class TouchListener;
}  // namespace eng

namespace zib {

class BattleResultPanel;
class CutScenePanel;
class SalesPanel;
class TalkDialog;
struct CutSceneData;
struct GuideData;

class ShadowLayer : public eng::ColorLayer {
public:
    enum SHADOW_TYPE {
        NONE = -1,
        PRELOG = 0,
        DIALOG = 1,
        FAILED = 2,
        SUCCESS = 3,
        GUIDE = 4,
        SALES = 5,
        DAILY = 6,
        PAUSE = 7,
        TIMEOUT = 8,
        ACCOUNT = 9,
        MASK = 10,
    };
    // The opacity of the layer once its fade has run.
    static constexpr uint8_t kAlpha = 140;
    static constexpr uint8_t kSuccessAlpha = 75;
    static constexpr uint8_t kVeilAlpha = 100;
    // Text ids of the pause card.
    static constexpr int TEXT_PAUSED = 69;
    static constexpr int TEXT_CONTINUE = 70;
    static constexpr int TEXT_TO_TOWN = 71;
    // The guide dialog's z in the content.
    static constexpr int Z_GUIDE_HOLE = 10;
    static constexpr int Z_GUIDE_TALK = 11;

    // Black at alpha 140, the window's size. Autoreleased; null when init
    // fails.
    static ShadowLayer* create(int type);
    bool init(int type);
    ~ShadowLayer() override;

    int getType() const { return type_; }
    // The "UIEvent" flow id the type sends when its content ends; -1 for
    // the types that remove themselves instead.
    static int flowOf(int type);

    // ---- What the maker sets before the layer enters ----------------------
    // The prologue's title and text (type 0), kept as copies.
    void paramSetPrelog(const std::string& title, const std::string& text);
    // The cut-scene line of a dialog (type 1); the record is the store's.
    void paramSetDialog(const CutSceneData* record) { cutScene_ = record; }
    // The next line of the dialog shown (the panel is made when missing).
    void updateDailog(const CutSceneData* record);
    // The store product of a sales overlay (type 5); -1 exits at once.
    int offerId = -1;
    // Type 6 exits at once unless this is above 0.
    int dailyValue = -1;
    // The guide step of type 4 (the store's).
    void setGuideData(const GuideData* guide) { guide_ = guide; }
    const GuideData* guideData() const { return guide_; }

    // ---- Contents ------------------------------------------------------------
    // Shows the type's content; -1 removes the layer.
    void shadowContentEnter();
    // The content is done: the type's flow event, or the layer leaves.
    void shadowContentExit();
    void showPrelog();
    void showPrelogDesc();
    void showDailog();
    void showFailed();
    void showSuccess();
    void showGuide();
    void showSales();
    void showDaily();
    void showPause();
    void showTimeout();
    void showAccount();

    // ---- The guide step ------------------------------------------------------
    // Whether the point (the layer's coordinates) lies in the step's
    // rectangle; never for a step without one.
    bool isInGuideRect(eng::Vec2 point) const;
    // Does the guided action itself for the guide manager's current step
    // (a tab, a panel, a scene change); false for steps it has none for and
    // when the screen it needs is not open.
    bool forceGuideDo();
    // Where the step points (the layer's coordinates), after the screen's
    // fix-ups; the record itself is left as it is.
    eng::Vec2 guidePoint() const { return guidePoint_; }
    bool hasGuideRect() const { return guideHasRect_; }
    eng::Size guideSize() const { return guideSize_; }
    // The dimmed picture with its hole, null for a step without a rectangle.
    eng::Node* guideHole() const { return guideHole_.get(); }

    // ---- Touches --------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Node* content() const { return content_.get(); }
    BattleResultPanel* resultPanel() const { return resultPanel_.get(); }
    CutScenePanel* cutScenePanel() const { return cutScenePanel_.get(); }
    SalesPanel* salesPanel() const { return salesPanel_.get(); }
    TalkDialog* talkDialog() const { return talkDialog_.get(); }
    const std::optional<std::pair<std::string, std::string>>& prelogTexts() const {
        return prelog_;
    }
    eng::TouchListener* touchListener() const { return listener_; }
    bool isPassThrough() const { return passThrough_; }

    void onEnter() override;
    void onExit() override;

private:
    using eng::ColorLayer::init;

    void makeResult(int resultType);
    void adjustGuidePoint();
    void drawGuideHole();
    void showGuideText();
    // Retained until the frame ends: the layer may leave from its own
    // callback.
    void removeSelf();
    // The touch point in the layer's coordinates.
    eng::Vec2 localPoint(const eng::Touch* touch) const;

    int type_ = NONE;
    bool entered_ = false;
    bool guideEnded_ = false;
    bool passThrough_ = false;
    eng::RefPtr<eng::Node> content_;
    std::optional<std::pair<std::string, std::string>> prelog_;
    const CutSceneData* cutScene_ = nullptr;
    const GuideData* guide_ = nullptr;
    eng::RefPtr<BattleResultPanel> resultPanel_;
    eng::RefPtr<CutScenePanel> cutScenePanel_;
    eng::RefPtr<SalesPanel> salesPanel_;
    eng::RefPtr<TalkDialog> talkDialog_;
    eng::RefPtr<eng::Node> guideHole_;
    eng::TouchListener* listener_ = nullptr;  // held by the event hub
    // The step's target: its centre and size, worked out once per showing.
    eng::Vec2 guidePoint_;
    eng::Size guideSize_;
    bool guideHasRect_ = false;
};

}  // namespace zib
