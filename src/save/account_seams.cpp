#include "save/account_seams.h"

#include <string>

#include "data/template_reader.h"
#include "engine/base/log.h"

namespace zib::account_seam {

namespace {

const char* const kTag = "account";

}  // namespace

void showPrompt(int languageId) {
    const std::string text =
        TemplateReader::getInstance()->getLanguageById(std::to_string(languageId));
    ENG_LOGI(kTag, "prompt %d: %s", languageId, text.c_str());
}

void openShop(int tab) {
    ENG_LOGI(kTag, "open panel 21 tab %d", tab);
}

void consumeMoney(int64_t /*amount*/) {}

void consumeCash(int64_t /*amount*/) {}

}  // namespace zib::account_seam
