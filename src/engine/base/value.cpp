/*
 * Converts, copies and compares a tagged value and keeps an insertion-ordered map of such values.
 * The type tag decides which storage is live: the union for scalars, the string for text, or a
 * heap-allocated list or map. Reads go through the tag and fall back to zero or a shared empty
 * object, while mutable access first turns the value into the container asked for. The map pairs a
 * vector of entries with a hash index of positions, and both must change together.
 */
#include "engine/base/value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// NaN is handled first because it fails both range comparisons and would reach the cast, which is
// undefined for it.
template <typename To>
To clampReal(double d) {
    if (std::isnan(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<To>::min());
    // The int64_t maximum has no exact double and rounds up to 2^63, so the test against hi must
    // be >=: 2^63 itself would overflow the cast.
    constexpr double hi = static_cast<double>(std::numeric_limits<To>::max());
    if (d <= lo) return std::numeric_limits<To>::min();
    if (d >= hi) return std::numeric_limits<To>::max();
    return static_cast<To>(d);
}

std::string_view skipBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    return s.substr(i);
}

}  // namespace

int64_t parseLeadingInt(std::string_view text) {
    std::string_view s = skipBlanks(text);
    // from_chars takes a minus sign but not a plus, so the plus is dropped by hand.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // On overflow from_chars leaves v untouched, so the limit is picked from the sign:
    // "-99999999999999999999" gives the int64_t minimum.
    if (ec == std::errc::result_out_of_range) {
        return (!s.empty() && s[0] == '-') ? std::numeric_limits<int64_t>::min()
                                           : std::numeric_limits<int64_t>::max();
    }
    if (ec != std::errc()) return 0;
    (void)ptr;
    return v;
}

double parseLeadingDouble(std::string_view text) {
    std::string_view s = skipBlanks(text);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    // "inf" and "nan" are not numbers a table means; only digits may start one.
    size_t first = (!s.empty() && s[0] == '-') ? 1 : 0;
    // A leading point passes, so "-.5" gives -0.5, while "-inf" stops here at the 'i'.
    if (first >= s.size() || !((s[first] >= '0' && s[first] <= '9') || s[first] == '.')) return 0;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large: the largest finite value of that sign; too small: 0.
        return 0;
    }
    if (ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

std::string formatShortest(double d) {
    if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf");
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

std::string formatShortest(float f) {
    if (!std::isfinite(f)) return std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf");
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap m) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(m))) {}

Value::Value(const Value& o) { copyFrom(o); }

Value::Value(Value&& o) noexcept
    : type_(o.type_), u_(o.u_), str_(std::move(o.str_)), vec_(std::move(o.vec_)), map_(std::move(o.map_)) {
    // The moved-from value becomes none, so its tag no longer points at a list or map it has given
    // away.
    o.type_ = Type::None;
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is finished before the old content goes, so assigning a value from an element
        // of its own list or map works, and a throwing copy leaves this value unchanged.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        u_ = o.u_;
        str_ = std::move(o.str_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.type_ = Type::None;
    }
    return *this;
}

Value::~Value() = default;

// The union keeps its old bits; they don't matter once the tag is none.
void Value::reset() {
    type_ = Type::None;
    str_.clear();
    vec_.reset();
    map_.reset();
}

// Makes a deep copy, nested lists and maps included. It never clears a container already held, so
// it needs a freshly constructed target, as in the copy constructor.
void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    u_ = o.u_;
    str_ = o.str_;
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Bool: return u_.b ? 1 : 0;
        case Type::Int: return u_.i;
        case Type::Float: return clampReal<int64_t>(u_.f);
        case Type::Double: return clampReal<int64_t>(u_.d);
        case Type::String: return parseLeadingInt(str_);
        default: return 0;
    }
}

int Value::asInt() const {
    // Reals clamp straight to int; the other types go through asInt64 and are clamped below, so
    // the text "3000000000" gives 2147483647.
    if (type_ == Type::Float) return clampReal<int>(u_.f);
    if (type_ == Type::Double) return clampReal<int>(u_.d);
    int64_t v = asInt64();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool: return u_.b ? 1.0 : 0.0;
        case Type::Int: return static_cast<double>(u_.i);
        case Type::Float: return u_.f;
        case Type::Double: return u_.d;
        case Type::String: return parseLeadingDouble(str_);
        default: return 0.0;
    }
}

float Value::asFloat() const {
    if (type_ == Type::Float) return u_.f;
    return static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool: return u_.b;
        case Type::Int: return u_.i != 0;
        case Type::Float: return u_.f != 0.0f;
        case Type::Double: return u_.d != 0.0;
        // Compares the text exactly rather than parsing it: "0.0" is true although asInt gives 0
        // for it.
        case Type::String: return !(str_.empty() || str_ == "0" || str_ == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool: return u_.b ? "true" : "false";
        case Type::Int: return std::to_string(u_.i);
        case Type::Float: return formatShortest(u_.f);
        case Type::Double: return formatShortest(u_.d);
        case Type::String: return str_;
        default: return std::string();
    }
}

const std::string& Value::str() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return type_ == Type::String ? str_ : empty;
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    return (type_ == Type::Vector && vec_) ? *vec_ : empty;
}

const ValueMap& Value::asValueMap() const {
    return (type_ == Type::Map && map_) ? *map_ : ValueMap::emptyMap();
}

// Any other content is discarded, so a caller that only wants to look should use asValueVector.
ValueVector& Value::vec() {
    if (type_ != Type::Vector || !vec_) {
        reset();
        type_ = Type::Vector;
        vec_ = std::make_unique<ValueVector>();
    }
    return *vec_;
}

ValueMap& Value::map() {
    if (type_ != Type::Map || !map_) {
        reset();
        type_ = Type::Map;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // Types must match before contents are compared: Int 1 and Double 1.0 are unequal. Lists and
    // maps recurse through this operator.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::None: return true;
        case Type::Bool: return u_.b == o.u_.b;
        case Type::Int: return u_.i == o.u_.i;
        case Type::Float: return u_.f == o.u_.f;
        case Type::Double: return u_.d == o.u_.d;
        case Type::String: return str_ == o.str_;
        case Type::Vector: return asValueVector() == o.asValueVector();
        case Type::Map: return asValueMap() == o.asValueMap();
    }
    return false;
}

const Value& Value::null() {
    static const Value v;
    return v;
}

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    // A repeated key keeps its first position but takes the last value.
    for (const auto& e : entries) set(e.first, e.second);
}

// The returned reference lasts only until entries are added or erased, since the vector may then
// move its elements.
Value& ValueMap::operator[](std::string_view key) {
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    // The index is filled before the append, while size() is still the position the new entry will
    // get.
    index_.emplace(std::string(key), entries_.size());
    entries_.emplace_back(std::string(key), Value());
    return entries_.back().second;
}

void ValueMap::set(std::string_view key, Value v) { (*this)[key] = std::move(v); }

const Value* ValueMap::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value* ValueMap::find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const Value& ValueMap::at(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

bool ValueMap::erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t pos = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    // Entries behind the erased one have moved down by one, so their positions must follow: with
    // a, b, c at 0, 1, 2, erasing b leaves c at 1. This makes erase linear in the map's size.
    for (auto& kv : index_)
        if (kv.second > pos) --kv.second;
    return true;
}

void ValueMap::clear() {
    entries_.clear();
    index_.clear();
}

const ValueMap& ValueMap::emptyMap() {
    static const ValueMap m;
    return m;
}

}  // namespace eng
