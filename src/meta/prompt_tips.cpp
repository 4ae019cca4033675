/*
 * Logs each prompt under its language id and hands the text to ActionCaster; castLanguageTip looks
 * its text up and goes on through castTipText.
 */
#include "meta/prompt_tips.h"

#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"

namespace zib {

namespace {
constexpr const char* kTag = "meta";
}

void castLanguageTip(int languageId, const std::map<std::string, std::string>& params) {
    castTipText(languageId, languageText(languageId, params));
}

void castTipText(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "tips %d: %s", languageId, text.c_str());
    ActionCaster::instance()->castPromptTips(text);
}

void addLanguagePrompt(int languageId, const std::map<std::string, std::string>& params) {
    // Looked up once, so the log and the stored prompt carry the same text.
    const std::string text = languageText(languageId, params);
    ENG_LOGI(kTag, "prompt %d: %s", languageId, text.c_str());
    ActionCaster::instance()->addPrompt(text);
}

}  // namespace zib
