#pragma once
// Four arrows around a w x h rectangle pointing at it, each bobbing 10
// outwards and back over 1 s each way while on the stage. Main thread only.
#include "engine/core/node.h"

namespace eng {
class Sprite;
}

namespace zib {

class SelectedMark : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static SelectedMark* createWithParam(int width, int height);
    bool init(int width, int height);
    void onEnter() override;

    eng::Sprite* left() const { return left_; }
    eng::Sprite* right() const { return right_; }
    eng::Sprite* top() const { return top_; }
    eng::Sprite* bottom() const { return bottom_; }

private:
    using eng::Node::init;
    eng::Sprite* left_ = nullptr;  // children, all four
    eng::Sprite* right_ = nullptr;
    eng::Sprite* top_ = nullptr;
    eng::Sprite* bottom_ = nullptr;
};

}  // namespace zib
