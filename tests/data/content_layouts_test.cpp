// The demo content's layout documents: packed into "uicfg.zib", found
// through the game's search paths, and built by the engine's layout reader
// into the widgets the screens look up, without a warning.
#include <gtest/gtest.h>

#include "data/package_loader.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_app.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/lookup.h"
#include "engine/ui/text.h"
#include "package/zp_package.h"
#include "package/zp_test_util.h"

namespace {

// Sheets and packages are opened by bare name, so both tests set these folders before opening
// either.
const std::vector<std::string> kSearchPaths = {
    "map",   "map/spine", "map/tile",     "ui",           "uicfg",     "config",
    "temp",  "player",    "effect",       "shader",       "mob",       "frame",
    "fonts", "sound",     "sound/common", "sound/effect", "sound/ui",  "reactor",
    "spine", "icon",      "particles",    "npc",          "projectile"};

// The frame sheets the layouts' pictures come from, as the game opens them.
void openSheets() {
    // The sheets go into the loader singleton, which outlives a single test unless it is
    // destroyed.
    for (const char* sheet : {"Save", "Button", "icon", "Common"})
        zib::PackageLoader::instance()->genUIPackage(sheet);
}

TEST(ContentLayouts, EveryDemoLayoutBuildsWithTheWidgetsItsScreenLooksUp) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    // Destroying the singleton at teardown keeps the sheets opened here from carrying over into
    // the next test.
    app.onTeardown([] { zib::PackageLoader::destroyInstance(); });
    app.engine().files().setSearchPaths(kSearchPaths);
    openSheets();
    zp::IPackage* pkg = zp::open("uicfg.zib", zp::kOpenReadOnly);
    ASSERT_NE(pkg, nullptr);
    const struct {
        const char* layout;
        // A path may start below the top: "GrpSave1/BtnCreate" leaves out the "GrpCenter" that
        // another entry puts before "GrpSave1", so a step has to match deeper descendants, not
        // just direct children. The leading group still matters where names repeat, as with
        // "BtnOk" in "Grp1" and "Grp2".
        std::vector<std::string> names;  // each path found by name, step by step
    } cases[] = {
        {"SavePanel",
         {"GrpCenter/GrpSave1/GrpInfo/TxtLv", "GrpCenter/GrpSave2/GrpInfo/TxtGold",
          "GrpCenter/GrpSave3/GrpInfo/TxtDimond", "GrpSave1/BtnCreate", "GrpSave2/BtnDelete",
          "GrpSave3/TxtName", "GrpCenter/Grp1/BtnOk", "Grp1/BtnCancel", "Grp2/BtnOk",
          "Grp2/BtnCancel", "GrpSave1/GrpInfo/ImgGold", "GrpSave1/GrpInfo/ImgDiamond"}},
        {"HeroPropUILayer",
         {"GrpCenter/GrpProp/BtnProp",
          "GrpCenter/GrpProp/BtnEquip",
          "GrpCenter/GrpProp/BtnItem",
          "GrpLeftEquip/GrpEquipSlot/GrpSlotEquip0",
          "GrpEquipSlot/GrpSlotEquip5",
          "GrpCenter/TxtPowerNum",
          "GrpCenter/TxtLv",
          "GrpCenter/ImgExp",
          "GrpRightProp/TxtPropNum",
          "GrpRightProp/TxtAttNum",
          "GrpRightProp/TxtDefNum",
          "GrpRightProp/TxtHpNum",
          "GrpRightProp/TxtCritNum",
          "GrpRightProp/GrpProp/TxtPropNum3",
          "GrpRightProp/GrpProp/TxtPropAdd0",
          "GrpRightProp/GrpProp/BtnAddProp2",
          "GrpRightProp/GrpProp/BtnMinProp3",
          "GrpRightEquip/TxtTitle",
          "GrpRightEquip/RGrpEquip",
          "GrpRightEquip/BtnDecompose"}},
        {"MountSetLayer",
         {"GrpCenter/GrpProp/BtnStrengthen",
          "GrpProp/BtnMount",
          "GrpProp/BtnDevour",
          "GrpStrengthen/SlotGem0",
          "GrpStrengthen/SlotGem6",
          "GrpStrengthen/TxtTips",
          "GrpStrengthen/TxtTitle1",
          "GrpStrengthen/TxtTitle4",
          "GrpStrengthen/Txt5_0",
          "GrpStrengthen/Txt5",
          "GrpStrengthen/TxtTitleTiSheng",
          "GrpStrengthen/TxtTitleTiSheng1",
          "GrpStrengthen/TxtTitle3",
          "GrpStrengthen/BtnStrengthen",
          "GrpMount/SlotGem4",
          "GrpMount/Lock4",
          "GrpMount/SlotGem5",
          "GrpMount/TxtPropNum",
          "GrpMount/TxtPropNum3",
          "GrpMount/TxtProp3",
          "GrpMount/RGrpEquip"}},
        {"Gem",
         {"GrpLeftGem/SlotGem0", "GrpLeftGem/SlotGem11", "GrpLeftGem/BtnGem0", "GrpLeftGem/BtnGem1",
          "GrpLeftGem/TxtMoney", "GrpLeftGem/BtnTunShi", "GrpTxtGem/TxtAtk", "GrpTxtGem/Txt5",
          "GrpTxtGem/ImgExp", "GrpTxtGem/ImgGem", "GrpTxtGem/Txt3", "GrpRightGem/RGrpBaGua"}},
        {"BesetLayer", {"GrpBeset/BtnSell", "GrpBeset/RGrpSet", "GrpBeset/ImgIcon1"}},
        {"HomeButton", {"Btn1", "Btn2", "Btn3", "Btn4", "Btn5", "Btn6", "Img"}},
        {"Skill", {"GrpSkill/GrpBook",       "GrpSkill/GrpAct/GrpZhaoshi",
                   "GrpSkill/BtnBase1/Txt1", "GrpSkill/BtnBase/Txt2",
                   "GrpCenter/GrpStage",     "GrpCenter/Slot0",
                   "GrpCenter/Slot2",        "GrpCenter/Slot3",
                   "GrpCenter/Slot5",        "GrpCenter/Txt0",
                   "GrpCenter/Txt2",         "GrpCenter/Txt5",
                   "GrpCenter/Txt7",         "GrpCenter/Txt7_0",
                   "GrpCenter/Txt7_1",       "GrpCenter/Txt9",
                   "GrpCenter/Txt10",        "GrpCenter/TxtMoney0",
                   "GrpCenter/TxtMoney1",    "GrpCenter/BtnShengJi",
                   "GrpCenter/BtnWeiXue"}},
        {"GrpBook", {"ImgBack", "TxtName", "TxtNum"}},
        {"LoadingPanel", {"TxtLoading"}},
        {"NpcBtnPanel", {"Btn1", "Btn2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // A failed read becomes an empty string, so a missing document and an empty one both stop
        // at the assertion below instead of reaching the reader.
        const std::string doc =
            zptest::readAll(*pkg, std::string(c.layout) + ".ExportJson").value_or("");
        ASSERT_FALSE(doc.empty());
        eng::ui::Widget* root = eng::ui::LayoutReader::build(c.layout, doc);
        ASSERT_NE(root, nullptr);
        // The root must carry the layout's own name, which ties the built tree to the document
        // asked for.
        EXPECT_EQ(root->name(), c.layout);
        for (const std::string& path : c.names) {
            eng::Node* at = root;
            // Walks one name per round. For "GrpSave1/BtnCreate" the first slash is at 8, so
            // "GrpSave1" is looked up and start becomes 9; the next search finds no slash,
            // "BtnCreate" is looked up below that group, and the loop ends. A step that finds
            // nothing leaves a null pointer, which stops the walk.
            for (size_t start = 0; at && start <= path.size();) {
                const size_t slash = path.find('/', start);
                // Without a further slash the length is npos minus start, which substr cuts down
                // to the rest of the path.
                at = eng::ui::findByName(at, path.substr(start, slash - start));
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            // A missing widget is reported with its whole path and the remaining paths are still
            // checked, unlike the assertions above, which end the test.
            EXPECT_NE(at, nullptr) << path;
        }
    }
    // Runs after the last layout is built, so one pass covers the messages of the sheets, the
    // package and all the layouts.
    for (const auto& line : app.logLines()) EXPECT_LT(line.level, eng::LogLevel::Warn) << line.text;
    zp::close(pkg);
    EXPECT_EQ(app.teardown(), 0);
}

// The delete button of an archive takes a tap a little beside its picture
// (its hit area is larger), and the archive's group a tap on its middle.
TEST(ContentLayouts, TheArchiveButtonsAndGroupsClick) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.onTeardown([] { zib::PackageLoader::destroyInstance(); });
    app.engine().files().setSearchPaths(kSearchPaths);
    openSheets();
    zp::IPackage* pkg = zp::open("uicfg.zib", zp::kOpenReadOnly);
    ASSERT_NE(pkg, nullptr);
    eng::Scene* scene = eng::Scene::create();
    app.engine().replaceScene(scene);
    // Runs a frame after the scene change, before the layout is added and before lookups and taps
    // go through the app.
    app.step();
    scene->addChild(eng::ui::LayoutReader::build(
        "SavePanel", zptest::readAll(*pkg, "SavePanel.ExportJson").value_or("")));
    // The document has already been read into a string and built, so the package is not needed for
    // the taps.
    zp::close(pkg);
    // The button lies inside the group that also listens for clicks, so a tap could reach either;
    // separate counters show which one took it.
    auto* remove = app.find<eng::ui::Button>("GrpSave2/BtnDelete");
    auto* group = app.find<eng::ui::Widget>("GrpSave2");
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(group, nullptr);
    int removes = 0, groups = 0;
    // The listeners capture the counters by reference, so the counters must outlive every tap.
    remove->addClickEventListener([&](eng::Ref*) { ++removes; });
    group->addClickEventListener([&](eng::Ref*) { ++groups; });
    // Local (-6, -6) lies 6 units outside the button's own rectangle on both axes, so only a hit
    // area larger than the picture can catch it. The point is converted because taps are given in
    // world coordinates.
    const eng::Vec2 corner = remove->convertToWorldSpace({-6, -6});
    app.tap(corner.x, corner.y);
    app.step();
    EXPECT_EQ(removes, 1);
    // The button keeps the tap to itself: the group around it must not count a click as well.
    EXPECT_EQ(groups, 0);
    const eng::Vec2 middle = app.tapPoint(*group);
    app.tap(middle.x, middle.y);
    app.step();
    // The counters are never reset, so a total still at 1 shows that the group's middle lies
    // outside the button's enlarged hit area.
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(app.teardown(), 0);
}

}  // namespace
