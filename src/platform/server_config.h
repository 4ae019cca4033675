#pragma once
// Where the game server is and how requests to it are signed. The values are
// settings, never built in: the host and the signing key come from the
// document "server.json" (found through the resource roots, then in the
// writable folder, a later document overriding member by member) and from
// the host program's command line (--server URL); the database name that
// RPCs send comes from the game option "db", which "server.json" overrides.
// The signing key is never logged. Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Files;
}

namespace zib {

struct ServerConfig {
    static constexpr const char* kDocument = "server.json";

    // "scheme://host[:port][/prefix]" without a trailing '/'; empty when no
    // server is configured (every request then fails).
    std::string host;
    // The text shared with the server that signs every RPC; empty when none
    // is configured (RPCs then fail without being sent).
    std::string key;
    // The "db" field of an RPC whose caller names none: the game option "db"
    // ("option.json", see useOptionDb) unless a document names one.
    std::string db;
    // A document set "db": the game option does not replace it.
    bool dbFromDocument = false;

    // The settings in force; NetCall and NetTime read them at each request.
    static ServerConfig& current();

    // Defaults (all empty), then each document that exists. A member of the
    // wrong type or a refused host is logged and skipped.
    static ServerConfig load(const eng::Files& files);
    // Applies one document's members ("host", "key", "db", all texts); false
    // when the text is not a JSON object, and then nothing changes.
    bool apply(std::string_view json, std::string_view nameForLog);
    // The game option "db", read at launch, becomes db unless a document
    // named one.
    void useOptionDb(const std::string& optionDb);
    // Sets host after normaliseHost; false (one log line) when refused.
    bool setHost(std::string_view url);

    // http or https with a host, no query or fragment; plain http only to a
    // loopback host, because every request carries a signature. Returns the
    // URL without trailing '/', or nothing with the reason in error.
    static std::optional<std::string> normaliseHost(std::string_view url, std::string& error);

    // host followed by path ("/tarnoque/...").
    std::string url(std::string_view path) const { return host + std::string(path); }
};

}  // namespace zib
