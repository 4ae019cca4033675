/*
 * Joins preference keys from SaveContext as it stands at the call, so a key built before an
 * archive switch still names the old archive.
 */
#include "save/user_key.h"

#include "save/save_context.h"

namespace zib {

std::string wrapUserkey(const std::string& name, bool withArchive, bool withAccount) {
    std::string key;
    if (withAccount && SaveContext::multyAccount) key = SaveContext::accountId;
    key += name;
    if (withArchive) key += std::to_string(SaveContext::curSave_);
    return key;
}

// A null name counts as empty, since std::string must not be built from null.
std::string wrapUserkey(const char* name, bool withArchive, bool withAccount) {
    return wrapUserkey(std::string(name ? name : ""), withArchive, withAccount);
}

std::string to_string(bool b) {
    return b ? "1" : "0";
}

std::string to_string(unsigned int u) {
    return std::to_string(u);
}

}  // namespace zib
