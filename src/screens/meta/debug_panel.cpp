/*
 * Turns the text of two input fields into calls on the game's managers, one button for each
 * action. init wires the buttons; a released tap runs its action, which reads the fields through
 * read or readBoth and stops when a field it needs as an integer does not hold one. The battle
 * actions get their unit from battleHero and do nothing without it. Actions that may take this
 * panel off the screen hold a reference to it first, since their own code is still running inside
 * it.
 */
#include "screens/meta/debug_panel.h"

#include <charconv>
#include <vector>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "meta/boss_rush_manager.h"
#include "meta/fishing_manager.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "unit/buff_manager.h"
#include "unit/pet_mgr.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/battle_scene.h"
#include "world/game_scene.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "debug";
constexpr const char* kWhere = "DebugPanel (Debug.ExportJson)";
constexpr const char* kItemPrompt = "Plz input item id and item num~";
constexpr const char* kBuffPrompt = "Plz input buff id and buff level~";

// A decimal integer filling the whole text, white space around it allowed.
std::optional<int> wholeInt(const std::string& text) {
    // Trims, then demands that the parse end exactly at the trimmed end. For " 42 " from is 1 and
    // to is 3, so "42" is read whole and gives 42; "12x" stops at the x and gives none, as do "4
    // 2", a lone "+" and a number too large for int.
    size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos) return std::nullopt;
    const size_t to = text.find_last_not_of(" \t") + 1;
    // from_chars takes no plus sign.
    if (text[from] == '+') ++from;
    int value = 0;
    const char* end = text.data() + to;
    auto [p, ec] = std::from_chars(text.data() + from, end, value);
    if (ec != std::errc() || p != end) return std::nullopt;
    return value;
}

// Blank text counts as empty too, which lets read answer 0 for it instead of logging it as
// malformed.
bool isEmpty(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The hero of the running battle; null outside one.
Unit* battleHero() {
    if (!GameContext::battleScene || !GameContext::gameScene) return nullptr;
    // A battle scene may be set while another scene is the running one, so the pointer alone is
    // not enough. A non-null result also tells the caller that gameScene is set.
    if (eng::Engine::get().runningScene() != GameContext::battleScene) return nullptr;
    return GameContext::gameScene->heroUnit();
}

}  // namespace

bool DebugPanel::init() {
    if (!eng::Node::init()) return false;
    setName("DebugPanel");
    root_ = layout::attach(this, LAYOUT, 0);
    // Still a success without the layout: the panel is then a bare node with no fields, and read
    // answers none with a log line.
    if (!root_) return true;
    idField_ = layout::find<eng::ui::TextInput>(root_, kWhere, ID_FIELD);
    numberField_ = layout::find<eng::ui::TextInput>(root_, kWhere, NUMBER_FIELD);
    if (idField_) idField_->setString("");
    if (numberField_) numberField_->setString("1");
    wire("btn_1", "guide", &DebugPanel::guide);
    wire("btn_1_0", "genItem", &DebugPanel::genItem);
    wire("btn_1_1", "addBuff", &DebugPanel::addBuff);
    wire("btn_1_2", "enterLevel", &DebugPanel::enterLevel);
    wire("btn_1_3", "getPet", &DebugPanel::getPet);
    wire("btn_1_4", "useItem/addItem", &DebugPanel::addItem);
    wire("btn_1_5", "openPanel", &DebugPanel::openPanel);
    wire("btn_1_6", "plot", &DebugPanel::startPlot);
    if (auto* hide = layout::find<eng::ui::Widget>(root_, kWhere, "Button_14")) {
        hide->addTouchEventListener([this](eng::Ref*, eng::ui::TouchKind kind) {
            // Only hides: the node stays with its parent and the fields keep their text.
            if (GameContext::isTouchEventEnd(static_cast<int>(kind))) setVisible(false);
        });
    }
    return true;
}

void DebugPanel::wire(const char* name, const char* title, void (DebugPanel::*action)()) {
    auto* button = layout::find<eng::ui::Button>(root_, kWhere, name);
    // A button missing from the layout is skipped, and the others still work.
    if (!button) return;
    button->setTitleText(title);
    button->addTouchEventListener([this, action](eng::Ref*, eng::ui::TouchKind kind) {
        if (GameContext::isTouchEventEnd(static_cast<int>(kind))) (this->*action)();
    });
}

std::optional<int> DebugPanel::read(int which) const {
    // Anything but 0 selects the number field. The result has three cases: an integer, 0 for a
    // blank field, and none for a missing field or other text. Callers that must refuse a blank
    // field therefore test for values below 1 themselves.
    const eng::ui::TextInput* field = which == 0 ? idField_ : numberField_;
    const char* name = which == 0 ? ID_FIELD : NUMBER_FIELD;
    if (!field) {
        ENG_LOGW(kTag, "developer panel: no field %s; nothing done", name);
        return std::nullopt;
    }
    const std::string& text = field->string();
    if (isEmpty(text)) return 0;
    std::optional<int> value = wholeInt(text);
    if (!value)
        ENG_LOGW(kTag, "developer panel: %s holds \"%s\", not an integer; nothing done", name,
                 text.c_str());
    return value;
}

bool DebugPanel::readBoth(int& id, int& number) const {
    // Both fields are read before either is tested, so two bad fields give two log lines. The
    // outputs are written only when both are good.
    const std::optional<int> a = read(0);
    const std::optional<int> b = read(1);
    if (!a || !b) return false;
    id = *a;
    number = *b;
    return true;
}

int DebugPanel::getInputNum(int which) const {
    return read(which).value_or(0);
}

void DebugPanel::prompt(const std::string& text) const {
    ActionCaster::instance()->castPrompt(text, eng::Engine::get().runningScene(), false, false);
}

void DebugPanel::guide() {
    const std::optional<int> id = read(0);
    if (!id) return;
    GuideManager::instance()->guideStart(*id, false);
    // The rod is made whatever the id was, as long as the field could be read; a blank field
    // counts as guide 0.
    if (FishingMananger* fishing = FishingMananger::instance()) fishing->genFishingRod(FISHING_ROD);
}

void DebugPanel::genItem() {
    int id = 0;
    int number = 0;
    if (!readBoth(id, number)) return;
    // A blank field arrives here as 0, so it leads to the prompt and not to the hero.
    if (id < 1 || number < 1) {
        prompt(kItemPrompt);
        return;
    }
    if (Unit* hero = battleHero()) hero->addItem(id, number);
}

void DebugPanel::addBuff() {
    int id = 0;
    int level = 0;
    if (!readBoth(id, level)) return;
    if (id < 1 || level < 1) {
        prompt(kBuffPrompt);
        return;
    }
    // The hero fills both unit arguments. Outside a battle the tap ends here without a message.
    if (Unit* hero = battleHero()) BuffManager::addBattleBuff(id, level, hero, hero);
}

// The number field picks one of three routes. "3,5" starts a boss rush with lv 3 and level num 5;
// a single nonzero number enters the level directly; 0 or a blank field opens the entry panel. The
// level's description is checked before any of them.
void DebugPanel::enterLevel() {
    const std::optional<int> id = read(0);
    if (!id) return;
    if (!ResourceManager::instance().getLevelDescData(*id)) {
        ENG_LOGW(kTag, "developer panel: level %d has no description; not entered", *id);
        return;
    }
    const std::string text = numberField_ ? numberField_->string() : std::string();
    std::vector<std::string> parts;
    strsplit(text, ',', parts);
    // Parts after the second are ignored: "3,5,9" acts as "3,5".
    if (parts.size() < 2) {
        const std::optional<int> number = read(1);
        if (!number) return;
        // The panel goes with the switch: it stays alive to the frame's end.
        retain();
        // Balances the retain above when the pool drains, so neither branch needs a release of its
        // own.
        autorelease();
        if (*number != 0)
            GameContext::switchToBattleScene(*id, true, false, 0, false);
        else
            GameContext::openPanel(ENTRY_PANEL, std::to_string(*id % 10000), -1, nullptr, true);
        GameContext::openDebugPanel(false);
        return;
    }
    const std::optional<int> lv = wholeInt(parts[0]);
    const std::optional<int> num = wholeInt(parts[1]);
    GlobalInfo* account = GameContext::globalInfo;
    // All three are checked before the account is touched, so a bad pair leaves its boss rush
    // values as they were.
    if (!lv || !num || !account) {
        ENG_LOGW(kTag, "developer panel: boss rush \"%s\" of level %d not started", text.c_str(),
                 *id);
        return;
    }
    account->setBossRushLevelId(*id);
    account->setBossRushLv(*lv);
    account->setBossRushLevelNum(*num);
    // Takes no arguments: the level, lv and level num reach it through the account, so they have
    // to be set first.
    BossRushManager::instance()->challenge();
}

void DebugPanel::getPet() {
    const std::optional<int> id = read(0);
    if (!id) return;
    PetMgr* pets = PetMgr::instance();
    if (!pets || !pets->genPet(*id))
        ENG_LOGW(kTag, "developer panel: no pet of template %d made", *id);
}

void DebugPanel::addItem() {
    int id = 0;
    int number = 0;
    if (!readBoth(id, number)) return;
    if (id < 1 || number < 1) {
        ENG_LOGW(kTag, "developer panel: item %d x %d not given", id, number);
        return;
    }
    // Goes to the bag, not through the hero as genItem does, so it needs no running battle. A
    // return of 0 is taken as nothing added, and the data update below is then skipped.
    if (BagMgr::instance()->addItem(id, number, -1, true) == 0) {
        ENG_LOGW(kTag, "developer panel: item %d x %d not given", id, number);
        return;
    }
    if (DataCenter* dc = GameContext::dataCenter) dc->updateData(0);
}

void DebugPanel::openPanel() {
    const std::optional<int> id = read(0);
    if (!id) return;
    // The number field goes as the panel's parameter, whatever it holds.
    const std::string param = numberField_ ? numberField_->string() : std::string();
    // The same hold as in enterLevel: closing the debug panel may drop its last other reference
    // while this method is still on the stack.
    retain();
    autorelease();
    GameContext::openPanel(*id, param, -1, nullptr, true);
    GameContext::openDebugPanel(false);
}

void DebugPanel::startPlot() {
    const std::optional<int> id = read(0);
    if (!id) return;
    PlotManager::instance()->startChapter(*id, false, 0.0f, nullptr);
}

void DebugPanel::genBagua() {
    const std::optional<int> id = read(0);
    if (!id) return;
    BaguaMgr::instance()->addPiece(*id, true);
}

void DebugPanel::genPickup() {
    int id = 0;
    int number = 0;
    if (!readBoth(id, number)) return;
    if (id < 1 || number < 1) {
        prompt(kItemPrompt);
        return;
    }
    Unit* hero = battleHero();
    if (!hero) return;
    Reward reward;
    reward.id = id;
    reward.num = number;
    // gameScene needs no check of its own, because battleHero returned a hero only after testing
    // it.
    GameContext::gameScene->genPickupObjs({reward}, hero, 0.0f);
}

}  // namespace zib
