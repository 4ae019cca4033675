#include "world/level_manager.h"

#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/game_options.h"
#include "data/level_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "util/utils.h"
#include "world/game_scene.h"

namespace zib {

LevelManager* LevelManager::instance() {
    static LevelManager manager;
    return &manager;
}

void LevelManager::startLevel(int levelId) {
    // The kind is the "type" column of the level's description.
    level_ = std::make_unique<Level>(levelId, ResourceManager::instance().getLevelType(levelId));
    sceneLocked_ = false;
    destroyedReactors_.clear();
}

void LevelManager::clearLevel(const GameScene* world) {
    if (world && world != gameScene_) return;
    gameScene_ = nullptr;
    level_.reset();
    destroyedReactors_.clear();
}

void LevelManager::reactorDestroyed(int reactorId) {
    const SceneData* scene = gameScene_ ? gameScene_->getCurrentSceneData() : nullptr;
    destroyedReactors_[scene ? scene->scene : 0].insert(reactorId);
}

bool LevelManager::isReactorDestroyed(int sceneId, int reactorId) const {
    auto it = destroyedReactors_.find(sceneId);
    return it != destroyedReactors_.end() && it->second.count(reactorId) != 0;
}

void LevelManager::missionStart() {
    ENG_LOGI("level", "level %d: the next stage of the endless dungeon is not built yet",
             getCurrentLevelID());
}

namespace {

// "a|b": both parts as floats; a value without both leaves them.
void readPair(const eng::ValueMap& row, const char* key, float& x, float& y) {
    const eng::Value* v = row.find(key);
    if (!v) return;
    std::vector<std::string> parts;
    strsplit(v->asString(), '|', parts);
    if (parts.size() < 2) {
        ENG_LOGW("level", "mapConfigData: \"%s\" is \"%s\", not two values joined by |", key,
                 v->asString().c_str());
        return;
    }
    x = to_float(parts[0]);
    y = to_float(parts[1]);
}

void readFloat(const eng::ValueMap& row, const char* key, float& out) {
    if (const eng::Value* v = row.find(key)) out = v->asFloat();
}

}  // namespace

void LevelManager::levelConfig(const SceneData& scene) {
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById("mapConfigData", to_string(scene.mapConfig));
    if (row.empty()) return;
    namespace env = physics::env;
    readFloat(row, "sceneScale", env::sceneScale);
    readPair(row, "farSpeed", env::farSpeedX, env::farSpeedY);
    readFloat(row, "cameraFocusY", env::cameraFocusY);
    readFloat(row, "focusOffX", env::focusOffX);
    readPair(row, "mid1Speed", env::mid1SpeedX, env::mid1SpeedY);
    readPair(row, "mid2Speed", env::mid2SpeedX, env::mid2SpeedY);
    readPair(row, "frontSpeed", env::frontSpeedX, env::frontSpeedY);
    if (gameScene_) gameScene_->setMultiPlatform(row.at("multyPlat").asInt() == 1);
    GameContext::isHideSkillBtns_ = row.at("isHideSkillBtn").asInt() == 1;
    ENG_LOGD("level", "scene %d: map configuration %d applied", scene.scene, scene.mapConfig);
}

void LevelManager::setSceneLock(bool locked) {
    if (locked == sceneLocked_) return;
    sceneLocked_ = locked;
    GameContext::enableGo(!locked);
}

void LevelManager::checkPortals(float x, float y) {
    ENG_LOGI("level", "portal taken at (%.0f, %.0f): following it is not built yet", x, y);
}

void LevelManager::randMap(int levelId) {
    // not built yet: random levels (the random-map template of the level).
    ENG_LOGI("level", "random map for level %d is not built yet", levelId);
}

void LevelManager::startCutscene(int record, int step) {
    ENG_LOGI("level", "cut scene %d (scene step %d) is not built yet", record, step);
}

void LevelManager::changeScene(int sceneId, const std::string& portal) {
    ENG_LOGI("level", "scene change to %d at \"%s\" is not built yet", sceneId, portal.c_str());
}

}  // namespace zib
