#include "save/account_seams.h"

#include <map>
#include <vector>

#include "engine/base/log.h"

namespace zib::account_seam {

namespace {

const char* const kTag = "account";

struct Content {
    std::map<int, LevelFacts> levels;
    // Chapter -> its base level ids, ascending.
    std::map<int, std::vector<int>> chapters;
    std::map<int, std::string> shopNames;
    bool dgnFree = false;
};

Content& content() {
    static Content c;
    return c;
}

const std::vector<int>* chapterList(int chapter) {
    auto it = content().chapters.find(chapter);
    return it == content().chapters.end() ? nullptr : &it->second;
}

}  // namespace

const LevelFacts* levelFacts(int levelId) {
    auto it = content().levels.find(levelId);
    return it == content().levels.end() ? nullptr : &it->second;
}

int chapterLevelByIndex(int chapter, int index) {
    const std::vector<int>* list = chapterList(chapter);
    if (!list || index < 1 || index > static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<size_t>(index - 1)];
}

int chapterLastLevel(int chapter) {
    const std::vector<int>* list = chapterList(chapter);
    return list && !list->empty() ? list->back() : -1;
}

std::string shopName(int storeId) {
    auto it = content().shopNames.find(storeId);
    return it == content().shopNames.end() ? std::string() : it->second;
}

bool dgnFree() {
    return content().dgnFree;
}

void addLevel(int levelId, const LevelFacts& facts) {
    if (!content().levels.emplace(levelId, facts).second) return;
    if (facts.chapter <= 0 || levelId > 9999) return;
    std::vector<int>& list = content().chapters[facts.chapter];
    auto at = list.begin();
    while (at != list.end() && *at < levelId) ++at;
    list.insert(at, levelId);
}

void setShopName(int storeId, const std::string& name) {
    content().shopNames[storeId] = name;
}

void setDgnFree(bool on) {
    content().dgnFree = on;
}

void resetContent() {
    content() = Content{};
}

void showPrompt(int languageId) {
    ENG_LOGI(kTag, "prompt %d", languageId);
}

void openShop(int tab) {
    ENG_LOGI(kTag, "open panel 21 tab %d", tab);
}

void consumeMoney(int64_t /*amount*/) {}

void consumeCash(int64_t /*amount*/) {}

void advanceAchievement(int /*kind*/, int64_t /*amount*/) {}

}  // namespace zib::account_seam
