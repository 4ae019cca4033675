/*
 * Passes the item code's requests on to the prompt caster, hero profile, item use, bagua and
 * equipment managers. One shared state holds the property sums, the updateProp count and an
 * optional item-use handler. Hero calls are recorded there first and then reach the profile if
 * there is one, so the records grow even without a hero. resetHero clears the records but leaves
 * the handler in place.
 */
#include "items/bag_seams.h"

#include "app/game_context.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "hero/equip_prop_mgr.h"
#include "items/bagua_mgr.h"
#include "meta/item_use_manager.h"
#include "save/data_center.h"

namespace zib::bag_seam {

namespace {

const char* const kTag = "bag";

struct State {
    std::map<int, int64_t> otherProps;
    int updatePropCount = 0;
    ItemUseFn itemUse;
};

// Built on the first call, so its use does not depend on the order in which static objects are
// initialized.
State& state() {
    static State s;
    return s;
}

}  // namespace

void addPrompt(const std::string& text) {
    ActionCaster::instance()->castPromptTips(text);
}

int heroLevel() {
    if (CharInfo* hero = GameContext::charInfo) return hero->getLevel();
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* base = dc ? dc->getCharCacheDoc(DataCenter::CHAR_BASE) : nullptr;
    return base && base->IsObject() ? DataCenter::getSaveInt(*base, "level") : 0;
}

void addOtherProp(int propId, int amount) {
    // A new id starts at 0: adding 5 and then 3 leaves 8.
    state().otherProps[propId] += amount;
    if (CharInfo* hero = GameContext::charInfo) hero->addOtherProp(propId, amount, false);
}

const std::map<int, int64_t>& otherProps() {
    return state().otherProps;
}

void updateProp() {
    ++state().updatePropCount;
    if (CharInfo* hero = GameContext::charInfo) hero->updateProp(true);
}

int updatePropCount() {
    return state().updatePropCount;
}

void resetHero() {
    state().otherProps.clear();
    state().updatePropCount = 0;
}

int useItem(const eng::ValueMap& row, int count, int promptLanguageId) {
    // The handler is not given the prompt id, and its result is returned unchanged rather than
    // reduced to 1 or 0.
    if (state().itemUse) return state().itemUse(row, count);
    return ItemUseManager::useItem(row, count, nullptr, nullptr, promptLanguageId) ? 1 : 0;
}

int useMagicItem(const eng::ValueMap& row) {
    if (state().itemUse) return state().itemUse(row, 1);
    // not built yet: the battle's hero as the user of a magic item.
    return ItemUseManager::useMagicItem(row, nullptr, nullptr, false) ? 1 : 0;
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
    return EquipPropMgr::instance()->quickDecompose(colours, showPrompt);
}

}  // namespace zib::bag_seam
