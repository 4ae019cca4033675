#pragma once
// The prompts of the meta-game managers: language texts by id, placeholders
// filled (languageText), handed to the feedback caster. Each is logged under
// "meta" with its language id first ("tips <id>: <text>", "prompt <id>:
// <text>"), so a reader of the log knows which text was meant whatever the
// language. Main thread only.
#include <map>
#include <string>

namespace zib {

// Shown as a prompt tip (ActionCaster::castPromptTips).
void castLanguageTip(int languageId, const std::map<std::string, std::string>& params = {});
// A text composed by the caller; languageId names it in the log (-1: none).
void castTipText(int languageId, const std::string& text);
// Kept as a prompt for later (ActionCaster::addPrompt).
void addLanguagePrompt(int languageId, const std::map<std::string, std::string>& params = {});

}  // namespace zib
