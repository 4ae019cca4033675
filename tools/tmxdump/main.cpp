// tmxdump: prints the layers, tile sets and objects of a tile map as JSON,
// exactly as the game will read them, so a content author can check a map
// without starting the game. Diagnostics go to stderr.
//
// Exit status: 0 when the map reads cleanly, 2 when parts of it were skipped
// (listed under "problems"), 1 when it cannot be read at all.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/tmx/tmx_json.h"
#include "engine/tmx/tmx_map.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: tmxdump [--no-cells] [--compact] MAP.tmx\n"
                 "  --no-cells  leave out each layer's gids (flips and counts stay)\n"
                 "  --compact   one line instead of indented JSON\n");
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
            usage();
            return 0;
        } else if (argv[i][0] == '-' || !path.empty()) {
            usage();
            return 1;
        } else {
            path = argv[i];
        }
    }
    if (path.empty()) {
        usage();
        return 1;
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    auto map = eng::tmx::Map::openPath(ec ? path : full.lexically_normal().string());
    if (!map) return 1;
    std::string json = eng::tmx::toJson(*map, options);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    return map->problems().empty() ? 0 : 2;
}
