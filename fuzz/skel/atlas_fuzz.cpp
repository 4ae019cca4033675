// Fuzzes the atlas text parser and the page-name listing.
#include <cstdint>
#include <string_view>

#include "fuzz_common.h"
#include "skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs quietLog while the static is initialized, so it happens on the
    // first input only.
    static bool once = (skel_fuzz::quietLog(), true);
    (void)once;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto names = skel::atlasPageNames(text);
    if (names.size() > 256) __builtin_trap();
    for (const auto& n : names)
        if (n.size() > 255) __builtin_trap();
    auto atlas = skel::Atlas::parse(text, {});
    // parse may give back no atlas for bad text; the page check applies to an accepted atlas only.
    if (atlas)
        for (const auto& r : atlas->regions())
            if (!r.page) __builtin_trap();
    return 0;
}
