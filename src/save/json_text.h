#pragma once
// The text form of save documents: compact JSON, members in stored order,
// integers in decimal and other numbers as printf "%g" writes them (at most
// six significant digits, so 60.0 is "60"). A number that is not finite is
// written as 0, so every stored text parses again.
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace zib {

std::string writeJsonText(const rapidjson::Value& value);
// "%g" of d, or "0" when d is not finite.
std::string formatJsonDouble(double d);

// The member of that name, or null (also when value is no object).
const rapidjson::Value* jsonMember(const rapidjson::Value& value, std::string_view name);
rapidjson::Value* jsonMember(rapidjson::Value& value, std::string_view name);
// A text member; "" when missing or not a text.
std::string jsonText(const rapidjson::Value& value, std::string_view name);

// Parses a stored document into doc (through eng::json::parse, with the
// document cap); true only when it parsed and its root is an object. On
// false, *why (when given) says what was wrong: a text too long or nested too
// deep counts as one that does not parse.
bool parseJsonObject(const std::string& text, rapidjson::Document* doc, std::string* why = nullptr);

}  // namespace zib
