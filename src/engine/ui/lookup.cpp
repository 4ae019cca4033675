/*
 * Searches a node tree with one recursive pre-order helper; the name and tag look-ups differ only
 * in the test they hand it, and the walk stops at the first hit.
 */
#include "engine/ui/lookup.h"

#include <functional>

namespace eng::ui {
namespace {

Node* preOrder(Node* node, const std::function<bool(const Node*)>& match) {
    if (!node) return nullptr;
    if (match(node)) return node;
    for (Node* child : node->children())
        if (Node* hit = preOrder(child, match)) return hit;
    return nullptr;
}

}  // namespace

Node* findByName(Node* root, const std::string& name) {
    return preOrder(root, [&](const Node* n) { return n->name() == name; });
}

Node* findByTag(Node* root, int tag) {
    return preOrder(root, [&](const Node* n) { return n->tag() == tag; });
}

}  // namespace eng::ui
