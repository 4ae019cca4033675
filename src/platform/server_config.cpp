/*
 * Builds the game server settings by laying JSON documents over the defaults. load applies the
 * shipped document first and the writable one second, and apply overwrites only the members a
 * document holds as text, so the later document wins member by member. A host must also pass
 * normaliseHost; a refused one leaves the earlier host standing.
 */
#include "platform/server_config.h"

#include <vector>

#include <rapidjson/document.h>

#include "engine/base/log.h"
#include "engine/format/json.h"
#include "engine/net/form.h"
#include "engine/platform/files.h"

namespace zib {
namespace {

constexpr const char* kTag = "server";

}  // namespace

// One shared object, built with the defaults on first use. load fills a separate object and leaves
// this one alone.
ServerConfig& ServerConfig::current() {
    static ServerConfig config;
    return config;
}

std::optional<std::string> ServerConfig::normaliseHost(std::string_view url, std::string& error) {
    auto parts = eng::net::splitUrl(url);
    if (!parts) {
        error = "not a URL";
        return std::nullopt;
    }
    if (parts->scheme != "http" && parts->scheme != "https") {
        error = "only http and https are spoken";
        return std::nullopt;
    }
    if (!parts->query.empty() || url.find('#') != std::string_view::npos) {
        error = "a server URL has no query or fragment";
        return std::nullopt;
    }
    if (parts->scheme == "http" && !eng::net::isLoopbackHost(parts->host)) {
        error = "plain http only to a loopback host (127.0.0.1, ::1, localhost)";
        return std::nullopt;
    }
    // Every trailing slash is dropped, so spellings that differ only there are stored alike; a
    // path before them stays.
    std::string out(url);
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

bool ServerConfig::setHost(std::string_view url) {
    std::string error;
    auto normal = normaliseHost(url, error);
    if (!normal) {
        ENG_LOGW(kTag, "game server '%.*s' refused: %s", static_cast<int>(url.size()), url.data(),
                 error.c_str());
        return false;
    }
    host = *normal;
    return true;
}

bool ServerConfig::apply(std::string_view json, std::string_view nameForLog) {
    rapidjson::Document doc;
    if (!eng::json::parse(json, doc, eng::json::kMaxSettingsBytes) || !doc.IsObject()) {
        ENG_LOGW(kTag, "%.*s is not a JSON object; ignored", static_cast<int>(nameForLog.size()),
                 nameForLog.data());
        return false;
    }
    // Only member names reach the log, never a value: "key" is a secret.
    auto text = [&](const char* name, std::string& out) {
        // False means that out was not touched, which is how a missing or mistyped member keeps
        // its earlier value.
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd()) return false;
        if (!it->value.IsString()) {
            ENG_LOGW(kTag, "%.*s: \"%s\" is not a text; ignored",
                     static_cast<int>(nameForLog.size()), nameForLog.data(), name);
            return false;
        }
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    };
    std::string h;
    // An empty text skips the URL check and clears the host, so the writable document can undo a
    // shipped one.
    if (text("host", h)) {
        if (h.empty())
            host.clear();
        else
            setHost(h);
    }
    text("key", key);
    // An empty "db" text also sets the flag, and useOptionDb then leaves db empty.
    if (text("db", db)) dbFromDocument = true;
    // True says only that the document was an object; single members may still have been refused.
    return true;
}

void ServerConfig::useOptionDb(const std::string& optionDb) {
    if (!dbFromDocument) db = optionDb;
}

ServerConfig ServerConfig::load(const eng::Files& files) {
    ServerConfig config;
    std::vector<std::string> paths;
    std::string shipped = files.fullPathFor(kDocument);
    if (!shipped.empty()) paths.push_back(shipped);
    std::string local = files.writableFile(kDocument);
    // When both lookups give the same path, the file is applied once.
    if (local != shipped && eng::Files::fileExists(local)) paths.push_back(local);
    for (const std::string& path : paths) {
        auto text = eng::Files::readFile(path);
        if (!text) {
            ENG_LOGW(kTag, "%s could not be read; ignored", path.c_str());
            // An unreadable document does not stop the next one from being applied.
            continue;
        }
        config.apply(*text, path);
    }
    return config;
}

}  // namespace zib
