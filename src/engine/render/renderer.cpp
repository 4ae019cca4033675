#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/backend.h"

namespace eng {

const char* commandKindName(CommandKind kind) {
    switch (kind) {
        case CommandKind::QuadList:
            return "quads";
        case CommandKind::Triangles:
            return "triangles";
        case CommandKind::Lines:
            return "lines";
        case CommandKind::Custom:
            return "custom";
        case CommandKind::TargetBegin:
            return "target-begin";
        case CommandKind::TargetEnd:
            return "target-end";
        case CommandKind::StencilBegin:
            return "stencil-begin";
        case CommandKind::StencilEnd:
            return "stencil-end";
        case CommandKind::Clear:
            return "clear";
    }
    return "?";
}

namespace {

bool opensGroup(CommandKind k) {
    return k == CommandKind::TargetBegin || k == CommandKind::StencilBegin;
}
bool closesGroup(CommandKind k) {
    return k == CommandKind::TargetEnd || k == CommandKind::StencilEnd;
}

// One item of a group: a single command, or a nested group that sorts by
// its begin command's global z.
struct Item {
    float z = 0;
    size_t first = 0;  // index range [first, last) in the source list
    size_t last = 0;
};

// Sorts the group starting at `pos` (after its begin command, if any) up to
// its end command or the list's end; appends the result to out and returns
// the index after the group. Each command of `in` is moved out exactly once.
size_t sortGroup(std::vector<RenderCommand>& in, size_t pos, bool nested,
                 std::vector<RenderCommand>& out, bool& unbalanced) {
    std::vector<Item> items;
    // Each nested group is sorted recursively into a scratch list first.
    std::vector<std::vector<RenderCommand>> groups;
    std::vector<long> groupOf;  // per item: index in groups, or -1
    while (pos < in.size()) {
        RenderCommand& c = in[pos];
        if (closesGroup(c.kind)) {
            if (nested) break;
            // An end without a begin: keep it where it was emitted.
            unbalanced = true;
        }
        if (opensGroup(c.kind)) {
            const float z = c.globalZ;
            std::vector<RenderCommand> g;
            g.push_back(std::move(c));
            size_t next = sortGroup(in, pos + 1, true, g, unbalanced);
            if (next < in.size()) {
                g.push_back(std::move(in[next]));
                ++next;
            } else {
                unbalanced = true;
            }
            items.push_back({z, pos, next});
            groupOf.push_back(static_cast<long>(groups.size()));
            groups.push_back(std::move(g));
            pos = next;
            continue;
        }
        items.push_back({c.globalZ, pos, pos + 1});
        groupOf.push_back(-1);
        ++pos;
    }
    std::vector<size_t> idx(items.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return items[a].z < items[b].z; });
    for (size_t i : idx) {
        if (groupOf[i] >= 0) {
            auto& g = groups[static_cast<size_t>(groupOf[i])];
            for (auto& c : g) out.push_back(std::move(c));
        } else {
            out.push_back(std::move(in[items[i].first]));
        }
    }
    return pos;
}

}  // namespace

void Renderer::emit(RenderCommand command) {
    command.order = nextOrder_++;
    if (command.target == 0) command.target = currentTarget();
    if (maskDepth_ > 0) command.stencilMask = true;
    commands_.push_back(std::move(command));
}

std::vector<RenderCommand> Renderer::sorted(std::vector<RenderCommand> commands) {
    std::vector<RenderCommand> out;
    out.reserve(commands.size());
    bool unbalanced = false;
    sortGroup(commands, 0, false, out, unbalanced);
    if (unbalanced)
        ENG_LOGW("render", "unbalanced target/stencil begin and end in one frame's commands");
    return out;
}

void Renderer::flush(RenderBackend* backend) {
    nextOrder_ = 0;
    if (!targets_.empty() || maskDepth_ != 0) {
        ENG_LOGW("render", "a render target or stencil mask was left open at the end of a frame");
        targets_.clear();
        maskDepth_ = 0;
    }
    if (backend) {
        // The list is handed over in its sorted order; the commands' own
        // storage goes with them, the list's capacity stays for the next
        // frame.
        std::vector<RenderCommand> out;
        out.reserve(commands_.size());
        bool unbalanced = false;
        sortGroup(commands_, 0, false, out, unbalanced);
        if (unbalanced)
            ENG_LOGW("render", "unbalanced target/stencil begin and end in one frame's commands");
        commands_.clear();
        backend->execute(out);
    } else {
        commands_.clear();
    }
}

}  // namespace eng
