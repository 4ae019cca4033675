#pragma once
// The analytics SDK stand-in's memory: every SDK call in order, in an
// in-memory call log that tests read (channel "analytics", the call's name,
// its arguments as one JSON object), and, once a log path is set, one JSON line
// per call appended to that file so a person can read what was reported.
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/call_log.h"

namespace tdga {

class Recorder {
public:
    static Recorder& instance();

    // Starts writing to path (truncating it; missing folders are made); an
    // empty path stops writing. False when the file cannot be opened.
    bool setLogPath(const std::string& path);
    const std::string& logPath() const { return path_; }

    const eng::CallLog& log() const { return log_; }
    // The device id the SDK reports.
    std::string deviceId() const;
    void setDeviceId(std::string id);

    // Forgets every call, stops the file and restores the default device id;
    // for tests.
    void reset();

    // Records one call; args is a JSON object's text.
    void record(std::string_view call, std::string args);

    static constexpr const char* kChannel = "analytics";
    static constexpr const char* kDefaultDeviceId = "zibfight-device-0001";

private:
    Recorder();
    ~Recorder();

    mutable std::mutex mutex_;
    eng::CallLog log_;
    std::string path_;
    FILE* file_ = nullptr;
    // Calls since the last reset; numbers the file's lines.
    uint64_t seq_ = 0;
    std::string deviceId_ = kDefaultDeviceId;
};

// Builds the JSON object of a call's arguments, members in the order added.
class JsonArgs {
public:
    JsonArgs& add(std::string_view key, std::string_view text);
    JsonArgs& add(std::string_view key, const char* text) {
        return add(key, std::string_view(text));
    }
    JsonArgs& add(std::string_view key, double number);
    JsonArgs& add(std::string_view key, int number);
    JsonArgs& add(std::string_view key, const std::map<std::string, std::string>& texts);
    std::string str() const { return "{" + body_ + "}"; }

    // text as a JSON string (quoted, escaped).
    static std::string quote(std::string_view text);

private:
    void key(std::string_view k);
    std::string body_;
};

}  // namespace tdga
