/*
 * Turns the argument list into an Options record in one left-to-right pass, then settles the
 * writable folder. Only the form of a value is judged here: whether the content folder holds
 * packages, a script parses or a shot names a reachable frame is left to main, which looks at
 * those after parseOptions returns true. The help text is kept beside the parser by hand, so a new
 * switch needs a branch in the loop and a line in usage().
 */
#include "host/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace zibhost {
namespace {

// The whole text must be the number: "12x" fails because from_chars stops at the x, before the
// end. Empty text, a leading space or plus sign, and a value too large for T fail too. A failed
// call can still have changed out, as "12x" stores 12.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// Trailing slashes are dropped from a copy first, so "/a/files/" passes. The first "/files" must
// also be the last: "/files/x/files" fails, since find gives 0 where 8 is needed, and so does
// "/filesystem/files".
bool endsWithFiles(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p.size() >= 6 && p.compare(p.size() - 6, 6, "/files") == 0 &&
           p.find("/files") == p.size() - 6;
}

}  // namespace

const char* purpose() {
    return "zibfight: plays the game headless over a content folder, for a number of frames "
           "or by a session script\n";
}

// The 600 and 1280x720 written here repeat the initialisers in Options and must change with them;
// only the content default is read from the code.
std::string usage() {
    return std::string("usage: zibfight --data DIR [options]\n") +
           "  --frames N          frames to run without a script (default 600)\n"
           "  --frame-size WxH    frame size in pixels (default 1280x720)\n"
           "  --content DIR       the content folder (default " +
           defaultContent() +
           ")\n"
           "  --data DIR          data folder; the writable folder is DIR/files\n"
           "  --writable DIR      the writable folder itself (instead of --data); must end\n"
           "                      in /files\n"
           "  --seed N            seed of the engine's random source\n"
           "  --realtime          pace frames to the wall clock and read the system clock\n"
           "  --script FILE       replay a session script (waits, touches, keys, java\n"
           "                      callbacks, checks, shots); exits 1 when a check fails\n"
           "  --server URL        the game server (https, or http to a loopback host);\n"
           "                      overrides the host of server.json\n"
           "  --java FILE         settings of the simulated Java side (JSON): the login's\n"
           "                      account id, the age, device id, SIM kind, payment and\n"
           "                      advert results, the signatures each method offers\n"
           "  --shot FILE@N[,N..] write PNG pictures of frames N (counted from 1); with\n"
           "                      several frames each file is FILE with -N before .png\n"
           "  --window            show the game in a window of the frame size (mouse as\n"
           "                      touches, Escape as the back key); with --frames N it\n"
           "                      stops after frame N and stays open until closed\n"
           "  --help              this text\n";
}

const char* defaultContent() {
#ifdef ZIB_DEFAULT_CONTENT
    // The macro has to expand to a string literal, quotes included.
    return ZIB_DEFAULT_CONTENT;
#else
    return "content";
#endif
}

// When an option is repeated the last value wins, except --shot, which adds to a list. After a
// false return opts may be partly filled.
bool parseOptions(int argc, char** argv, Options& opts, std::string& error) {
    std::string data;
    opts.content = defaultContent();
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Captures i by reference, so taking a value also steps the loop past it. The next word is
        // taken whatever it looks like, even one starting with "--".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            opts.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseNumber(v, opts.frames) || opts.frames < 0) {
                error = "--frames wants a count, got '" + std::string(v) + "'";
                return false;
            }
            opts.framesGiven = true;
        } else if (a == "--frame-size") {
            if (!value(v)) return false;
            // For "1280x720" x is 4, giving "1280" and "720". A second x or a missing side makes
            // parseNumber fail.
            size_t x = v.find('x');
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), opts.frameWidth) ||
                !parseNumber(v.substr(x + 1), opts.frameHeight) || opts.frameWidth <= 0 ||
                opts.frameHeight <= 0) {
                error = "--frame-size wants WxH, got '" + std::string(v) + "'";
                return false;
            }
        } else if (a == "--content") {
            if (!value(v)) return false;
            opts.content = v;
        } else if (a == "--data") {
            if (!value(v)) return false;
            data = v;
        } else if (a == "--writable") {
            if (!value(v)) return false;
            opts.writable = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Parsed into a local so that opts.seed stays empty unless a valid seed was given;
            // being unsigned, it refuses "-1".
            uint32_t s = 0;
            if (!parseNumber(v, s)) {
                error = "--seed wants a number, got '" + std::string(v) + "'";
                return false;
            }
            opts.seed = s;
        } else if (a == "--script") {
            if (!value(v)) return false;
            opts.script = v;
        } else if (a == "--server") {
            if (!value(v)) return false;
            opts.server = v;
        } else if (a == "--java") {
            if (!value(v)) return false;
            opts.java = v;
        } else if (a == "--shot") {
            if (!value(v)) return false;
            opts.shots.emplace_back(v);
        } else if (a == "--window") {
            opts.window = true;
        } else if (a == "--realtime") {
            opts.realtime = true;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    // --writable wins over --data in whichever order they came. "--data /tmp/a" gives
    // "/tmp/a/files", while "--data /x/files" gives "/x/files/files", which the check below
    // refuses.
    if (opts.writable.empty() && !data.empty()) opts.writable = data + "/files";
    // Lets --help stand alone without a folder.
    if (opts.writable.empty() && !opts.help) {
        error = "give --data DIR or --writable DIR";
        return false;
    }
    if (!opts.writable.empty() && !endsWithFiles(opts.writable)) {
        // The save databases go beside this folder, found by cutting at "/files".
        error = "--writable must end in /files and hold it once, got '" + opts.writable + "'";
        return false;
    }
    return true;
}

}  // namespace zibhost
