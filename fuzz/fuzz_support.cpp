/*
 * Installs an empty log sink on the first call; later calls do nothing.
 */
#include "fuzz_support.h"

#include "engine/base/log.h"

namespace zib_fuzz {

void quietLog() {
    static const bool once = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)once;
}

}  // namespace zib_fuzz
