#pragma once
// A map as JSON, for content authors: the layers, tile sets and objects
// exactly as the game reads them (object y already measured from the bottom
// edge, properties as text, flip flags apart from the gids), plus the parts
// of the file that were skipped.
#include <string>

namespace eng::tmx {

class Map;

struct JsonOptions {
    // Write every layer's gids, row by row from the top.
    bool cells = true;
    bool pretty = true;
    // A folder: the map's path, the tile sets' picture paths and paths in
    // the problem lines are written relative to it (empty: as read).
    std::string relativeTo;
};

std::string toJson(const Map& map, const JsonOptions& options = {});

}  // namespace eng::tmx
