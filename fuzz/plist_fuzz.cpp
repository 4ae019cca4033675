// Property lists (the content tables, frame sheets, "gameConfig.xml"):
// whatever parses is written, the writing parses again, and writing that
// gives the same text. A document that does not parse says why.
#include <string>

#include "engine/format/plist.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zib_fuzz::quietLog();
    const std::string_view bytes = zib_fuzz::bytesOf(data, size);
    (void)eng::plist::readDictionary(bytes, "fuzz.plist");
    std::string error;
    auto value = eng::plist::parse(bytes, &error);
    if (!value) {
        zib_fuzz::check(!error.empty());
        return 0;
    }
    const std::string written = eng::plist::write(*value);
    auto again = eng::plist::parse(written, &error);
    zib_fuzz::check(again.has_value());
    zib_fuzz::check(eng::plist::write(*again) == written);
    return 0;
}
