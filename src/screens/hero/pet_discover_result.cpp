/*
 * Shows how a finished pet expedition ended and pays for it. create builds the veil, the layout
 * and the close button; the caller then passes the record to setResult, which fills in the texts
 * and hands over to reward. That draws the lotteries, checks the bags, pays, closes the
 * expedition, tells the listeners, and lays the drawn items out in the grid. The widgets are
 * optional throughout, so the payout does not depend on the layout having loaded. record_ is
 * borrowed and must stay valid while setResult runs.
 */
#include "screens/hero/pet_discover_result.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "save/data_center.h"
#include "unit/pet_mgr.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "pet";
constexpr const char* kTable = "DiscoverData";
constexpr uint8_t kVeilAlpha = 100;

bool touchEnded(eng::ui::TouchKind kind) {
    return GameContext::isTouchEventEnd(static_cast<int>(kind));
}

std::string petName(int tempId) {
    return CellReader("PetData").textOf(PetMgr::getPetPropTemp(tempId), "name");
}

}  // namespace

// The node goes to the autorelease pool, so the caller has to add it to a parent or hold a
// reference of its own to keep it.
PetDiscoverResult* PetDiscoverResult::create() {
    auto* result = new (std::nothrow) PetDiscoverResult();
    if (!result) return nullptr;
    if (!result->init()) {
        delete result;
        return nullptr;
    }
    result->autorelease();
    return result;
}

bool PetDiscoverResult::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("PetDiscoverResult");
    const eng::Size& size = VisibleRect::getLayerSize();
    if (auto* back = eng::ui::Widget::create()) {
        back->setName("back");
        back->setAnchorPoint({0.5f, 0.5f});
        back->setContentSize(size);
        back->setTouchEnabled(true);
        back->setSwallowTouches(true);
        if (auto* veil = eng::ColorLayer::create(eng::Color4B(255, 255, 255, kVeilAlpha),
                                                 size.width, size.height))
            back->addChild(veil);
        addChild(back);
    }
    root_ = zccs::getCCSUICfg(LAYOUT);
    // A missing layout does not fail init: root_ stays null, setResult then skips the widgets, and
    // the rewards can still be paid.
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the expedition's outcome is not shown", LAYOUT);
        return true;
    }
    root_->setAnchorPoint({0.5f, 0.5f});
    root_->setPosition({0, 0});
    addChild(root_);
    if (auto* button = layout::find<eng::ui::Widget>(root_, LAYOUT, "BtnSure"))
        button->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            if (!touchEnded(kind)) return;
            Audio::playEffect("BtnClick");
            // removeFromParent may drop the last reference to this node while its own button's
            // listener is still running; keep holds it until the lambda's body is over.
            eng::RefPtr<PetDiscoverResult> keep(this);
            removeFromParent();
        });
    return true;
}

// True when the chapter's row has a first "addReward" lottery above zero and one of the travelling
// pets is of the kind named in "pet". The comparison is by tempId, the kind of pet, not by the id
// of the player's own pet. The expedition's result is not looked at here; the callers combine the
// two.
bool PetDiscoverResult::hasBonusPet(const PetDiscover& record) const {
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(record.chapterId);
    CellReader cells(kTable);
    if (to_int(cells.textOf(row, "addReward")) < 1) return false;
    const int bonus = cells.intOf(row, "pet");
    for (int id : record.discoverPetList) {
        const PetSlot* pet = id > 0 ? PetMgr::instance()->getPet(id) : nullptr;
        if (pet && pet->tempId == bonus) return true;
    }
    return false;
}

// A result of 1 is a success and any other value is shown as a failure. The texts are written
// before the payout is tried, so on a false return the caller should not put the node on screen.
bool PetDiscoverResult::setResult(PetDiscover* record) {
    record_ = record;
    if (!record) return false;
    eng::ui::Text* line = root_ ? BasePanel::getUIText(root_, "Txt2", false, 0) : nullptr;
    if (line) line->setString("");
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(record->chapterId);
    CellReader cells(kTable);
    const std::string place = cells.textOf(row, "name");
    eng::ui::Text* win = root_ ? BasePanel::getUIText(root_, "TxtWin", true, 2) : nullptr;
    eng::ui::Text* fail = root_ ? BasePanel::getUIText(root_, "TxtFail", true, 2) : nullptr;
    const bool bonus = hasBonusPet(*record);
    std::string text;
    if (record->result == 1) {
        // The first pet of the list gives its name to the success text; with an empty list or a
        // pet that is not found the name is left empty.
        const PetSlot* leader = record->discoverPetList.empty()
                                    ? nullptr
                                    : PetMgr::instance()->getPet(record->discoverPetList.front());
        const std::string leaderName = leader ? petName(leader->tempId) : "";
        if (bonus)
            text = languageText(TEXT_WIN_BONUS, {{"name", leaderName},
                                                 {"zoom", place},
                                                 {"name1", petName(cells.intOf(row, "pet"))}});
        else
            text = languageText(TEXT_WIN, {{"name", leaderName}, {"zoom", place}});
    } else {
        text = languageText(TEXT_FAIL, {{"zoom", place}});
    }
    if (win) win->setVisible(record->result == 1);
    if (fail) fail->setVisible(record->result != 1);
    if (line) line->setString(text);
    if (root_) BasePanel::txOutline(root_, "Txt1", 2);
    // Looked up before reward runs, because reward ends in updateRewardList, which draws nothing
    // while list_ is null.
    list_ = root_ ? layout::find<eng::ui::ScrollPane>(root_, LAYOUT, "RewardList") : nullptr;
    return reward(bonus);
}

// Adds to rewards without clearing it, so successive calls build up one list. For a field of
// "5|0|7" lotteries 5 and 7 are drawn and the 0 is passed over silently.
void PetDiscoverResult::drawField(const std::string& field, std::vector<Reward>& rewards,
                                  int chapter) {
    std::vector<std::string> ids;
    strsplit(field, '|', ids);
    for (const std::string& part : ids) {
        const int id = to_int(part);
        if (id <= 0) continue;
        if (!ResourceManager::instance().getLottoData(id)) {
            ENG_LOGW(kTag, "expedition %d names lottery %d, which has no row: skipped", chapter,
                     id);
            continue;
        }
        // Each lottery draws into a fresh vector, so earlier draws are not exposed to the call,
        // and the append keeps draw order.
        std::vector<Reward> drawn;
        LottoManager::lotto(id, drawn, LottoManager::RANDOM_INDEX, true);
        rewards.insert(rewards.end(), drawn.begin(), drawn.end());
    }
}

void PetDiscoverResult::getRewardData(const PetDiscover& record, std::vector<Reward>& rewards) {
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(record.chapterId);
    drawField(CellReader(kTable).textOf(row, record.result == 1 ? "winReward" : "baseReward"),
              rewards, record.chapterId);
}

// Difficulties count from 0 but the columns from 1: difficulty 0 reads "equip1" and difficulty 2
// reads "equip3". Without an account the difficulty is taken as 0; a negative one draws nothing.
void PetDiscoverResult::getEquipReward(const PetDiscover& record, std::vector<Reward>& rewards) {
    const GlobalInfo* account = GameContext::globalInfo;
    const int diff = account ? account->getCurDiff(record.chapterId) : 0;
    if (diff < 0) return;
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(record.chapterId);
    drawField(CellReader(kTable).textOf(row, "equip" + std::to_string(diff + 1)), rewards,
              record.chapterId);
}

void PetDiscoverResult::getAddReward(const PetDiscover& record, std::vector<Reward>& rewards) {
    const eng::ValueMap& row = PetMgr::getPetDiscoveryTemp(record.chapterId);
    drawField(CellReader(kTable).textOf(row, "addReward"), rewards, record.chapterId);
}

// The draws live only in local variables until the bags accept them, so a refused claim leaves no
// trace and the next one draws again.
bool PetDiscoverResult::reward(bool bonus) {
    if (!record_) return false;
    const PetDiscover& record = *record_;
    std::vector<Reward> rewards;
    getRewardData(record, rewards);
    if (record.result == 1) {
        getEquipReward(record, rewards);
        if (bonus) getAddReward(record, rewards);
    }
    // Only rewards of known items are paid; the bags must take all of them
    // before any is given, or none is.
    std::vector<Reward> payable;
    std::vector<ItemCfg> wanted;
    for (const Reward& r : rewards) {
        // Entries without an item or an amount are dropped here, so they neither count against bag
        // space nor reach the grid.
        if (r.id <= 0 || r.num <= 0) continue;
        if (Item::getData(r.id).empty()) {
            ENG_LOGW(kTag, "expedition %d drew item %d, which has no row: skipped",
                     record.chapterId, r.id);
            continue;
        }
        payable.push_back(r);
        wanted.push_back({r.id, r.num});
    }
    BagMgr* bags = BagMgr::instance();
    if (!bags || !bags->canAddItems(wanted)) {
        ENG_LOGW(kTag, "expedition %d: the bags cannot take its %zu rewards; nothing paid",
                 record.chapterId, payable.size());
        ActionCaster::instance()->castPromptTips(languageText(TEXT_BAG_FULL));
        return false;
    }
    for (const Reward& r : payable) bags->addItem(r.id, r.num, -1, true);
    paid_ = payable;
    // The record belongs to the expedition that finish closes, so the chapter is copied out first
    // and the record is not read afterwards.
    const int chapter = record.chapterId;
    PetMgr::instance()->finish(chapter);
    // Sent after finish, because PetDiscoveryPanel answers this event by redrawing itself from the
    // expedition's record.
    eng::Engine::get().eventHub().dispatchCustom(DONE_EVENT);
    if (DataCenter* save = DataCenter::instance()) save->flush(false);
    updateRewardList(payable);
    return true;
}

// Takes the list by value: the shuffle reorders only this copy, and paid_ keeps its draw order.
// Each entry i is swapped with a random one from 0 to i, so entry 3 may stay or trade with 0, 1 or
// 2.
void PetDiscoverResult::updateRewardList(std::vector<Reward> rewards) {
    for (size_t i = 1; i < rewards.size(); ++i) {
        const size_t j = static_cast<size_t>(lrand48()) % (i + 1);
        std::swap(rewards[i], rewards[j]);
    }
    if (!list_) return;
    list_->jumpToTop();
    const eng::Size view = list_->contentSize();
    // Divides as floats so that a part-filled row counts: 13 rewards give 2.17, rounded up to 3
    // rows and a height of 210. The view's own height is the minimum.
    const float rows = std::ceil(static_cast<float>(rewards.size()) / static_cast<float>(COLUMNS));
    const float height = std::max(std::floor(rows * PITCH), view.height);
    list_->setInnerContainerSize({view.width, height});
    list_->setBounceEnabled(false);
    for (size_t k = 0; k < rewards.size(); ++k) {
        SimpleSlotUI* cell = SimpleSlotUI::create(rewards[k].id, rewards[k].num, 2, 0);
        if (!cell) continue;
        cell->setAnchorPoint({0, 1});
        // Cells hang from their top left corner and y grows upwards, so rows are counted down from
        // height. Reward 8 lands in column 2 of row 1, at x 140 and y height - 70.
        cell->setPosition({static_cast<float>(k % COLUMNS) * PITCH,
                           height - static_cast<float>(k / COLUMNS) * PITCH});
        list_->addChild(cell);
    }
    list_->jumpToTop();
}

}  // namespace zib
