// The battle's start, the deaths that count, the hero's death and revive,
// the end with its zoom and result overlay, the completion with the award
// and the records, and leaving a battle that failed or was abandoned.
//
// Money and records are paid once per battle: the end, the completion and
// the award each keep a flag, so a revive offer that arrives after the
// completion, a second finish or an end plot that ends late pays nothing.
#include <algorithm>
#include <memory>
#include <string>

#include "account/global_info.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/node.h"
#include "engine/sched/actions.h"
#include "gui/action_caster.h"
#include "gui/battle_ui_layer.h"
#include "gui/light_layer.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot.h"
#include "meta/guide_manager.h"
#include "meta/justice_manager.h"
#include "meta/mail_manager.h"
#include "meta/trial_manager.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "sdk/tdga.h"
#include "unit/magic_weapon_manager.h"
#include "unit/mob.h"
#include "unit/player.h"
#include "unit/unit.h"
#include "world/battle_scene.h"
#include "world/camera.h"
#include "world/game_scene.h"
#include "world/level.h"
#include "world/level_manager.h"
#include "world/plot_manager.h"
#include "world/plot_trigger.h"

namespace zib {

namespace {

constexpr const char* kTag = "battle";
// What a hero's death opens in a trial and a boss rush, and the trial scene
// that offers a revive instead.
constexpr int kTrialReviveScene = 9305;
constexpr int kTrialLastPanel = 43;
constexpr int kTrialFailPanel = 34;
constexpr int kBossRushPanel = 47;
// The panels a memento reopens at its level; one of panel 8 keeps the
// hero at the map's start when it holds no place.
constexpr int kMementoPanelA = 45;
constexpr int kMementoPanelB = 37;
constexpr int kMementoPanelRebirth = 8;
// The end plot's trigger kind and when it is asked.
constexpr int kEndPlotTrigger = 4;
constexpr float kEndPlotDelay = 2.0f;
// The end zoom: from 1.3 in 0.9 s, or from 1.0 in 1.0 s on a looping map or
// under lights; then it holds; at another scene scale only a short wait.
constexpr float kEndZoomFrom = 1.3f;
constexpr float kEndZoomTime = 0.9f;
constexpr float kEndZoomFromPlain = 1.0f;
constexpr float kEndZoomTimePlain = 1.0f;
constexpr float kEndZoomHold = 0.6f;
constexpr float kEndWaitScaled = 0.3f;
// The end's slow motion.
constexpr int kEndSlowMotionType = 2;
constexpr float kEndSlowMotionTrial = 0.5f;
constexpr float kEndSlowMotion = 0.9f;
// The battle items recorded at the start.
constexpr size_t kMaxBattleItems = 5;
// The magic weapons' kind of action at the battle start.
constexpr int kWeaponBattleStart = 4;
// The prologue's texts in the first level of each group of five.
constexpr int kPrelogLevelsBelow = 26;
constexpr int kPrelogTextOffset = 94;
// "The bag is full".
constexpr int kBagFullText = 533;

const char* kLftPrefix = "LFT_";

}  // namespace

// ---- The start -----------------------------------------------------------------------

void GameScene::battleStart() {
    if (battleState != READY) return;
    // 1. The guide level plays on a stand-in of the active profile.
    if (LevelManager::isGuideLevel(levelId_) && GameContext::charInfo && !savedCharInfo_) {
        guide_ = true;
        savedCharInfo_ = GameContext::charInfo;
        savedCharInfo_->retain();
        fakeCharInfo_ = savedCharInfo_->genFakeCharInfo();
        if (fakeCharInfo_) {
            fakeCharInfo_->retain();
            GameContext::charInfo = fakeCharInfo_;
        }
    }
    // 2-3. The hero and the configured scene scale.
    createHero();
    initConfig();
    CharInfo* profile = GameContext::charInfo;
    // 4. A memento of this very level in a safe level or the town: its
    // panel reopens and the hero stands where he left.
    const Level* level = LevelManager::instance()->getLevel();
    const bool safe = (level && level->isSafe()) || LevelManager::instance()->isHome();
    if (safe && profile) {
        if (const CharMemento* memento = profile->getMemento();
            memento && memento->levelId == levelId_) {
            if (memento->panelId == kMementoPanelA || memento->panelId == kMementoPanelB)
                GameContext::openPanel(memento->panelId, "", -1, nullptr, true);
            const bool keepStart = memento->panelId == kMementoPanelRebirth && memento->x <= 0.0f;
            if (!keepStart && hero_) hero_->setPos(memento->x, memento->y, 0.0f);
            profile->deleteMemento();
        }
    }
    // 5-6. A companion; the hero is the profile's; the camera follows him.
    if (hero_) randomOneElves(hero_->getPositionX(), hero_->getPositionY());
    if (profile) profile->player = dynamic_cast<Player*>(hero_);
    camera_->setFocus(hero_);
    camera_->relocate();
    // 7-8. The guides, the HUD and the controls.
    GuideManager::instance()->guideHandlerOthers(0, levelId_);
    if (scene_) scene_->battleStart();
    // 9. The town blessings on the hero; the HUD shows his hp.
    if (profile && profile->getRecords()) profile->getRecords()->addNpcBuffsToPlayer();
    refreshHeroHp();
    // 10-11. The battle items; the battle runs.
    setMagicItems(true, true);
    battleState = RUNNING;
    ENG_LOGI(kTag, "level %d: the battle runs", levelId_);
    // 12. Analytics.
    const std::string levelText = std::to_string(levelId_);
    if (levelId_ > 1000) tdga::Mission::onBegin(levelText);
    TalkingDataGAProxy::startLevel(levelId_);
    if (GlobalInfo* account = GameContext::globalInfo;
        account && account->isLevelFirstEnter(levelId_)) {
        TalkingDataGAProxy::onTDEvent(kLftPrefix + levelText);
        account->recordLevelEnter(levelId_);
    }
    // 13. The magic weapons' start.
    MagicWeaponManager::instance()->exec(kWeaponBattleStart, 0);
}

void GameScene::putBackProfile() {
    if (savedCharInfo_) {
        if (GameContext::charInfo == fakeCharInfo_) GameContext::charInfo = savedCharInfo_;
        savedCharInfo_->release();
        savedCharInfo_ = nullptr;
    }
    if (fakeCharInfo_) {
        fakeCharInfo_->release();
        fakeCharInfo_ = nullptr;
    }
}

void GameScene::refreshHeroHp() {
    BattleUILayer* hud = getBattleUI();
    if (!hud || !hero_) return;
    const int maxHp = hero_->maxHp();
    const float percent =
        maxHp > 0 ? static_cast<float>(static_cast<double>(hero_->hp) * 100.0 / maxHp) : 0.0f;
    hud->setHeroHp(percent, percent);
}

// ---- Deaths -----------------------------------------------------------------------------

void GameScene::unitDie(Unit* unit) {
    if (!unit || (battleState != RUNNING && battleState != HERO_DYING)) return;
    const int heroCamp = hero_ ? hero_->getCamp() : static_cast<int>(Object::CAMP_HERO);
    if (!unit->isMob() || unit->getCamp() == heroCamp) return;
    ++statistics_.kills;
    ENG_LOGI(kTag, "level %d: a mob is killed (%d kills)", levelId_, statistics_.kills);
    const auto* mob = dynamic_cast<const Mob*>(unit);
    LevelManager* flow = LevelManager::instance();
    flow->mobDie(static_cast<unsigned>(unit->getId()),
                 static_cast<unsigned>(mob ? mob->getTemplateId() : 0));
    if (flow->updateFinishCondition()) battleEnd();
}

void GameScene::enterDie() {
    if (battleState != COMPLETE) battleState = HERO_DYING;
}

void GameScene::heroDie() {
    ++statistics_.heroDeaths;
    if (hero_) hero_->dieRemoveBuff();
    battlePause(true);
    const Level* level = LevelManager::instance()->getLevel();
    if (levelKind() == Level::TRIAL) {
        // The trial's revive scene keeps the dialog; every other scene ends
        // the trial.
        if (LevelManager::instance()->getCurrentCutSceneID() == kTrialReviveScene) {
            if (scene_) scene_->showReviveDialog();
        } else {
            GameContext::openPanel(
                TrialManager::instance()->isLastLevel() ? kTrialLastPanel : kTrialFailPanel, "", -1,
                nullptr, true);
        }
    } else if (level && level->isBossRush()) {
        GameContext::openPanel(kBossRushPanel, "", -1, nullptr, true);
    } else if (scene_) {
        scene_->showReviveDialog();
    }
}

void GameScene::heroRevive() {
    if (completed_) {
        // The battle is over and paid: a late offer changes nothing.
        ENG_LOGW(kTag, "level %d: a revive after the battle's end is ignored", levelId_);
        return;
    }
    if (auto* player = dynamic_cast<Player*>(hero_)) player->revive();
    if (scene_) scene_->clearShadow();
    if (CharInfo* profile = GameContext::charInfo; profile && profile->getRecords())
        profile->getRecords()->addNpcBuffsToPlayer();
    battleState = RUNNING;
    ENG_LOGI(kTag, "level %d: the hero revives", levelId_);
    if (endDeferred_) {
        // The level was finished while he was dying.
        endDeferred_ = false;
        battleEnd();
    }
}

// ---- The end ------------------------------------------------------------------------------

void GameScene::battleEnd() {
    // Once asked, or while it waits for the hero, a further finish adds
    // nothing.
    if (endAsked_ || endDeferred_) return;
    if (battleState == HERO_DYING) {
        battleState = COMPLETE;
        endDeferred_ = true;
        ENG_LOGI(kTag, "level %d: finished while the hero is dying; the end waits", levelId_);
        return;
    }
    endAsked_ = true;
    // An end plot runs the rest of the end when it ends; none, at once.
    std::weak_ptr<int> alive = alive_;
    const bool plot = PlotTrigger::instance().checkTrigger(kEndPlotTrigger, levelId_, kEndPlotDelay,
                                                           [this, alive] {
                                                               if (!alive.expired()) _battleEnd();
                                                           });
    if (!plot) _battleEnd();
}

void GameScene::_battleEnd() {
    if (endRan_) return;
    endRan_ = true;
    const bool plain =
        isLoopMap() || (scene_ && scene_->getLightLayer() && scene_->getLightLayer()->hasLights());
    const float from = plain ? kEndZoomFromPlain : kEndZoomFrom;
    const float duration = plain ? kEndZoomTimePlain : kEndZoomTime;
    battleComplete();
    startSlowMotion(kEndSlowMotionType,
                    levelKind() == Level::TRIAL ? kEndSlowMotionTrial : kEndSlowMotion);
    eng::Node* layer = battleLayer();
    const eng::Size mapSize = getCurrentMapSize();
    if (layer && sceneScale_ == 1.0f && mapSize.width > 0.0f && mapSize.height > 0.0f) {
        savedLayerSize_ = layer->contentSize();
        savedLayerAnchor_ = layer->anchorPoint();
        layerSaved_ = true;
        layer->setScale(from);
        scaleTo(1.0f, duration, kEndZoomHold, [this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) scaleEndCallback();
        });
    } else if (layer) {
        // The layer keeps its scale; nothing of it is changed to restore.
        layer->runAction(
            eng::Sequence::create(eng::DelayTime::create(kEndWaitScaled),
                                  eng::CallFunc::create([this, alive = std::weak_ptr<int>(alive_)] {
                                      if (!alive.expired()) scaleEndCallback();
                                  })));
    } else {
        scaleEndCallback();
    }
    GameContext::enableShader = false;
    DataCenter::instance()->updateData(0);
    DataCenter::instance()->flush(false);
}

void GameScene::scaleEndCallback() {
    GameContext::enableShader = true;
    if (layerSaved_) {
        if (eng::Node* layer = battleLayer()) {
            layer->setContentSize(savedLayerSize_);
            layer->setAnchorPoint(savedLayerAnchor_);
        }
        layerSaved_ = false;
    }
    ENG_LOGI(kTag, "level %d: the end zoom is over; the result follows", levelId_);
    if (scene_) scene_->battleEnd();
}

void GameScene::battleComplete() {
    if (completed_) return;
    completed_ = true;
    battleState = COMPLETE;
    if (hero_) statistics_.setHpPercent(hero_->hp, hero_->maxHp());
    LevelManager* flow = LevelManager::instance();
    statistics_.grade = flow->calcGrade(statistics_);
    ENG_LOGI(kTag, "level %d: finished (score %d, grade %d)", levelId_, statistics_.score,
             statistics_.grade);
    getBattleAward();
    CharInfo* profile = GameContext::charInfo;
    if (const CharMemento* memento = profile ? profile->getMemento() : nullptr;
        memento && memento->panelId == kMementoPanelRebirth)
        DataCenter::instance()->updateLunHuiCacheFlag(true);
    JusticeManager::getInstance()->endQuest();
    const Level* level = flow->getLevel();
    if (!(level && level->isBossRush()) && GameContext::globalInfo)
        GameContext::globalInfo->updateLevelRecord(levelId_, statistics_.grade, statistics_.score,
                                                   statistics_.highestCombo,
                                                   statistics_.battleTime);
    killMobs();
    flow->finishLevel();
    MailManager::getInstance()->sendLevelMail(levelId_);
    setMagicItems(false, false);
}

void GameScene::getBattleAward() {
    if (awarded_) return;
    awarded_ = true;
    const LevelDescData* desc = ResourceManager::instance().getLevelDescData(levelId_);
    if (!desc) {
        ENG_LOGW(kTag, "level %d has no description: no award", levelId_);
        return;
    }
    const int grade = std::clamp(statistics_.grade, 0, 4);
    if (grade != statistics_.grade)
        ENG_LOGW(kTag, "level %d: grade %d paid as %d", levelId_, statistics_.grade, grade);
    auto* player = dynamic_cast<Player*>(hero_);
    const int gold = static_cast<int>(desc->gold * Consts::GRADE_GOLD_PERCENT[grade]);
    const int exp = static_cast<int>(desc->exp * Consts::GRADE_EXP_PERCENT[grade]);
    if (player) {
        if (!player->addMoney(gold))
            ENG_LOGW(kTag, "level %d: the award's %d gold could not be paid", levelId_, gold);
        player->addExp(exp);
    }
    ENG_LOGI(kTag, "level %d: grade %d pays %d gold and %d exp", levelId_, grade, gold, exp);
    // The first clear draws once more; its rewards come after the grade's.
    std::vector<Reward> firstClear;
    const GlobalInfo* account = GameContext::globalInfo;
    if (account && !account->getLevelRecord(levelId_, 0)) {
        LottoManager::lotto(desc->lottoId, firstClear, LottoManager::RANDOM_INDEX, true);
        ENG_LOGI(kTag, "level %d: first clear, lottery %d draws %zu rewards", levelId_,
                 desc->lottoId, firstClear.size());
    }
    std::vector<Reward> rewards;
    const int gradeLotto = static_cast<size_t>(grade) < desc->Lotto.size()
                               ? desc->Lotto[static_cast<size_t>(grade)]
                               : 0;
    LottoManager::lotto(gradeLotto, rewards, LottoManager::RANDOM_INDEX, true);
    ENG_LOGI(kTag, "level %d: lottery %d of grade %d draws %zu rewards", levelId_, gradeLotto,
             grade, rewards.size());
    rewards.insert(rewards.end(), firstClear.begin(), firstClear.end());
    BagMgr* bag = BagMgr::instance();
    for (const Reward& r : rewards) {
        if (r.id <= 0 || r.num <= 0) continue;
        const int slot = bag->addItem(r.id, r.num, -1, true);
        if (slot != 0) {
            statistics_.setReward(r.id, r.num, slot);
            ENG_LOGI(kTag, "level %d: reward %d x %d into slot %d", levelId_, r.id, r.num, slot);
            continue;
        }
        // A lost reward is never silent: the player sees it and the log
        // keeps what it was.
        const eng::ValueMap& row = Item::getData(r.id);
        const std::string name =
            row.contains("name") ? row.at("name").asString() : std::to_string(r.id);
        ENG_LOGW(kTag, "level %d: the bag refuses reward %d x %d; it is not given", levelId_, r.id,
                 r.num);
        ActionCaster::instance()->castPromptTips(languageText(kBagFullText) + " " + name + " x" +
                                                 std::to_string(r.num));
    }
}

// ---- Leaving --------------------------------------------------------------------------------

void GameScene::battleFailed() {
    const CharMemento* memento =
        GameContext::charInfo ? GameContext::charInfo->getMemento() : nullptr;
    if (memento)
        GameContext::switchToBattleScene(memento->levelId, true, false, 0, false);
    else
        GameContext::switchToMenuScene(-1);
    setMagicItems(false, true);
}

void GameScene::battleQuit() {
    ENG_LOGI(kTag, "level %d: the player quits", levelId_);
    tdga::Mission::onFailed(std::to_string(levelId_), "user quit");
    battleFailed();
}

// ---- Battle items ------------------------------------------------------------------------------

void GameScene::setMagicItems(bool on, bool save) {
    BagMgr* bag = BagMgr::instance();
    if (on) {
        const Level* level = LevelManager::instance()->getLevel();
        if ((level && level->isSafe()) || LevelManager::instance()->isHome()) return;
        const std::vector<int> before = magicItems_;
        for (MagicSlot* slot : bag->getMagicSlots()) {
            if (magicItems_.size() >= kMaxBattleItems) break;
            const Item* item = slot ? slot->getItem() : nullptr;
            if (!item) continue;
            const int id = item->getId();
            if (std::find(before.begin(), before.end(), id) != before.end()) continue;
            if (std::find(magicItems_.begin(), magicItems_.end(), id) != magicItems_.end())
                continue;
            magicItems_.push_back(id);
        }
        return;
    }
    bool changed = false;
    for (int id : magicItems_)
        if (bag->placeMagicItem(id, false, false, false)) changed = true;
    if (changed && save) {
        DataCenter* data = DataCenter::instance();
        data->updateCharBagSlots(false);
        data->updateCharMagicSlots(bag->magicRecords());
    }
}

void GameScene::lotto(Reward& reward, bool /*flag*/) {
    reward = Reward{0, 0, 0, 0};
}

// ---- The prologue ------------------------------------------------------------------------------

void GameScene::showPrelog() {
    if (!scene_) return;
    if (levelId_ > 0 && levelId_ < kPrelogLevelsBelow && levelId_ % 5 == 1) {
        scene_->showPrelog(languageText(levelId_ / 5),
                           languageText(levelId_ / 5 + kPrelogTextOffset));
        return;
    }
    const LevelDescData* desc = ResourceManager::instance().getLevelDescData(levelId_);
    scene_->showPrelog(desc ? desc->name : std::string(), "");
}

}  // namespace zib
