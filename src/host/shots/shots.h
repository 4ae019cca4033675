#pragma once
// Pictures of chosen frames (zibfight --shot FILE@FRAME[,FRAME...]) and of
// the moment a script says so (the script step "shot FILE"), written as PNG
// from the drawing back end.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/backend.h"

namespace eng {
class GlesBackend;
}

namespace zibhost {

struct ShotRequest {
    std::string file;
    std::vector<long> frames;  // ascending, each at least 1
};

// Reads "FILE@N[,N...]"; false with a message for a missing file name, a
// frame that is not a whole number from 1 to 1e9, or an empty list.
bool parseShot(std::string_view text, ShotRequest& out, std::string& error);
// Where a frame's picture goes: FILE itself for a single frame, otherwise
// FILE with "-N" before its ".png" (or at its end).
std::string shotFile(const ShotRequest& request, long frame);

// Writes the back end's last frame as a PNG; false with a message.
bool writeShot(eng::GlesBackend& backend, const std::string& file, std::string& error);

// The drawing back end, taking the requested pictures after the frames they
// name. Frames are counted by what it draws, as the engine counts them.
class ShotBackend final : public eng::RenderBackend {
public:
    ShotBackend(std::shared_ptr<eng::GlesBackend> backend, const std::vector<ShotRequest>& shots,
                std::FILE* out);
    void execute(const std::vector<eng::RenderCommand>& commands) override;

    eng::GlesBackend& backend() { return *backend_; }
    // Pictures that could not be written so far.
    int failures() const { return failures_; }
    // The frames asked for but not drawn yet (a run that ends early).
    std::vector<long> pending() const;

private:
    std::shared_ptr<eng::GlesBackend> backend_;
    std::FILE* out_;
    long drawn_ = 0;
    // frame -> the files of that frame
    std::map<long, std::vector<std::string>> due_;
    int failures_ = 0;
};

}  // namespace zibhost
