#pragma once
// Widgets looked up by name in a loaded layout, for the screens that fill
// one: a widget the document lacks (or that is of another kind) is null and
// logged once per look-up with the layout and the widget, so a broken
// document shows as a line in the log and an empty spot on the screen, never
// as a crash. Main thread only.
#include <string>

#include "engine/ui/lookup.h"

namespace eng {
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

namespace zib::layout {

// Logs that the layout (or the screen that loaded it) lacks the widget.
void missing(const std::string& layout, const std::string& widget);

// Loads a panel's layout and adds it under parent, its root letting touches
// through to the widgets; null, logged with the panel's id, when the
// document cannot be built (the panel then shows nothing of it).
eng::ui::Widget* attach(eng::Node* parent, const std::string& document, int panelId);

// The first widget of that name under root (root itself included), cast to
// T; null, logged, when root is null, nothing matches or the match is no T.
template <class T>
T* find(eng::Node* root, const std::string& layout, const std::string& name) {
    T* widget = eng::ui::findByName<T>(root, name);
    if (!widget) missing(layout, name);
    return widget;
}

}  // namespace zib::layout
