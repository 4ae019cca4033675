/*
 * Hangs a panel's freshly built layout under a parent node and logs what a layout lacks; when the
 * build fails it returns before the parent is touched, so the panel simply stays empty.
 */
#include "gui/layout_widget.h"

#include "app/layout_lookup.h"
#include "engine/base/log.h"
#include "engine/ui/widget.h"

namespace zib::layout {

void missing(const std::string& layout, const std::string& widget) {
    ENG_LOGW("layout", "%s has no \"%s\"", layout.c_str(), widget.c_str());
}

eng::ui::Widget* attach(eng::Node* parent, const std::string& document, int panelId) {
    eng::ui::Widget* root = zccs::getCCSUICfg(document);
    if (!root) {
        ENG_LOGW("panel", "panel %d: %s cannot be built", panelId, document.c_str());
        return nullptr;
    }
    root->setTouchEnabled(false);
    parent->addChild(root);
    return root;
}

}  // namespace zib::layout
