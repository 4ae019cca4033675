#include "world/map.h"

namespace zib {

std::unique_ptr<Map> Map::createFlat(float width, float groundTop) {
    auto map = std::make_unique<Map>();
    map->ground_ = std::make_unique<PlatForm>(0.0f, 0.0f, width, groundTop, PlatForm::GROUND);
    map->groundSpawn_ = Point{width / 2.0f, groundTop - 5.0f};
    map->heroSpawn_ = Point{200.0f, groundTop - 5.0f};
    map->actionRect_ = Rect2D{0.0f, 0.0f, width, groundTop};
    return map;
}

PlatForm* Map::addPlatform(std::unique_ptr<PlatForm> platform) {
    PlatForm* p = platform.get();
    platforms_.push_back(std::move(platform));
    platformList_.push_back(p);
    return p;
}

void Map::updatePlatforms(float dt) {
    for (PlatForm* p : platformList_)
        if (p->isMove()) p->update(dt);
}

}  // namespace zib
