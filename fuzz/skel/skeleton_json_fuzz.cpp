// Fuzzes the skeleton JSON reader; whatever it accepts must survive the
// binary round trip and play.
#include <cstdint>
#include <string_view>

#include "fuzz_common.h"
#include "skeleton/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (skel_fuzz::quietLog(), true);
    (void)once;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    skel_fuzz::exercise(skel::JsonReader::read(text, skel_fuzz::fixtureAtlas(), 1));
    skel_fuzz::exercise(skel::JsonReader::read(text, nullptr, 2));
    return 0;
}
