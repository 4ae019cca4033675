#pragma once
// A layout document of the content store shown as a picture: the stand-in
// screens wear their layouts while their own tap areas take the touches.
// Main thread only.
#include <string>

#include "engine/base/geometry.h"

namespace eng::ui {
class Widget;
}

namespace zib {

// The document's tree (through the layout look-up) with every widget's
// touch switched off. Given a size, the root takes it (its background
// follows) and its children keep their places, centred in the extra room.
// Null, logged by the look-up, when the document is missing.
eng::ui::Widget* layoutPicture(const std::string& layoutName, const eng::Size& size = {});

}  // namespace zib
