#pragma once
// Key codes the game compares. Back is both the escape key and the phone's
// back key.
#include <string_view>

namespace eng {

enum class Key : int {
    None = 0,
    Back = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 10,
    Menu = 18,
    Space = 30,
    Left = 40,
    Right = 41,
    Up = 42,
    Down = 43,
};
using KeyCode = Key;

// "back", "menu", ... (lower case) -> the code; Key::None when unknown.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

}  // namespace eng
