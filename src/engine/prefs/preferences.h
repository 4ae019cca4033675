#pragma once
// The key-value preferences store: typed values in one JSON object in
// "<writable>/prefs.json", read on first use and written by flush().
// Main thread only.
#include <string>
#include <string_view>

#include "engine/base/call_log.h"
#include "engine/base/value.h"

namespace eng {

class Preferences {
public:
    explicit Preferences(std::string filePath);

    int getInt(std::string_view key, int def = 0);
    bool getBool(std::string_view key, bool def = false);
    float getFloat(std::string_view key, float def = 0.0f);
    double getDouble(std::string_view key, double def = 0.0);
    std::string getString(std::string_view key, std::string_view def = {});
    bool contains(std::string_view key);

    void setInt(std::string_view key, int v);
    void setBool(std::string_view key, bool v);
    void setFloat(std::string_view key, float v);
    void setDouble(std::string_view key, double v);
    void setString(std::string_view key, std::string_view v);
    void remove(std::string_view key);

    // Writes the file atomically when something changed since the last
    // flush; true when the file holds the current values.
    bool flush();

    const std::string& filePath() const { return path_; }
    // Every set and remove, and every flush that wrote the file, for tests.
    CallLog& callLog() { return log_; }

private:
    void load();
    void put(std::string_view key, Value v);

    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    ValueMap values_;
    CallLog log_;
};

}  // namespace eng
