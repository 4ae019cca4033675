/*
 * Translates between key codes and lower-case names by scanning one shared table, so a single new
 * row serves both directions.
 */
#include "engine/input/key.h"

namespace eng {
namespace {
struct KeyNameEntry {
    Key key;
    const char* name;
};
constexpr KeyNameEntry kKeyNames[] = {
    {Key::Back, "back"}, {Key::Backspace, "backspace"}, {Key::Tab, "tab"},   {Key::Enter, "enter"},
    {Key::Menu, "menu"}, {Key::Space, "space"},         {Key::Left, "left"}, {Key::Right, "right"},
    {Key::Up, "up"},     {Key::Down, "down"},
};
}  // namespace

Key keyFromName(std::string_view name) {
    for (const auto& e : kKeyNames)
        if (name == e.name) return e.key;
    // Accepted on input only: keyName(Key::Back) gives "back", so "escape" doesn't survive a round
    // trip.
    if (name == "escape") return Key::Back;
    return Key::None;
}

const char* keyName(Key key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "none";
}

}  // namespace eng
