#pragma once
// Preference keys of the open archive, and the two text conversions the save
// data adds to the zib::to_string family.
#include <string>

namespace zib {

// [the account id when withAccount and multyAccount are on] + name
// + [the decimal archive number when withArchive] (SaveContext).
std::string wrapUserkey(const char* name, bool withArchive, bool withAccount);
std::string wrapUserkey(const std::string& name, bool withArchive, bool withAccount);

// "1" or "0".
std::string to_string(bool b);
// Decimal.
std::string to_string(unsigned int u);

}  // namespace zib
