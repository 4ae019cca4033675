#pragma once
// The game's small free helpers: texts, numbers, the clock, weighted picks and
// the bit lists of content tables. They keep no state of their own; the clock
// and random helpers read the running engine's clock and random source, so
// they may only be called while an engine exists (main thread).
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

namespace zib {

// One shared empty text, for look-ups that return a text by reference and
// find nothing.
extern const std::string __empty_string;

// --- Texts -----------------------------------------------------------------

// Empties out, then cuts text at every sep. Pieces between two separators are
// kept even when empty; the piece after the last separator only when it is
// not empty. "a||b" -> a, "", b; "a|" -> a; "|a" -> "", a; "" -> nothing.
void strsplit(const std::string& text, char sep, std::vector<std::string>& out);

// The elements joined with sep between them ("" for an empty list).
std::string strsplice(const std::vector<std::string>& list, char sep);

// Replaces every occurrence of what in text (in place) and returns text. The
// search goes on after each inserted value, so a value that holds what itself
// is inserted once and never replaced again. An empty what changes nothing.
std::string& strreplace(std::string& text, const std::string& what, const std::string& with);

// For each pair in ascending key order, every "{key}" becomes the value. The
// first form changes text and returns it; the second returns a changed copy.
std::string& replace(std::string& text, const std::map<std::string, std::string>& values);
std::string replace(const std::string& text, const std::map<std::string, std::string>& values);

// Display length: an ASCII character counts 1, any other character 2 (Chinese
// text is two columns wide). A malformed byte counts as one character of its
// own; the walk never passes the end of the text.
int strLength(const std::string& text);

// --- Numbers ---------------------------------------------------------------

// The decimal number at the start of text, after leading white space, read
// the way a text stream reads it: "12ab" -> 12, " 7" -> 7, "ab" -> 0. Values
// past the type's range give its largest (or smallest) value.
int to_int(const std::string& text);
float to_float(const std::string& text);
unsigned long to_ulong(const std::string& text);
// A 64-bit value kept in the int range (the nearest end when outside it).
int clampToInt(int64_t value);

// Decimal text of an integer; a real in the stream's default form (at most
// six significant digits, no trailing zeros: 1.25 -> "1.25", 2.0 -> "2"); a
// text is copied.
template <std::integral T>
std::string to_string(T value) {
    return std::to_string(value);
}
std::string to_string(float value);
std::string to_string(double value);
std::string to_string(const std::string& text);
std::string to_string(const char* text);

// --- Clock -----------------------------------------------------------------

// Wall-clock seconds since 1970 (UTC).
int64_t getLocalTime();
// Wall-clock milliseconds truncated to 32 bits: only the difference of two
// readings taken close together means anything (use millisecondDiff).
int getMillisecond();
// later - earlier of two getMillisecond readings, across the 32-bit wrap.
int millisecondDiff(int later, int earlier);

// True when t1's UTC year is greater than t2's, or its month is, or its day of
// the month is, each field compared on its own. For t1 at or after t2 this
// means t1 lies on a later UTC calendar day.
bool isNextDay(int64_t t1, int64_t t2);
// The UTC hour (0-23) of t.
int getCurHour(int64_t t);

// [hours ":"] minutes [":" seconds], each at least two digits; with hours the
// minutes are taken modulo 60. 3725 (true, true) -> "01:02:05".
std::string makeTimeStr(int seconds, bool showHours, bool showSeconds);
// minutes ' seconds " sixtieths: 75.5 -> 01'15"30.
std::string makeTimeMilStr(float seconds);

// --- Random ----------------------------------------------------------------

// A weighted pick: r is drawn uniformly from 1 to the sum of the weights from
// the engine's random source, and the first index whose running sum reaches r
// is returned. -1 when the sum is 0. Weights of 0 are never picked; a
// negative weight is bad content and counts as 0.
int roll(const std::vector<int>& weights);

// --- Bit lists ---------------------------------------------------------------

// Reads a content table's bit list, decimal bit numbers separated by commas
// ("0,3,7"), and ORs bit (n & 0xFF) into bits for each n below 32. Null or
// empty text changes nothing; a piece without a number ends the reading.
void getBitfiledValue(const char* text, int& bits);
void getBitfiledValue(const std::string& text, int& bits);
// The same from a JSON value holding the text. A null value (or no value)
// changes nothing; a value that is not a text changes nothing either and is
// logged.
void GET_JSON_BITFILED_VALUE(const rapidjson::Value& value, int& bits);
void GET_JSON_BITFILED_VALUE(const rapidjson::Value* value, int& bits);

}  // namespace zib
