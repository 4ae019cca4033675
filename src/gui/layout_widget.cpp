#include "gui/layout_widget.h"

#include "engine/base/log.h"

namespace zib::layout {

void missing(const std::string& layout, const std::string& widget) {
    ENG_LOGW("layout", "%s has no \"%s\"", layout.c_str(), widget.c_str());
}

}  // namespace zib::layout
