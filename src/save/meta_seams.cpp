#include "save/meta_seams.h"

#include <set>

#include "data/template_reader.h"
#include "engine/base/log.h"

namespace zib::meta_seam {

namespace {

constexpr const char* kTag = "meta";

std::map<int, int64_t>& counts() {
    static std::map<int, int64_t> m;
    return m;
}

struct Account {
    int64_t money = 0;
    int64_t cash = 0;
    int64_t fishingScore = 0;
    int levelProgress = 0;
    std::set<int> entered;
    int rebirth = 0;
};

Account& account() {
    static Account a;
    return a;
}

}  // namespace

void castPromptTips(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "tips %d: %s", languageId, text.c_str());
}

void addPrompt(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "prompt %d: %s", languageId, text.c_str());
}

bool canAddItem(int itemId, int n) {
    if (n <= 0) return false;
    return !TemplateReader::getInstance()->getItemDataById(itemId).empty();
}

int addItem(int itemId, int n, int promptLanguageId, bool /*save*/) {
    if (!canAddItem(itemId, n)) return 0;
    counts()[itemId] += n;
    ENG_LOGI(kTag, "item %d x%d", itemId, n);
    if (promptLanguageId != -1) {
        const eng::ValueMap& row = TemplateReader::getInstance()->getItemDataById(itemId);
        const eng::Value* cell = row.find("name");
        std::string name = cell ? cell->asString() : std::string();
        addPrompt(promptLanguageId, TemplateReader::getInstance()->getLanguageById(
                                        std::to_string(promptLanguageId),
                                        {{"name", name}, {"num", std::to_string(n)}}));
    }
    return 1;
}

bool addMagicItem(int itemId, int n, bool /*place*/, bool /*refresh*/, bool /*save*/) {
    if (n <= 0) return false;
    counts()[itemId] += n;
    ENG_LOGI(kTag, "magic %d x%d", itemId, n);
    return true;
}

int itemCount(int itemId) {
    auto it = counts().find(itemId);
    return it == counts().end() ? 0 : static_cast<int>(it->second);
}

void resetBag() {
    counts().clear();
}

namespace {
LottoFn& lottoFn() {
    static LottoFn fn;
    return fn;
}
}  // namespace

std::vector<std::pair<int, int>> drawLotto(int lottoId) {
    if (!lottoFn()) {
        ENG_LOGI(kTag, "lotto %d", lottoId);
        return {};
    }
    return lottoFn()(lottoId);
}

void setLotto(LottoFn fn) {
    lottoFn() = std::move(fn);
}

void addIAPRecorder(int storeId) {
    ENG_LOGI(kTag, "iap %d", storeId);
}

void onBuyGrowAward() {
    ENG_LOGI(kTag, "grow");
}

void onBuySailAward() {
    ENG_LOGI(kTag, "sail");
}

void onBuyCard(int kind) {
    ENG_LOGI(kTag, "card %d", kind);
}

void addMoney(int amount, int reason) {
    account().money += amount;
    ENG_LOGI(kTag, "money %d %d", amount, reason);
}

void addCash(int amount, int reason) {
    account().cash += amount;
    ENG_LOGI(kTag, "cash %d %d", amount, reason);
}

void addFishingScore(int score) {
    account().fishingScore += score;
    ENG_LOGI(kTag, "fishingScore %d", score);
}

int64_t money() {
    return account().money;
}

int64_t fishingScore() {
    return account().fishingScore;
}

int levelProgress() {
    return account().levelProgress;
}

void setLevelProgress(int progress) {
    account().levelProgress = progress;
}

bool isLevelFirstEnter(int levelId) {
    return account().entered.count(levelId) == 0;
}

void setLevelEntered(int levelId) {
    account().entered.insert(levelId);
}

int rebirthRecorder() {
    return account().rebirth;
}

void setRebirthRecorder(int value) {
    account().rebirth = value;
}

void resetAccount() {
    account() = Account{};
}

bool createPet(int tempId) {
    ENG_LOGI(kTag, "pet %d", tempId);
    return true;
}

void showBattleGuide(int guideId) {
    ENG_LOGI(kTag, "battleGuide %d", guideId);
}

void showMenuGuide(int guideId) {
    ENG_LOGI(kTag, "menuGuide %d", guideId);
}

void showGuideImg(const std::string& name, float scale) {
    ENG_LOGI(kTag, "guideImg %s %g", name.c_str(), static_cast<double>(scale));
}

void hideGuideImg() {
    ENG_LOGI(kTag, "hideGuideImg");
}

void startPlotChapter(int chapter) {
    ENG_LOGI(kTag, "plot %d", chapter);
}

void freeGuideHand(int guideId) {
    ENG_LOGI(kTag, "freeHand %d", guideId);
}

}  // namespace zib::meta_seam
