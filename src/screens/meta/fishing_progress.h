#pragma once
// The fishing timing game, shown over the fishing ground when a fish bites
// (ActionCaster::showFishingProgress): a small fish swims back and forth
// along a bar of 0..100 per cent, a fish zone (and sometimes a treasure zone)
// lies somewhere on it, and a countdown runs. A take-up ("FishingTakeUp")
// stops the fish: inside the fish zone the catch succeeds; inside the
// treasure zone the treasure is taken and the game goes on; anywhere else,
// or when the time runs out, the catch fails. 1 s after the decision the
// fishing manager hears the result and the node leaves its parent. Main
// thread only.
#include "engine/core/node.h"

namespace eng {
class CustomListener;
}

namespace eng::ui {
class Bar;
class Widget;
}  // namespace eng::ui

namespace zib {

class FishingProgress : public eng::Node {
public:
    static constexpr const char* LAYOUT = "fishGame.ExportJson";
    static constexpr float RESULT_DELAY = 1.0f;

    // Autoreleased; null when init fails.
    static FishingProgress* create() { return eng::createAuto<FishingProgress>(); }
    ~FishingProgress() override;
    bool init() override;
    // Widths in per cent of the bar (treasure 0: no treasure zone), the
    // speed in per cent per frame at 60 frames a second, the time in
    // seconds (0 or less: no limit). Each zone starts at a whole per cent
    // drawn from the engine's random source.
    void setData(float fishWidth, float treasureWidth, float speed, float time);
    void update(float dt) override;
    void talkUp();

    float fishStart() const { return fishStart_; }
    float fishEnd() const { return fishEnd_; }
    float treasureStart() const { return treasureStart_; }
    float treasureEnd() const { return treasureEnd_; }
    bool hasTreasureZone() const { return treasureWidth_ > 0; }
    float position() const { return position_; }
    float speed() const { return speed_; }
    float timeLeft() const { return timeLeft_; }
    bool isEnded() const { return ended_; }
    bool isTreasureTaken() const { return treasureTaken_; }
    // The fish put at a position of the bar (0..100).
    void placeFish(float percent) { position_ = percent; }

private:
    void end(bool success);
    void finish(bool success);
    // x of a percent along a widget centred on its position.
    static float along(const eng::ui::Widget* bar, float percent, float width);
    void placeZone(eng::ui::Widget* mark, float start, float width);

    float fishWidth_ = 0;
    float treasureWidth_ = 0;
    float fishStart_ = 0, fishEnd_ = 0;
    float treasureStart_ = 0, treasureEnd_ = 0;
    float speed_ = 1;
    float timeLeft_ = 0, totalTime_ = 0;
    float position_ = 0;
    bool ended_ = false;
    bool treasureTaken_ = false;
    unsigned loopSound_ = 0;
    eng::CustomListener* listener_ = nullptr;  // retained
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Bar* fishBar_ = nullptr;
    eng::ui::Bar* timeBar_ = nullptr;
    eng::ui::Widget* fish_ = nullptr;
    eng::ui::Widget* timeMark_ = nullptr;
    eng::ui::Widget* fishZone_ = nullptr;
    eng::ui::Widget* treasureZone_ = nullptr;
};

}  // namespace zib
