#pragma once
// The engine log: one line per diagnostic, thread-safe, stderr by default.
// The host can send it elsewhere and tests capture it.
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

// Receives each finished line (without a trailing newline). Called under the
// log's lock, from whichever thread logged.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view line)>;

void log(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void vlog(LogLevel level, const char* tag, const char* fmt, va_list args);

// Replaces the sink; an empty function restores the stderr sink.
void setLogSink(LogSink sink);
// Lines below this level are dropped before formatting. Default: Debug.
void setLogLevel(LogLevel level);

const char* logLevelName(LogLevel level);

}  // namespace eng

#define ENG_LOGD(tag, ...) ::eng::log(::eng::LogLevel::Debug, tag, __VA_ARGS__)
#define ENG_LOGI(tag, ...) ::eng::log(::eng::LogLevel::Info, tag, __VA_ARGS__)
#define ENG_LOGW(tag, ...) ::eng::log(::eng::LogLevel::Warn, tag, __VA_ARGS__)
#define ENG_LOGE(tag, ...) ::eng::log(::eng::LogLevel::Error, tag, __VA_ARGS__)
