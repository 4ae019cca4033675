#pragma once
// The hit-point bar that floats over a mob: a back picture and the bar drawn
// over it, both sprite frames anchored at their lower-left corner. The fill
// is the bar's horizontal scale. Main thread only.
#include <string>

#include "engine/core/node.h"

namespace eng {
class Sprite;
}

namespace zib {

class HpBar : public eng::Node {
public:
    // Autoreleased; null when the node cannot be made. A missing frame
    // leaves that part empty.
    static HpBar* createWithFile(const std::string& bar, const std::string& back);
    bool init(const std::string& bar, const std::string& back);
    using eng::Node::init;

    // The bar's horizontal scale = percent / 100 (the back keeps its size).
    void setStaticPercent(float percent);

    eng::Sprite* getBar() const { return bar_; }
    eng::Sprite* getBack() const { return back_; }

private:
    eng::Sprite* bar_ = nullptr;
    eng::Sprite* back_ = nullptr;
};

}  // namespace zib
