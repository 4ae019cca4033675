#pragma once
// Packing loose pictures into one sheet picture and describing it as a
// frame-sheet property list (format 2), as the frame store reads it. Used by
// tools/sheetpack for content/. Pictures are placed upright and untrimmed,
// so every frame's offset is {0,0} and its source size its own size.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/format/png.h"

namespace eng::sheet {

struct Input {
    std::string name;  // the frame name ("btn_ok.png")
    png::Picture picture;
};

struct Placed {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // in the sheet, rows top-down
};

struct Packed {
    png::Picture sheet;
    std::vector<Placed> frames;  // in input order
};

// Shelf packing, tallest first, `padding` transparent pixels between
// pictures. Nothing when there is no input, two inputs share a name, a
// picture is malformed, or the sheet would pass maxSide on a side.
std::optional<Packed> pack(const std::vector<Input>& inputs, int padding = 1, int maxSide = 4096,
                           std::string* error = nullptr);

// The format-2 document of a packed sheet whose picture is textureFileName.
ValueMap describe(const Packed& packed, const std::string& textureFileName);

}  // namespace eng::sheet
