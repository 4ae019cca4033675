/*
 * Shows the archive slots from short summaries kept in the preferences, and opens, creates and
 * deletes the archives behind them. init finds the widgets and connects the taps; updateData then
 * fills the slots and chooses the highlighted one. A tap on another slot only highlights it, while
 * a tap on the highlighted one opens its archive or creates a new one. Deletion goes through a
 * question panel that carries the slot number as its tag. The "Created" entry decides throughout
 * whether a slot counts as used, so it is written only after the database work has succeeded.
 */
#include "screens/meta/save_panel.h"

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/prefs/preferences.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "meta/guide_manager.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "save/user_key.h"
#include "world/plot_manager.h"

namespace zib {

namespace {

constexpr const char* kTag = "archives";
constexpr const char* kLayout = "SavePanel.ExportJson";
constexpr int TEXT_CREATED = 333;
// The jobs whose hero level a new archive starts at 1.
constexpr int kNewJobs[] = {0, 2};

eng::Preferences& prefs() {
    return eng::Engine::get().preferences();
}

// A missing widget is logged and comes back as null, so the screen still works with the rest of
// the layout. Callers have to test the result.
template <typename T>
T* child(eng::Node* root, const std::string& name) {
    T* found = eng::ui::findByName<T>(root, name);
    if (!found) ENG_LOGW(kTag, "%s has no %s", kLayout, name.c_str());
    return found;
}

void setText(eng::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

}  // namespace

SavePanel* SavePanel::create() {
    return eng::createAuto<SavePanel>();
}

// The name is wrapped first and the slot number appended after it. Changing that order or the
// names would make summaries already stored impossible to find.
std::string SavePanel::summaryKey(const std::string& name, int archive) {
    return wrapUserkey(name, false, true) + std::to_string(archive);
}

// A key that was never written reads as 0, so an untouched slot is empty.
bool SavePanel::isCreated(int archive) {
    return prefs().getInt(summaryKey("Created", archive), 0) != 0;
}

bool SavePanel::init() {
    if (!eng::ui::Widget::init()) return false;
    setName("SavePanel");
    setAnchorPoint({0, 0});
    // The whole layer (its background takes the taps beside the archives),
    // with the designed layout in its middle.
    setContentSize(VisibleRect::getLayerSize());
    setTouchEnabled(true);

    // Without its layout (content without it, logged by the look-up) the
    // screen shows nothing, and the archives can still be opened by code.
    eng::ui::Widget* layout = zccs::getCCSUICfg(kLayout);
    if (!layout) return true;
    layout->setCascadeOpacityEnabled(true);
    layout->setTouchEnabled(false);
    layout->setPosition(VisibleRect::getContentOrigin());
    addChild(layout);
    grpCenter = child<eng::ui::Widget>(layout, "GrpCenter");
    if (!grpCenter) return true;
    grpCenter->setCascadeOpacityEnabled(true);
    grpCenter->setTouchEnabled(false);
    initDeleteComfirmPanel(child<eng::ui::Widget>(grpCenter, "Grp1"));
    initSkipPanel(child<eng::ui::Widget>(grpCenter, "Grp2"));

    for (int n = 1; n <= ARCHIVES; ++n) {
        // Slots are numbered from 1 in the widget names, the keys and the handlers, but the widget
        // arrays start at 0.
        const size_t i = static_cast<size_t>(n - 1);
        auto* group = child<eng::ui::Widget>(grpCenter, "GrpSave" + std::to_string(n));
        if (!group) continue;
        groups[i] = group;
        group->setCascadeOpacityEnabled(true);
        group->setTouchEnabled(true);
        // n is captured by value, so each group keeps its own slot number after the loop has moved
        // on.
        group->addClickEventListener([this, n](eng::Ref* sender) { selectHandle(sender, n); });
        if (auto* info = child<eng::ui::Widget>(group, "GrpInfo")) {
            info->setCascadeOpacityEnabled(true);
            levelTexts[i] = child<eng::ui::Text>(info, "TxtLv");
            goldTexts[i] = child<eng::ui::Text>(info, "TxtGold");
            diamondTexts[i] = child<eng::ui::Text>(info, "TxtDimond");
        }
        createButtons[i] = child<eng::ui::Button>(group, "BtnCreate");
        deleteButtons[i] = child<eng::ui::Button>(group, "BtnDelete");
        nameTexts[i] = child<eng::ui::Text>(group, "TxtName");
        if (deleteButtons[i])
            deleteButtons[i]->addClickEventListener(
                [this, n](eng::Ref* sender) { deleteHandle(sender, n); });
        setText(goldTexts[i], "0");
        setText(diamondTexts[i], "0");
        // A picture of the slot's chapter; the group takes the taps.
        if (createButtons[i]) createButtons[i]->setTouchEnabled(false);
    }
    // The text the layout gives the first slot serves as the name of empty slots. It must be read
    // here, before updateArchive writes over it.
    if (nameTexts[0]) defaultName = nameTexts[0]->string();
    return true;
}

void SavePanel::onEnter() {
    eng::ui::Widget::onEnter();
}

// The range check comes before the cast: 0 would turn into a huge index. A slot missing from the
// layout is null as well, so callers test the result.
eng::ui::Widget* SavePanel::getArchiveGroup(int archive) const {
    if (archive < 1 || archive > ARCHIVES) return nullptr;
    return groups[static_cast<size_t>(archive - 1)];
}

void SavePanel::initSubPanel(eng::ui::Widget* group) {
    if (!group) return;
    group->setVisible(false);
    group->setTouchEnabled(true);
    // A veil over the whole layer behind the question; the group's hit area
    // covers it too, so nothing under the question takes a touch.
    const eng::Size& size = VisibleRect::getLayerSize();
    // The panel's origin in the group's own coordinates. If an unscaled group has its origin at
    // (300, 200) in the panel, this is (-300, -200), and the veil starts at the panel's corner.
    const eng::Vec2 at = group->convertToNodeSpace(convertToWorldSpace({0, 0}));
    auto* veil = eng::ColorLayer::create(Consts::PANEL_BACK_WHITE, size.width, size.height);
    veil->setPosition(at);
    group->addChild(veil, -1);
    group->setHitRect(eng::Rect(at.x, at.y, size.width, size.height));
}

// The question does not know its slot by itself: deleteHandle puts the number into the group's tag
// before showing it, and the OK button reads it back.
void SavePanel::initDeleteComfirmPanel(eng::ui::Widget* group) {
    grpDelete = group;
    if (!group) return;
    initSubPanel(group);
    if (auto* ok = child<eng::ui::Widget>(group, "BtnOk")) {
        ok->addClickEventListener([this](eng::Ref*) {
            Audio::playEffect("BtnClick");
            deleteArchive(grpDelete->tag());
            grpDelete->setVisible(false);
        });
    }
    if (auto* cancel = child<eng::ui::Widget>(group, "BtnCancel")) {
        cancel->addClickEventListener([this](eng::Ref*) {
            Audio::playEffect("BtnClose");
            grpDelete->setVisible(false);
        });
    }
}

// newArchive shows this question once an archive exists, and both answers leave the screen. OK
// tries the first fight only if plot 1 was not played, and goes to the menu if it was or if the
// fight cannot be entered; Cancel goes straight to the menu.
void SavePanel::initSkipPanel(eng::ui::Widget* group) {
    grpSkip = group;
    if (!group) return;
    initSubPanel(group);
    if (auto* ok = child<eng::ui::Widget>(group, "BtnOk")) {
        ok->addClickEventListener([](eng::Ref*) {
            Audio::playEffect("BtnClick");
            GuideManager::instance()->updateSkipPlotGuide(0);
            // The story begins with its first fight, unless it was played.
            if (PlotManager::instance()->isPloted(1) ||
                !GameContext::switchToBattleScene(GUIDE_LEVEL, true, false, 0, false))
                GameContext::switchToMenuScene(0);
        });
    }
    if (auto* cancel = child<eng::ui::Widget>(group, "BtnCancel")) {
        cancel->addClickEventListener([](eng::Ref*) {
            Audio::playEffect("BtnClose");
            GuideManager::instance()->updateSkipPlotGuide(1);
            GameContext::switchToMenuScene(0);
        });
    }
}

// Chooses the highlighted slot in three steps: the stored choice if it is in range and created,
// otherwise the first created slot, otherwise slot 1. If 1 is stored but empty and slot 2 is in
// use, slot 2 is highlighted.
void SavePanel::updateData() {
    selectedArchive = prefs().getInt(SELECT_KEY, 0);
    if (selectedArchive < 0 || selectedArchive > ARCHIVES ||
        (selectedArchive != 0 && !isCreated(selectedArchive)))
        selectedArchive = 0;
    for (int n = 1; n <= ARCHIVES; ++n) {
        updateArchive(n);
        if (eng::ui::Widget* group = getArchiveGroup(n)) {
            // A scale action still running from an earlier tap would overwrite the scale set here.
            group->stopAllActions();
            group->setScale(SCALE_OTHER);
        }
    }
    // Only after the loop, because updateArchive replaces a 0 with the first created slot it
    // meets; setting 1 earlier would hide that choice.
    if (selectedArchive == 0) selectedArchive = 1;
    if (eng::ui::Widget* group = getArchiveGroup(selectedArchive)) group->setScale(SCALE_CHOSEN);
}

void SavePanel::updateArchive(int archive) {
    if (archive < 1 || archive > ARCHIVES) return;
    const size_t i = static_cast<size_t>(archive - 1);
    // These starting values are what an empty slot shows: the default name, zeros and the picture
    // "Save/0.png".
    std::string name = defaultName;
    int level = 0;
    int64_t gold = 0;
    int64_t diamonds = 0;
    int chapter = 0;
    const bool created = isCreated(archive);
    if (created) {
        eng::Preferences& p = prefs();
        const int progress = p.getInt(summaryKey("Level", archive), 0);
        gold = p.getInt(summaryKey("Gold", archive), 0);
        diamonds = p.getInt(summaryKey("Diamond", archive), 0);
        // Hero levels are stored per job, so the job has to be read first: job 2 leads to the
        // entry "CharLevel2".
        const int job = p.getInt(summaryKey("Job", archive), 0);
        level = p.getInt(summaryKey("CharLevel" + std::to_string(job), archive), 0);
        // The archive is named after the level it goes on with.
        if (const LevelDescData* next =
                ResourceManager::instance().getNextLevelDescData(progress)) {
            name = next->name;
            chapter = next->chapter;
        }
        // Fills in a choice only while there is none. updateData goes through the slots upwards,
        // so the lowest created one wins.
        if (selectedArchive == 0) selectedArchive = archive;
    }
    setText(nameTexts[i], name);
    setText(levelTexts[i], std::to_string(level));
    setText(goldTexts[i], std::to_string(gold));
    setText(diamondTexts[i], std::to_string(diamonds));
    if (deleteButtons[i]) deleteButtons[i]->setVisible(created);
    if (createButtons[i])
        createButtons[i]->loadTextureNormal("Save/" + std::to_string(chapter) + ".png",
                                            eng::ui::ResType::Frame);
}

void SavePanel::selectHandle(eng::Ref* /*sender*/, int archive) {
    eng::ui::Widget* tapped = getArchiveGroup(archive);
    // handlingTap keeps a second tap from starting work while one is being handled; each path that
    // sets it must clear it again.
    if (handlingTap || !tapped) return;
    Audio::playEffect("BtnClick");
    handlingTap = true;
    // The actions are only started here, so a slot tapped at its small scale grows first and needs
    // another tap, once it has arrived, to be opened.
    if (archive != selectedArchive) {
        for (int n = 1; n <= ARCHIVES; ++n) {
            if (eng::ui::Widget* group = getArchiveGroup(n))
                group->runAction(
                    eng::ScaleTo::create(SCALE_SECONDS, n == archive ? SCALE_CHOSEN : SCALE_OTHER));
        }
        selectedArchive = archive;
    }
    // Only a tap on the archive already highlighted (its scale has arrived)
    // goes on.
    if (tapped->scale() == SCALE_CHOSEN) {
        // Stored before the archive is opened, so updateData finds this choice even if the opening
        // fails; it drops the choice again if the slot is not created.
        prefs().setInt(SELECT_KEY, archive);
        if (isCreated(archive))
            selectArchive(archive, false);
        else
            newArchive(archive, true);
    }
    handlingTap = false;
}

// On failure the player is told and stays on this screen; the caller must not change scenes after
// a false result.
bool SavePanel::openArchive(int archive) {
    ENG_LOGI(kTag, "opening archive %d", archive);
    if (GameContext::initDataBase(archive)) return true;
    ActionCaster::instance()->castPrompt(TAMPERED_TEXT, nullptr, false, false);
    ENG_LOGW(kTag, "archive %d is not entered", archive);
    return false;
}

bool SavePanel::selectArchive(int archive, bool /*flag*/) {
    if (!openArchive(archive)) return false;
    GameContext::switchToMenuScene(0);
    return true;
}

// The order matters: a leftover file is moved aside, the database is opened, and only then is the
// summary written. A failure in either of the first two steps returns with the slot still empty.
// The scene is not changed here; that is left to the buttons of the skip question.
bool SavePanel::newArchive(int archive, bool /*flag*/) {
    // The slot is empty by its summary: a file under its name is no archive
    // the player knows of, and must neither be lost nor taken as new.
    if (!DataCenter::instance()->setAsideDB(archive)) {
        ENG_LOGW(kTag, "archive %d is not created: the file in its place cannot be moved", archive);
        return false;
    }
    ENG_LOGI(kTag, "creating archive %d", archive);
    Audio::playEffect("BtnClick");
    ActionCaster::instance()->castPrompt(languageText(TEXT_CREATED),
                                         eng::Engine::get().runningScene(), false, false);
    if (!GameContext::initDataBase(archive)) {
        // The opening showed why; no summary is written, so the slot stays
        // empty and nothing stands for an archive that does not exist.
        ENG_LOGW(kTag, "archive %d cannot be created", archive);
        return false;
    }
    eng::Preferences& p = prefs();
    p.setInt(summaryKey("Created", archive), 1);
    p.setInt(summaryKey("Job", archive), 0);
    p.setInt(summaryKey("Level", archive), 0);
    p.setInt(summaryKey("Gold", archive), NEW_GOLD);
    p.setInt(summaryKey("Diamond", archive), 0);
    // Writes "CharLevel0" and "CharLevel2", the entries updateArchive reads for jobs 0 and 2.
    for (int job : kNewJobs) p.setInt(summaryKey("CharLevel" + std::to_string(job), archive), 1);
    // One flush after the last entry writes the summary out as a whole, before the player can
    // leave through the question.
    p.flush();
    if (grpSkip) grpSkip->setVisible(true);
    TalkingDataGAProxy::onTDEvent("NEW_CHAR");
    return true;
}

// Deletes nothing yet; it only notes the slot in the tag and asks. Without the question panel in
// the layout an archive cannot be deleted from here.
void SavePanel::deleteHandle(eng::Ref* /*sender*/, int archive) {
    if (handlingTap || !grpDelete) return;
    Audio::playEffect("BtnClick");
    grpDelete->setTag(archive);
    grpDelete->setVisible(true);
    Audio::playEffect("BtnClose");
}

void SavePanel::deleteArchive(int archive) {
    // Also covers a tag that does not hold a slot number.
    if (archive < 1 || archive > ARCHIVES) return;
    if (!DataCenter::instance()->deleteDB(archive)) {
        // Marking the slot empty would hide a file that is still there.
        ENG_LOGW(kTag, "archive %d could not be deleted; it stays", archive);
        handlingTap = false;
        return;
    }
    // Only this entry is cleared. The old level, gold and job stay stored but are not read while
    // it is 0, and newArchive overwrites them.
    prefs().setInt(summaryKey("Created", archive), 0);
    // Must follow the cleared entry, which makes it draw the slot as empty and hide its delete
    // button. The highlight does not move.
    updateArchive(archive);
    handlingTap = false;
    prefs().flush();
    TalkingDataGAProxy::onTDEvent("DEL_CHAR");
}

}  // namespace zib
