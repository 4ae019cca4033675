#pragma once
// What a person sees of a node, for scripted sessions and tests: where a tap
// lands on it and the text it shows.
#include <string>

#include "engine/base/geometry.h"

namespace eng {
class Node;
}

namespace eng::ui {

// The middle of a widget's hit rect when it has one, else of the node's
// content rect (its position for a node of no size), in world space.
Vec2 tapPoint(const Node& node);
// The text a node shows: a text widget's, a label's, a button's title, a
// text input's or a character-map label's. Empty for other nodes.
std::string textOf(const Node* node);

}  // namespace eng::ui
