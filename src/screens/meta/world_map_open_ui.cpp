/*
 * Shows a plate with one or two labels and ends at the first touch. init builds the plate and the
 * touch listener, then one setData or setContent call adds the text, since labels are added and
 * not replaced. A touch runs close, which tells the map that its announcement has ended and takes
 * the node out of its parent; the destructor then unhooks the listener.
 */
#include "screens/meta/world_map_open_ui.h"

#include "app/visible_rect.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/ref_containers.h"
#include "engine/core/engine.h"
#include "engine/input/event.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "screens/meta/world_map_panel.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "worldmap";
constexpr const char* kBack = "Common/dlg_back.png";
constexpr float kLabelY = 10.0f;
constexpr int kTrialChapter = 7;

}  // namespace

WorldMapOpenUI* WorldMapOpenUI::create(WorldMapPanel* map) {
    return eng::createAuto<WorldMapOpenUI>(map);
}

bool WorldMapOpenUI::init(WorldMapPanel* map) {
    if (!eng::Node::init()) return false;
    setName(kName);
    map_ = map;
    setContentSize(VisibleRect::getLayerSize());
    if (eng::Sprite* back = eng::Sprite::createWithSpriteFrameName(kBack)) {
        addChild(back, -1);
    } else {
        ENG_LOGW(kTag, "no frame %s: the announcement has no plate", kBack);
    }
    listener_ = eng::TouchListener::create();
    listener_->onBegan = [this](eng::Touch*, eng::Event* event) {
        if (event) event->stopPropagation();
        // Closing removes the pop-up, and the trial glide may follow.
        eng::RefPtr<WorldMapOpenUI> keep(this);
        // openTrial comes before close, while the pop-up is still attached and the map has not yet
        // been told that the announcement ended.
        if (chapter_ == kTrialChapter && map_) map_->openTrial();
        close();
        // False leaves the touch unclaimed, so no move or end follows; stopPropagation above is
        // what keeps it from other listeners.
        return false;
    };
    eng::Engine::get().eventHub().addWithNodePriority(listener_, this);
    return true;
}

WorldMapOpenUI::~WorldMapOpenUI() {
    if (!listener_) return;
    if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(listener_);
}

eng::Label* WorldMapOpenUI::addLabel(const std::string& text, float x, bool red) {
    eng::Label* label = eng::Label::createWithTTF(text, FONT, FONT_SIZE);
    if (!label) return nullptr;
    label->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    if (red) label->setTextColor(eng::Color4B(255, 0, 0, 255));
    label->setPosition(x, kLabelY);
    addChild(label);
    return label;
}

void WorldMapOpenUI::setData(int chapter) {
    chapter_ = chapter;
    TemplateReader* reader = TemplateReader::getInstance();
    first_ = addLabel(reader->getLanguageById(to_string(WorldMapPanel::TEXT_CHAPTER_OPEN), {}), -50,
                      false);
    const eng::ValueMap& row = reader->getTemplateById("ChapterData", to_string(chapter));
    CellReader cells("ChapterData");
    // A chapter without a row still gets its red label, with empty text.
    red_ = addLabel(row.empty() ? std::string() : cells.textOf(row, "name"), -50 + 150, true);
}

void WorldMapOpenUI::setContent(const std::string& text) {
    first_ = addLabel(text, -20, false);
}

void WorldMapOpenUI::setContent(const std::string& text1, const std::string& text2) {
    first_ = addLabel(text1, -150, false);
    if (first_) first_->setAnchorPoint({0.0f, 0.5f});
    const float width = first_ ? first_->contentSize().width : 0.0f;
    red_ = addLabel(text2, -150 + width, true);
    if (red_) red_->setAnchorPoint({0.0f, 0.5f});
}

void WorldMapOpenUI::close() {
    // The flag goes up before openEffectEnd, so a repeated call cannot end the announcement twice.
    if (closed_) return;
    closed_ = true;
    ENG_LOGI(kTag, "announcement closed");
    if (map_) map_->openEffectEnd();
    removeFromParent();
}

}  // namespace zib
