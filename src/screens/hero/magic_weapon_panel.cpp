/*
 * Runs the magic-weapon screen: a three-entry carousel over a circular list of weapon ids, the
 * details of the weapon in the middle, and a formation tab handed to a helper. A tab is built when
 * it is first shown and refreshed on later visits. For the detail tab, updateItems binds rows to
 * the entries and puts them back at rest, then updateItem looks up the middle weapon and refreshes
 * texts, stats, pieces and buttons. A slide, a colour break and an unlock set busy_, which blocks
 * tab switches and further slides until one of those two refreshes clears it. Player actions
 * change the weapon or the account first and then call updateItem with a mode that says which
 * parts of the middle entry must follow.
 */
#include "screens/hero/magic_weapon_panel.h"

#include <algorithm>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/exchange_pop.h"
#include "gui/layout_widget.h"
#include "items/item.h"
#include "screens/hero/magic_weapon_item_ui.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/elves_sprite.h"
#include "unit/magic_weapon_manager.h"
#include "unit/sp.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "magicWeapon";
constexpr const char* kFigureName = "icon";
constexpr int OUTLINE = 2;
constexpr float kPopFigureScale = 0.3f;
constexpr int kFigureZ = 1;
// The holders of entries 0, 1, 2: "Spine0" is the middle one.
const char* const kHolders[] = {"Spine1", "Spine0", "Spine2"};
// The first four names stand in the order of the button states: updateBtnsState shows groups_[k -
// 1] for state k, so reordering them would show the wrong buttons.
const char* const kGroups[] = {"GrpLevelUp", "GrpColorUp", "GrpColorWait", "GrpColorComplete",
                               "GrpProp",    "GrpUnlock",  "BtnUnlock",    "ImgItemBase"};
enum GroupIndex { G_PROP = 4, G_UNLOCK = 5, G_UNLOCK_BUTTON = 6, G_ITEM_BASE = 7 };
// The template columns of the four properties, and the property keys they
// grow into.
const char* const kStatColumns[] = {"ATK", "DEF", "HP", "CRITRATE"};

// An unknown id gives an empty row, which becomes null here so that callers have a single test.
// The row is not copied and the caller does not own it.
const eng::ValueMap* weaponRow(int id) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById(MagicWeaponPanel::TABLE, std::to_string(id));
    return row.empty() ? nullptr : &row;
}

// The count of parts depends on the template text, so callers compare an index with the size
// before they read a line.
std::vector<std::string> parts(const std::string& text) {
    std::vector<std::string> out;
    strsplit(text, '|', out);
    return out;
}

// The index follows the order of kStatColumns and of the TxtPropNum texts: 0 attack, 1 defence, 2
// health, and whatever is left, in practice 3, the critical rate. Change all of them together.
int propValue(const PropData& p, int i) {
    switch (i) {
        case 0:
            return p.atk;
        case 1:
            return p.def;
        case 2:
            return p.maxHp;
        default:
            return p.crtRate;
    }
}

// Lookups in the layout may give null, and this lets the refresh code go on without a test at each
// text.
void setText(eng::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

void clickOn(eng::ui::Widget* button, std::function<void(eng::Ref*)> action) {
    if (!button) return;
    button->setTouchEnabled(true);
    button->addClickEventListener(std::move(action));
}

}  // namespace

// Shared by all panels and kept after one closes; init fills it when it is still empty, so the
// template ids are not sorted again on later openings.
std::vector<int> MagicWeaponPanel::itemIdList_;

MagicWeaponPanel::MagicWeaponPanel() {
    panelId_ = kPanelId;
}

// Callbacks given to pop-ups hold a weak reference to alive_ and test it before they touch the
// panel. The battle resumes here only if this panel was the one that paused it.
MagicWeaponPanel::~MagicWeaponPanel() {
    *alive_ = false;
    if (battlePaused_ && GameContext::battleScene) GameContext::battleScene->battleResume();
}

bool MagicWeaponPanel::init() {
    const bool ok = BasePanel::init();
    if (!ok) return ok;
    setName(kName);
    // The pause applies to the home town alone. battlePaused_ records it, so the destructor does
    // not resume a battle that something else paused.
    if (GameContext::battleScene && LevelManager::instance()->isHome()) {
        GameContext::battleScene->battlePause(false);
        battlePaused_ = true;
        ENG_LOGI(kTag, "panel %d pauses the home town", kPanelId);
    }
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) {
        setContentSize(root_->contentSize());
        subPanels_[TAB_DETAIL] = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
        entryTemplate_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpElvesDetail");
        pop_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpColorUpPop");
        if (pop_) {
            pop_->setVisible(false);
            pop_->setTag(0);
        }
        // The formation tab has its own layout, hung under the same root; its centre group is what
        // switchTab shows and hides.
        if (eng::ui::Widget* formation = zccs::getCCSUICfg(FORMATION_LAYOUT)) {
            formation->setTouchEnabled(false);
            root_->addChild(formation);
            subPanels_[TAB_FORMATION] =
                layout::find<eng::ui::Widget>(formation, FORMATION_LAYOUT, "GrpCenter");
        }
    }
    built_ = {false, false};
    if (itemIdList_.empty())
        itemIdList_ = TemplateReader::getInstance()->getSortedTemplateId(TABLE);
    // The helper must exist before the first switchTab: showing the detail tab ends in stopSpines,
    // which calls the helper even though the formation tab was never opened.
    formation_ = std::make_unique<MagicWeaponFormation>(*this);
    // A null sender marks a call from code: it plays no click and is not dropped when the
    // requested tab is already the current one.
    switchTab(nullptr, TAB_DETAIL);
    return ok;
}

// ---- Tabs ---------------------------------------------------------------------------

void MagicWeaponPanel::switchTab(eng::Ref* sender, int tab) {
    if (tab != TAB_DETAIL && tab != TAB_FORMATION) return;
    // A tap on the open tab does nothing, while a call from code still goes through and refreshes
    // the tab.
    if (sender && tab == tab_) return;
    // While a slide, break or unlock plays, a switch would rebuild the carousel under the running
    // animation, so it is refused rather than queued.
    if (busy_) return;
    if (sender) Audio::playEffect("BtnClick");
    tab_ = tab;
    for (int i = 0; i < 2; ++i)
        if (subPanels_[i]) subPanels_[i]->setVisible(i == tab);
    updateSubPanel(tab);
}

// Building happens once per tab, since initListPanel appends to entries_ and uses up the entry
// template; the refresh runs on each visit.
void MagicWeaponPanel::updateSubPanel(int tab) {
    if (tab == TAB_DETAIL) {
        if (!built_[TAB_DETAIL]) initListPanel(subPanels_[TAB_DETAIL]);
        updateListPanel();
    } else {
        if (!built_[TAB_FORMATION]) formation_->initSelectPanel(subPanels_[TAB_FORMATION]);
        formation_->updateSelectPanel();
    }
    stopSpines();
    built_[tab] = true;
}

// tab_ already holds the new tab here, so the figures stopped are those of the tab that has just
// been hidden.
void MagicWeaponPanel::stopSpines() {
    if (tab_ == TAB_FORMATION) {
        for (MagicWeaponItemUI* e : entries_) e->stopSpine();
    } else {
        formation_->stopFigures();
    }
}

// ---- The detail tab -------------------------------------------------------------------

eng::ui::Text* MagicWeaponPanel::text(const std::string& name) const {
    // Uses find so that an unknown name gives null and adds no element to the map.
    auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : it->second;
}

void MagicWeaponPanel::initListPanel(eng::ui::Widget* sub) {
    if (!sub) return;
    if (entryTemplate_) {
        // Leaving the parent drops the parent's reference, which could free the template while it
        // is still to be cloned and adopted. The retain holds it until the matching release after
        // the loop.
        entryTemplate_->retain();
        entryTemplate_->removeFromParent();
        auto* spines = layout::find<eng::ui::Widget>(sub, LAYOUT, "GrpElvesSpine");
        // The copies are taken before any entry adds its ring to the template.
        std::array<eng::ui::Widget*, 3> copies{entryTemplate_, entryTemplate_->clone(),
                                               entryTemplate_->clone()};
        for (int i = 0; i < 3 && spines; ++i) {
            auto* holder = layout::find<eng::ui::Widget>(spines, LAYOUT, kHolders[i]);
            if (!holder) continue;
            holder->setTouchEnabled(false);
            eng::ui::Widget* copy = copies[i];
            // The entry starts without a row; updateItems binds the weapon later, once all three
            // entries exist.
            MagicWeaponItemUI* e = copy ? MagicWeaponItemUI::create(copy, nullptr) : nullptr;
            if (!e) continue;
            e->setAnchorPoint({0.5f, 0.5f});
            e->setName("entry" + std::to_string(i));
            entries_.push_back(e);
            e->setTouchEnabled(true);
            e->delayInit(i != 1);
            holder->addChild(e);
            // The middle entry alone gets an owner panel, and a tap on it plays a stand animation.
            // A tap on a side entry turns the carousel: the left one passes -1, the right one +1.
            if (i == 1) {
                e->setOwnerPanel(this);
                e->addClickEventListener([e](eng::Ref*) { e->setSpineAnimation(""); });
            } else {
                const int direction = i == 0 ? -1 : 1;
                e->addClickEventListener(
                    [this, direction](eng::Ref* s) { selectItem(s, direction); });
            }
        }
        entryTemplate_->release();
        entryTemplate_ = nullptr;
    }
    // The carousel is all or nothing, because the rest of the code takes entries_[1] for the
    // middle. If the first holder were missing, the middle entry would land at index 0 and the
    // right one at index 1. Emptying the list makes the size checks elsewhere skip the carousel.
    if (entries_.size() != 3) {
        ENG_LOGW(kTag, "%s lacks the carousel's holders: %zu entries", LAYOUT, entries_.size());
        for (MagicWeaponItemUI* e : entries_) e->removeFromParent();
        entries_.clear();
    }

    for (int i = 0; i < 4; ++i) groups_[i] = layout::find<eng::ui::Widget>(sub, LAYOUT, kGroups[i]);
    auto* intro = layout::find<eng::ui::Widget>(sub, LAYOUT, "GrpElvesIntroduction");
    auto* skill = layout::find<eng::ui::Widget>(sub, LAYOUT, "GrpElvesSkillIntroduction");
    for (int i = 0; i < 3; ++i) {
        const std::string name = "TxtIntroduction" + std::to_string(i);
        texts_["des" + std::to_string(i)] = getUIText(intro, name, false, 0);
        texts_["skill" + std::to_string(i)] = getUIText(skill, name, false, 0);
    }
    groups_[G_PROP] = layout::find<eng::ui::Widget>(sub, LAYOUT, "GrpProp");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "TxtPropNum" + std::to_string(i);
        eng::ui::Text* t = getUIText(groups_[G_PROP], name, false, 0);
        if (t) t->setTextColor(Consts::RGB[1]);
        texts_[name] = t;
    }
    texts_["TxtName"] = getUIText(sub, "TxtName", false, 0);
    texts_["TxtLevel"] = getUIText(sub, "TxtLevel", false, 0);

    auto* itemNum = layout::find<eng::ui::Widget>(sub, LAYOUT, "GrpItemNum");
    texts_["TxtNum"] = getUIText(itemNum, "TxtNum", true, OUTLINE);
    clickOn(itemNum ? layout::find<eng::ui::Widget>(itemNum, LAYOUT, "BtnAddItem") : nullptr,
            [this](eng::Ref* s) { exchangeItem(s); });

    groups_[G_UNLOCK] = layout::find<eng::ui::Widget>(sub, LAYOUT, "GrpUnlock");
    texts_["TxtLock"] = getUIText(groups_[G_UNLOCK], "TxtLock", true, OUTLINE);

    if (groups_[0]) {
        for (int k = 0; k < 2; ++k) {
            auto* button =
                layout::find<eng::ui::Widget>(groups_[0], LAYOUT, "BtnLevelUp" + std::to_string(k));
            // The label and the experience passed on a tap both come from count * SCORE_RATE, so
            // the number shown and the number used stay equal: one portion on the first button,
            // ten on the second.
            const int count = k == 0 ? 1 : 10;
            clickOn(button, [this, count](eng::Ref* s) { magicWeaponLevelUp(s, count); });
            setText(getUIText(groups_[0], "TxtNum" + std::to_string(k), true, OUTLINE),
                    std::to_string(count * SCORE_RATE));
        }
    }
    if (groups_[1])
        clickOn(layout::find<eng::ui::Widget>(groups_[1], LAYOUT, "BtnColorUp"),
                [this](eng::Ref* s) { magicWeaponColorUp(s, 0); });

    if (groups_[G_UNLOCK]) {
        groups_[G_UNLOCK_BUTTON] =
            layout::find<eng::ui::Widget>(groups_[G_UNLOCK], LAYOUT, "BtnUnlock");
        clickOn(groups_[G_UNLOCK_BUTTON], [this](eng::Ref* s) { unLockItem(s); });
        groups_[G_ITEM_BASE] =
            layout::find<eng::ui::Widget>(groups_[G_UNLOCK], LAYOUT, "ImgItemBase");
    }
    clickOn(layout::find<eng::ui::Widget>(sub, LAYOUT, "BtnSanCaiZhen"),
            [this](eng::Ref* s) { switchTab(s, TAB_FORMATION); });
}

// Each showing of the detail tab starts again at the first weapon of the list; the earlier
// position is not kept.
void MagicWeaponPanel::updateListPanel() {
    index_ = 0;
    updateItems();
    updateItemNum();
}

// Puts the three entries back in their holders and binds them to the weapons around index_. It
// serves both as the first fill and as the end of a slide: the entries never change holders for
// good, only their data moves on.
void MagicWeaponPanel::updateItems() {
    busy_ = false;
    const int n = static_cast<int>(itemIdList_.size());
    if (n == 0 || entries_.size() != 3) {
        if (n == 0) ENG_LOGW(kTag, "%s has no weapons: the carousel stays empty", TABLE);
        updateItem(ITEM_PLAIN);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        MagicWeaponItemUI* e = entries_[i];
        // Adding n - 1 gives the left entry the previous weapon and wraps at both ends. With five
        // weapons and index_ 0 the entries show list positions 4, 0 and 1. With a single weapon
        // all three show the same one.
        const int id = itemIdList_[(i + index_ + n - 1) % n];
        // A move, scale or fade still running would overwrite the resting values set just below.
        e->stopAllActions();
        if (eng::Node* holder = e->parent())
            e->setPosition({holder->contentSize().width / 2, holder->contentSize().height / 2});
        e->setScale(i == 1 ? 1.0f : SIDE_SCALE);
        e->setOpacity(i == 1 ? 255 : SIDE_OPACITY);
        e->updateData(weaponRow(id));
    }
    // Measured once, and only after the loop above has put the entries at rest; taken during a
    // slide, the targets would be wrong for every later one.
    if (slideTargets_.empty()) {
        // Gives the place of one entry in the coordinates of another entry's holder, because a
        // move runs in the space of the moving entry's own parent.
        auto to = [this](int from, int into, float dx) {
            MagicWeaponItemUI* a = entries_[from];
            MagicWeaponItemUI* b = entries_[into];
            const eng::Vec2 world = a->parent()->convertToWorldSpace(a->position());
            eng::Vec2 p = b->parent()->convertToNodeSpace(world);
            p.x += dx;
            return p;
        };
        // Position i in each list is the target of entry i. For direction 1, entry 0 leaves past
        // its own place, entry 1 takes place 0 and entry 2 takes place 1; direction -1 mirrors
        // this.
        slideTargets_[1] = {to(0, 0, -SLIDE_OVERSHOOT), to(0, 1, 0), to(1, 2, 0)};
        slideTargets_[-1] = {to(1, 0, 0), to(2, 1, 0), to(2, 2, SLIDE_OVERSHOOT)};
    }
    updateItem(ITEM_PLAIN);
}

// Animates a turn by one weapon. index_ stays unchanged until the slide is over, so currentId
// still names the old weapon in the meantime.
void MagicWeaponPanel::selectItem(eng::Ref* /*sender*/, int direction) {
    if (busy_ || entries_.size() != 3 || itemIdList_.empty()) return;
    if (direction != 1 && direction != -1) return;
    busy_ = true;
    Audio::playEffect("BtnClick");
    const std::array<eng::Vec2, 3>& targets = slideTargets_[direction];
    for (int i = 0; i < 3; ++i) {
        // Direction 1 brings in entry 2 and fades out entry 0; direction -1 brings in entry 0 and
        // fades out entry 2. The old middle entry shrinks to side size in both cases.
        const bool incoming = i == direction + 1;
        const bool leaving = i == 1 - direction;
        const float scale = incoming ? 1.0f : SIDE_SCALE;
        const uint8_t opacity = incoming ? 255 : (leaving ? 0 : SIDE_OPACITY);
        entries_[i]->stopAllActions();
        entries_[i]->runAction(eng::Spawn::create(eng::MoveTo::create(SLIDE_TIME, targets[i]),
                                                  eng::ScaleTo::create(SLIDE_TIME, scale),
                                                  eng::FadeTo::create(FADE_TIME, opacity)));
    }
    // The new middle weapon once the slide is over (the entries go back to
    // their holders then).
    MagicWeaponItemUI* incoming = entries_[direction + 1];
    incoming->runAction(eng::Sequence::create(
        eng::DelayTime::create(SLIDE_DONE), eng::CallFunc::create([this, direction] {
            // If a refresh has cleared busy_ since the tap, this turn no longer applies and the
            // index must not move.
            if (!busy_) return;
            const int n = static_cast<int>(itemIdList_.size());
            // Adding n keeps the value from going negative: from index 0 with direction -1 and
            // five weapons, (0 - 1 + 5) % 5 gives 4.
            index_ = (index_ + direction + n) % n;
            updateItems();
        })));
}

// Returns 0 for an empty list, which callers treat as no weapon.
int MagicWeaponPanel::currentId() const {
    if (itemIdList_.empty()) return 0;
    return itemIdList_[static_cast<size_t>(index_) % itemIdList_.size()];
}

MagicWeaponItemUI* MagicWeaponPanel::entry(int i) const {
    return i >= 0 && i < static_cast<int>(entries_.size()) ? entries_[i] : nullptr;
}

eng::ui::Widget* MagicWeaponPanel::subPanel(int tab) const {
    return tab == 0 || tab == 1 ? subPanels_[tab] : nullptr;
}

// A weapon is levelled to the maximum of its colour first, and then the colour break is offered. A
// weapon not owned, or one at the maximum level of the last colour, gets no button group.
int MagicWeaponPanel::btnState() const {
    if (!weapon_) return BTN_NONE;
    if (!weapon_->isMaxLevel()) return BTN_LEVEL_UP;
    return weapon_->color < MagicWeapon::COLOR_COUNT - 1 ? BTN_COLOR_UP : BTN_NONE;
}

// Refreshes everything outside the side entries for the middle weapon. The mode adds work on the
// middle entry after a level up, a colour break or an unlock; the plain mode leaves the entry as
// updateItems bound it.
void MagicWeaponPanel::updateItem(int mode) {
    busy_ = false;
    const int id = currentId();
    // Null means the weapon is not owned, and that one test chooses between stats and unlock
    // pieces below. The pointer is looked up again on each refresh.
    weapon_ = id ? MagicWeaponManager::instance()->getMagicWeapon(id, nullptr, false) : nullptr;
    // The colour indexes the text colours and names the skill column, so it is kept in range; a
    // weapon not owned shows the skill text of colour 0.
    const int c = weapon_ ? std::clamp(weapon_->color, 0, MagicWeapon::COLOR_COUNT - 1) : 0;
    const eng::ValueMap* row = id ? weaponRow(id) : nullptr;
    CellReader cells(TABLE);
    const std::vector<std::string> des = row ? parts(cells.textOf(*row, "des")) : parts("");
    const std::vector<std::string> skill =
        row ? parts(cells.textOf(*row, "skillDes" + std::to_string(c))) : parts("");
    // All three lines are written even when the template has fewer parts; otherwise lines of the
    // previous weapon would remain.
    for (size_t i = 0; i < 3; ++i) {
        setText(text("des" + std::to_string(i)), i < des.size() ? des[i] : "");
        setText(text("skill" + std::to_string(i)), i < skill.size() ? skill[i] : "");
    }
    if (groups_[G_PROP]) groups_[G_PROP]->setVisible(weapon_ != nullptr);
    if (groups_[G_UNLOCK]) groups_[G_UNLOCK]->setVisible(weapon_ == nullptr);

    if (weapon_) {
        if (eng::ui::Text* name = text("TxtName")) {
            name->setTextColor(Consts::RGB[c]);
            name->setString(row ? cells.textOf(*row, "name") : "");
        }
        setText(text("TxtLevel"), "LV" + std::to_string(weapon_->level) + "/" +
                                      std::to_string(MagicWeapon::getMaxLevel(c)));
        const PropData& props = weapon_->getPropData(false);
        for (int i = 0; i < 4; ++i)
            setText(text("TxtPropNum" + std::to_string(i)),
                    "+" + std::to_string(propValue(props, i)));
    } else if (id) {
        const std::vector<int> pieces = MagicWeapon::getWeaponItemPieces(id, nullptr);
        // The base position is read once, 8 units above the item base, and then serves as the
        // fixed centre of the row of pieces.
        if (!pieceBaseSet_ && groups_[G_ITEM_BASE]) {
            pieceBase_ = groups_[G_ITEM_BASE]->position() + eng::Vec2{0, 8};
            pieceBaseSet_ = true;
        }
        const float k = static_cast<float>(pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            MagicWeaponManager* manager = MagicWeaponManager::instance();
            // A piece the player lacks uses the frame with "p" before its icon id; a piece already
            // held uses the plain icon.
            const std::string frame = std::string("Icon/") +
                                      (manager->hasMagicWeaponPiece(pieces[i]) ? "" : "p") +
                                      Item::getIconId(pieces[i]) + ".png";
            eng::Sprite* piece = nullptr;
            // Piece sprites are reused from weapon to weapon and added only when a weapon needs
            // more than exist so far.
            if (i < pieces_.size()) {
                piece = pieces_[i];
                piece->setSpriteFrame(frame);
            } else if (groups_[G_UNLOCK]) {
                piece = eng::Sprite::createWithSpriteFrameName(frame);
                // If the frame cannot be loaded, an empty sprite takes the slot so that the
                // following pieces keep their index.
                if (!piece) piece = eng::Sprite::create();
                if (!piece) continue;
                piece->setName("piece" + std::to_string(i));
                groups_[G_UNLOCK]->addChild(piece);
                pieces_.push_back(piece);
            } else {
                continue;
            }
            // An earlier unlock may have left this sprite hidden and moved to the middle of the
            // carousel, so actions, visibility and position are all reset.
            piece->stopAllActions();
            piece->setVisible(true);
            // Centres the row on the base: three pieces sit at -1, 0 and 1 times PIECE_GAP, four
            // at -1.5, -0.5, 0.5 and 1.5.
            piece->setPosition(
                {pieceBase_.x + (static_cast<float>(i) - (k * 0.5f - 0.5f)) * PIECE_GAP,
                 pieceBase_.y});
        }
        // Surplus sprites are hidden, not removed; unLockItemReal relies on this, as it sends off
        // the visible ones.
        for (size_t i = pieces.size(); i < pieces_.size(); ++i) pieces_[i]->setVisible(false);
    }
    updateBtnsState(btnState());

    MagicWeaponItemUI* middle = entry(1);
    if (!middle) return;
    // The ring runs as an animation after a level up, but is set directly after a colour break.
    if (mode == ITEM_LEVEL_UP || mode == ITEM_COLOR_UP) middle->updateExp(mode == ITEM_LEVEL_UP);
    if (mode == ITEM_COLOR_UP || mode == ITEM_UNLOCK) middle->updatePets(true);
    if (mode == ITEM_COLOR_UP) showColorBreakPop(true);
    if (mode == ITEM_UNLOCK) {
        // Binding the same row again lets the entry pick up the weapon that is now owned.
        middle->updateData(middle->row());
        middle->setSpineAnimation("");
    }
}

// States 1 to 4 show one group and hide the other three; any other state hides all four. A group
// that is disabled is left untouched.
void MagicWeaponPanel::updateBtnsState(int state) {
    for (int k = 1; k <= 4; ++k) {
        eng::ui::Widget* group = groups_[k - 1];
        if (group && group->isEnabled()) group->setVisible(k == state);
    }
}

void MagicWeaponPanel::updateItemNum() {
    const GlobalInfo* account = GameContext::globalInfo;
    setText(text("TxtNum"), std::to_string(account ? account->getMagicWeaponScore() : 0));
}

// ---- Actions -----------------------------------------------------------------------------

void MagicWeaponPanel::magicWeaponLevelUp(eng::Ref* /*sender*/, int count) {
    Audio::playEffect("BtnClick");
    if (!weapon_) return;
    // When the experience is refused, nothing on the screen has changed and no refresh is needed.
    if (!weapon_->addExp(count * SCORE_RATE, true)) return;
    ENG_LOGI(kTag, "weapon %d: level %d, experience %d", weapon_->id, weapon_->level, weapon_->exp);
    updateItem(ITEM_LEVEL_UP);
    updateItemNum();
}

// Tries the colour break with the pets placed on the middle entry. On success the weapon already
// has its new colour when the animation starts; texts and buttons follow with the next updateItem.
void MagicWeaponPanel::magicWeaponColorUp(eng::Ref* sender, int /*mode*/) {
    if (busy_) return;
    if (sender) Audio::playEffect("BtnClick");
    MagicWeaponItemUI* middle = entry(1);
    if (!weapon_ || !middle) return;
    const int result = weapon_->breakColor(false, true, middle->placedPets());
    if (result != MagicWeapon::BREAK_DONE) {
        ENG_LOGI(kTag, "weapon %d: colour break refused (%d)", weapon_->id, result);
        // The placed pets are not cleared on a refusal, so the player can fill the places still
        // open and try again.
        updateBtnsState(btnState());
        return;
    }
    ENG_LOGI(kTag, "weapon %d: colour %d", weapon_->id, weapon_->color);
    // busy_ stays set when this method returns, so taps during the animation cannot start a second
    // break. changed_ is read by backHandler when the screen closes.
    busy_ = true;
    changed_ = true;
    middle->setColorUpAnimation(true);
}

void MagicWeaponPanel::showColorBreakPop(bool show) {
    if (!pop_) return;
    // The tag serves as a one-time mark: init sets it to 0, and the first showing sets it to 1 and
    // builds the parts that stay, so the outlines, the back and the click listener are not added
    // twice.
    if (show && pop_->tag() == 0) {
        pop_->setTag(1);
        pop_->setAnchorPoint({0.5f, 0.5f});
        pop_->setPosition({contentSize().width / 2, contentSize().height / 2});
        txOutline(pop_, "TxtTitle_0_0_0", OUTLINE);
        createBack(pop_, Consts::PANEL_BACK_WHITE, true);
        popTexts_.assign(10, nullptr);
        for (int k = 1; k <= 5; ++k) {
            const std::string n = std::to_string(k);
            popTexts_[2 * (k - 1)] = getUIText(pop_, "TxtPropOldNum" + n, true, OUTLINE);
            popTexts_[2 * (k - 1) + 1] = getUIText(pop_, "TxtPropNewNum" + n, true, OUTLINE);
            if (k > 1) {
                if (popTexts_[2 * (k - 1) + 1])
                    popTexts_[2 * (k - 1) + 1]->setTextColor(Consts::RGB[1]);
                txOutline(pop_, "TxtProp" + n, OUTLINE);
            }
        }
        popHolders_[0] = layout::find<eng::ui::Widget>(pop_, LAYOUT, "GrpElvesSpen0");
        popHolders_[1] = layout::find<eng::ui::Widget>(pop_, LAYOUT, "GrpElvesSpen1");
        clickOn(layout::find<eng::ui::Widget>(pop_, LAYOUT, "BtnSell_0"), [this](eng::Ref*) {
            Audio::playEffect("BtnClick");
            showColorBreakPop(false);
        });
    }
    if (show) {
        // The pop-up compares the colour before the break with the one after.
        if (!weapon_ || weapon_->color < 1) {
            ENG_LOGW(kTag, "the colour-break pop-up needs a weapon past colour 0");
            return;
        }
        const int c = std::min(weapon_->color, MagicWeapon::COLOR_COUNT - 1);
        const int m0 = MagicWeapon::getMaxLevel(c - 1);
        const int m1 = MagicWeapon::getMaxLevel(c);
        // A break comes at the maximum level and the level itself stays, so both lines start with
        // the old maximum. If the maxima were 20 and 30, they would read LV20/20 and LV20/30.
        const std::string lv0 = "LV" + std::to_string(m0) + "/";
        if (popTexts_[0]) {
            popTexts_[0]->setString(lv0 + std::to_string(m0));
            popTexts_[0]->setTextColor(Consts::RGB[c - 1]);
        }
        if (popTexts_[1]) {
            popTexts_[1]->setString(lv0 + std::to_string(m1));
            popTexts_[1]->setTextColor(Consts::RGB[c]);
        }
        const eng::ValueMap& row = weapon_->getData();
        CellReader cells(TABLE);
        const std::string avatar = cells.textOf(row, "avatar");
        for (int h = 0; h < 2; ++h) {
            if (!popHolders_[h]) continue;
            // getSprite would otherwise find the old figure by its name and reuse it, even if it
            // belongs to another weapon.
            popHolders_[h]->removeAllChildren();
            bool created = false;
            getSprite(popHolders_[h], avatar, c - 1 + h, kPopFigureScale, created);
        }
        const std::vector<float>& growth = MagicWeapon::getWeaponDataVar(weapon_->id, "growth");
        // A growth list too short for the old colour gives 0, so the old stats show as zero
        // instead of reading past the end.
        const float g = static_cast<size_t>(c - 1) < growth.size() ? growth[c - 1] : 0.0f;
        const PropData& props = weapon_->getPropData(false);
        for (int i = 0; i < 4; ++i) {
            // The weapon already has its new colour, so the old stat is worked out again as base
            // value times old growth times old maximum level: 10 * 0.5 * 20 gives 100. The new
            // stat comes from the weapon itself.
            const float old = cells.floatOf(row, kStatColumns[i]) * (g * static_cast<float>(m0));
            setText(popTexts_[2 * (i + 1)], "+" + to_string(old));
            setText(popTexts_[2 * (i + 1) + 1], "+" + std::to_string(propValue(props, i)));
        }
    } else {
        for (eng::ui::Widget* holder : popHolders_)
            if (holder) holder->removeAllChildren();
    }
    pop_->setVisible(show);
}

// Opens the purchase of score for cash, where one unit of cash buys SCORE_RATE score. The callback
// may run after this panel is gone, hence the weak flag it tests first.
void MagicWeaponPanel::exchangeItem(eng::Ref* /*sender*/) {
    Audio::playEffect("BtnClick");
    std::weak_ptr<bool> alive = alive_;
    // The pop-up, once shown; it pays once and closes after its purchase,
    // so a second tap while it slides away buys nothing more.
    auto pop = std::make_shared<ExchangePop*>(nullptr);
    auto paid = std::make_shared<bool>(false);
    ExchangePop* shown = ActionCaster::instance()->showExchange(
        SCORE_ICON, static_cast<float>(SCORE_RATE),
        [this, alive, pop, paid](int amount) {
            if (*paid || alive.expired() || !*alive.lock()) return;
            GlobalInfo* account = GameContext::globalInfo;
            if (!account || amount <= 0) return;
            const int64_t cost = amount / SCORE_RATE;
            // Cash is checked and taken before the purchase is marked as paid and the score is
            // added. If either cash step fails, paid stays false and the player can confirm again.
            if (!account->checkCashEnough(cost, true)) return;
            if (!account->addCash(-cost, REASON_SCORE, true)) return;
            *paid = true;
            ActionCaster::instance()->castPrompt(languageText(TEXT_SCORE_BOUGHT), nullptr, false,
                                                 false);
            account->addMagicWeaponScore(amount);
            updateItemNum();
            if (*pop) (*pop)->close(false);
        },
        nullptr, this, SCORE_MAX, SCORE_MIN, SCORE_STEP, "");
    *pop = shown;
}

void MagicWeaponPanel::unLockItem(eng::Ref* /*sender*/) {
    Audio::playEffect("BtnClick");
    const int id = currentId();
    if (!id || MagicWeaponManager::instance()->getMagicWeapon(id, nullptr, false)) return;
    std::weak_ptr<bool> alive = alive_;
    // The question may outlive the screen: its answer then only buys.
    MagicWeapon* added = MagicWeaponManager::instance()->addMagicWeapon(
        id,
        [this, alive] {
            if (!alive.expired() && *alive.lock()) unLockItemReal();
        },
        true);
    if (added) unLockItemReal();
}

// Plays the unlock of a weapon the manager has already added: the pieces fly into the middle entry
// one after another, then its lock breaks.
void MagicWeaponPanel::unLockItemReal() {
    busy_ = true;
    ENG_LOGI(kTag, "magic weapon %d unlocked", currentId());
    MagicWeaponItemUI* middle = entry(1);
    float delay = 0;
    int flying = 0;
    for (eng::Sprite* piece : pieces_) {
        if (!piece->isVisible()) continue;
        piece->stopAllActions();
        eng::Vec2 target = piece->position();
        if (middle && piece->parent()) {
            const eng::Vec2 centre{middle->contentSize().width / 2,
                                   middle->contentSize().height / 2};
            // The piece and the entry have different parents, so the entry's centre goes through
            // world space into the space of the piece's parent.
            target = piece->parent()->convertToNodeSpace(middle->convertToWorldSpace(centre));
        }
        piece->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                               eng::MoveTo::create(PIECE_FLIGHT, target),
                                               eng::Hide::create()));
        // Each piece waits for those before it. Three pieces start after 0, 1 and 2 flight times,
        // and the lock breaks after 3, when the last one has landed.
        delay += PIECE_FLIGHT;
        ++flying;
    }
    // Without a carousel there is no lock animation to wait for, so the refresh runs at once and
    // also clears busy_.
    if (!middle) {
        updateItem(ITEM_UNLOCK);
        return;
    }
    // The action belongs to the middle entry and ends with it, so the captured pointer does not
    // outlive the entry. Stopping that entry's actions before the delay is over would also drop
    // the lock break.
    middle->runAction(
        eng::Sequence::create(eng::DelayTime::create(PIECE_FLIGHT * static_cast<float>(flying)),
                              eng::CallFunc::create([middle] {
                                  middle->setLockAnimation(MagicWeaponItemUI::LOCK_BREAK);
                              })));
}

// Goes back one step at a time: first the colour-break pop-up closes, then the formation tab gives
// way to the detail tab, and only then does the screen close.
void MagicWeaponPanel::backHandler(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClose");
    if (pop_ && pop_->isVisible()) {
        showColorBreakPop(false);
        return;
    }
    if (tab_ == TAB_FORMATION) {
        switchTab(nullptr, TAB_DETAIL);
        return;
    }
    if (changed_ && GameContext::gameScene) GameContext::gameScene->randomOneElves(0, 0);
    backToMain();
}

// ---- Figures ---------------------------------------------------------------------------------

ElvesSprite* MagicWeaponPanel::getSprite(eng::ui::Widget* holder, const std::string& skeleton,
                                         int colour, float scale, bool& created) {
    created = false;
    if (!holder) return nullptr;
    auto* figure = dynamic_cast<ElvesSprite*>(holder->getChildByName(kFigureName));
    if (figure) {
        figure->stopAllActions();
        // A figure whose updates were stopped while its tab was hidden starts moving again here.
        if (figure->getSkeleton()) figure->getSkeleton()->scheduleUpdate();
        figure->playParticle(colour);
        // Turns a mirrored figure back to face its normal way.
        figure->setScaleX(1.0f);
    } else {
        SkeletonDataPtr data = ResourceManager::instance().getSkeletonData(skeleton, -1, 0);
        figure = data ? ElvesSprite::createWithData(std::move(data), colour, scale) : nullptr;
        if (!figure) {
            ENG_LOGW(kTag, "no weapon figure \"%s\"", skeleton.c_str());
            return nullptr;
        }
        if (figure->getSkeleton()) sp::setSpineSoundEvent(figure->getSkeleton());
        figure->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
        // Lets the opacity of the figure reach its child nodes, so that they fade together with
        // it.
        figure->setCascadeOpacityEnabled(true);
        figure->setName(kFigureName);
        holder->addChild(figure, kFigureZ);
        created = true;
    }
    // Runs for new and reused figures alike, as a reused one may have been moved by an action that
    // was stopped above.
    figure->setPosition({holder->contentSize().width / 2, holder->contentSize().height / 2});
    return figure;
}

}  // namespace zib
