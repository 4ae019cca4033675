#pragma once
// Look-ups in a widget tree by name or tag: the root itself first, then its
// descendants depth-first in child order (pre-order); the first match wins.
// They follow children(), so they descend into a pane's content and skip
// protected children. Scoped to any subtree: layouts reuse names in
// different groups, and the group to search in picks the right one.
#include <string>

#include "engine/core/node.h"

namespace eng::ui {

// Null when root is null or nothing matches.
Node* findByName(Node* root, const std::string& name);
Node* findByTag(Node* root, int tag);

// The first match, cast: null when it is not a T (the search does not go on
// to a later node of that name).
template <typename T>
T* findByName(Node* root, const std::string& name) {
    return dynamic_cast<T*>(findByName(root, name));
}
template <typename T>
T* findByTag(Node* root, int tag) {
    return dynamic_cast<T*>(findByTag(root, tag));
}

}  // namespace eng::ui
