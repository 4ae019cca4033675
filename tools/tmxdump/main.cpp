// tmxdump: prints the layers, tile sets and objects of a tile map as JSON,
// exactly as the game will read them, so a content author can check a map
// without starting the game. Paths are shown relative to the map's folder.
// Diagnostics go to stderr.
//
// Exit status: 0 when the map reads cleanly, 1 when it cannot be read at
// all, 2 on bad usage, 3 when parts of it were skipped (listed under
// "problems").
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/tmx/tmx_json.h"
#include "engine/tmx/tmx_map.h"

namespace {

const char* kPurpose = "tmxdump: prints a tile map (.tmx) as JSON, as the game reads it\n";
const char* kUsage =
    "usage: tmxdump [--no-cells] [--compact] MAP.tmx\n"
    "  --no-cells  leave out each layer's gids (flips and counts stay)\n"
    "  --compact   one line instead of indented JSON\n"
    "  --help      this text\n"
    "exit status: 0 read cleanly, 1 unreadable, 2 bad usage, 3 parts skipped (see\n"
    "\"problems\")\n";

int usageError(const std::string& why) {
    std::fprintf(stderr, "tmxdump: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    eng::tmx::JsonOptions options;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-cells") == 0) {
            options.cells = false;
        } else if (std::strcmp(argv[i], "--compact") == 0) {
            options.pretty = false;
        } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kPurpose, stdout);
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argv[i][0] == '-') {
            return usageError(std::string("unknown option ") + argv[i]);
        } else if (!path.empty()) {
            return usageError("one map at a time");
        } else {
            path = argv[i];
        }
    }
    if (path.empty()) return usageError("no map given");
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string opened = ec ? path : full.lexically_normal().string();
    auto map = eng::tmx::Map::openPath(opened);
    if (!map) return 1;
    options.relativeTo = std::filesystem::path(opened).parent_path().string();
    std::string json = eng::tmx::toJson(*map, options);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    return map->problems().empty() ? 0 : 3;
}
