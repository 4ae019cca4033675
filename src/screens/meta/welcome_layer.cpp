#include "screens/meta/welcome_layer.h"

#include <string>

#include "app/game_context.h"
#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/nodes/label.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_picture.h"
#include "gui/tap_area.h"

namespace zib {

namespace {

// Shown when an archive cannot be opened: the archive is not entered.
constexpr const char* kArchiveFailed = "存档读取失败，请重试！";

// The face of an archive slot: a card with the slot's name across it.
void addSlotFace(eng::Node* slot, int n) {
    const eng::Size& s = slot->contentSize();
    auto* card = eng::ColorLayer::create(eng::Color4B(90, 70, 50, 255), s.width, s.height);
    slot->addChild(card, -1);
    auto* name = eng::Label::createWithSystemFont("存档 " + std::to_string(n), "Arial", 28);
    name->setTextColor(eng::Color4B(255, 225, 169, 255));
    name->setPosition(s.width / 2, s.height / 2);
    slot->addChild(name);
}

}  // namespace

bool WelcomeLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("WelcomeLayer");
    const eng::Size& size = VisibleRect::getLayerSize();
    setContentSize(size);
    if (eng::Node* title = layoutPicture("TitlePanel.ExportJson", size)) addChild(title, -1);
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
    savePanel_->addChild(
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, 160), size.width, size.height), -1);
    for (int n = 1; n <= 3; ++n) {
        TapArea* slot = TapArea::create("BtnSave" + std::to_string(n), {160, 200},
                                        [this, n] { openArchive(n); });
        slot->setPosition(size.width / 2 + (n - 2) * 200.0f, size.height / 2);
        addSlotFace(slot, n);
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
