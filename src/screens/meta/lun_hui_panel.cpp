/*
 * Runs a tower climbed floor by floor, drawn one group of platforms at a time. init reads the
 * hero's tower document, builds the nodes and asks for the server day, which refills the daily
 * reset and sweep. A challenge switches to the battle scene; backFromBattleScene then records a
 * win and walks the hero on. recorder_ is the next floor to fight and historytop_ the highest one
 * reached; both may be TOP_FLOOR + 1, meaning the tower is finished. Reset moves recorder_ to the
 * start of a band, while the sweep grants all its rewards at once and afterwards plays them back
 * step by step.
 */
#include "screens/meta/lun_hui_panel.h"

#include <algorithm>
#include <map>

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/sched/actions.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/bagua_mgr.h"
#include "items/slot_list.h"
#include "platform/net_call.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "screens/hero/hero_spriter.h"
#include "screens/meta/reward_rows.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"
#include "world/level_manager.h"

namespace zib {

// Platform places, alternating left and right and rising by 60 each time. Index step - 1 is the
// platform of a step, and index step is the one the hero walks to next, so the table needs one
// entry more than FLOORS_PER_GROUP.
const eng::Vec2 LunHuiPanel::stagePosVec[11] = {
    {81, 0},   {283, 60},  {81, 120}, {283, 180}, {81, 240}, {283, 300},
    {81, 360}, {283, 420}, {81, 480}, {283, 540}, {81, 600},
};

namespace {

constexpr const char* kTag = "lunhui";
constexpr const char* kWhere = "LunHuiPanel (LunHui.ExportJson)";
constexpr const char* kSweepWhere = "LunHuiPanel (LunHuiSaoDang.ExportJson)";
constexpr const char* kTimeModel = "Gift";
constexpr const char* kTimeFunc = "getServerTime";
constexpr const char* kFloorFont = "STXINGKA.TTF";
constexpr float kFloorFontSize = 25.0f;
constexpr float kHeroScale = 0.08f;
constexpr int kOutline = 2;
constexpr int kFadeZ = 22;
constexpr int kSweepZ = 11;
constexpr int kWaitZ = 99;
constexpr int kHeroZ = 3;
constexpr float kFadeIn = 0.5f;
constexpr float kFadeOut = 0.3f;
constexpr float kReturnDelay = 0.2f;
constexpr float kSwitchDelay = 0.12f;
// Equals the rise between two entries of stagePosVec, so moving the tower down by this amount
// keeps the hero at the same height on screen.
constexpr float kNodeStep = 60.0f;
// Five node steps down, the end of the scrolling: from step 6 on the tower stays put and the hero
// climbs the screen instead.
constexpr float kNodeLowest = -300.0f;
constexpr int kMementoRise = 50;
constexpr uint8_t kMaskAlpha = 100;
constexpr float kMaskScale = 1.5f;
constexpr int kSlotBackTicket = 4;
constexpr int kSlotBackGrid = 2;
// First floors of the three bands. The same numbers are written out in
// getFirstLayerOfLevelChallenge, isFirstLayerOfLevelChallenge, showResetSelectView and
// showFadeEffect, so a change here has to be made there too.
constexpr int kBands[3] = {1, 61, 121};
const eng::Color3B kWhite{255, 255, 255};
const eng::Color3B kGrey{128, 128, 128};

// Template ids are strings, hence the conversion. challenge treats an empty row as a floor that
// does not exist.
const eng::ValueMap& floorRow(int floor) {
    return TemplateReader::getInstance()->getTemplateById(LunHuiPanel::FLOOR_TABLE,
                                                          std::to_string(floor));
}

int floorInt(int floor, const char* column) {
    return CellReader(LunHuiPanel::FLOOR_TABLE).intOf(floorRow(floor), column);
}

std::string floorText(int floor, const char* column) {
    return CellReader(LunHuiPanel::FLOOR_TABLE).textOf(floorRow(floor), column);
}

std::string levelName(int levelId) {
    return CellReader("levelDescData")
        .textOf(TemplateReader::getInstance()->getTemplateById("levelDescData",
                                                               std::to_string(levelId)),
                "name");
}

SlotList* normalBag() {
    return BagMgr::instance()->bag(BAG_ITEM);
}

// A node that is not found is skipped silently, so these two helpers can be used on layouts that
// lack some of the names.
void setText(eng::Node* root, const char* name, const std::string& text) {
    if (auto* t = eng::ui::findByName<eng::ui::Text>(root, name)) t->setString(text);
}

void show(eng::Node* root, const char* name, bool visible) {
    if (eng::Node* n = eng::ui::findByName(root, name)) n->setVisible(visible);
}

}  // namespace

LunHuiPanel::LunHuiPanel() {
    panelId_ = kPanelId;
    delayClick_ = 0.5f;
}

LunHuiPanel::~LunHuiPanel() {
    // The callback given to NetCall in getTime captures a bare this, so it is released here under
    // the same model and function names; a late reply would otherwise reach a destroyed panel.
    NetCall::releaseCallback(kTimeModel, kTimeFunc);
}

// Maps a floor to the first floor of its band: 60 gives 1, 61 and 120 give 61, 121 and above give
// 121.
int LunHuiPanel::getFirstLayerOfLevelChallenge(int floor) {
    if (floor <= 60) return 1;
    return floor <= 120 ? 61 : 121;
}

bool LunHuiPanel::isFirstLayerOfLevelChallenge(int floor) {
    return floor == 1 || floor == 61 || floor == 121;
}

// Position of a floor within its group, from 1 to FLOORS_PER_GROUP. The last floor of a group has
// remainder 0 and is mapped to the top step, so step - 1 stays a valid index into stagePosVec.
int LunHuiPanel::stepOf(int floor) {
    const int step = floor % FLOORS_PER_GROUP;
    return step <= 0 ? FLOORS_PER_GROUP : step;
}

bool LunHuiPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    // 1. The document.
    if (const SaveDoc* doc = DataCenter::instance()->getCharCacheDoc(DataCenter::CHAR_LUNHUI)) {
        // Accepts any JSON number, whole or fractional, and truncates it; a member that is absent
        // or of another type yields the fallback.
        auto read = [doc](const char* member, int fallback) {
            auto it = doc->FindMember(member);
            return it != doc->MemberEnd() && it->value.IsNumber()
                       ? static_cast<int>(it->value.GetDouble())
                       : fallback;
        };
        // The upper limit is one past the top floor, because a finished tower is stored that way.
        // Clamping keeps a damaged value from selecting floors outside the table.
        recorder_ = std::clamp(read("recorder", 1), 1, TOP_FLOOR + 1);
        historytop_ = std::clamp(read("historytop", 1), 1, TOP_FLOOR + 1);
        refreshday_ = read("refreshday", 1);
        reset_ = read("reset", 1);
        saodang_ = read("saodang", 1);
    } else {
        ENG_LOGW(kTag, "no tower document for the hero: the tower starts at floor 1");
    }
    // 2. The tower.
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (root_) {
        root_->setPositionX(VisibleRect::getVisibleRect().origin.x);
        center_ = layout::find<eng::ui::Widget>(root_, kWhere, "GrpCenter");
    }
    if (center_) {
        for (const char* name : {"Text6", "TextChongZhi", "TextNum", "TextSaoDang"})
            if (!getUIText(center_, name, true, kOutline)) layout::missing(kWhere, name);
        show(center_, "TextOver", false);
        if (auto* b = layout::find<eng::ui::Widget>(center_, kWhere, "BtnPk"))
            b->addClickEventListener([this](eng::Ref*) { challenge(); });
        if (auto* b = layout::find<eng::ui::Widget>(center_, kWhere, "BtnChongZhi"))
            b->addClickEventListener([this](eng::Ref*) { reset(); });
        if (auto* b = layout::find<eng::ui::Widget>(center_, kWhere, "BtnSaoDang"))
            b->addClickEventListener([this](eng::Ref*) { saodang(); });
    }
    // 3. The ticket.
    ticketGroup_ = root_ ? layout::find<eng::ui::Widget>(root_, kWhere, "GrpFuMoLing") : nullptr;
    if (ticketGroup_) {
        for (int i = 1; i <= 6; ++i) {
            eng::ui::Text* t = getUIText(ticketGroup_, "Txt" + std::to_string(i), true, kOutline);
            if (t && i == 2) t->setTextColor(eng::Color4B(252, 199, 38, 255));
            if (t && i == 5) t->setTextColor(eng::Color4B(35, 226, 34, 255));
        }
        if (eng::Node* slotPlace = eng::ui::findByName(ticketGroup_, "Grp1")) {
            if (SimpleSlotUI* slot = SimpleSlotUI::create(TICKET_ITEM, 1, kSlotBackTicket, 0)) {
                slot->setAnchorPoint({0.5f, 0.5f});
                const eng::Size& size = slotPlace->contentSize();
                slot->setPosition({size.width / 2, size.height / 2});
                slotPlace->addChild(slot);
            }
        }
    }
    // 4. The band choice.
    refreshGroup_ = root_ ? layout::find<eng::ui::Widget>(root_, kWhere, "GrpRefresh") : nullptr;
    if (refreshGroup_) {
        // Hidden until reset opens it through showResetSelectView.
        refreshGroup_->setVisible(false);
        for (int band = 1; band <= 3; ++band)
            if (auto* b = layout::find<eng::ui::Widget>(refreshGroup_, kWhere,
                                                        "Btn" + std::to_string(band)))
                b->addClickEventListener([this, band](eng::Ref*) { selectResetLv(band); });
        if (auto* b = layout::find<eng::ui::Widget>(refreshGroup_, kWhere, "BtnOk"))
            b->addClickEventListener([this](eng::Ref*) { grpRestHandle(true); });
        if (auto* b = layout::find<eng::ui::Widget>(refreshGroup_, kWhere, "BtnClose"))
            b->addClickEventListener([this](eng::Ref*) { grpRestHandle(false); });
    }
    // 5. The sweep's pop-up.
    sweep_ = layout::attach(this, SWEEP_LAYOUT, kPanelId);
    if (sweep_) {
        sweep_->setLocalZOrder(kSweepZ);
        sweep_->setVisible(false);
        for (const char* name :
             {"TxtTitle", "Txt1", "Txt2", "Txt3", "Txt4", "TxtExp", "TxtGold", "TxtGhost"})
            if (!getUIText(sweep_, name, true, kOutline)) layout::missing(kSweepWhere, name);
        if (auto* b = layout::find<eng::ui::Widget>(sweep_, kSweepWhere, "BtnOk"))
            b->addClickEventListener([this](eng::Ref*) { closeSaoDang(); });
    }
    // 6. The platforms.
    eng::Node* stage =
        center_ ? layout::find<eng::ui::Widget>(center_, kWhere, "GrpStage") : nullptr;
    tower_ = eng::Node::create();
    tower_->setName("Tower");
    // Without the stage group the tower hangs on the panel itself, so the platforms and the hero
    // still have a parent.
    if (stage)
        stage->addChild(tower_);
    else
        addChild(tower_);
    // A local copy of the font settings, so the changes below affect the floor numbers and nothing
    // else.
    eng::TtfConfig floorFont = ResourceManager::instance().getFontConfig();
    floorFont.fontFilePath = kFloorFont;
    floorFont.fontSize = kFloorFontSize;
    for (int i = 1; i <= FLOORS_PER_GROUP; ++i) {
        const eng::Vec2 at = stagePosVec[i - 1];
        if (eng::Sprite* base = eng::Sprite::createWithSpriteFrameName("Liudao/base.png")) {
            base->setPosition(at);
            // The tag is the step number, by which placeHeroAt finds the platform again.
            base->setTag(i);
            tower_->addChild(base);
        } else {
            // The hero stands on the tag's place: keep an empty one.
            eng::Node* place = eng::Node::create();
            place->setPosition(at);
            place->setTag(i);
            tower_->addChild(place);
        }
        if (eng::Label* number = eng::Label::createWithTTF(floorFont, std::to_string(i),
                                                           eng::TextHAlignment::Center, 0)) {
            number->enableOutline(eng::Color4B(0, 0, 0, 255), kOutline);
            number->setPosition(at + eng::Vec2(0, -4));
            tower_->addChild(number, 1);
        }
        // Odd steps stand on the left and get a stair leading right; even steps stand on the right
        // and get the one leading left.
        const bool odd = i % 2 == 1;
        if (eng::Sprite* stair = eng::Sprite::createWithSpriteFrameName(
                odd ? "Liudao/taijie2.png" : "Liudao/taijie1.png")) {
            stair->setPosition(at + (odd ? eng::Vec2(108, 45) : eng::Vec2(-112, 47)));
            tower_->addChild(stair);
        }
    }
    // 7. The hero.
    CharInfo* profile = GameContext::charInfo;
    // Without a hero profile a default avatar is drawn, so the tower can still be shown.
    const std::string avatar = profile ? profile->getAvatarName() : "warriornew";
    hero_ = HeroSpriter::createWithData(ResourceManager::instance().getSkeletonData(avatar, -1, 0),
                                        kHeroScale);
    if (hero_) {
        hero_->setName("Hero");
        hero_->updateSwordView();
        hero_->playAnimation("stand_1");
        // A provisional place on the first platform; updateView(true) at the end of init moves the
        // hero to the step of the current floor.
        hero_->setPosition(stagePosVec[0] + eng::Vec2(-spriteDeltaX, spriteDeltaY));
        hero_->setScaleX(1.0f);
        tower_->addChild(hero_, kHeroZ);
    }
    // 8. The wait for the server clock.
    eng::TtfConfig waitFont = ResourceManager::instance().getFontConfig();
    waitFont.fontSize = 40.0f;
    waitFont.outlineSize = kOutline;
    waitLabel_ = eng::Label::createWithTTF(waitFont, languageText(TEXT_WAIT),
                                           eng::TextHAlignment::Center, 0);
    if (waitLabel_) {
        waitLabel_->setName("WaitLabel");
        waitLabel_->setPosition(VisibleRect::center());
        waitLabel_->setVisible(false);
        addChild(waitLabel_, kWaitZ);
    }
    // 9.
    getTime();
    // Has to come after the tower and the hero are built, since it positions both. It does not
    // wait for the server day: a later reply redraws the counters through checkAnotherDay.
    updateView(true);
    return true;
}

// ---- The document and the day -------------------------------------------------------

void LunHuiPanel::write(const char* member, int value) {
    DataCenter::instance()->updateCharLunHui(member, value);
}

int LunHuiPanel::knownServerDay() const {
    // The live clock first, so a session that runs past midnight sees the
    // new day; the hero's cached day only while the clock is unknown.
    const int64_t now = GameContext::getNetTime(false);
    if (now > 0)
        return static_cast<int>(GameContext::getTimeStampDay(static_cast<time_t>(now), true));
    CharInfo* profile = GameContext::charInfo;
    // A cached day below 1 counts as unknown and becomes 0, which makes getTime ask the server.
    return profile && profile->getNetTimeOfDay() >= 1 ? profile->getNetTimeOfDay() : 0;
}

// Takes one of two paths to checkAnotherDay: at once when the day is already known, or through
// onGetTime when the server has to be asked. Until one of them succeeds serverDay_ stays unset,
// and the reset and sweep buttons call this again instead of acting.
void LunHuiPanel::getTime() {
    const int day = knownServerDay();
    if (day < 1) {
        if (waitLabel_) waitLabel_->setVisible(true);
        NetCall::call(kTimeModel, kTimeFunc, "",
                      [this](int code, const std::string& body) { onGetTime(code, body); });
        return;
    }
    serverDay_ = day;
    if (GameContext::charInfo) GameContext::charInfo->setNetTimeOfDay(day);
    checkAnotherDay();
}

// Handles the server's answer to getTime. On failure serverDay_ keeps its value, so the next press
// of reset or sweep asks again.
void LunHuiPanel::onGetTime(int code, const std::string& body) {
    if (waitLabel_) waitLabel_->setVisible(false);
    // A reply without a plausible "time" counts as no reply at all.
    const std::optional<int64_t> day = code == 0 ? reward::serverDayOfReply(body) : std::nullopt;
    if (!day || *day < 1) {
        prompt(languageText(TEXT_NO_TIME));
        return;
    }
    serverDay_ = static_cast<int>(*day);
    if (GameContext::charInfo) GameContext::charInfo->setNetTimeOfDay(serverDay_);
    checkAnotherDay();
}

void LunHuiPanel::checkAnotherDay() {
    // Tests for a different day, not for the number of days passed. With day 200 stored and day
    // 203 from the server, the hero gets one reset and one sweep, not three: unused days do not
    // add up.
    if (serverDay_ != refreshday_) {
        ENG_LOGI(kTag, "server day %d after %d: a reset and a sweep for today", serverDay_,
                 refreshday_);
        refreshday_ = serverDay_;
        reset_ = 1;
        saodang_ = 1;
        write("refreshday", refreshday_);
        write("reset", reset_);
        write("saodang", saodang_);
    }
    updateNumView();
}

// ---- Drawing --------------------------------------------------------------------------

std::string LunHuiPanel::floorName(int floor) const {
    return floorText(floor, "name");
}

void LunHuiPanel::prompt(const std::string& text) {
    ActionCaster::instance()->castPrompt(text, nullptr, true, false);
}

// Redraws the texts, picture and counters for the current floor. placeHero also sets the hero and
// the scroll position directly; it is false after an ordinary walk, because the actions have
// already moved both.
void LunHuiPanel::updateView(bool placeHero) {
    if (center_) {
        show(center_, "BtnPk", recorder_ < TOP_FLOOR + 1);
        show(center_, "TextOver", recorder_ > TOP_FLOOR);
    }
    // A finished tower has no row of its own for recorder_, so the top floor is shown in its
    // place.
    const int c = std::min(recorder_, TOP_FLOOR);
    const int b = std::min(historytop_, TOP_FLOOR);
    const int step = stepOf(c);
    if (center_) {
        setText(center_, "Text6", floorName(c));
        std::vector<std::string> rewards;
        // The reward column holds texts separated by '|', shown in the nodes tagged 101 to 103.
        // Missing entries blank their node, so nothing of the previous floor remains.
        strsplit(floorText(c, "reward"), '|', rewards);
        for (int k = 0; k < 3; ++k)
            if (auto* t = eng::ui::findByTag<eng::ui::Text>(center_, 101 + k))
                t->setString(static_cast<size_t>(k) < rewards.size() ? rewards[k] : "");
        const std::string back = "Liudao/" + floorText(c, "imgBack") + ".png";
        // The picture is changed only if its frame is loaded; otherwise the old one stays.
        if (auto* image = eng::ui::findByName<eng::ui::Image>(center_, "ImgBack"))
            if (eng::Engine::get().frames().find(back))
                image->loadTexture(back, eng::ui::ResType::Frame);
    }
    updateNumView();
    if (center_) setText(center_, "TxtMaxLevel", levelName(floorInt(b, "level")));
    if (placeHero) {
        // Step 1 puts the tower at 0, step 4 at -180 and step 6 at -300, where it stays for the
        // higher steps.
        if (tower_) tower_->setPositionY(step <= 6 ? kNodeStep * (1 - step) : kNodeLowest);
        placeHeroAt(step);
    }
}

void LunHuiPanel::placeHeroAt(int step) {
    if (!hero_ || !tower_) return;
    const bool odd = step % 2 == 1;
    hero_->setScaleX(odd ? 1.0f : -1.0f);
    eng::Node* platform = tower_->getChildByTag(step);
    // stagePosVec serves as a fallback when no platform carries the tag.
    const eng::Vec2 at = platform ? platform->position() : stagePosVec[step - 1];
    // The hero stands on the outer side of the platform, left on odd steps and right on even ones,
    // and the scale above mirrors the figure to match.
    hero_->setPosition(at + eng::Vec2(odd ? -spriteDeltaX : spriteDeltaX, spriteDeltaY));
}

// Refreshes the daily allowances and recounts the tickets from the bag into tickets_. The ticket
// group and the note that the sweep is used exclude each other, so each branch hides the other's
// node.
void LunHuiPanel::updateNumView() {
    if (center_) setText(center_, "TextNum", std::to_string(reset_) + "/1");
    SlotList* bag = normalBag();
    tickets_ = bag ? bag->getItemNum(TICKET_ITEM) : 0;
    if (saodang_ > 0) {
        if (ticketGroup_) {
            ticketGroup_->setVisible(true);
            setText(ticketGroup_, "Txt5", std::to_string(tickets_));
        }
        if (center_) show(center_, "TextSaoDang", false);
    } else {
        if (center_) {
            setText(center_, "TextSaoDang", languageText(TEXT_SWEEP_USED));
            show(center_, "TextSaoDang", true);
        }
        if (ticketGroup_) ticketGroup_->setVisible(false);
    }
}

// ---- Challenge and return -------------------------------------------------------------

void LunHuiPanel::challenge() {
    if (busy_) return;
    Audio::playEffect("BtnClick");
    // Covers the finished tower and a floor without a table row.
    if (recorder_ > TOP_FLOOR || floorRow(recorder_).empty()) return;
    const int openLevel = floorInt(recorder_, "openLevel");
    GlobalInfo* account = GameContext::globalInfo;
    // The gate is the level named by openLevel, which the account must have; the level actually
    // fought comes from the separate level column.
    if (!account || !account->hasLevel(openLevel)) {
        prompt(languageText(TEXT_LOCKED_FLOOR, {{"levelName", levelName(openLevel)}}));
        return;
    }
    const int level = floorInt(recorder_, "level");
    eng::Node* parent = this->parent();
    if (!parent) return;
    // The action runs on the parent, not on the panel, so this reference keeps the panel alive
    // until the sequence is over.
    eng::RefPtr<LunHuiPanel> self(this);
    parent->runAction(eng::Sequence::create(
        eng::CallFunc::create([self, level] {
            Audio::playEffect("BtnBattle");
            CharInfo* profile = GameContext::charInfo;
            if (!profile) return;
            CharMemento memento;
            // Without a world or a hero in it the memento keeps its default position, while the
            // level and panel are still recorded.
            if (GameScene* world = GameContext::gameScene; world && world->heroUnit()) {
                memento.x = world->heroUnit()->getPositionX();
                memento.y = world->heroUnit()->getPositionY() + kMementoRise;
            }
            memento.levelId = LevelManager::instance()->getCurrentLevelID();
            memento.panelId = kPanelId;
            // The memento must be in place when the battle starts; a switch
            // that is refused puts the previous one back and keeps the tower
            // on screen.
            std::optional<CharMemento> previous;
            // Copied by value, because saveMemento below may replace what the pointer refers to.
            if (const CharMemento* old = profile->getMemento()) previous = *old;
            profile->saveMemento(memento);
            if (!GameContext::switchToBattleScene(level, true, false, 0, false)) {
                if (previous)
                    profile->saveMemento(*previous);
                else
                    profile->deleteMemento();
                ENG_LOGI(kTag, "floor level %d refused: the tower stays", level);
                return;
            }
            self->setVisible(false);
        }),
        eng::DelayTime::create(kSwitchDelay)));
}

// Entry point after a battle. It only stores the result and puts off the update by kReturnDelay;
// the rest happens in updateViewEndOfBattle.
void LunHuiPanel::backFromBattleScene(int result) {
    battleWon_ = result;
    scheduleOnce([this](float dt) { updateViewEndOfBattle(dt); }, kReturnDelay, "endOfBattle");
}

void LunHuiPanel::updateViewEndOfBattle(float) {
    setVisible(true);
    // Zero is a lost battle: the tower reappears unchanged and the same floor can be tried again.
    if (battleWon_ == 0) return;
    const int f = recorder_;
    const int step = stepOf(f);
    lastFloor_ = f;
    DataCenter* dc = DataCenter::instance();
    // The floor and the best floor reach the archive before the pending-win
    // mark goes (the data centre clears it only once they are stored), so a
    // crash in between neither loses the win nor counts it twice.
    if (dc->getLunHuiCacheFlag()) {
        dc->countTowerBattle();
    } else {
        write("recorder", f + 1);
        // After a reset recorder_ runs below the best floor, so the record is written only when it
        // is really passed.
        if (historytop_ < f + 1) write("historytop", f + 1);
        dc->flush(false);
    }
    recorder_ = f + 1;
    if (historytop_ < recorder_) {
        historytop_ = recorder_;
        // historytop_ is the floor reached, not the last one won, hence the minus one: 11 reports
        // 1 finished group of ten, 20 still 1, and 21 reports 2.
        if (historytop_ > FLOORS_PER_GROUP)
            AchievementManager::instance().update(ACHIEVE_TOWER, (historytop_ - 1) / 10);
    }
    // After the top floor there is no platform to walk to, so the end text replaces the battle
    // button and the walk is skipped.
    if (recorder_ > TOP_FLOOR) {
        show(center_, "BtnPk", false);
        show(center_, "TextOver", true);
        return;
    }
    // Blocks challenge, reset and sweep until the walk is over, as each of them would work on a
    // floor that the view does not show yet.
    busy_ = true;
    const bool odd = step % 2 == 1;
    // Index step is the next platform, as the table starts at 0. That platform lies on the
    // opposite side, so the sign of the offset is the reverse of the one placeHeroAt uses for the
    // current step.
    const eng::Vec2 target =
        stagePosVec[step] + eng::Vec2(odd ? spriteDeltaX : -spriteDeltaX, spriteDeltaY);
    if (hero_) {
        hero_->playAnimation("run_loop");
        // Held by the callback, so the panel outlives the walk that ends in it.
        eng::RefPtr<LunHuiPanel> self(this);
        hero_->runAction(eng::Sequence::create(eng::MoveTo::create(WALK_TIME, target),
                                               eng::CallFunc::create([self, step] {
                                                   LunHuiPanel* p = self.get();
                                                   p->hero_->playAnimation("stand_1");
                                                   // The next platform is on the other side, so the
                                                   // figure turns round on arrival.
                                                   p->hero_->setScaleX(-p->hero_->scaleX());
                                                   // Within a group the hero already stands where the
                                                   // next floor is and only the texts change. After the
                                                   // last step a new group begins, so the fade hides
                                                   // the jump back to the first platform.
                                                   if (step < FLOORS_PER_GROUP)
                                                       p->updateView(false);
                                                   else if (p->recorder_ <= TOP_FLOOR)
                                                       p->showFadeEffect(true);
                                                   p->busy_ = false;
                                               })));
    } else {
        busy_ = false;
        updateView(true);
    }
    // Scrolls the tower while the hero walks. Leaving step 5 brings it from -240 to -300, the same
    // lowest place that updateView uses, so later steps no longer scroll.
    if (step <= 5 && tower_) tower_->runAction(eng::MoveBy::create(WALK_TIME, {0, -kNodeStep}));
}

// Fades the screen to black, redraws the tower while nothing can be seen, then fades back and
// removes the cover. bandDone is true after a won floor and false after a reset, which must not
// announce a finished band.
void LunHuiPanel::showFadeEffect(bool bandDone) {
    eng::Scene* scene = eng::Engine::get().runningScene();
    // The cover goes on the running scene so that it lies over more than this panel; without a
    // scene the panel carries it.
    eng::Node* parent = scene ? static_cast<eng::Node*>(scene) : this;
    const eng::Size& size = VisibleRect::getLayerSize();
    auto* black = eng::LayerColor::create({0, 0, 0, 0}, size.width * 2, size.height * 2);
    black->setName("TowerFade");
    // The cover is twice the layer's size and shifted by half of it, so it reaches past the screen
    // on every side.
    black->setPosition(VisibleRect::getVisibleRect().origin -
                       eng::Vec2(size.width / 2, size.height / 2));
    parent->addChild(black, kFadeZ);
    eng::RefPtr<LunHuiPanel> self(this);
    black->runAction(eng::Sequence::create(
        eng::FadeTo::create(kFadeIn, 255), eng::CallFunc::create([self, bandDone] {
            LunHuiPanel* p = self.get();
            p->updateView(true);
            if (!bandDone || p->lastFloor_ >= p->recorder_) return;
            // Winning floor 60 leaves lastFloor_ at 60 and recorder_ at 61, so next is 61 and the
            // tip for that band appears; floor 120 leads to 121 in the same way.
            const int next = p->lastFloor_ + 1;
            if (next == 61 || next == 121)
                ActionCaster::instance()->showTipsWithBg(
                    languageText(next == 61 ? TEXT_BAND2_DONE : TEXT_BAND3_DONE),
                    eng::Engine::get().runningScene(), true);
        }),
        eng::FadeTo::create(kFadeOut, 0), eng::RemoveSelf::create()));
}

// ---- Reset ----------------------------------------------------------------------------

void LunHuiPanel::reset() {
    if (busy_) return;
    Audio::playEffect("BtnClick");
    if (serverDay_ <= 0) {
        getTime();
        return;
    }
    if (reset_ <= 0) {
        prompt(languageText(TEXT_NO_RESET));
        return;
    }
    if (historytop_ > 1) showResetSelectView();
}

void LunHuiPanel::showResetSelectView() {
    // Zero is not the first floor of a band, so doReset refuses to run until grpRestHandle has set
    // a real target.
    bandTarget_ = 0;
    selectedBand_ = 1;
    // The best floor has to lie beyond the band's first floor: 61 still gives one band, 62 gives
    // two and 122 gives three.
    unlockedBands_ = historytop_ > 121 ? 3 : (historytop_ > 61 ? 2 : 1);
    updateBtnLvSelState();
    if (!refreshGroup_) return;
    show(refreshGroup_, "TxtLock", unlockedBands_ < 2);
    show(refreshGroup_, "ImgBase", unlockedBands_ < 2);
    show(refreshGroup_, "TxtLock1", unlockedBands_ < 3);
    show(refreshGroup_, "ImgBase1", unlockedBands_ < 3);
    refreshGroup_->setVisible(true);
    addMask(refreshGroup_);
}

void LunHuiPanel::hideResetSelectView() {
    if (refreshGroup_) refreshGroup_->setVisible(false);
    removeMask();
}

void LunHuiPanel::updateBtnLvSelState() {
    if (!refreshGroup_) return;
    for (int band = 1; band <= 3; ++band)
        if (eng::Node* b = eng::ui::findByName(refreshGroup_, "Btn" + std::to_string(band)))
            b->setColor(band == selectedBand_ ? kWhite : kGrey);
}

// Marks another band as chosen. A locked one brings a prompt naming its first floor and leaves the
// selection as it was; nothing is stored until the alert is confirmed.
void LunHuiPanel::selectResetLv(int band) {
    if (band == selectedBand_ || band < 1 || band > 3) return;
    Audio::playEffect("BtnChoose");
    if (band > unlockedBands_) {
        prompt(languageText(TEXT_BAND_LOCKED, {{"name", floorName(kBands[band - 1])}}));
        return;
    }
    selectedBand_ = band;
    updateBtnLvSelState();
}

void LunHuiPanel::grpRestHandle(bool confirm) {
    Audio::playEffect("BtnChoose");
    if (!confirm) {
        hideResetSelectView();
        return;
    }
    bandTarget_ = kBands[std::clamp(selectedBand_, 1, 3) - 1];
    const std::string name = floorName(bandTarget_);
    // The hero already stands on that floor, so the reset would be spent for nothing. The choice
    // stays open and another band can be picked.
    if (bandTarget_ == recorder_) {
        prompt(languageText(TEXT_SAME_BAND, {{"name", name}}));
        return;
    }
    // The alert is the panel's child: it cannot outlive the panel.
    ActionCaster::instance()->showAlert(
        this, languageText(TEXT_ASK_RESET, {{"name", name}}), [this] { doReset(); },
        [this] { hideResetSelectView(); });
}

// Carries out the confirmed reset. historytop_ is left alone, so the unlocked bands and the reach
// of the sweep survive it.
void LunHuiPanel::doReset() {
    if (!isFirstLayerOfLevelChallenge(bandTarget_)) return;
    hideResetSelectView();
    reset_ = 0;
    recorder_ = bandTarget_;
    write("reset", reset_);
    write("recorder", recorder_);
    // The spent allowance and the new floor are written before one flush, so they go to storage
    // together.
    DataCenter::instance()->flush(false);
    TalkingDataGAProxy::onTDEvent("LUNHUI_REFRESH");
    showFadeEffect(false);
}

// Puts a half-transparent sheet behind the contents of a pop-up. It swallows touches, so the
// tower's buttons underneath do not react while the pop-up is open.
void LunHuiPanel::addMask(eng::Node* layout) {
    // At most one mask exists, as mask_ can track just one.
    removeMask();
    if (!layout) return;
    auto* mask = eng::ui::Panel::create();
    mask->setName("LunHuiMask");
    mask->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    mask->setBackGroundColor(kWhite);
    mask->setBackGroundColorOpacity(kMaskAlpha);
    mask->setContentSize(VisibleRect::getLayerSize());
    mask->setScale(kMaskScale);
    mask->setTouchEnabled(true);
    mask->setSwallowTouches(true);
    // Being a child at order -1, it lies below the pop-up's own buttons and is hidden together
    // with the pop-up.
    layout->addChild(mask, -1);
    mask_ = mask;
}

void LunHuiPanel::removeMask() {
    if (!mask_) return;
    mask_->removeFromParent();
    // The node tree owned the mask, so the pointer must be cleared once it is removed; addMask and
    // closeSaoDang both rely on a null here.
    mask_ = nullptr;
}

// ---- The sweep ------------------------------------------------------------------------

void LunHuiPanel::saodang() {
    if (busy_) return;
    Audio::playEffect("BtnClick");
    if (serverDay_ <= 0) {
        getTime();
        return;
    }
    if (saodang_ < 1) {
        prompt(languageText(TEXT_NO_SWEEP));
        return;
    }
    if (historytop_ < 1) return;
    // Recounts the tickets, since the bag may have changed since the last redraw and the next test
    // reads tickets_.
    updateNumView();
    if (tickets_ < 1) {
        prompt(languageText(TEXT_NO_TICKET));
        return;
    }
    ActionCaster::instance()->showAlert(
        this, languageText(TEXT_ASK_SWEEP), [this] { doSaoDang(); }, nullptr);
}

bool LunHuiPanel::doSaoDang() {
    const int top = std::min(historytop_, TOP_FLOOR);
    // The chapter column of the best floor gives the number of sweep steps; a missing or zero
    // value still yields one step.
    const int steps = std::max(1, floorInt(top, "chapter"));
    SlotList* bag = normalBag();
    // Looked up again because the bag may have changed while the alert was open.
    if (!bag || bag->getItemNum(TICKET_ITEM) < 1) {
        prompt(languageText(TEXT_NO_TICKET));
        return false;
    }
    // Every step's rewards are drawn now and granted in one save with the
    // ticket and the allowance: the steps only show them, so closing the
    // tower or a crash during the steps loses nothing and pays nothing twice.
    std::vector<SweepStep> plan(static_cast<size_t>(steps));
    std::vector<ItemCfg> wanted;
    std::vector<std::vector<Reward>> draws(static_cast<size_t>(steps));
    CellReader sweepCells(SWEEP_TABLE);
    int64_t ghosts = 0;
    for (int s = 1; s <= steps; ++s) {
        const eng::ValueMap& row =
            TemplateReader::getInstance()->getTemplateById(SWEEP_TABLE, std::to_string(s));
        SweepStep& step = plan[static_cast<size_t>(s - 1)];
        // Negative cells count as 0, so a table row cannot take experience, gold or souls away.
        step.exp = std::max(0, sweepCells.intOf(row, "exp"));
        step.gold = std::max(0, sweepCells.intOf(row, "gold"));
        step.ghost = std::max(0, sweepCells.intOf(row, "ghost"));
        ghosts += step.ghost;
        std::vector<std::string> lottos;
        strsplit(sweepCells.textOf(row, "lotto"), '|', lottos);
        for (const std::string& id : lottos) {
            if (id.empty()) continue;
            std::vector<Reward> drawn;
            LottoManager::lotto(std::atoi(id.c_str()), drawn, LottoManager::RANDOM_INDEX, true);
            for (const Reward& r : drawn) {
                // Drawn items without a piece position are dropped here, because the grant below
                // goes through addPiece alone.
                if (BaguaMgr::getPiecePos(r.id) < 0) continue;
                // One entry of amount 1 for each piece, so a reward of three pieces is checked as
                // three separate items.
                for (int k = 0; k < r.num; ++k) wanted.push_back({r.id, 1});
                draws[static_cast<size_t>(s - 1)].push_back(r);
            }
        }
    }
    // The sum is kept in 64 bits and capped at 1 << 30, so it fits the int of an item entry.
    if (ghosts > 0)
        wanted.push_back({SOUL_ITEM, static_cast<int>(std::min<int64_t>(ghosts, 1 << 30))});
    // The whole list is tested before the ticket is touched: either everything fits or the sweep
    // ends with ticket and allowance intact.
    if (!BagMgr::instance()->canAddItems(wanted)) {
        ENG_LOGW(kTag, "the sweep's rewards do not fit in the bags: nothing is taken");
        prompt(languageText(TEXT_BAG_FULL));
        return false;
    }
    bag->removeItem(TICKET_ITEM, 1);
    // The sweep also moves the hero up to the best floor, so the next challenge continues from
    // there.
    recorder_ = historytop_;
    saodang_ = 0;
    write("recorder", recorder_);
    write("saodang", saodang_);
    CharInfo* profile = GameContext::charInfo;
    GlobalInfo* account = GameContext::globalInfo;
    BaguaMgr* bagua = BaguaMgr::instance();
    for (size_t s = 0; s < plan.size(); ++s) {
        SweepStep& step = plan[s];
        if (profile && step.exp > 0) profile->addExp(step.exp, false);
        if (account && step.gold > 0) account->addMoney(step.gold, GOLD_REASON, false);
        if (step.ghost > 0) bag->addItem(SOUL_ITEM, step.ghost);
        for (const Reward& r : draws[s])
            for (int k = 0; k < r.num; ++k)
                if (const int result = bagua->addPiece(r.id, false); result > 0)
                    step.pieces.emplace_back(r.id, result);
    }
    // Called once after all pieces have been added, followed by a single flush for the entire
    // grant.
    bagua->updateDB();
    DataCenter::instance()->flush(false);
    TalkingDataGAProxy::onTDEvent("LUNHUI_SAODANG", {{"historyTop", std::to_string(historytop_)}});
    size_t won = 0;
    for (const SweepStep& step : plan) won += step.pieces.size();
    // The soul entry is subtracted from the list: with 12 pieces and some souls wanted has 13
    // entries and the log says 12.
    ENG_LOGI(kTag, "a sweep of %d steps up to floor %d: %zu pieces of %zu drawn", steps,
             historytop_, won, wanted.size() - (ghosts > 0 ? 1 : 0));

    // From here on it is all display. The totals start at 0 and updateSaoDangView counts them up
    // from the plan that was just granted.
    sweepPlan_ = std::move(plan);
    sweepSteps_ = steps;
    sweepStep_ = 1;
    totalExp_ = totalGold_ = totalGhost_ = 0;
    rewardIds_.clear();
    rewardResults_.clear();
    shownPieces_ = 0;
    updateView(true);
    if (sweep_) {
        addMask(sweep_);
        sweep_->setVisible(true);
        // The button stays hidden until the last step has been shown, so the pop-up cannot be
        // closed through it halfway.
        show(sweep_, "BtnOk", false);
        for (const char* name : {"TxtExp", "TxtGold", "TxtGhost"}) setText(sweep_, name, "0");
    }
    schedule([this](float dt) { updateSaoDangView(dt); }, SWEEP_STEP_TIME, "sweepStep");
    return true;
}

void LunHuiPanel::updateSaoDangView(float) {
    const int s = sweepStep_;
    // Also catches a plan that closeSaoDang has emptied: the timer then stops itself instead of
    // reading past the end.
    if (s < 1 || s > static_cast<int>(sweepPlan_.size())) {
        unschedule("sweepStep");
        return;
    }
    // Each step stands for ten floors and is named after the first: step 1 gives floor 1, step 2
    // floor 11, step 3 floor 21.
    prompt(languageText(TEXT_SWEEP_STEP, {{"name", floorName(10 * s - 9)}}));
    const SweepStep& step = sweepPlan_[static_cast<size_t>(s - 1)];
    updateMoney();
    totalExp_ += step.exp;
    totalGold_ += step.gold;
    totalGhost_ += step.ghost;
    if (sweep_) {
        setText(sweep_, "TxtExp", std::to_string(totalExp_));
        setText(sweep_, "TxtGold", std::to_string(totalGold_));
        setText(sweep_, "TxtGhost", std::to_string(totalGhost_));
    }
    for (const auto& [id, result] : step.pieces) {
        rewardIds_.push_back(id);
        rewardResults_.push_back(result);
    }
    rebuildGrid();
    sweepStep_ = s + 1;
    // sweepStep_ is already the next step here. With three steps it becomes 4 on the third tick,
    // which reveals the button and ends the timer.
    if (sweepStep_ > sweepSteps_) {
        if (sweep_) show(sweep_, "BtnOk", true);
        unschedule("sweepStep");
    }
}

// Draws all pieces shown so far again from nothing, since the height of the content, from which
// every cell is placed, can change with each step.
void LunHuiPanel::rebuildGrid() {
    auto* list =
        sweep_ ? layout::find<eng::ui::ScrollView>(sweep_, kSweepWhere, "RewardList_0") : nullptr;
    shownPieces_ = rewardIds_.size();
    if (!list) return;
    list->removeAllChildren();
    list->jumpToTop();
    const int n = static_cast<int>(rewardIds_.size());
    // The integer division plus one gives enough rows for any count; a count that fills its last
    // row exactly leaves one empty row below. The content is at least as high as the visible list,
    // so a few cells still start at its top.
    const float h = std::max((n / CELLS_PER_ROW + 1) * CELL, list->contentSize().height);
    list->setInnerContainerSize({list->contentSize().width, h});
    for (int j = 0; j < n; ++j) {
        SimpleSlotUI* cell =
            SimpleSlotUI::create(rewardIds_[static_cast<size_t>(j)], 0, kSlotBackGrid,
                                 rewardResults_[static_cast<size_t>(j)]);
        if (!cell) continue;
        cell->setName("Cell" + std::to_string(j));
        cell->setAnchorPoint({0.0f, 1.0f});
        // Cells hang from their top left corner and y grows upwards, so rows are counted down from
        // h.
        cell->setPosition({CELL * static_cast<float>(j % CELLS_PER_ROW),
                           h - CELL * static_cast<float>(j / CELLS_PER_ROW)});
        list->addChild(cell);
    }
    // Shows the newest pieces, which are at the end of the list.
    list->jumpToBottom();
}

// Hides the pop-up and drops the display data. The rewards were granted and saved in doSaoDang, so
// nothing is lost by clearing them here.
void LunHuiPanel::closeSaoDang() {
    Audio::playEffect("BtnClick");
    if (sweep_) {
        sweep_->setVisible(false);
        for (const char* name : {"TxtExp", "TxtGold", "TxtGhost"}) setText(sweep_, name, "0");
    }
    removeMask();
    rewardIds_.clear();
    rewardResults_.clear();
    sweepPlan_.clear();
    shownPieces_ = 0;
    if (auto* list =
            sweep_ ? eng::ui::findByName<eng::ui::ScrollView>(sweep_, "RewardList_0") : nullptr)
        list->removeAllChildren();
}

}  // namespace zib
