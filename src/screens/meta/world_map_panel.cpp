#include "screens/meta/world_map_panel.h"

#include "app/visible_rect.h"
#include "engine/nodes/label.h"
#include "engine/ui/widget.h"
#include "gui/layout_picture.h"

namespace zib {

int WorldMapPanel::selectedChapter = -1;

bool WorldMapPanel::init() {
    if (!eng::Layer::init()) return false;
    setName("WorldMapPanel");
    const eng::Size& size = VisibleRect::getLayerSize();
    setContentSize(size);
    // Until the map exists: a backdrop, its name and the home bar's picture.
    addChild(eng::ColorLayer::create(eng::Color4B(34, 52, 40, 255), size.width, size.height), -1);
    auto* name = eng::Label::createWithSystemFont("世界地图", "Arial", 36);
    name->setTextColor(eng::Color4B(255, 225, 169, 255));
    name->setPosition(size.width / 2, size.height - 60);
    addChild(name);
    if (eng::Node* bar = layoutPicture("HomeButton.ExportJson")) {
        bar->setPosition(size.width / 2, 50);
        addChild(bar);
    }
    return true;
}

}  // namespace zib
