// The harness itself: launching, background callbacks, find, leak check.
#include "engine/testing/headless_app.h"

#include <gtest/gtest.h>

namespace {

class CountingApp : public eng::Application {
public:
    explicit CountingApp(std::string* log) : log_(log) {}
    void initGLContextAttrs() override { *log_ += "attrs "; }
    bool launch() override {
        *log_ += "launch ";
        auto* s = eng::Scene::create();
        auto* root = eng::Node::create();
        root->setName("Root");
        auto* grp = eng::Node::create();
        grp->setName("GrpCenter");
        auto* deep = eng::Node::create();
        auto* btn = eng::ColorLayer::create();
        btn->setName("BtnOk");
        deep->addChild(btn);
        grp->addChild(deep);
        root->addChild(grp);
        s->addChild(root);
        eng::Engine::get().replaceScene(s);
        return true;
    }
    void enterBackground() override { *log_ += "background "; }
    void enterForeground() override { *log_ += "foreground "; }

private:
    std::string* log_;
};

TEST(HeadlessApp, LaunchesFindsByPathAndCallsTheApplication) {
    std::string log;
    eng_testing::HeadlessApp app;
    ASSERT_TRUE(app.launch(std::make_unique<CountingApp>(&log)));
    app.step();
    // Names are searched below each step, not only among direct children.
    EXPECT_NE(app.find<eng::ColorLayer>("Root/GrpCenter/BtnOk"), nullptr);
    EXPECT_NE(app.find("Root/BtnOk"), nullptr);
    EXPECT_EQ(app.find<eng::Scene>("Root/GrpCenter/BtnOk"), nullptr);  // wrong type
    EXPECT_EQ(app.find("GrpCenter/Root"), nullptr);
    app.background();
    app.foreground();
    EXPECT_EQ(log, "attrs launch background foreground ");
    // The callbacks only: stopping the animation is the application's job.
    EXPECT_TRUE(app.engine().isAnimating());
    EXPECT_EQ(app.teardown(), 0);
}

TEST(HeadlessApp, TeardownReportsLeakedObjects) {
    eng_testing::HeadlessApp app;
    eng::Node* leaked = eng::Node::create();
    leaked->retain();
    app.step();
    // The node, and the scheduler it holds on to.
    EXPECT_GE(app.teardown(), 1);
    leaked->release();
}

}  // namespace
