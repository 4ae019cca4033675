#pragma once
// The page key of the save archives: a build setting (ZIB_SAVE_PAGE_KEY),
// the same for every archive because the stored files rely on it. Nothing
// may log, show or store it.
#include <string>

namespace zib {

// Built on first use; valid for the life of the process.
const std::string& savePageKey();

}  // namespace zib
