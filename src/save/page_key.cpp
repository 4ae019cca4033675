#include "save/page_key.h"

// The build passes the key as character codes to this file alone.
#ifndef ZIB_SAVE_PAGE_KEY_BYTES
#error "ZIB_SAVE_PAGE_KEY_BYTES must come from the build (src/CMakeLists.txt)"
#endif

namespace zib {

const std::string& savePageKey() {
    static const std::string key = [] {
        static const char bytes[] = {ZIB_SAVE_PAGE_KEY_BYTES 0};
        return std::string(bytes, sizeof(bytes) - 1);
    }();
    return key;
}

}  // namespace zib
