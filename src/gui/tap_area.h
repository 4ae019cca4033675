#pragma once
// A rectangle that calls back when it is tapped (touch began and ended inside
// it): the title layer's start area and archive slots.
#include <functional>
#include <string>

#include "engine/core/node.h"

namespace zib {

class TapArea : public eng::Node {
public:
    using Callback = std::function<void()>;

    // Autoreleased; named `name`, of the given size, anchored at its centre.
    static TapArea* create(const std::string& name, const eng::Size& size, Callback onTap);
    bool init(const std::string& name, const eng::Size& size, Callback onTap);

    void onEnter() override;

    // Whether a design-space point lies inside the area.
    bool hits(eng::Vec2 location) const;

private:
    Callback onTap_;
    bool listening_ = false;
};

}  // namespace zib
