/*
 * Lets the player choose one of three difficulties of a level and start the battle. The level id
 * comes from the open parameter; initBtns finds the open difficulties and preselects one, and
 * showLevelInfo fills the view for it. Each later choice changes difficulty_ and fills the view
 * again, and goHandle starts the battle for the same battleLevelId() the view was filled from.
 * initBtns and initLevelInfo must both run before the first showLevelInfo, which relies on the
 * difficulty and the widgets they store.
 */
#include "gui/battle_pre_panel.h"

#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/level_data.h"
#include "data/lotto_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "hero/char_info.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kWhere = "BattlePrePanel (LevelInfoPanel.ExportJson)";
constexpr int kOutline = 2;
constexpr int kDropBackType = 2;
constexpr const char* kButtons[3] = {"BtnEasy", "BtnHard", "BtnHero"};
// The lock picture and text of hard (1) and hero (2).
constexpr const char* kLockPictures[3] = {"", "ImgBase_1", "ImgBase"};
constexpr const char* kLockTexts[3] = {"", "TxtLock", "TxtLock1"};
// The colour multiplies the button's picture: white leaves it unchanged, 128 of 255 darkens it to
// about half.
const eng::Color3B kChosen{255, 255, 255};
const eng::Color3B kOther{128, 128, 128};

}  // namespace

bool BattlePrePanel::init() {
    // Without a level id there is nothing to show, so init fails and no panel is created. A
    // missing layout, in contrast, still gives a panel, only without content.
    if (!BasePanel::init() || openParam().empty()) return false;
    setName(kName);
    levelId_ = to_int(openParam());
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (!root_) return true;
    title_ = getUIText(root_, "TxtTitle", true, kOutline);
    if (!title_) layout::missing(kWhere, "TxtTitle");
    right_ = layout::find<eng::ui::Widget>(root_, kWhere, "GrpRight");
    if (auto* close = layout::find<eng::ui::Widget>(root_, kWhere, "BtnClose"))
        close->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            backHandler(sender, static_cast<int>(kind));
        });
    initBtns();
    initLevelInfo();
    showLevelInfo();
    return true;
}

void BattlePrePanel::initBtns() {
    if (!right_) return;
    if (auto* go = layout::find<eng::ui::Widget>(right_, kWhere, "BtnGo"))
        go->addClickEventListener([this](eng::Ref*) { goHandle(); });
    GlobalInfo* account = GameContext::globalInfo;
    for (int i = 0; i < 3; ++i) {
        auto* button = layout::find<eng::ui::Widget>(right_, kWhere, kButtons[i]);
        buttons_[static_cast<size_t>(i)] = button;
        // Easy needs no account and is always open; hard and hero ask the account and stay locked
        // without one. A locked button is disabled and gets no click listener.
        const bool open = i == 0 || (account && account->isLevelOpen(levelId_, i));
        if (i > 0) {
            if (eng::Node* lock = layout::find<eng::Node>(right_, kWhere, kLockPictures[i]))
                lock->setVisible(!open);
            if (eng::ui::Text* text = getUIText(right_, kLockTexts[i], true, kOutline))
                text->setVisible(!open);
            else
                layout::missing(kWhere, kLockTexts[i]);
        }
        if (!button) continue;
        button->setEnabled(open);
        if (!open) continue;
        // Each open button overwrites the choice, so the highest open difficulty is preselected.
        // With easy and hard open and hero locked, the value goes 0, then 1, and stays 1.
        difficulty_ = i;
        button->addClickEventListener([this, i](eng::Ref* sender) { selectLevelDiff(sender, i); });
    }
}

void BattlePrePanel::initLevelInfo() {
    // Without the right group the texts are looked for under the whole layout instead.
    eng::Node* where = right_ ? right_ : root_;
    for (const char* name : {"TxtEnemyShow", "Txt1"}) getUIText(where, name, true, kOutline);
    tip_ = getUIText(where, "TxtTips", true, kOutline);
    if (!tip_) layout::missing(kWhere, "TxtTips");
    drops_ = layout::find<eng::ui::ScrollPane>(where, kWhere, "itemDrop");
    // The widget names are not in numerical order: the level's second enemy goes to "TxtEnemy3"
    // and its third to "TxtEnemy2".
    const char* names[3] = {"TxtEnemy1", "TxtEnemy3", "TxtEnemy2"};
    for (size_t i = 0; i < 3; ++i) {
        enemies_[i] = getUIText(where, names[i], true, kOutline);
        if (!enemies_[i]) layout::missing(kWhere, names[i]);
    }
}

void BattlePrePanel::showLevelInfo() {
    // The tint comes before the description is looked up, so the buttons show the new choice even
    // when the level has no description.
    for (int i = 0; i < 3; ++i)
        if (eng::ui::Widget* b = buttons_[static_cast<size_t>(i)])
            b->setColor(i == difficulty_ ? kChosen : kOther);
    ResourceManager& store = ResourceManager::instance();
    const LevelDescData* desc = store.getLevelDescData(battleLevelId());
    if (!desc) {
        ENG_LOGW("panel", "panel %d: level %d has no description", kPanelId, battleLevelId());
        return;
    }
    if (title_) title_->setString(desc->name);
    TemplateReader* tables = TemplateReader::getInstance();
    const std::vector<int> tips = tables->getSortedTemplateId("TipsData");
    if (tip_ && !tips.empty()) {
        // Both bounds are included, hence the minus 1: five tips give an index from 0 to 4. The
        // test for an empty list prevents a range of 0 to -1. The draw is repeated on every
        // refill, so the tip can change with the difficulty.
        const auto k = eng::Engine::get().random().intIn(0, static_cast<int>(tips.size()) - 1);
        const eng::ValueMap& row =
            tables->getTemplateById("TipsData", std::to_string(tips[static_cast<size_t>(k)]));
        const eng::Value* name = row.find("name");
        tip_->setString(name ? name->asString() : "");
    }
    // Places beyond the level's list are emptied, so that no enemy of the difficulty shown before
    // remains.
    for (size_t i = 0; i < 3; ++i)
        if (enemies_[i]) enemies_[i]->setString(i < desc->enemy.size() ? desc->enemy[i] : "");
    if (!drops_) return;
    drops_->removeAllChildren();
    // Counts over all drop lists together, so the icons of the next list continue the same row.
    int k = 0;
    for (int lottoId : desc->items) {
        const LottoData* lotto = store.getLottoData(lottoId);
        if (!lotto) continue;
        for (const LottoItem& entry : lotto->items) {
            // An item id of 0 ends this list only; the outer loop goes on with the next one.
            if (entry.itemId == 0) break;
            SimpleSlotUI* cell =
                SimpleSlotUI::create(entry.itemId, entry.itemNum, kDropBackType, 0);
            // Only the icons made take a place: no gaps in the row.
            if (!cell) continue;
            // The third icon has k = 2: it stands at two pitches, and the inner width becomes
            // three. The width grows with each icon, so the row can be scrolled to its end.
            const float x = CELL_PITCH * static_cast<float>(k++);
            cell->setPosition({x, 0.0f});
            drops_->addChild(cell);
            drops_->setInnerContainerSize({x + CELL_PITCH, static_cast<float>(static_cast<int>(
                                                               drops_->contentSize().height))});
        }
    }
}

void BattlePrePanel::selectLevelDiff(eng::Ref* sender, int difficulty) {
    // A tap on the current difficulty is ignored, without sound or refill. A call without a sender
    // gets past the test and refills the view even for the same difficulty.
    if (sender && difficulty == difficulty_) return;
    Audio::playEffect("BtnClick");
    difficulty_ = difficulty;
    showLevelInfo();
}

bool BattlePrePanel::goHandle() {
    GameScene* world = GameContext::gameScene;
    if (!world) return false;
    const Level* level = LevelManager::instance()->getLevel();
    // Only a safe level leaves a memento, taken before the switch while this level and its hero
    // are still the current ones. From any other level an earlier memento is not overwritten. If
    // the hero or the character data is missing, the start is given up before any sound or switch.
    if (level && level->isSafe()) {
        Unit* hero = world->heroUnit();
        if (!hero || !GameContext::charInfo) return false;
        CharMemento memento;
        memento.x = hero->getPositionX() - MEMENTO_SHIFT;
        memento.y = hero->getPositionY();
        memento.levelId = LevelManager::instance()->getCurrentLevelID();
        memento.panelId = 0;
        GameContext::charInfo->saveMemento(memento);
    }
    Audio::playEffect("BtnBattle");
    // The switch may drop the last reference to this panel, and removeFromParent is still called
    // after it. If the switch fails, the panel stays open and the button can be pressed again.
    eng::RefPtr<BattlePrePanel> hold(this);
    if (!GameContext::switchToBattleScene(battleLevelId(), true, false, 0, false)) return false;
    removeFromParent();
    return true;
}

}  // namespace zib
