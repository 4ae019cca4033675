/*
 * Answers where to tap a node and what text it shows, by testing its concrete type at run time.
 */
#include "engine/ui/node_inspect.h"

#include "engine/core/node.h"
#include "engine/nodes/char_map_label.h"
#include "engine/nodes/label.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/widget.h"

namespace eng::ui {

Vec2 tapPoint(const Node& node) {
    auto* widget = dynamic_cast<const Widget*>(&node);
    // Both rects are in the node's own space: a plain 80 by 40 node gives (40, 20), which is then
    // converted to world space.
    const Rect area =
        widget && widget->hasHitRect() ? widget->hitRect() : Rect(Vec2(0, 0), node.contentSize());
    return node.convertToWorldSpace({area.midX(), area.midY()});
}

// A null node fails each cast and so yields an empty string.
std::string textOf(const Node* node) {
    if (auto* text = dynamic_cast<const Text*>(node)) return text->string();
    if (auto* label = dynamic_cast<const Label*>(node)) return label->string();
    if (auto* button = dynamic_cast<const Button*>(node)) return button->titleText();
    if (auto* input = dynamic_cast<const TextInput*>(node)) return input->string();
    if (auto* chars = dynamic_cast<const CharMapLabel*>(node)) return chars->string();
    return {};
}

}  // namespace eng::ui
