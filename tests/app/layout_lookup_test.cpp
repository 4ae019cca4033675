// Widget trees from the layout documents of the content store, with the
// sprite sheets they name opened first, once each; documents that are
// missing, malformed or name sheets outside the content.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/layout_lookup.h"
#include "data/package_loader.h"
#include "data/resource_manager.h"
#include "engine/render/frame_store.h"
#include "engine/render/texture_store.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/image.h"
#include "engine/ui/lookup.h"

namespace {

const std::vector<std::string> kSearchPaths = {"ui", "uicfg", "config", "spine"};

// The textures argument goes in as raw JSON, so callers pass the whole value with its brackets and
// quotes; picture lands between quotes and is passed bare. ImgOk is the widget the tests look up.
std::string layout(const std::string& textures, const std::string& picture) {
    return R"({"textures": )" + textures + R"(, "widgetTree": {"classname": "Panel",
        "options": {"name": "Root", "width": 800, "height": 480}, "children": [
          {"classname": "ImageView", "options": {"name": "ImgOk",
            "fileNameData": {"path": ")" +
           picture + R"(", "plistFile": "", "resourceType": 1}}}]}})";
}

// Each test gets its own engine, store and loader. The loader is made from a reference to the
// store, so it is released first and the store second, both before the engine's teardown, which
// must return 0.
class LayoutLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets a bare sheet name such as Common.plist be found in a subfolder of the content.
        app_.engine().files().setSearchPaths(kSearchPaths);
        loader_ = zib::PackageLoader::make(*store_);
    }
    void TearDown() override {
        loader_ = nullptr;
        store_.reset();
        EXPECT_EQ(app_.teardown(), 0);
    }
    eng::ui::Widget* build(const std::string& name) {
        return zib::zccs::getCCSUICfg(name, *store_, *loader_);
    }

    eng_testing::HeadlessApp app_{{.content = ZIB_CONTENT_DIR}};
    std::unique_ptr<zib::ResourceManager> store_ = std::make_unique<zib::ResourceManager>();
    eng::RefPtr<zib::PackageLoader> loader_;
};

}  // namespace

TEST_F(LayoutLookup, TheSheetsANameOpensComeFirstAndOnce) {
    store_->loadUICfg("A.ExportJson",
                      layout(R"(["Common.plist", "Button.plist"])", "Common/btn_ok.png"));
    // B names the button sheet by its picture, Button.png, and in the other order. It must still
    // count as the sheet A opened from Button.plist.
    store_->loadUICfg("B.ExportJson",
                      layout(R"(["Button.png", "Common.plist"])", "Button/btn_normal.png"));
    // The log is not cleared again in this test, so the count of 2 after A must still be 2 after B
    // and the second A.
    app_.clearLog();

    eng::ui::Widget* a = build("A.ExportJson");
    ASSERT_NE(a, nullptr);
    auto* img = eng::ui::findByName<eng::ui::Image>(a, "ImgOk");
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->renderer()->frame(), nullptr);
    EXPECT_EQ(img->renderer()->frame(), app_.engine().frames().find("Common/btn_ok.png"));
    EXPECT_TRUE(app_.engine().frames().isLoaded("Common.plist"));
    EXPECT_TRUE(app_.engine().frames().isLoaded("Button.plist"));
    EXPECT_EQ(app_.countLog("UI sheet"), 2u);

    // Another layout and the same one again open nothing more; each call
    // builds a fresh tree.
    eng::ui::Widget* b = build("B.ExportJson");
    ASSERT_NE(b, nullptr);
    eng::ui::Widget* again = build("A.ExportJson");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, a);
    EXPECT_EQ(app_.countLog("UI sheet"), 2u);
    EXPECT_NE(eng::ui::findByName<eng::ui::Image>(b, "ImgOk")->renderer()->frame(), nullptr);
}

TEST_F(LayoutLookup, MissingAndMalformedDocumentsGiveNoTree) {
    struct Case {
        const char* name;
        const char* text;
    };
    // In turn: text cut off inside an array, an object without a tree, an array at the root, and a
    // string for textures beside a number for the tree.
    const Case cases[] = {
        {"NotJson.ExportJson", "{\"textures\": ["},
        {"NoTree.ExportJson", R"({"textures": ["Common.plist"]})"},
        {"Array.ExportJson", R"([1, 2])"},
        {"BadTextures.ExportJson", R"({"textures": "Common.plist", "widgetTree": 5})"},
    };
    for (const Case& c : cases) store_->loadUICfg(c.name, c.text);
    for (const Case& c : cases) {
        app_.clearLog();
        EXPECT_EQ(build(c.name), nullptr) << c.name;
        EXPECT_GE(app_.countLog(c.name), 1u) << c.name;
    }
    app_.clearLog();
    EXPECT_EQ(build("Absent.ExportJson"), nullptr);
    // This name was never stored, so the lookup itself must report it.
    EXPECT_EQ(app_.countLog("Absent.ExportJson"), 1u);
}

TEST_F(LayoutLookup, SheetsOutsideTheContentAreNotOpened) {
    // The third path leaves the content only once resolved: a/../../b.plist comes to ../b.plist.
    // The number 7 and the empty string name no sheet and add nothing to the count of 3.
    store_->loadUICfg(
        "Evil.ExportJson",
        layout(R"(["../ui/Common.plist", "/tmp/Common.plist", "a/../../b.plist", 7, ""])",
               "Common/btn_ok.png"));
    app_.clearLog();
    eng::ui::Widget* tree = build("Evil.ExportJson");
    // The tree is built; the picture it names is simply not there.
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(app_.engine().frames().isLoaded("Common.plist"));
    EXPECT_EQ(app_.countLog("outside the content"), 3u);
}

TEST_F(LayoutLookup, TheFirstLayoutsOfTheDemoLoadAtStartUpAndBuild) {
    store_->loadPreLoadConfig();
    loader_->loadUICfgPackage(8);
    const std::string list = store_->getPreLoadConfig(8);
    ASSERT_FALSE(list.empty());
    size_t built = 0;
    for (const char* name : {"SavePanel", "HomeButton", "BasePanel"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(list.find(name), std::string::npos);
        eng::ui::Widget* tree = build(std::string(name) + ".ExportJson");
        ASSERT_NE(tree, nullptr);
        // Adds 1 when the root widget bears the layout's name, so a total of 3 means each name
        // gave its own tree.
        built += tree->name() == name;
    }
    EXPECT_EQ(built, 3u);
}
