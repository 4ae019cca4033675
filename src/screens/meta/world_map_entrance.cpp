/*
 * Builds the pop-up of a map group from one shared layout and turns its two buttons into an
 * expedition panel or a battle scene. WorldMapEntrance::init loads the layout and binds the
 * buttons; setData then supplies the chapter that refresh, openDiscover and enter read.
 * FishEntrance and TrialEntrance run the base init first, then hide or shift what it made, and
 * they replace enter with a fixed level. Since a missing layout still counts as a successful init,
 * code that touches the child pointers checks them for null.
 */
#include "screens/meta/world_map_entrance.h"

#include <string>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/nodes/sprite.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "screens/meta/world_map_panel.h"
#include "unit/pet_mgr.h"

namespace zib {

namespace {

constexpr const char* kTag = "worldmap";
constexpr const char* kDoneMark = "Common/gantanhao.png";
constexpr const char* kChapterTable = "ChapterData";

}  // namespace

WorldMapEntrance* WorldMapEntrance::create() {
    return eng::createAuto<WorldMapEntrance>();
}

bool WorldMapEntrance::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("WorldMapEntrance");
    layout_ = zccs::getCCSUICfg(LAYOUT);
    if (!layout_) {
        ENG_LOGW(kTag, "%s cannot be built: the entrance shows nothing", LAYOUT);
        return true;
    }
    layout_->setAnchorPoint({0.5f, 0.5f});
    layout_->retain();
    layout_->setTouchEnabled(false);
    addChild(layout_);
    auto bind = [this](const char* name, void (WorldMapEntrance::*action)()) {
        auto* button = layout::find<eng::ui::Widget>(layout_, LAYOUT, name);
        if (!button) return button;
        button->addTouchEventListener([this, action](eng::Ref*, eng::ui::TouchKind kind) {
            if (!GameContext::isTouchEventEnd(static_cast<int>(kind))) return;
            // Entering leaves the menu: the entrance lives to the end of its
            // own tap.
            eng::RefPtr<WorldMapEntrance> keep(this);
            Audio::playEffect("BtnClick");
            (this->*action)();
        });
        return button;
    };
    discoverButton_ = bind("BtnDiscover", &WorldMapEntrance::openDiscover);
    // A pointer to a virtual member still dispatches on the object, so this one binding runs
    // FishEntrance::enter or TrialEntrance::enter when the widget is of that type.
    enterButton_ = bind("BtnEnter", &WorldMapEntrance::enter);
    doneMark_ = eng::Sprite::createWithSpriteFrameName(kDoneMark);
    if (doneMark_) {
        doneMark_->retain();
        doneMark_->setName("doneMark");
        // The mark is a child of the layout and takes the button's position plus an offset: a
        // button at (100, 50) puts it at (112, 75). Without a button the offset counts from (0,
        // 0).
        const eng::Vec2 at = discoverButton_ ? discoverButton_->position() : eng::Vec2{};
        doneMark_->setPosition(at + eng::Vec2(12, 25));
        doneMark_->setVisible(false);
        layout_->addChild(doneMark_);
    } else {
        ENG_LOGW(kTag, "no frame %s: the entrance shows no expedition mark", kDoneMark);
    }
    return true;
}

WorldMapEntrance::~WorldMapEntrance() {
    if (doneMark_) doneMark_->release();
    if (layout_) layout_->release();
}

void WorldMapEntrance::setData(int chapter, eng::Node* owner) {
    chapter_ = chapter;
    owner_ = owner;
    refresh();
}

void WorldMapEntrance::refresh() {
    if (doneMark_) {
        PetMgr* pets = PetMgr::instance();
        pets->getPetDiscover(chapter_);
        doneMark_->setVisible(pets->isDiscoverDone(chapter_));
    }
    if (chapter_ == CHAPTER_NO_DISCOVER && discoverButton_) discoverButton_->setVisible(false);
}

void WorldMapEntrance::openDiscover() {
    const int last = ResourceManager::instance().getLastBaseLevelId(chapter_);
    const GlobalInfo* account = GameContext::globalInfo;
    // Needs an account and a positive last level id; when either is missing the tap ends in the
    // tip, just as for a closed level.
    if (account && last > 0 && account->isLevelOpen(last, 0)) {
        GameContext::openPanel(PANEL_DISCOVER, std::to_string(chapter_), -1, owner_, true);
        return;
    }
    ActionCaster::instance()->castPromptTips(
        ResourceManager::instance().getLangData(TEXT_DISCOVER_CLOSED));
}

void WorldMapEntrance::enter() {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById(kChapterTable, std::to_string(chapter_));
    CellReader cells(kChapterTable);
    // An empty row and a cell of zero or less take the same way out below, before any scene change
    // and before selectedChapter is touched.
    const int level = row.empty() ? 0 : cells.intOf(row, "map");
    if (level <= 0) {
        ENG_LOGW(kTag, "chapter %d has no map level in %s: nothing is entered", chapter_,
                 kChapterTable);
        return;
    }
    ENG_LOGI(kTag, "chapter %d enters its map level %d", chapter_, level);
    GameContext::switchToBattleScene(level, true, false, 0, false);
    // Either way: a closed level prompts, and the map comes back to the
    // chapter.
    WorldMapPanel::selectedChapter = chapter_;
}

FishEntrance* FishEntrance::create() {
    return eng::createAuto<FishEntrance>();
}

bool FishEntrance::init() {
    if (!WorldMapEntrance::init()) return false;
    setName("FishEntrance");
    // Hiding both after the base init is enough, because WorldMapPanel does not call setData on
    // this entrance, and its refresh is what could show the mark again.
    if (discoverButton_) discoverButton_->setVisible(false);
    if (doneMark_) doneMark_->setVisible(false);
    return true;
}

void FishEntrance::enter() {
    GameContext::switchToBattleScene(LEVEL_FISHING, true, false, 0, false);
}

TrialEntrance* TrialEntrance::create() {
    return eng::createAuto<TrialEntrance>();
}

bool TrialEntrance::init() {
    if (!FishEntrance::init()) return false;
    setName("TrialEntrance");
    if (enterButton_) enterButton_->setPosition(enterButton_->position() + eng::Vec2(55, 40));
    return true;
}

void TrialEntrance::enter() {
    // Set before the switch because the panel's destructor writes this flag to the records, and
    // the next WorldMapPanel::init reads it back to focus on the trial group.
    GameContext::isEnterTrial = true;
    GameContext::switchToBattleScene(LEVEL_TRIAL_HUB, true, false, 0, false);
}

}  // namespace zib
