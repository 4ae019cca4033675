// zibfight: the program a user runs. It plays the part of the phone's app
// host: makes one session (the engine over a headless view with the
// simulated Java side, the game launched), then runs its frames with a fixed
// step, replays a session script over them or shows them in a window, and
// prints a one-line summary at the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_application.h"
#include "app/game_context.h"
#include "engine/gles/gles_backend.h"
#include "host/java/simulated_java_side.h"
#include "host/options.h"
#include "host/script/script_runner.h"
#include "host/session.h"
#include "host/shots/shots.h"
#include "host/window/window.h"
#include "platform/server_config.h"

namespace {

namespace fs = std::filesystem;

// The simulated Java side, with the settings of --java when given; null (and
// a message) when that file cannot be used.
std::shared_ptr<host::SimulatedJavaSide> makeJavaSide(const std::string& settings) {
    auto side = std::make_shared<host::SimulatedJavaSide>();
    if (!settings.empty() && !side->loadSettings(settings)) {
        std::fprintf(stderr, "zibfight: --java %s: not a readable JSON object of settings\n",
                     settings.c_str());
        return nullptr;
    }
    return side;
}

// The drawing back end, taking the pictures --shot asks for; null with one
// line on stderr when it cannot be made (no EGL or driver).
std::shared_ptr<zibhost::ShotBackend> makeDrawing(const std::vector<zibhost::ShotRequest>& shots,
                                                  const char* why) {
    std::string error;
    std::shared_ptr<eng::GlesBackend> gles = eng::GlesBackend::create(&error);
    if (!gles) {
        std::fprintf(stderr, "zibfight: %s needs the drawing back end: %s\n", why, error.c_str());
        return nullptr;
    }
    return std::make_shared<zibhost::ShotBackend>(std::move(gles), shots, stdout);
}

// What a run that drew pictures reports at its end: 1 when a picture
// could not be written or a frame asked for was never drawn.
int shotsOutcome(const zibhost::ShotBackend* drawing, unsigned long long lastFrame) {
    if (!drawing) return 0;
    int status = drawing->failures() > 0 ? 1 : 0;
    for (long f : drawing->pending()) {
        std::printf("zibfight: --shot frame %ld was not reached (the run ended at frame %llu)\n", f,
                    lastFrame);
        status = 1;
    }
    return status;
}

// A content folder holds the game's packages, at its top or in the folders
// the game searches; anything else (a typo, an unbuilt tree) would run the
// game on nothing. Empty when it is usable, else why not.
std::string contentProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "no such folder";
    constexpr int kDepth = 3;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it.depth() >= kDepth) it.disable_recursion_pending();
        if (it->path().extension() == ".zib" && it->is_regular_file(ec)) return {};
    }
    if (ec) return "cannot be read: " + ec.message();
    return "holds no packages (.zib files); is the content built?";
}

// The whole script, parsed; false (after one line on stderr) when it cannot
// be read or has a bad line.
bool loadScript(const std::string& path, std::vector<zibhost::ScriptStep>& steps) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "zibfight: cannot read script %s\n", path.c_str());
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    std::string error;
    if (!zibhost::parseScript(text, steps, error)) {
        std::fprintf(stderr, "zibfight: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Our lines and the log's (stderr) keep their order in one stream.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    zibhost::Options opts;
    std::string error;
    if (!zibhost::parseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "zibfight: %s\n%s", error.c_str(), zibhost::usage().c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(zibhost::purpose(), stdout);
        std::fputs(zibhost::usage().c_str(), stdout);
        return 0;
    }
    if (!opts.server.empty()) {
        std::string why;
        if (!zib::ServerConfig::normaliseHost(opts.server, why)) {
            std::fprintf(stderr, "zibfight: --server %s: %s\n", opts.server.c_str(), why.c_str());
            return 2;
        }
    }
    if (std::string why = contentProblem(opts.content); !why.empty()) {
        std::fprintf(stderr, "zibfight: --content %s: %s\n", opts.content.c_str(), why.c_str());
        return 2;
    }

    std::vector<zibhost::ShotRequest> shots;
    for (const std::string& text : opts.shots) {
        zibhost::ShotRequest r;
        if (!zibhost::parseShot(text, r, error)) {
            std::fprintf(stderr, "zibfight: %s\n", error.c_str());
            return 2;
        }
        // A frame mode run knows its last frame before it starts.
        if (opts.script.empty() && (!opts.window || opts.framesGiven) &&
            r.frames.back() > opts.frames) {
            std::fprintf(stderr, "zibfight: --shot %s: frame %ld is past the run's last (%ld)\n",
                         text.c_str(), r.frames.back(), opts.frames);
            return 2;
        }
        shots.push_back(std::move(r));
    }
    if (opts.window && !opts.script.empty()) {
        std::fprintf(stderr, "zibfight: --window plays by hand; it does not replay a --script\n");
        return 2;
    }
    std::vector<zibhost::ScriptStep> steps;
    if (!opts.script.empty() && !loadScript(opts.script, steps)) return 2;

    std::shared_ptr<host::SimulatedJavaSide> side = makeJavaSide(opts.java);
    if (!side) return 2;

    std::shared_ptr<zibhost::ShotBackend> drawing;
    if (!shots.empty() || opts.window || zibhost::hasShotSteps(steps)) {
        const char* why = opts.window      ? "--window"
                          : !shots.empty() ? "--shot"
                                           : "the script's shot step";
        drawing = makeDrawing(shots, why);
        if (!drawing) return 2;
    }

    zibhost::SessionSetup setup;
    setup.frameWidth = opts.frameWidth;
    setup.frameHeight = opts.frameHeight;
    setup.content = opts.content;
    setup.writable = opts.writable;
    setup.seed = opts.seed;
    setup.realtime = opts.realtime;
    setup.server = opts.server;
    setup.javaSide = side;
    setup.backend = drawing;
    setup.keepLog = !opts.script.empty();
    zibhost::Session session(setup);
    session.launch();

    int status = 0;
    if (opts.window) {
        zibhost::WindowRun run;
        run.frames = opts.framesGiven ? opts.frames : -1;
        run.step = [&session] { session.step(); };
        status = zibhost::runWindow(session.engine(), drawing->backend(), run);
    } else if (!opts.script.empty()) {
        zibhost::ScriptHooks hooks;
        hooks.openPanel = [](int id, const std::string& param) {
            return zib::GameContext::openPanel(id, param, -1, nullptr, true) != nullptr;
        };
        if (drawing) {
            hooks.shot = [&drawing](const std::string& file, std::string& why) {
                return zibhost::writeShot(drawing->backend(), file, why);
            };
        }
        status = zibhost::runScript(session, steps, stdout, hooks) > 0 ? 1 : 0;
    } else {
        session.step(opts.frames);
    }
    session.finish();

    if (!GameApplication::startFailure().empty()) {
        std::fprintf(stderr, "zibfight: %s\n", GameApplication::startFailure().c_str());
        return 2;
    }
    eng::Engine& engine = session.engine();
    const auto frames = static_cast<unsigned long long>(engine.frameCount());
    std::printf("zibfight: %llu frames, %.2f s of game time, frame %dx%d, content %s%s%s\n", frames,
                engine.totalTime(), opts.frameWidth, opts.frameHeight, opts.content.c_str(),
                opts.script.empty() ? "" : ", script ", opts.script.c_str());
    const int shotStatus = shotsOutcome(drawing.get(), frames);
    return status != 0 ? status : shotStatus;
}
