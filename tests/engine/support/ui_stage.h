#pragma once
// A running scene over the engine fixtures, for widget tests: build or load
// widgets, put them on the stage, inject touches and record what widgets
// report.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"

namespace ui_stage {

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZIB_FIXTURES_DIR) + "/engine/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "n:kind" entries in arrival order, e.g. "BtnOk:0 BtnOk:2 BtnOk:click".
struct Record {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    void clear() { lines.clear(); }
};

// Records the touch kinds and clicks of a widget under its name.
inline void watch(eng::ui::Widget* w, Record& rec) {
    const std::string name = w->name();
    w->addTouchEventListener([&rec, name](eng::Ref*, eng::ui::TouchKind k) {
        rec.add(name + ":" + std::to_string(static_cast<int>(k)));
    });
    w->addClickEventListener([&rec, name](eng::Ref*) { rec.add(name + ":click"); });
}

class Stage : public ::testing::Test {
protected:
    Stage() : app(options()) {}
    static eng_testing::HeadlessOptions options() {
        eng_testing::HeadlessOptions o;
        o.content = std::string(ZIB_FIXTURES_DIR) + "/engine";
        return o;
    }
    void SetUp() override {
        scene = eng::Scene::create();
        app.engine().replaceScene(scene);
        app.step();
    }
    void TearDown() override {
        scene = nullptr;
        root = nullptr;
        EXPECT_EQ(app.teardown(), 0);
    }
    // Builds the every-kind fixture document onto the stage.
    eng::ui::Widget* loadFixture() {
        root = eng::ui::LayoutReader::build("ui_every_kind", fixture("ui_every_kind.ExportJson"));
        if (root) scene->addChild(root);
        return root;
    }
    void show(eng::Node* n) { scene->addChild(n); }

    eng_testing::HeadlessApp app;
    eng::Scene* scene = nullptr;
    eng::ui::Widget* root = nullptr;
    Record rec;
};

}  // namespace ui_stage
