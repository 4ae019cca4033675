#pragma once
// application/x-www-form-urlencoded bodies, and a small URL splitter.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::net {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// name=value pairs joined by '&'. Bytes other than ASCII letters, digits and
// "*-._" are written as %XX (upper-case hex), a space as '+'; UTF-8 text is
// encoded byte by byte.
std::string formEncode(const FormPairs& pairs);
// The reverse; empty when a '%' is not followed by two hex digits.
std::optional<FormPairs> formDecode(std::string_view body);
// One value encoded as formEncode encodes names and values.
std::string formEscape(std::string_view text);

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case; an IPv6 address without brackets
    int port = 0;        // 0 when not given
    std::string path;    // "/" when empty
    std::string query;   // without '?'
};

// scheme://[user@]host[:port][/path][?query][#fragment]; empty when the text
// has no scheme and host, or a bad port.
std::optional<UrlParts> splitUrl(std::string_view url);

// 127.0.0.1, ::1 and localhost (any case).
bool isLoopbackHost(std::string_view host);

}  // namespace eng::net
