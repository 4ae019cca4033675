#include "screens/meta/welcome_layer.h"

#include <string>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "gui/action_caster.h"
#include "gui/tap_area.h"

namespace zib {

namespace {

// Shown when an archive cannot be opened: the archive is not entered.
constexpr const char* kArchiveFailed = "存档读取失败，请重试！";

}  // namespace

bool WelcomeLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("WelcomeLayer");
    const eng::Size& size = VisibleRect::getLayerSize();
    setContentSize(size);
    TapArea* start = TapArea::create("startArea", size, [this] { startLogin(); });
    start->setPosition(size.width / 2, size.height / 2);
    addChild(start, 0);
    startArea_ = start;
    return true;
}

void WelcomeLayer::loginSuccess() {
    ENG_LOGI("title", "login answer: the login screen is not built yet");
}

void WelcomeLayer::checkVerfiedBack() {
    ENG_LOGI("title", "real-name answer: the real-name check is not built yet");
}

void WelcomeLayer::startLogin() {
    if (GameContext::versionCheckState != 1) {
        const char* text = GameContext::versionCheckState == -1 ? "577" : "578";
        ActionCaster::instance()->castPrompt(TemplateReader::getInstance()->getLanguageById(text),
                                             nullptr, false, false);
        GameContext::versionCheck();
        return;
    }
    showSavePanel();
}

void WelcomeLayer::showSavePanel() {
    if (savePanel_) return;
    const eng::Size& size = VisibleRect::getLayerSize();
    savePanel_ = eng::Node::create();
    savePanel_->setName("savePanel");
    savePanel_->setContentSize(size);
    for (int n = 1; n <= 3; ++n) {
        TapArea* slot = TapArea::create("BtnSave" + std::to_string(n), {160, 200},
                                        [this, n] { openArchive(n); });
        slot->setPosition(size.width / 2 + (n - 2) * 200.0f, size.height / 2);
        savePanel_->addChild(slot);
    }
    addChild(savePanel_, 2);
    startArea_->setVisible(false);
}

void WelcomeLayer::openArchive(int archive) {
    ENG_LOGI("title", "opening archive %d", archive);
    if (!GameContext::initDataBase(archive)) {
        ActionCaster::instance()->showSimpleAlert(nullptr, kArchiveFailed, nullptr);
        return;
    }
    GameContext::switchToMenuScene(0);
}

}  // namespace zib
