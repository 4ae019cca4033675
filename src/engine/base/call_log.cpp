/*
 * Keeps one process-wide frame number and a table of logs by channel, and implements the log
 * itself. Each added entry is stamped with its log's own sequence number and the shared frame
 * number. The table and each log have separate mutexes, and no function here holds both at once.
 */
#include "engine/base/call_log.h"

#include <atomic>
#include <map>

namespace eng {
namespace {
std::atomic<uint64_t> g_frame{0};

struct Registry {
    std::mutex mutex;
    std::map<std::string, const CallLog*> logs;
};
// Never destroyed: logs of static objects unregister during exit.
Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

void registerCallLog(const std::string& channel, const CallLog* log) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A second log under the same channel replaces the first.
    r.logs[channel] = log;
}

void unregisterCallLog(const std::string& channel, const CallLog* log) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.logs.find(channel);
    // Erase only the caller's own log: if B has replaced A under a channel, A's later unregister
    // leaves B in place.
    if (it != r.logs.end() && it->second == log) r.logs.erase(it);
}

const CallLog* findCallLog(const std::string& channel) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.logs.find(channel);
    return it == r.logs.end() ? nullptr : it->second;
}

uint64_t currentFrame() {
    return g_frame.load(std::memory_order_relaxed);
}
void setCurrentFrame(uint64_t frame) {
    g_frame.store(frame, std::memory_order_relaxed);
}

void CallLog::add(std::string channel, std::string name, std::string args) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbering and appending happen under one lock, so entries are stored in rising seq order
    // even when several threads add.
    entries_.push_back(
        {nextSeq_++, currentFrame(), std::move(channel), std::move(name), std::move(args)});
}

std::vector<CallLogEntry> CallLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<CallLogEntry> CallLog::entries(const std::string& channel,
                                           const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<CallLogEntry> out;
    for (const auto& e : entries_)
        if (e.channel == channel && (name.empty() || e.name == name)) out.push_back(e);
    return out;
}

size_t CallLog::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void CallLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // nextSeq_ is left alone, so numbering goes on: after three entries and a clear, the next
    // entry gets 4.
    entries_.clear();
}

}  // namespace eng
