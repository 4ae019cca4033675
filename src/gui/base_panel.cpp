#include "gui/base_panel.h"

namespace zib {

bool BasePanel::init() {
    return eng::Node::init();
}

void BasePanel::switchPage(int page) {
    page_ = page;
}

}  // namespace zib
