#include "screens/meta/world_map_panel.h"

#include "app/visible_rect.h"

namespace zib {

int WorldMapPanel::selectedChapter = -1;

bool WorldMapPanel::init() {
    if (!eng::Layer::init()) return false;
    setName("WorldMapPanel");
    setContentSize(VisibleRect::getLayerSize());
    return true;
}

}  // namespace zib
