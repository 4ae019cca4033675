/*
 * Builds a layout's tree, switches touch off in each widget of it and, given a usable size, shifts
 * the root's direct children so that they stay centred.
 */
#include "gui/layout_picture.h"

#include <vector>

#include "app/layout_lookup.h"
#include "engine/ui/widget.h"

namespace zib {
namespace {

void untouchable(eng::Node* node) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(node)) w->setTouchEnabled(false);
    for (eng::Node* child : node->children()) untouchable(child);
}

}  // namespace

eng::ui::Widget* layoutPicture(const std::string& layoutName, const eng::Size& size) {
    eng::ui::Widget* root = zccs::getCCSUICfg(layoutName);
    if (!root) return nullptr;
    untouchable(root);
    if (!(size.width > 0) || !(size.height > 0)) return root;
    // The shift comes from the root's old size, so it is worked out before setContentSize: a
    // 960-wide root asked for 1136 moves its children right by 88.
    const float dx = (size.width - root->contentSize().width) / 2;
    const float dy = (size.height - root->contentSize().height) / 2;
    const std::vector<eng::Node*> children = root->children();
    for (eng::Node* child : children)
        child->setPosition(child->position().x + dx, child->position().y + dy);
    root->setContentSize(size);
    return root;
}

}  // namespace zib
