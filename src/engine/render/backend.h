#pragma once
// Render back ends: they receive each frame's sorted command list. The null
// one draws nothing; the recording one keeps the last list for tests. Both
// run the callbacks of custom commands, so a host runs the same code as its
// tests.
#include <vector>

#include "engine/render/commands.h"
#include "engine/render/gfx.h"

namespace eng {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called once per frame with the commands in drawing order.
    virtual void execute(const std::vector<RenderCommand>& commands) = 0;
};

// Draws nothing. Custom callbacks run, each with the model-view and target
// of its command, into a sink that discards what they ask.
class NullBackend final : public RenderBackend {
public:
    void execute(const std::vector<RenderCommand>& commands) override {
        std::vector<GfxCall> discarded;
        for (const RenderCommand& c : commands) {
            if (c.kind != CommandKind::Custom || !c.callback) continue;
            gfx::ScopedSink sink(&discarded, c);
            c.callback();
            discarded.clear();
        }
    }
};

// Keeps the list; runs each custom command's callback with its gfx calls
// recorded into the kept command's gfxCalls.
class RecordingBackend final : public RenderBackend {
public:
    void execute(const std::vector<RenderCommand>& commands) override {
        last_ = commands;
        for (RenderCommand& c : last_) {
            if (c.kind != CommandKind::Custom || !c.callback) continue;
            {
                gfx::ScopedSink sink(&c.gfxCalls, c);
                c.callback();
            }
            // The kept list must not hold what the callback captured.
            c.callback = nullptr;
        }
        ++frames_;
    }
    // The commands of the last frame drawn, in drawing order.
    const std::vector<RenderCommand>& lastFrame() const { return last_; }
    size_t framesDrawn() const { return frames_; }

private:
    std::vector<RenderCommand> last_;
    size_t frames_ = 0;
};

}  // namespace eng
