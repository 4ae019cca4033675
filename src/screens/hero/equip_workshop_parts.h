#pragma once
// Small helpers the equipment workshop's tabs and pop-ups share.
#include <string>

#include "data/template_reader.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"

namespace zib::workshop {

inline constexpr const char* kTag = "workshop";

inline void setText(eng::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

// A language text as the screen's prompt.
inline void prompt(int languageId) {
    ActionCaster::instance()->castPromptTips(languageText(languageId));
}

}  // namespace zib::workshop
