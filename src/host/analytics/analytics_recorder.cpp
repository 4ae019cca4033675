/*
 * Keeps the analytics calls in memory and, when a path is set, mirrors them as JSON lines in a
 * file. Callers build the argument text with JsonArgs and hand it to record, which numbers the
 * call, writes the line and then adds to the log. One mutex guards the file, the counter and the
 * device id, and the methods that take it must not call each other while holding it.
 */
#include "host/analytics/analytics_recorder.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"

namespace tdga {

Recorder& Recorder::instance() {
    static Recorder recorder;
    return recorder;
}

// Published so the test harness can read the calls without knowing this
// library.
Recorder::Recorder() {
    // The registry gets the address of log_, so the destructor has to unregister it before the
    // member goes away.
    eng::registerCallLog(kChannel, &log_);
}

Recorder::~Recorder() {
    eng::unregisterCallLog(kChannel, &log_);
    if (file_) std::fclose(file_);
}

bool Recorder::setLogPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old file is closed before the new one is opened, so a failed open leaves no file and an
    // empty path, not the previous log.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code overload does not throw; a folder that could not be made shows up as the
    // failed fopen below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        ENG_LOGW("analytics", "cannot write %s", path.c_str());
        return false;
    }
    path_ = path;
    return true;
}

std::string Recorder::deviceId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return deviceId_;
}

void Recorder::setDeviceId(std::string id) {
    std::lock_guard<std::mutex> lock(mutex_);
    deviceId_ = std::move(id);
}

void Recorder::reset() {
    // Has to run before the lock is taken: setLogPath locks the same non-recursive mutex.
    setLogPath("");
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
    seq_ = 0;
    deviceId_ = kDefaultDeviceId;
}

void Recorder::record(std::string_view call, std::string args) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts even without a file, so a file opened after three calls starts at seq 4.
    ++seq_;
    if (file_) {
        // Flushed per line, so the file is whole up to the last call even if
        // the process dies.
        const std::string line = "{\"seq\":" + std::to_string(seq_) +
                                 ",\"frame\":" + std::to_string(eng::currentFrame()) +
                                 ",\"call\":" + JsonArgs::quote(call) + ",\"args\":" + args + "}\n";
        std::fputs(line.c_str(), file_);
        std::fflush(file_);
    }
    log_.add(kChannel, std::string(call), std::move(args));
}

std::string JsonArgs::quote(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void JsonArgs::key(std::string_view k) {
    // body_ holds the members without braces, so an empty body means that this is the first member
    // and needs no comma.
    if (!body_.empty()) body_ += ',';
    body_ += quote(k);
    body_ += ':';
}

JsonArgs& JsonArgs::add(std::string_view k, std::string_view text) {
    key(k);
    body_ += quote(text);
    return *this;
}

JsonArgs& JsonArgs::add(std::string_view k, double number) {
    key(k);
    // JSON has no infinities or NaN: those are written as 0.
    if (!std::isfinite(number)) number = 0;
    char buf[32];
    // to_chars ignores the locale and writes the shortest text that reads back as the same double:
    // 6.0 gives 6, 0.5 gives 0.5.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    body_.append(buf, ec == std::errc() ? end : buf);
    return *this;
}

JsonArgs& JsonArgs::add(std::string_view k, int number) {
    key(k);
    body_ += std::to_string(number);
    return *this;
}

JsonArgs& JsonArgs::add(std::string_view k, const std::map<std::string, std::string>& texts) {
    key(k);
    body_ += '{';
    bool first = true;
    // std::map iterates in key order, so equal maps give equal text; an empty one gives {}.
    for (const auto& [name, value] : texts) {
        if (!first) body_ += ',';
        first = false;
        body_ += quote(name) + ":" + quote(value);
    }
    body_ += '}';
    return *this;
}

}  // namespace tdga
