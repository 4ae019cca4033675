/*
 * Splits, joins and fills in texts, converts numbers both ways, formats times, makes weighted
 * picks and reads bit lists. The integer readers and the bit-list reader share scanInt, which only
 * marks out the sign and digits; each caller then parses the digits with from_chars and applies
 * its own rule for values out of range. Bad input ends in a default value, not an exception.
 * getLocalTime, getMillisecond and roll go through the running engine, while the other time
 * helpers work only on the values passed to them.
 */
#include "util/utils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/core/engine.h"
#include "engine/platform/clock.h"

namespace zib {

const std::string __empty_string;

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The span a text stream would take as an integer: optional sign, then
// digits. Empty when no digit follows.
struct IntSpan {
    bool negative = false;
    // Points into the scanned text and owns nothing, so that text must outlive the span.
    std::string_view digits;
};

// White space is skipped only before the sign: " -12ab" gives negative and "12", while "- 5" gives
// no digits, which to_int and to_ulong turn into 0.
IntSpan scanInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    IntSpan span;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        span.negative = s[i] == '-';
        ++i;
    }
    size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    span.digits = s.substr(start, i - start);
    return span;
}

std::string pad2(int v) {
    std::string out = v <= 9 ? "0" : "";
    out += std::to_string(v);
    return out;
}

}  // namespace

// --- Texts -----------------------------------------------------------------

void strsplit(const std::string& text, char sep, std::vector<std::string>& out) {
    // text must not be an element of out, since clearing destroys it before it is read.
    out.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == sep) {
            out.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    if (start < text.size()) out.emplace_back(text, start);
}

std::string strsplice(const std::vector<std::string>& list, char sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += sep;
        out += list[i];
    }
    return out;
}

std::string& strreplace(std::string& text, const std::string& what, const std::string& with) {
    // find matches an empty text at every position, so without this return the loop below would
    // never end.
    if (what.empty()) return text;
    // Searching on after the inserted value (not from the start again) is
    // what keeps a value that holds its own placeholder, such as a player's
    // name "{num}", from being replaced for ever.
    size_t pos = text.find(what);
    while (pos != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos = text.find(what, pos + with.size());
    }
    return text;
}

std::string& replace(std::string& text, const std::map<std::string, std::string>& values) {
    // A value inserted for one key is searched again for the later keys: with a = "{b}" and b =
    // "x", "{a}" becomes "{b}" and then "x". The reverse does not hold, as an earlier key's pass
    // is over by then.
    for (const auto& [key, value] : values) strreplace(text, "{" + key + "}", value);
    return text;
}

std::string replace(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string copy = text;
    // copy is not const, so this picks the in-place overload and not this function again.
    replace(copy, values);
    return copy;
}

int strLength(const std::string& text) {
    int length = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = eng::utf8::next(text, pos);
        length += cp < 0x80 ? 1 : 2;
    }
    return length;
}

// --- Numbers ---------------------------------------------------------------

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int to_int(const std::string& text) {
    IntSpan span = scanInt(text);
    if (span.digits.empty()) return 0;
    // The magnitude is parsed without its sign, into 64 bits, so that 2147483648 can be held and
    // judged; longer digit runs that overflow even this show up in ec.
    uint64_t magnitude = 0;
    auto [end, ec] =
        std::from_chars(span.digits.data(), span.digits.data() + span.digits.size(), magnitude);
    (void)end;
    constexpr uint64_t kMaxPos = std::numeric_limits<int>::max();
    constexpr uint64_t kMaxNeg = kMaxPos + 1;
    if (span.negative) {
        // The smallest int is returned as a constant because its magnitude, 2147483648, does not
        // fit an int and could not be cast and negated below; -2147483647 is the last value that
        // takes that path.
        if (ec != std::errc() || magnitude >= kMaxNeg) return std::numeric_limits<int>::min();
        return -static_cast<int>(magnitude);
    }
    if (ec != std::errc() || magnitude > kMaxPos) return std::numeric_limits<int>::max();
    return static_cast<int>(magnitude);
}

unsigned long to_ulong(const std::string& text) {
    IntSpan span = scanInt(text);
    if (span.digits.empty()) return 0;
    unsigned long magnitude = 0;
    auto [end, ec] =
        std::from_chars(span.digits.data(), span.digits.data() + span.digits.size(), magnitude);
    (void)end;
    if (ec != std::errc()) return std::numeric_limits<unsigned long>::max();
    // A stream reads "-1" into an unsigned type as its negation modulo 2^n.
    return span.negative ? 0ul - magnitude : magnitude;
}

float to_float(const std::string& text) {
    std::string_view s = text;
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    size_t start = i;
    size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return 0.0f;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // A stream takes the exponent mark and its sign greedily; without
        // digits after them the whole number fails and reads as 0.
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        size_t expStart = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == expStart) return 0.0f;
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, value);
    (void)end;
    // from_chars leaves value untouched when out of range, so the exponent's sign decides: 1e-400
    // becomes 0 and 1e400 infinity, which the clamp below turns into the largest float.
    if (ec == std::errc::result_out_of_range) {
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return 0.0f;
    }
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Casting a double beyond float's range is undefined, so it is cut first: 1e39 gives the
    // largest float, and -1e39 its negative.
    if (value > kFloatMax) value = kFloatMax;
    float result = static_cast<float>(value);
    return negative ? -result : result;
}

std::string to_string(float value) {
    return to_string(static_cast<double>(value));
}

std::string to_string(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    // The general form with precision 6 is what a default text stream writes.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string to_string(const std::string& text) {
    return text;
}

std::string to_string(const char* text) {
    return text ? std::string(text) : std::string();
}

// --- Clock -----------------------------------------------------------------

int64_t getLocalTime() {
    return eng::Engine::get().clock().unixSeconds();
}

int getMillisecond() {
    int64_t micros = eng::Engine::get().clock().unixMicros();
    // Whole seconds and the rest are converted apart: 1234567 microseconds give 1 * 1000 + 234567
    // / 1000 = 1234.
    int64_t millis = (micros / 1000000) * 1000 + (micros % 1000000) / 1000;
    // Conversion to a narrower signed type is modular since C++20.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(millis)));
}

int millisecondDiff(int later, int earlier) {
    // Unsigned subtraction wraps where signed would overflow: later -2147483648 and earlier
    // 2147483647 are one millisecond apart, and this gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

bool isNextDay(int64_t t1, int64_t t2) {
    std::tm a = eng::Clock::utcTime(t1);
    std::tm b = eng::Clock::utcTime(t2);
    return a.tm_year > b.tm_year || a.tm_mon > b.tm_mon || a.tm_mday > b.tm_mday;
}

int getCurHour(int64_t t) {
    return eng::Clock::utcTime(t).tm_hour;
}

std::string makeTimeStr(int seconds, bool showHours, bool showSeconds) {
    int minutes = seconds / 60;
    std::string out;
    if (showHours) {
        out += pad2(minutes / 60);
        out += ':';
        // Wrapped only once the hours are written; without them 3725 seconds show as "62:05".
        minutes %= 60;
    }
    out += pad2(minutes);
    if (showSeconds) {
        out += ':';
        out += pad2(seconds % 60);
    }
    return out;
}

std::string makeTimeMilStr(float seconds) {
    int whole = static_cast<int>(seconds);
    // Truncated, so for times of 0 or more it stays within 0 to 59: a fraction of 0.5 gives 30,
    // 0.99 gives 59.
    int sixtieths = static_cast<int>((seconds - static_cast<float>(whole)) * 60.0f);
    std::string out = pad2(whole / 60);
    out += '\'';
    out += pad2(whole % 60);
    out += '"';
    out += pad2(sixtieths);
    return out;
}

// --- Random ----------------------------------------------------------------

int roll(const std::vector<int>& weights) {
    int64_t total = 0;
    bool negative = false;
    for (int w : weights) {
        if (w > 0)
            total += w;
        else if (w < 0)
            negative = true;
    }
    if (negative) ENG_LOGW("zib", "roll: negative weight counted as 0");
    if (total == 0) return -1;
    int64_t r = eng::Engine::get().random().intIn(1, total);
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        // Weights {2, 0, 3} add up to 5: r of 1 or 2 picks index 0, and 3 to 5 picks index 2.
        // Skipping weights of 0 or less matches how total was summed; a negative one taken in here
        // would shift the ranges of those after it.
        sum += weights[i];
        if (sum >= r) return static_cast<int>(i);
    }
    return -1;  // not reached: r never exceeds the total
}

// --- Bit lists ---------------------------------------------------------------

void getBitfiledValue(const char* text, int& bits) {
    if (!text || !*text) return;
    std::vector<std::string> pieces;
    strsplit(text, ',', pieces);
    for (const std::string& piece : pieces) {
        // An empty piece is passed over, while one without a number ends the reading: "1,,x,4"
        // sets bit 1 only. Bits set before that point stay set.
        if (piece.empty()) continue;
        IntSpan span = scanInt(piece);
        if (span.digits.empty()) return;
        int64_t magnitude = 0;
        auto [end, ec] =
            std::from_chars(span.digits.data(), span.digits.data() + span.digits.size(), magnitude);
        (void)end;
        constexpr int64_t kMax = std::numeric_limits<int>::max();
        if (ec != std::errc() || magnitude > kMax + (span.negative ? 1 : 0)) return;
        int value = static_cast<int>(span.negative ? -magnitude : magnitude);
        // Only the low 8 bits count: 259 becomes 3 and sets bit 3, while 40 and -1 (255) set
        // nothing.
        int n = value & 0xFF;
        // Shifting an unsigned one keeps bit 31 well defined.
        if (n < 32) bits |= static_cast<int>(1u << n);
    }
}

void getBitfiledValue(const std::string& text, int& bits) {
    getBitfiledValue(text.c_str(), bits);
}

void GET_JSON_BITFILED_VALUE(const rapidjson::Value& value, int& bits) {
    if (value.IsNull()) return;
    if (!value.IsString()) {
        ENG_LOGW("zib", "bit list is not a text; ignored");
        return;
    }
    getBitfiledValue(std::string(value.GetString(), value.GetStringLength()), bits);
}

void GET_JSON_BITFILED_VALUE(const rapidjson::Value* value, int& bits) {
    if (value) GET_JSON_BITFILED_VALUE(*value, bits);
}

}  // namespace zib
