#pragma once
// One drawn frame's commands in drawing order, with the questions tests ask
// of them: what a node drew, which nodes a program drew, the texts shown.
// The commands name their nodes by address only: ask about nodes while they
// live (the frame's nodes usually do).
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/commands.h"

namespace eng {
class Node;
class ShaderProgram;
}  // namespace eng

namespace eng_testing {

class DrawList : public std::vector<eng::RenderCommand> {
public:
    DrawList() = default;
    explicit DrawList(std::vector<eng::RenderCommand> commands)
        : std::vector<eng::RenderCommand>(std::move(commands)) {}

    // The commands the node emitted itself.
    std::vector<eng::RenderCommand> of(const eng::Node* node) const;
    // The commands of the node and of every node under it (protected
    // children and a pane's content included).
    std::vector<eng::RenderCommand> under(const eng::Node* node) const;

    // Commands that name the program (by id; -1: the default program).
    std::vector<eng::RenderCommand> withProgram(int programId) const;
    std::vector<eng::RenderCommand> withProgram(const eng::ShaderProgram* program) const;
    // The nodes that drew with the program, each once, in drawing order.
    std::vector<const eng::Node*> nodesWithProgram(const eng::ShaderProgram* program) const;
    // The node drew something, and every command of its own names the program.
    bool drawnWithProgram(const eng::Node* node, const eng::ShaderProgram* program) const;

    // The texts labels drew, in drawing order.
    std::vector<std::string> texts() const;
    // Some drawn text contains the given one.
    bool showsText(std::string_view text) const;
    // The sprite frames shown, in drawing order.
    std::vector<std::string> frames() const;
};

}  // namespace eng_testing
