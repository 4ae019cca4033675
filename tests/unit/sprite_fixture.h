#pragma once
// Unit displays over a headless engine with the game scheduler: the sprite
// fixture skeleton (boxes "bd" and, in slot "ba", "ba1" and "neg"; bones
// "htgr", "hptgr" and "partical"; weapon slots; scripted events; short step,
// state-NPC and ice animations), units that record the sprite events they
// are handed, and skeletons lent to the content store under effect names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/unit_data.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "skeleton/json_reader.h"
#include "skeleton/skeleton_data.h"
#include "unit/sprite_event.h"
#include "unit/unit.h"
#include "unit/unit_sprite.h"

namespace zib {
inline void PrintTo(const Rect2D& r, std::ostream* os) {
    *os << "{" << r.minX << ", " << r.minY << ", " << r.maxX << ", " << r.maxY << "}";
}
}  // namespace zib

namespace sprite_test {

// Boxes and points go through bone transforms: equal to within rounding.
inline ::testing::AssertionResult near(const zib::Rect2D& a, const zib::Rect2D& b) {
    const float e = 1e-3f;
    if (std::fabs(a.minX - b.minX) < e && std::fabs(a.minY - b.minY) < e &&
        std::fabs(a.maxX - b.maxX) < e && std::fabs(a.maxY - b.maxY) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " is not " << ::testing::PrintToString(b);
}
inline ::testing::AssertionResult near(eng::Vec2 a, eng::Vec2 b) {
    if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

using SkeletonDataPtr = std::shared_ptr<const skel::SkeletonData>;

// A fresh copy of a JSON skeleton: tests that swap data need two objects.
inline SkeletonDataPtr readSkeleton(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return skel::JsonReader::read(text.str(), nullptr);
}

inline SkeletonDataPtr fixture() {
    static SkeletonDataPtr data = readSkeleton(std::string(ZIB_FIXTURES_DIR) + "/unit/sprite.json");
    return data;
}

// The demo's own skeletons, as the content build lays them out.
inline SkeletonDataPtr demoSkeleton(const std::string& name) {
    return readSkeleton(std::string(ZIB_CONTENT_DIR) + "/spine/" + name + ".json");
}

// A unit that keeps every sprite event it is handed.
class RecordingUnit : public zib::Unit {
public:
    RecordingUnit(int type = HERO, int id = 1) : Unit(type, id) {}
    void handleAnimationEvent(const zib::SpriteEvent& e) override { events.push_back(e); }
    const zib::MobData* getMobData() const override { return mobData; }
    bool isBoss() const override { return boss; }

    // The types received, in order, leaving out those in skip.
    std::vector<int> types(std::vector<int> skip = {zib::SpriteEvent::ANIM_START}) const {
        std::vector<int> out;
        for (const auto& e : events)
            if (std::find(skip.begin(), skip.end(), e.type) == skip.end()) out.push_back(e.type);
        return out;
    }

    std::vector<zib::SpriteEvent> events;
    const zib::MobData* mobData = nullptr;
    bool boss = false;
};

struct Stage {
    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
    std::vector<std::string> lent;

    Stage() {
        zib::GameContext::initSchedulers();
        app.onTeardown([] { zib::GameContext::releaseSchedulers(); });
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
    }
    ~Stage() {
        for (const std::string& key : lent) zib::ResourceManager::instance().releaseSkelData(key);
        EXPECT_EQ(app.teardown(), 0) << "nodes left alive";
    }

    float dt() const { return 1.0f / 60.0f; }

    // The store hands data out under key until the stage ends.
    void lend(const std::string& key, SkeletonDataPtr data = fixture()) {
        zib::ResourceManager::instance().loadSkelData(key, std::move(data), -1);
        lent.push_back(key);
    }

    // A unit sprite of the fixture (or data) on the stage.
    zib::UnitSprite* show(zib::Unit* unit, SkeletonDataPtr data = fixture()) {
        zib::UnitSprite* sprite = zib::UnitSprite::createWithData(std::move(data), 1.0f, unit);
        scene->addChild(sprite);
        if (unit) unit->setSprite(sprite);
        return sprite;
    }

    // Engine frames; sprites is run through its own frame too.
    void frames(int n, zib::UnitSprite* sprite = nullptr) {
        for (int i = 0; i < n; ++i) {
            app.step(1, dt());
            if (sprite) sprite->update(dt());
        }
    }
    // Frames for about seconds.
    void run(float seconds, zib::UnitSprite* sprite = nullptr) {
        frames(static_cast<int>(seconds / dt() + 0.5f), sprite);
    }
};

}  // namespace sprite_test
