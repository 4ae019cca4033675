/*
 * Arranges loose pictures on shelves in one RGBA sheet, then describes the result as a
 * property-list map. pack checks the inputs, fixes the sheet's width from their total area, places
 * them tallest first, and only then allocates the sheet and copies the rows. describe takes the
 * Packed result and turns each placement into a frame entry, so it has to run after pack.
 */
#include "engine/format/sheet_pack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace eng::sheet {
namespace {
// rectText(3, 4, 10, 20) gives "{{3,4},{10,20}}": origin first, then size.
std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}
std::string sizeText(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}
}  // namespace

std::optional<Packed> pack(const std::vector<Input>& inputs, int padding, int maxSide,
                           std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Packed> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (inputs.empty()) return fail("no pictures");
    padding = std::max(0, padding);
    std::set<std::string> names;
    long long area = 0;
    int widest = 0;
    for (const auto& in : inputs) {
        const auto& p = in.picture;
        // The signs are tested before the casts to size_t, which would turn a negative side into a
        // huge number. The exact size match is what keeps the row copies below inside p.rgba.
        if (p.width <= 0 || p.height <= 0 ||
            p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4)
            return fail("picture " + in.name + " is malformed");
        // describe uses the names as map keys, so a repeated one would leave a picture without its
        // own entry.
        if (!names.insert(in.name).second) return fail("two pictures are named " + in.name);
        area += static_cast<long long>(p.width + padding) * (p.height + padding);
        widest = std::max(widest, p.width);
    }
    // Finds the smallest power of two that holds the widest picture and whose square covers the
    // padded area. Three pictures of 30x30 with padding 1 need 3 * 31 * 31 = 2883, so 32 (1024) is
    // too small and 64 (4096) is taken.
    int width = 1;
    while (width < widest || static_cast<long long>(width) * width < area) width *= 2;
    if (width > maxSide) return fail("the sheet would be wider than " + std::to_string(maxSide));

    std::vector<size_t> order(inputs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices and not the inputs, so frames can keep the input order. Being stable, it
    // leaves pictures of equal height in input order and the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return inputs[a].picture.height > inputs[b].picture.height;
    });
    Packed out;
    out.frames.resize(inputs.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const auto& p = inputs[i].picture;
        // Padding to the right of a picture does not count against the edge. In the example above
        // the third picture would start at 62, and 62 + 30 passes 64, so it opens a shelf at y =
        // 31 and the sheet ends up 61 high.
        if (x > 0 && x + p.width > width) {
            x = 0;
            y += shelf + padding;
            shelf = 0;
        }
        out.frames[i] = {inputs[i].name, x, y, p.width, p.height};
        x += p.width + padding;
        shelf = std::max(shelf, p.height);
    }
    int height = y + shelf;
    if (height > maxSide) return fail("the sheet would be taller than " + std::to_string(maxSide));
    out.sheet.width = width;
    out.sheet.height = height;
    // Zero bytes are transparent pixels, so the gaps and unused shelf ends need no further work.
    out.sheet.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto& p = inputs[i].picture;
        const Placed& f = out.frames[i];
        for (int row = 0; row < p.height; ++row) {
            std::memcpy(&out.sheet.rgba[(static_cast<size_t>(f.y + row) * width + f.x) * 4],
                        &p.rgba[static_cast<size_t>(row) * p.width * 4],
                        static_cast<size_t>(p.width) * 4);
        }
    }
    return out;
}

ValueMap describe(const Packed& packed, const std::string& textureFileName) {
    ValueMap doc;
    ValueMap& frames = doc["frames"].map();
    for (const auto& f : packed.frames) {
        ValueMap& e = frames[f.name].map();
        e["frame"] = rectText(f.x, f.y, f.width, f.height);
        // Constants, because pack neither trims nor turns a picture; they would have to change
        // together with it.
        e["offset"] = "{0,0}";
        e["rotated"] = false;
        e["sourceColorRect"] = rectText(0, 0, f.width, f.height);
        e["sourceSize"] = sizeText(f.width, f.height);
    }
    ValueMap& meta = doc["metadata"].map();
    meta["format"] = 2;
    meta["realTextureFileName"] = textureFileName;
    meta["size"] = sizeText(packed.sheet.width, packed.sheet.height);
    meta["textureFileName"] = textureFileName;
    return doc;
}

}  // namespace eng::sheet
