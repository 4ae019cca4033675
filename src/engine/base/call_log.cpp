#include "engine/base/call_log.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> g_frame{0};
}

uint64_t currentFrame() { return g_frame.load(std::memory_order_relaxed); }
void setCurrentFrame(uint64_t frame) { g_frame.store(frame, std::memory_order_relaxed); }

void CallLog::add(std::string channel, std::string name, std::string args) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({nextSeq_++, currentFrame(), std::move(channel), std::move(name), std::move(args)});
}

std::vector<CallLogEntry> CallLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<CallLogEntry> CallLog::entries(const std::string& channel, const std::string& name) const {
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
    entries_.clear();
}

}  // namespace eng
