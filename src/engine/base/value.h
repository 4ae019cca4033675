#pragma once
// The generic value of content tables and property lists: none, bool, int
// (64-bit), float, double, text, list or map. Converters never fail: a text
// converts by its leading number, so tables that store "1.0" or "" still read
// as numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { None, Bool, Int, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool b) : type_(Type::Bool) { u_.b = b; }
    Value(int i) : type_(Type::Int) { u_.i = i; }
    Value(unsigned i) : type_(Type::Int) { u_.i = i; }
    Value(long i) : type_(Type::Int) { u_.i = i; }
    Value(long long i) : type_(Type::Int) { u_.i = i; }
    Value(unsigned long i) : type_(Type::Int) { u_.i = static_cast<int64_t>(i); }
    Value(float f) : type_(Type::Float) { u_.f = f; }
    Value(double d) : type_(Type::Double) { u_.d = d; }
    Value(const char* s) : type_(Type::String), str_(s ? s : "") {}
    Value(std::string s) : type_(Type::String), str_(std::move(s)) {}
    Value(std::string_view s) : type_(Type::String), str_(s) {}
    Value(ValueVector v);
    Value(ValueMap m);

    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::None; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Float || type_ == Type::Double; }
    bool isString() const { return type_ == Type::String; }
    bool isVector() const { return type_ == Type::Vector; }
    bool isMap() const { return type_ == Type::Map; }

    // Numbers: the value itself (reals truncated toward zero, clamped to the
    // target range, NaN as 0); bool: 0 or 1; text: its leading decimal number
    // ("12ab" -> 12, "1.0" -> 1, "" -> 0); anything else: 0.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers: non-zero; text: anything but "", "0" and "false".
    bool asBool() const;
    // Integers in decimal, reals in the shortest text that reads back the same
    // ("0.5", "3"), bools as "true"/"false", none as "".
    std::string asString() const;

    // The text itself when this holds one, else a shared empty text.
    const std::string& str() const;
    // The list or map itself, else a shared empty one.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access; converts this value into an empty list or map first when
    // it holds something else.
    ValueVector& vec();
    ValueMap& map();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value& null();

private:
    void reset();
    void copyFrom(const Value& o);

    Type type_ = Type::None;
    union {
        bool b;
        int64_t i;
        float f;
        double d;
    } u_{};
    std::string str_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

// A map from text keys to values that iterates in insertion (document) order.
// Setting a key that is present replaces its value in place.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    // Inserts a none value when the key is absent.
    Value& operator[](std::string_view key);
    void set(std::string_view key, Value v);
    // Null when absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // The value under key, or the shared none value.
    const Value& at(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
    bool erase(std::string_view key);
    void clear();

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    // Equal when both hold the same keys with equal values in the same order.
    bool operator==(const ValueMap& o) const { return entries_ == o.entries_; }

    // One shared empty map (not "empty()": that asks whether a map is empty).
    static const ValueMap& emptyMap();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

// Leading-number parsers shared with other text readers: they skip leading
// blanks, accept a sign and return 0 when no number starts the text.
int64_t parseLeadingInt(std::string_view text);
double parseLeadingDouble(std::string_view text);
// Shortest text that reads back as the same number.
std::string formatShortest(double d);
std::string formatShortest(float f);

}  // namespace eng
