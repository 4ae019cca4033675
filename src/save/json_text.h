#pragma once
// The text form of save documents: compact JSON, members in stored order,
// integers in decimal and other numbers as printf "%g" writes them (at most
// six significant digits, so 60.0 is "60"). A number that is not finite is
// written as 0, so every stored text parses again.
#include <string>

#include <rapidjson/document.h>

namespace zib {

std::string writeJsonText(const rapidjson::Value& value);
// "%g" of d, or "0" when d is not finite.
std::string formatJsonDouble(double d);

// Parses text into doc; true only when it parsed and its root is an object.
// On false, *why (when given) says what was wrong.
bool parseJsonObject(const std::string& text, rapidjson::Document* doc, std::string* why = nullptr);

}  // namespace zib
