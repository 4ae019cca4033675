/*
 * Filters one recorded frame by scanning its commands front to back, so the returned lists keep
 * drawing order. Program queries compare ids, with a null program standing for -1, while node
 * queries compare addresses. Only the subtree query walks the live node tree: it gathers the nodes
 * into a set, then tests each command against it.
 */
#include "engine/testing/draw_list.h"

#include <algorithm>
#include <set>

#include "engine/core/node.h"
#include "engine/render/shader.h"
#include "engine/ui/widget.h"

namespace eng_testing {
namespace {

// The set doubles as the visited mark, so a node reached through both children() and
// protectedChildren() is walked once. A null node adds nothing, so under(nullptr) selects no
// command, not even those without a node.
void collect(const eng::Node* node, std::set<const eng::Node*>& out) {
    if (!node || !out.insert(node).second) return;
    for (const eng::Node* child : node->children()) collect(child, out);
    // Widgets keep their renderers (and panes their content) out of children().
    if (const auto* w = dynamic_cast<const eng::ui::Widget*>(node))
        for (const eng::Node* child : w->protectedChildren()) collect(child, out);
}

int idOf(const eng::ShaderProgram* program) {
    return program ? program->id() : -1;
}

}  // namespace

std::vector<eng::RenderCommand> DrawList::of(const eng::Node* node) const {
    std::vector<eng::RenderCommand> out;
    for (const auto& c : *this)
        if (c.node == node) out.push_back(c);
    return out;
}

std::vector<eng::RenderCommand> DrawList::under(const eng::Node* node) const {
    std::set<const eng::Node*> nodes;
    collect(node, nodes);
    std::vector<eng::RenderCommand> out;
    for (const auto& c : *this)
        if (nodes.count(c.node)) out.push_back(c);
    return out;
}

std::vector<eng::RenderCommand> DrawList::withProgram(int programId) const {
    std::vector<eng::RenderCommand> out;
    for (const auto& c : *this)
        if (c.programId == programId) out.push_back(c);
    return out;
}

std::vector<eng::RenderCommand> DrawList::withProgram(const eng::ShaderProgram* program) const {
    return withProgram(idOf(program));
}

std::vector<const eng::Node*> DrawList::nodesWithProgram(const eng::ShaderProgram* program) const {
    std::vector<const eng::Node*> out;
    for (const auto& c : *this) {
        if (c.programId != idOf(program) || !c.node) continue;
        // The search keeps the order of first appearance: draws by A, B, A give A, B.
        if (std::find(out.begin(), out.end(), c.node) == out.end()) out.push_back(c.node);
    }
    return out;
}

bool DrawList::drawnWithProgram(const eng::Node* node, const eng::ShaderProgram* program) const {
    bool drew = false;
    for (const auto& c : *this) {
        if (c.node != node) continue;
        // One command with another program settles the answer; a node without commands must give
        // false too, hence the flag.
        if (c.programId != idOf(program)) return false;
        drew = true;
    }
    return drew;
}

std::vector<std::string> DrawList::texts() const {
    std::vector<std::string> out;
    for (const auto& c : *this)
        if (!c.text.empty()) out.push_back(c.text);
    return out;
}

// An empty query matches as soon as one command carries text, since find() returns 0 for it.
bool DrawList::showsText(std::string_view text) const {
    for (const auto& c : *this)
        if (!c.text.empty() && c.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> DrawList::frames() const {
    std::vector<std::string> out;
    for (const auto& c : *this)
        if (!c.frameName.empty()) out.push_back(c.frameName);
    return out;
}

}  // namespace eng_testing
