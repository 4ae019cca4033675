/*
 * Formats each message on the calling thread, then hands the finished line to the installed sink,
 * or to stderr without one, under a single mutex. The level test comes first and takes no lock.
 * Because the sink runs with that non-recursive mutex held, it must not log or replace the sink
 * itself.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// Built on first use, so logging from another file's static initialiser finds a constructed mutex
// and sink.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}
std::atomic<int> g_minLevel{static_cast<int>(LogLevel::Debug)};

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

void vlog(LogLevel level, const char* tag, const char* fmt, va_list args) {
    if (static_cast<int>(level) < g_minLevel.load(std::memory_order_relaxed)) return;
    char small[512];
    // The first pass uses up a copy, since args may still be needed for a second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string line;
    if (n < 0) {
        line = "(unformattable log line)";
    } else if (static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else {
        // n leaves out the terminating NUL, so a 600-character line needs 601 bytes here and is
        // then cut back to 600.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(static_cast<size_t>(n));
    }
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink& sink = sinkSlot();
    if (sink) {
        sink(level, tag ? tag : "", line);
    } else {
        std::fprintf(stderr, "[%s] %s: %s\n", logLevelName(level), tag ? tag : "", line.c_str());
    }
}

void log(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(level, tag, fmt, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sinkSlot() = std::move(sink);
}

void setLogLevel(LogLevel level) { g_minLevel.store(static_cast<int>(level)); }

}  // namespace eng
