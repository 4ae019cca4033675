#pragma once
// Builds widget trees from layout documents (".ExportJson"), given as text
// (the game keeps them in its content store, not as files). The subset we
// read is written down in content/ui-layout-format.md. Main thread only.
//
// Every call builds a fresh tree. Sheets named in "textures" that are not in
// the frame store yet and can be found as files are added to it; the game
// normally loads them from their packages first. Bad input never crashes:
//  - text that is not JSON, a document that is not an object, or one
//    without a "widgetTree" object gives null and one log line;
//  - an unknown "classname" gives a plain widget with the common options
//    (and its children), with one log line;
//  - a missing picture leaves that picture empty, with one log line;
//  - unknown keys are ignored, and so are ill-typed values (the default
//    stays); layout parameters are read over and not applied.
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace eng::ui {

class LayoutReader {
public:
    // Children deeper than this are left out (one log line).
    static constexpr int kMaxDepth = 64;

    // The autoreleased root widget, or null. `name` only labels log lines.
    static Widget* build(const std::string& name, const std::string& jsonText);
    // The document's "textures" entries in order (empty when there are none
    // or the text is not a JSON object); no log.
    static std::vector<std::string> textureList(const std::string& jsonText);
};

}  // namespace eng::ui
