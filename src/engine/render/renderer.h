#pragma once
// Collects the commands nodes emit during a visit and, at the end of the
// frame, sorts them and hands them to the back end.
//
// Sorting: the commands between a TargetBegin and its TargetEnd form a
// nested group, and so do those between a StencilBegin and its StencilEnd.
// Each group is stably sorted by global z on its own, and the whole group
// keeps the place of its begin command in the enclosing list, so commands
// drawn into a target never leave it however low their global z.
#include <cstdint>
#include <vector>

#include "engine/render/commands.h"

namespace eng {

class RenderBackend;

class Renderer {
public:
    // Appends a command; its emission order is set here, and so are the
    // target being drawn into (when the command names none) and the
    // stencil-mask mark while a mask is drawn.
    void emit(RenderCommand command);
    size_t pendingCount() const { return commands_.size(); }

    // The render target commands go to (0: the screen). Render targets push
    // their id between their begin and end commands.
    void pushTarget(uint32_t targetId) { targets_.push_back(targetId); }
    void popTarget() {
        if (!targets_.empty()) targets_.pop_back();
    }
    uint32_t currentTarget() const { return targets_.empty() ? 0 : targets_.back(); }

    // Commands emitted between these are marked as drawing a stencil mask.
    void beginStencilMask() { ++maskDepth_; }
    void endStencilMask() {
        if (maskDepth_ > 0) --maskDepth_;
    }

    // Sorts the collected commands, hands them to the back end (when given)
    // and starts a new, empty list. An unclosed group is closed at the end
    // with one log line.
    void flush(RenderBackend* backend);

    // The sorted order of a list, as flush hands it on (tests of the rule).
    static std::vector<RenderCommand> sorted(std::vector<RenderCommand> commands);

private:
    std::vector<RenderCommand> commands_;
    uint64_t nextOrder_ = 0;
    std::vector<uint32_t> targets_;
    int maskDepth_ = 0;
};

}  // namespace eng
