#pragma once
// The label of a text widget placed in the widget's box: centred, and
// wrapping in the box when the widget does not adapt its size to the text.
#include "engine/base/geometry.h"
#include "engine/nodes/label.h"

namespace eng::ui {

inline void fitLabelToBox(Label& label, const Size& box, bool adaptsToText) {
    if (!adaptsToText && (box.width > 0 || box.height > 0) && label.dimensions() != box)
        label.setDimensions(box.width, box.height);
    label.setAnchorPoint({0.5f, 0.5f});
    label.setPosition(box.width / 2, box.height / 2);
}

}  // namespace eng::ui
