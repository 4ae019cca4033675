// Fuzzes the binary skeleton reader; whatever it accepts must survive being
// written and read again, and play.
#include <cstdint>

#include "fuzz_common.h"
#include "skeleton/binary_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (skel_fuzz::quietLog(), true);
    (void)once;
    skel_fuzz::exercise(skel::BinaryReader::read({data, size}, skel_fuzz::fixtureAtlas(), 1));
    skel_fuzz::exercise(skel::BinaryReader::read({data, size}, nullptr, 1));
    return 0;
}
