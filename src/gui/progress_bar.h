#pragma once
// A horizontal progress bar made from a picture (a sprite frame) or from a
// plain colour, with an optional back picture, a fill direction and a
// percent set at once or run over one second. Main thread only.
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "engine/render/render_target.h"

namespace eng {
class ProgressNode;
class Sprite;
}  // namespace eng

namespace zib {

class ProgressBar : public eng::Node {
public:
    // The fill's midpoint x: LEFT keeps the left end (the bar empties towards
    // the left), RIGHT keeps the right end.
    enum BarDir { LEFT = 0, RIGHT = 1 };

    // Autoreleased; null when the bar cannot be made (a missing bar frame).
    // An empty or missing back leaves the bar without one.
    static ProgressBar* createWithFile(const std::string& bar, const std::string& back, int dir,
                                       float changeRate);
    static ProgressBar* createWithColor(const eng::Color4B& colour, float width, float height,
                                        const std::string& back, int dir, float changeRate,
                                        eng::Vec2 position);
    virtual bool init(const eng::Color4B& colour, float width, float height,
                      const std::string& back, int dir, float changeRate, eng::Vec2 position);
    virtual bool init(const std::string& bar, const std::string& back, int dir, float changeRate);
    using eng::Node::init;

    // A one-second run from wherever the fill is; the stored percent at once.
    void setActionPercent(float percent);
    void setStaticPercent(float percent);
    float percent() const { return percent_; }

    eng::ProgressNode* bar() const { return bar_; }
    eng::Sprite* back() const { return back_; }

private:
    bool makeBar(eng::Sprite* picture, int dir, float changeRate);
    void addBack(const std::string& back);

    float percent_ = 100.0f;
    eng::RefPtr<eng::RenderTarget> colourPicture_;
    eng::ProgressNode* bar_ = nullptr;
    eng::Sprite* back_ = nullptr;
};

}  // namespace zib
