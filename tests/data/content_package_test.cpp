// The content pipeline end to end: the sample package that the build packs
// into build/content is found through the game's search paths and holds
// exactly the files of its source folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/testing/headless_app.h"
#include "package/zp_compressed_file.h"
#include "package/zp_package.h"
#include "package/zp_test_util.h"

namespace {

const std::vector<std::string> kSearchPaths = {
    "map",   "map/spine", "map/tile",     "ui",           "uicfg",     "config",
    "temp",  "player",    "effect",       "shader",       "mob",       "frame",
    "fonts", "sound",     "sound/common", "sound/effect", "sound/ui",  "reactor",
    "spine", "icon",      "particles",    "npc",          "projectile"};

}  // namespace

TEST(ContentPackage, SamplePackageReadsBackThroughTheSearchPaths) {
    namespace fs = std::filesystem;
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    app.engine().files().setSearchPaths(kSearchPaths);
    zp::IPackage* pkg = zp::open("sample.zib", zp::kOpenReadOnly);
    ASSERT_NE(pkg, nullptr);

    const fs::path source = fs::path(ZIB_SOURCE_DIR) / "content/packages/temp/sample.zib";
    size_t count = 0;
    for (const auto& it : fs::recursive_directory_iterator(source)) {
        if (!it.is_regular_file() || it.path().filename().string()[0] == '.') continue;
        std::ifstream in(it.path(), std::ios::binary);
        const std::string want((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::string name = fs::relative(it.path(), source).generic_string();
        EXPECT_EQ(zptest::readAll(*pkg, name), want) << name;
        ++count;
    }
    EXPECT_EQ(pkg->getFileCount(), count);
    EXPECT_FALSE(pkg->hasFile(".zpak"));

    // The table is packed in several chunks (the package asks for 4 KiB ones)
    // and parses as a property list.
    zp::IReadFile* f = pkg->openFile("SAMPLE\\rows.PLIST");
    ASSERT_NE(f, nullptr);
    auto* chunked = dynamic_cast<zp::CompressedFile*>(f);
    ASSERT_NE(chunked, nullptr);
    EXPECT_GT(chunked->chunkCount(), 2u);
    std::string bytes(f->size(), '\0');
    ASSERT_EQ(f->read(reinterpret_cast<uint8_t*>(bytes.data()), f->size()), f->size());
    pkg->closeFile(f);
    zp::close(pkg);
    const eng::ValueMap rows = eng::Files::valueMapFromBytes(bytes, "rows.plist");
    EXPECT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows.at("17").asValueMap().at("name").asString(), "row 17");
    EXPECT_EQ(app.teardown(), 0);
}
