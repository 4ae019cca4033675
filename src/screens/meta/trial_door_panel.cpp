/*
 * Builds the ten-row door once in init and afterwards updates it in place: levels_ holds what a
 * row means, rows_ the widget that shows it, and both share the index the click handlers capture.
 * Clicking a row's picture moves selectedRow_ and restyles the rows; clicking its button runs
 * enter, which checks the times and the lock, switches level and only then spends. Beside this
 * runs a request for the server time, tracked by timeTicket_, whose answer may top up the times
 * while the door is open. Widgets the layout lacks stay null and are skipped.
 */
#include "screens/meta/trial_door_panel.h"

#include <algorithm>
#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "hero/char_info.h"
#include "items/item.h"
#include "meta/trial_manager.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "trial";
constexpr const char* kWhere = "TrialDoorPanel (TheDoor.ExportJson)";
constexpr uint8_t kVeilAlpha = 100;
constexpr int kShaderGrey = 33;
constexpr int kPieceFrames = 5;
constexpr float kSelectedScale = 1.0f;
constexpr float kOtherScale = 0.9f;
constexpr float kSelectedY = -3.0f;
constexpr float kOtherY = 15.0f;
constexpr int kLastWeaponRow = 9;
// Added to the row number counted from 1, so row 1 shows weapon 1001 and row 9 weapon 1009.
constexpr int kFirstWeapon = 1000;

eng::ui::Widget* child(eng::Node* row, const std::string& name) {
    return eng::ui::findByName<eng::ui::Widget>(row, name);
}

}  // namespace

TrialDoorPanel::TrialDoorPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

TrialDoorPanel::~TrialDoorPanel() {
    // The pending callback holds a bare pointer to this panel, so it must be stopped before the
    // panel is gone. A ticket of 0 means there is nothing to stop.
    if (timeTicket_ != 0) GameContext::stopNetTime(timeTicket_);
}

bool TrialDoorPanel::isOpen(int level) {
    return TrialManager::instance()->isOpen(level);
}

bool TrialDoorPanel::init() {
    if (!eng::Node::init()) return false;
    setName(kName);
    Audio::playEffect("BtnClick");
    const eng::Size& size = VisibleRect::getLayerSize();
    if (auto* veil = eng::LayerColor::create({255, 255, 255, kVeilAlpha}, size.width, size.height))
        addChild(veil, -1);
    setPosition(VisibleRect::getVisibleRect().origin);
    setContentSize(size);

    // n counts from 1 while the array counts from 0: n = 4 fills levels_[3] with FIRST_LEVEL + 3
    // and weapon 1004. n = 10 lies past kLastWeaponRow and gets -1.
    for (int n = 1; n <= ROWS; ++n)
        levels_[n - 1] = TrialLevel{TrialManager::FIRST_LEVEL - 1 + n, n,
                                    n <= kLastWeaponRow ? kFirstWeapon + n : -1};

    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) {
        root_->setAnchorPoint({0.5f, 0.5f});
        root_->setPosition({size.width / 2, size.height / 2});
        list_ = layout::find<eng::ui::ScrollPane>(root_, kWhere, "GrpList");
        if (list_) {
            list_->setBounceEnabled(false);
            // Ten rows of 110 give an inner width of 1100; the height stays as the layout set it.
            // onEnter works out its percent from the same width.
            list_->setInnerContainerSize({ROW_WIDTH * ROWS, list_->innerContainerSize().height});
        }
        for (const char* name : {"TxtTitle", "TxtDes", "TxtRule", "TxtNum"})
            if (!getUIText(root_, name, true, 1)) layout::missing(kWhere, name);
        timesText_ = eng::ui::findByName<eng::ui::Text>(root_, "TxtNum");
        for (int i = 0; i < ROWS; ++i) {
            const std::string name = "GrpLevel" + std::to_string(i + 1);
            eng::ui::Widget* row = layout::find<eng::ui::Widget>(root_, kWhere, name);
            rows_[i] = row;
            if (!row) continue;
            // Points into the panel's own array, whose elements never move, so the pointer holds
            // for as long as the panel lives.
            row->setUserData(&levels_[i]);
            getUIText(row, "TxtDes", true, 1);
            getUIText(row, "TxtName", true, 1);
            if (auto* picture = layout::find<eng::ui::Widget>(row, kWhere, "level1")) {
                picture->setTouchEnabled(true);
                picture->addClickEventListener([this, i](eng::Ref*) {
                    Audio::playEffect("BtnChoose");
                    selectedRow_ = i;
                    updateSelected();
                });
            }
            if (auto* button = layout::find<eng::ui::Widget>(row, kWhere, "BtnEnter"))
                button->addClickEventListener([this, i](eng::Ref*) {
                    // A tap that comes while a loading view is up is dropped, so it cannot start a
                    // second level switch.
                    if (GameContext::isLoadingView) return;
                    Audio::playEffect("BtnClick");
                    enter(levels_[i].levelId, false, levels_[i].weaponId);
                });
        }
        if (auto* close = layout::find<eng::ui::Widget>(root_, kWhere, "BtnClose"))
            close->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClick");
                // Leaving the parent may drop the last reference to the panel while its own
                // handler is still running; keep holds it until the handler ends.
                eng::RefPtr<TrialDoorPanel> keep(this);
                removeFromParent();
            });
        rules_ = layout::find<eng::ui::Widget>(root_, kWhere, "Grp1");
        if (rules_) getUIText(rules_, "TxtTitle", true, 1);
        if (auto* rule = layout::find<eng::ui::Widget>(root_, kWhere, "BtnRule"))
            rule->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClick");
                if (rules_) rules_->setVisible(true);
            });
        // Searched inside rules_, not root_, and hooked up only when rules_ exists, which is why
        // the handler uses rules_ without a test.
        if (auto* sure =
                rules_ ? layout::find<eng::ui::Widget>(rules_, kWhere, "BtnSure") : nullptr)
            sure->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClick");
                rules_->setVisible(false);
            });
    }
    int open = 0;
    for (const TrialLevel& level : levels_)
        if (isOpen(level.levelId)) ++open;
    // Counting picks the furthest open row as long as the levels open in order: with 4 open, index
    // 3 is selected. With none open the maximum keeps the index at 0, and updateSelected then
    // hides that row's button.
    selectedRow_ = std::max(0, open - 1);
    updateSelected();
    updateState();
    updateTrialTimes();
    refreshEveryDay();
    return true;
}

void TrialDoorPanel::onEnter() {
    BasePanel::onEnter();
    // The first row jumps to the very start; another row uses its right edge as a share of the
    // width. Index 3 gives 4 * 110 / 1100 * 100 = 40 percent, and index 9 gives 100.
    listPercent_ = selectedRow_ == 0 ? 0.0f
                                     : static_cast<float>(selectedRow_ + 1) * ROW_WIDTH /
                                           (ROW_WIDTH * ROWS) * 100.0f;
    if (list_) list_->jumpToPercentHorizontal(listPercent_);
}

void TrialDoorPanel::updateSelected() {
    for (int i = 0; i < ROWS; ++i) {
        eng::ui::Widget* row = rows_[i];
        if (!row) continue;
        const bool selected = i == selectedRow_;
        row->setScale(selected ? kSelectedScale : kOtherScale);
        row->setPositionY(selected ? kSelectedY : kOtherY);
        // Same rule as in updateState: the button needs a row that is both selected and open. The
        // two methods must agree, since init runs one after the other and a click on a picture
        // runs only this one.
        if (eng::ui::Widget* button = child(row, "BtnEnter"))
            button->setVisible(selected && isOpen(levels_[i].levelId));
    }
}

void TrialDoorPanel::updateState() {
    MagicWeaponManager* weapons = MagicWeaponManager::instance();
    for (int i = 0; i < ROWS; ++i) {
        eng::ui::Widget* row = rows_[i];
        if (!row) continue;
        const TrialLevel& level = levels_[i];
        const bool open = isOpen(level.levelId);
        if (eng::ui::Widget* des = child(row, "TxtDes")) des->setVisible(!open);
        if (eng::ui::Widget* lock = child(row, "ImgLock")) lock->setVisible(!open);
        if (eng::ui::Widget* button = child(row, "BtnEnter"))
            button->setVisible(open && i == selectedRow_);
        if (auto* picture = eng::ui::findByName<eng::ui::Image>(row, "level1"))
            if (picture->renderer())
                picture->renderer()->setProgram(
                    open ? nullptr : ResourceManager::instance().getShader(kShaderGrey));
        // The frames show on an open row even when no piece is owned. Numbering must have no gaps,
        // because the first missing "Img" ends the loop.
        for (int k = 1; k <= kPieceFrames; ++k) {
            eng::ui::Widget* frame = child(row, "Img" + std::to_string(k));
            if (!frame) break;
            frame->setVisible(open);
        }
        if (level.weaponId == -1) continue;
        const std::vector<int> pieces = MagicWeapon::getWeaponItemPieces(level.weaponId, nullptr);
        // Piece k belongs in frame k + 1, so pieces[0] goes into "Img1". A piece that is not owned
        // leaves its frame empty.
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (!weapons || !weapons->hasMagicWeaponPiece(pieces[k])) continue;
            eng::ui::Widget* frame = child(row, "Img" + std::to_string(k + 1));
            // The child named "icon" marks a frame as filled, so calling this method again adds
            // icons for new pieces without stacking a second one on the old.
            if (!frame || frame->getChildByName("icon")) continue;
            eng::Sprite* icon = Item::getIcon(pieces[k]);
            if (!icon) continue;
            icon->setName("icon");
            const eng::Size& box = frame->contentSize();
            icon->setPosition({box.width / 2, box.height / 2});
            frame->addChild(icon);
        }
    }
}

void TrialDoorPanel::updateTrialTimes() {
    if (timesText_ && GameContext::globalInfo)
        timesText_->setString(std::to_string(GameContext::globalInfo->getTrialTimes()));
}

void TrialDoorPanel::refreshEveryDay() {
    // The destructor and the entry drop the callback with the ticket.
    timeTicket_ = GameContext::requestNetTime([this] { _refreshEveryDay(); }, "");
}

void TrialDoorPanel::_refreshEveryDay() {
    // The request has been answered, so its ticket is cleared first; otherwise the destructor or
    // enter would stop a request that is already over.
    timeTicket_ = 0;
    const int64_t now = NetTime::getCurrentRefreshTimestamp();
    // Without a usable server time the day cannot be judged, so neither the times nor the stored
    // day change.
    if (now <= 0) return;
    DataCenter* save = DataCenter::instance();
    if (!save || !isNextDay(now, save->getSimpleTime(RECORD_TABLE, RECORD_DAY))) return;
    ENG_LOGI(kTag, "a new day: the trial times are topped up");
    TrialManager::instance()->refreshTimes();
    updateTrialTimes();
    // This stamp is what the next check compares with, and it is written only after a top-up. On a
    // day already recorded the method returns before this point.
    save->updateSimpleTime(RECORD_TABLE, RECORD_DAY, now);
    save->flush(false);
}

bool TrialDoorPanel::enter(int level, bool /*flag*/, int weaponId) {
    GlobalInfo* account = GameContext::globalInfo;
    if (!account) return false;
    // Tested before the lock, so with no times left the purchase pop-up opens even for a locked
    // level. Buying does not enter the level; the callback only refreshes the number and the
    // player has to press the button again.
    if (account->getTrialTimes() <= 0) {
        ActionCaster::instance()->showTrialExchangePanel(
            this, [this] { updateTrialTimes(); }, nullptr);
        return false;
    }
    if (!isOpen(level)) {
        ENG_LOGW(kTag, "trial level %d is locked: not entered", level);
        return false;
    }
    // The return point is where the hero stands now, before the switch.
    CharMemento memento;
    bool hasMemento = false;
    if (GameScene* world = GameContext::gameScene)
        if (Unit* hero = world->heroUnit()) {
            // A hero at x = 400 gets a return point at x = 250 on the same height. The memento
            // stays local until the switch has been accepted.
            memento.x = hero->getPositionX() - MEMENTO_SHIFT;
            memento.y = hero->getPositionY();
            memento.levelId = LevelManager::instance()->getCurrentLevelID();
            memento.panelId = kPanelId;
            hasMemento = true;
        }
    // The switch may take the panel out of the scene, yet members are still used below, so a
    // reference is held to the end of the method.
    eng::RefPtr<TrialDoorPanel> keep(this);
    if (!TrialManager::instance()->enter(level)) {
        // Refused (with its prompt): nothing is spent.
        ENG_LOGW(kTag, "trial level %d: the switch was refused; no trial time spent", level);
        return false;
    }
    // The hub is being left, so a late answer should no longer reach this panel. Clearing the
    // ticket keeps the destructor from stopping it a second time.
    if (timeTicket_ != 0) {
        GameContext::stopNetTime(timeTicket_);
        timeTicket_ = 0;
    }
    if (hasMemento && GameContext::charInfo) GameContext::charInfo->saveMemento(memento);
    account->addTrialTimes(-1);
    // TrialWinPanel::reward reads this back to choose the pieces it shows. The tenth row passes
    // -1, for which that method draws nothing.
    TrialManager::instance()->setWeaponId(weaponId);
    ENG_LOGI(kTag, "trial level %d entered with weapon %d; %d trial times left", level, weaponId,
             account->getTrialTimes());
    // The door belongs to the hub being left.
    removeFromParent();
    return true;
}

}  // namespace zib
