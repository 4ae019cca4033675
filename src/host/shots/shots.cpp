/*
 * Turns --shot arguments into lists of frames and writes those frames as PNG files while a run
 * draws. The ShotBackend constructor files every request in due_ under its frame number; execute
 * then passes each command list to the wrapped back end and looks up whether the frame just drawn
 * is wanted. Failures come back as messages, which execute prints and counts without stopping the
 * run.
 */
#include "host/shots/shots.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "engine/format/png.h"
#include "engine/gles/gles_backend.h"

namespace zibhost {

bool parseShot(std::string_view text, ShotRequest& out, std::string& error) {
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        error = "--shot wants FILE@FRAME[,FRAME...], got '" + std::string(text) + "'";
        return false;
    }
    // From here on out is changed, so after a false return it may hold the file and the frames
    // before the bad item.
    out.file = std::string(text.substr(0, at));
    out.frames.clear();
    std::string_view list = text.substr(at + 1);
    while (true) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        long n = 0;
        // from_chars stops at the first character it cannot use, hence the test of p against the
        // end: "12x" is refused, and so is the empty item after the comma in "1,".
        auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        if (item.empty() || ec != std::errc() || p != item.data() + item.size() || n < 1 ||
            n > 1000000000) {
            error = "--shot " + std::string(text) + ": '" + std::string(item) +
                    "' is no frame number (frames count from 1)";
            return false;
        }
        out.frames.push_back(n);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    // "5,2,5" becomes 2, 5. shotFile relies on this: "a.png@5,5" counts as one frame and keeps its
    // plain name.
    std::sort(out.frames.begin(), out.frames.end());
    out.frames.erase(std::unique(out.frames.begin(), out.frames.end()), out.frames.end());
    return true;
}

std::string shotFile(const ShotRequest& request, long frame) {
    if (request.frames.size() <= 1) return request.file;
    const std::string& f = request.file;
    const std::string n = "-" + std::to_string(frame);
    // With several frames, "out.png" at frame 30 becomes "out-30.png", while "out" becomes
    // "out-30".
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0)
        return f.substr(0, f.size() - 4) + n + ".png";
    return f + n;
}

bool writeShot(eng::GlesBackend& backend, const std::string& file, std::string& error) {
    eng::Image img = backend.readScreen();
    if (!img.hasPixels()) {
        error = "no frame has been drawn yet";
        return false;
    }
    auto bytes = eng::png::encode({img.width(), img.height(), img.rgba()});
    if (!bytes) {
        error = "the picture could not be encoded";
        return false;
    }
    // Written beside, then moved in place: a reader never sees half a file.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            error = "cannot write " + file;
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file;
        std::remove(part.c_str());
        return false;
    }
    return true;
}

ShotBackend::ShotBackend(std::shared_ptr<eng::GlesBackend> backend,
                         const std::vector<ShotRequest>& shots, std::FILE* out)
    : backend_(std::move(backend)), out_(out) {
    for (const ShotRequest& r : shots)
        for (long f : r.frames) due_[f].push_back(shotFile(r, f));
}

void ShotBackend::execute(const std::vector<eng::RenderCommand>& commands) {
    backend_->execute(commands);
    ++drawn_;
    auto it = due_.find(drawn_);
    if (it == due_.end()) return;
    for (const std::string& file : it->second) {
        std::string error;
        if (writeShot(*backend_, file, error)) {
            std::fprintf(out_, "zibfight: frame %ld shot to %s\n", drawn_, file.c_str());
        } else {
            ++failures_;
            std::fprintf(out_, "zibfight: frame %ld not shot: %s\n", drawn_, error.c_str());
        }
    }
    // Erased even when a write failed, so such a frame shows up in failures_ and not in pending.
    due_.erase(it);
}

std::vector<long> ShotBackend::pending() const {
    std::vector<long> out;
    for (const auto& [f, files] : due_) out.push_back(f);
    return out;
}

}  // namespace zibhost
