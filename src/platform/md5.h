#pragma once
// MD5 digests (RFC 1321) as the game server's request signatures use them.
#include <string>
#include <string_view>

namespace zib {

// The digest of text as 32 lower-case hexadecimal digits; empty (and one log
// line) when the digest cannot be computed.
std::string md5Hex(std::string_view text);

}  // namespace zib
