/*
 * Runs OpenSSL's one-shot EVP digest over the text and spells the 16 result bytes as 32
 * hexadecimal digits.
 */
#include "platform/md5.h"

#include <openssl/evp.h>

#include "engine/base/log.h"

namespace zib {

std::string md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1 ||
        size != 16) {
        ENG_LOGE("md5", "the digest could not be computed");
        return {};
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned int i = 0; i < size; ++i) {
        // High nibble first, so the byte 0x4f becomes "4f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace zib
