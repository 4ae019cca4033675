#pragma once
// Command-line options of zibfight.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zibhost {

struct Options {
    long frames = 600;
    int frameWidth = 1280;
    int frameHeight = 720;
    // The writable folder (ending in "/files"); made from --data when given.
    std::string writable;
    // The content folder; the build's own unless --content names another.
    std::string content;
    std::optional<uint32_t> seed;
    bool realtime = false;
    // A session script to replay (see host/script/script_runner.cpp).
    std::string script;
    // The game server's URL; overrides the "host" of server.json.
    std::string server;
    // Settings of the simulated Java side (a JSON object; see
    // host/java/simulated_java_side.h).
    std::string java;
    // --shot FILE@FRAME[,FRAME...], as given (checked by parseShot).
    std::vector<std::string> shots;
    // Show the game in a desktop window.
    bool window = false;
    // --frames was given (a window then stops stepping after that many).
    bool framesGiven = false;
    bool help = false;
};

// Fills opts from argv; false with a message on a bad or missing value.
bool parseOptions(int argc, char** argv, Options& opts, std::string& error);
// One line: what the program is for.
const char* purpose();
// The synopsis and every option.
std::string usage();
// The build's content folder, the default of --content.
const char* defaultContent();

}  // namespace zibhost
