#pragma once
// The call log of a facility that has no picture (audio, the Java side,
// analytics, HTTP, vibration, preference writes): what it was asked to do, in
// order, with the frame it happened in. Thread-safe.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct CallLogEntry {
    uint64_t seq = 0;
    uint64_t frame = 0;
    std::string channel;
    std::string name;
    std::string args;
};

class CallLog {
public:
    void add(std::string channel, std::string name, std::string args = {});
    std::vector<CallLogEntry> entries() const;
    // Entries of one channel (and, when given, one name).
    std::vector<CallLogEntry> entries(const std::string& channel,
                                      const std::string& name = {}) const;
    size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<CallLogEntry> entries_;
    uint64_t nextSeq_ = 1;
};

// Call logs of facilities that live outside the engine (the analytics
// stand-in), published under their channel so the test harness finds them
// when they are linked. A log stays registered until unregistered; it must
// outlive its registration. Thread-safe.
void registerCallLog(const std::string& channel, const CallLog* log);
void unregisterCallLog(const std::string& channel, const CallLog* log);
// Null when nothing is registered under the channel.
const CallLog* findCallLog(const std::string& channel);

// The number of the frame being run (0 before the first); the engine sets it.
uint64_t currentFrame();
void setCurrentFrame(uint64_t frame);

}  // namespace eng
