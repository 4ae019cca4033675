/*
 * Connects the bag code to the rest of the game through free functions. Some forward to DataCenter
 * or BaguaMgr, others only log, and the rest work on one shared State that holds the account
 * pointer, the added properties, a refresh counter and the item-use handler. Bag refreshes are
 * gathered through a flag in GameContext and a one-second timer.
 */
#include "save/bag_seams.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/core/engine.h"
#include "save/bagua_mgr.h"
#include "save/data_center.h"

namespace zib::bag_seam {

namespace {

const char* const kTag = "bag";
const char* const kDelayKey = "delayUpdateCharBag";

struct State {
    GlobalInfo* globalInfo = nullptr;
    std::map<int, int64_t> otherProps;
    int updatePropCount = 0;
    ItemUseFn itemUse;
};

State& state() {
    static State s;
    return s;
}

// The timer's target: one per pending refresh, held only by the scheduler,
// so it goes with the timer (or with the engine's end).
class DelayTarget : public eng::Ref {};

}  // namespace

GlobalInfo* globalInfo() {
    return state().globalInfo;
}

void setGlobalInfo(GlobalInfo* info) {
    state().globalInfo = info;
}

// Merges a burst of requests into one refresh: the first sets the flag and starts the timer, and
// later ones return while it is set. Without an engine the flag stays clear, so a later call can
// still start a timer.
void delayUpdateCharBag() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine || GameContext::isWaitingFlush_) return;
    GameContext::isWaitingFlush_ = true;
    auto* target = new DelayTarget();
    engine->scheduler().scheduleOnce(
        [](float) {
            // A flag cleared elsewhere during the wait cancels this refresh.
            if (!GameContext::isWaitingFlush_) return;
            GameContext::isWaitingFlush_ = false;
            DataCenter::instance()->updateCharBagSlots(false);
        },
        target, 1.0, false, kDelayKey);
    // Gives up the creating reference, leaving the scheduler's as the last one.
    target->release();
}

void updateMagicItemLayer() {
    ENG_LOGD(kTag, "magic-item bar refresh: no battle bar yet");
}

void addPrompt(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "prompt %d: %s", languageId, text.c_str());
}

void castPrompt(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "cast prompt %d: %s", languageId, text.c_str());
}

void castPromptTips(int languageId, const std::string& text) {
    ENG_LOGI(kTag, "prompt tips %d: %s", languageId, text.c_str());
}

// Reads the cached hero document, so the answer is 0 until a hero's documents are loaded.
int heroLevel() {
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* base = dc ? dc->getCharCacheDoc(DataCenter::CHAR_BASE) : nullptr;
    return base && base->IsObject() ? DataCenter::getSaveInt(*base, "level") : 0;
}

// Amounts add up from 0: 5 and then -2 leave 3.
void addOtherProp(int propId, int amount) {
    state().otherProps[propId] += amount;
}

const std::map<int, int64_t>& otherProps() {
    return state().otherProps;
}

void updateProp() {
    ++state().updatePropCount;
}

int updatePropCount() {
    return state().updatePropCount;
}

void resetHero() {
    state().otherProps.clear();
    state().updatePropCount = 0;
}

int useItem(const eng::ValueMap& row, int count, int promptLanguageId) {
    (void)promptLanguageId;
    // With no handler set, the result is 0.
    return state().itemUse ? state().itemUse(row, count) : 0;
}

int useMagicItem(const eng::ValueMap& row) {
    return state().itemUse ? state().itemUse(row, 1) : 0;
}

void setItemUse(ItemUseFn fn) {
    state().itemUse = std::move(fn);
}

SlotList* baguaBag() {
    return BaguaMgr::instance()->getBag();
}

int addPiece(int id, bool save) {
    return BaguaMgr::instance()->addPiece(id, save);
}

bool quickDecompose(const std::vector<bool>& colours, bool showPrompt) {
    (void)colours;
    (void)showPrompt;
    ENG_LOGI(kTag, "quick decomposition: not available yet");
    return false;
}

}  // namespace zib::bag_seam
