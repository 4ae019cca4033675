// Template tables and language texts: rows and texts from the real demo
// package, the shared empty row for every miss, placeholders, numeric id
// order over document order, the file fallback of the raw-template cache and
// the typed cell reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/format/plist.h"
#include "engine/testing/headless_app.h"
#include "package/zp_package.h"
#include "package/zp_test_util.h"

namespace {

using zib::ResourceManager;
using zib::TemplateReader;

// Every ".plist" of a package goes into the store under its file name, as
// the start-up loading does with "temp.zib".
size_t loadTablesOf(const std::string& package, ResourceManager& store) {
    zp::IPackage* pkg = zp::open(package, zp::kOpenReadOnly);
    if (!pkg) return 0;
    size_t loaded = 0;
    char name[256];
    for (uint32_t i = 0; i < pkg->getFileCount(); ++i) {
        if (!pkg->getFileInfo(i, name, sizeof name)) continue;
        const std::string file = name;
        if (!file.ends_with(".plist")) continue;
        store.loadTempData(
            file, eng::Files::valueMapFromBytes(zptest::readAll(*pkg, file).value_or(""), file));
        ++loaded;
    }
    zp::close(pkg);
    return loaded;
}

eng::ValueMap row(std::initializer_list<eng::ValueMap::Entry> cells) {
    return eng::ValueMap(cells);
}

eng::ValueMap langTable(std::initializer_list<std::pair<const char*, const char*>> texts) {
    eng::ValueMap table;
    for (const auto& [id, text] : texts) {
        table.set(id, row({{"id", std::atoi(id)}, {"name", text}}));
    }
    return table;
}

}  // namespace

TEST(TemplateReader, ReadsRowsAndTextsFromTheDemoTempPackage) {
    eng_testing::HeadlessApp app({.content = ZIB_CONTENT_DIR});
    ResourceManager store;
    ASSERT_GE(loadTablesOf("temp/temp.zib", store), 1u);
    TemplateReader reader(store);

    const eng::ValueMap& quit = reader.getTemplateById("LangData", "580");
    EXPECT_EQ(quit.at("id").asInt(), 580);
    EXPECT_EQ(quit.at("name").asString(), "Leave the game?");
    EXPECT_EQ(reader.getLanguageById("605", {{"need", "5"}, {"have", "2"}}),
              "Not enough energy: 5 needed, 2 left");
    EXPECT_EQ(reader.getLanguageById("504", {{"levelName", "Bamboo Grove"}}),
              "Clear Bamboo Grove first.");
    // The store's own shortcut leaves placeholders for the caller.
    EXPECT_EQ(store.getLangData(210), "Sell for {num} gold?");
    EXPECT_EQ(store.getLangData(123456), "");

    // The table came from the package, not from a loose file: the cache
    // holds it under its file name.
    EXPECT_EQ(&reader.getTemplateByFileName("LangData"), &store.getTempData("LangData.plist"));
    const std::vector<int> ids = reader.getSortedTemplateId("LangData");
    ASSERT_FALSE(ids.empty());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(ids.front(), 1);  // the first bagua board's title
    EXPECT_EQ(ids.size(), store.getTempData("LangData.plist").size());
    EXPECT_EQ(app.teardown(), 0);
}

TEST(TemplateReader, EveryMissAnswersTheOneSharedEmptyRow) {
    ResourceManager store;
    eng::ValueMap items = {{"1", row({{"id", 1}, {"name", "Herb"}})}, {"2", "not a row"}};
    store.loadTempData("ItemData.plist", items);
    TemplateReader reader(store);

    const eng::ValueMap* empty = &ResourceManager::emptyTemplate();
    EXPECT_EQ(empty, &eng::ValueMap::emptyMap());
    EXPECT_EQ(&reader.getTemplateById("ItemData", "99"), empty);    // id missing
    EXPECT_EQ(&reader.getTemplateById("NoSuchTable", "1"), empty);  // table missing
    EXPECT_EQ(&reader.getTemplateById("ItemData", "2"), empty);     // cell is no row
    EXPECT_EQ(&reader.getItemDataById(-7), empty);
    EXPECT_EQ(&reader.getEquipDataById(1), empty);  // another table entirely
    EXPECT_EQ(reader.getItemDataById(1).at("name").asString(), "Herb");
    EXPECT_TRUE(reader.getSortedTemplateId("NoSuchTable").empty());
    EXPECT_EQ(reader.getLanguageById("1"), "");
}

TEST(TemplateReader, LanguagePlaceholders) {
    ResourceManager store;
    eng::ValueMap texts = langTable({{"1", "Sell {num} for {num} gold"},
                                     {"2", "Hello {name}, {unknown} stays"},
                                     {"3", "{a}"},
                                     {"4", "{x} is {x}{x}"},
                                     {"5", "no placeholders"}});
    texts.set("6", row({{"id", 6}}));  // a row without a text
    store.loadTempData("LangData.plist", std::move(texts));
    TemplateReader reader(store);

    struct Case {
        const char* id;
        std::map<std::string, std::string> params;
        const char* want;
    } cases[] = {
        {"1", {{"num", "50"}}, "Sell 50 for 50 gold"},
        {"2", {{"name", "Lin"}}, "Hello Lin, {unknown} stays"},
        {"2", {}, "Hello {name}, {unknown} stays"},
        // Pairs apply in ascending key order: "a" inserts "{b}", which "b"
        // then replaces.
        {"3", {{"a", "{b}"}, {"b", "done"}}, "done"},
        // A value that holds its own placeholder is inserted once, not
        // expanded for ever.
        {"4", {{"x", "{x}"}}, "{x} is {x}{x}"},
        {"5", {{"num", "1"}}, "no placeholders"},
        {"6", {{"num", "1"}}, ""},
        {"404", {{"num", "1"}}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.getLanguageById(c.id, c.params), c.want) << "id " << c.id;
    }
}

TEST(TemplateReader, RowsKeepDocumentOrderAndIdsSortNumerically) {
    const std::string doc = eng::plist::write(eng::Value(eng::ValueMap{
        {"10", row({{"id", 10}})},
        {"2", row({{"id", 2}})},
        {"33", row({{"id", 33}})},
        {"5", row({{"name", "no id column"}})},
        {"07", row({{"id", 7}})},
        {"7", row({{"id", 7}})},
    }));
    ResourceManager store;
    eng::ValueMap parsed = eng::Files::valueMapFromBytes(doc, "Order.plist");
    // A row whose id cell is none counts as having no id.
    parsed["8"] = row({{"id", eng::Value()}});
    store.loadTempData("Order.plist", parsed);
    TemplateReader reader(store);

    std::vector<std::string> order;
    for (const auto& entry : reader.getTemplateByFileName("Order")) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<std::string>{"10", "2", "33", "5", "07", "7", "8"}));
    EXPECT_EQ(reader.getSortedTemplateId("Order"), (std::vector<int>{2, 7, 7, 10, 33}));
}

TEST(TemplateReader, RawTableCacheFallsBackToTheFileAndKeepsTheFirstTable) {
    namespace fs = std::filesystem;
    eng_testing::HeadlessApp app;
    const fs::path root = fs::path(app.dataDir()) / "res";
    fs::create_directories(root / "temp");
    app.engine().files().setResourceRoots({root.string()});
    app.engine().files().setSearchPaths({"temp"});
    const auto writeTable = [&](const char* text) {
        std::ofstream(root / "temp" / "JusticeData.plist") << eng::plist::write(
            eng::Value(eng::ValueMap{{"1", row({{"id", 1}, {"name", text}})}}));
    };
    ResourceManager store;
    TemplateReader reader(store);

    // No file yet: empty, and nothing is remembered.
    EXPECT_EQ(&reader.getJusticeDataById(1), &ResourceManager::emptyTemplate());
    // An empty table handed in is not stored either.
    EXPECT_EQ(&store.loadTempData("JusticeData.plist", eng::ValueMap()),
              &ResourceManager::emptyTemplate());

    writeTable("first");
    EXPECT_EQ(reader.getJusticeDataById(1).at("name").asString(), "first");
    // Parsed once: a changed file and a later table of that name change nothing.
    writeTable("second");
    store.loadTempData("JusticeData.plist", eng::ValueMap{{"1", row({{"name", "third"}})}});
    EXPECT_EQ(reader.getJusticeDataById(1).at("name").asString(), "first");
    EXPECT_EQ(app.teardown(), 0);
}

TEST(CellReader, WrongKindsReadAsEmptyWithOneLogLinePerColumn) {
    eng_testing::HeadlessApp app;
    zib::CellReader cells("MobData");
    const eng::ValueMap r = row({{"hp", eng::Value(eng::ValueVector{1, 2})},
                                 {"icon", eng::Value(eng::ValueMap{{"a", 1}})},
                                 {"atk", "strong"},
                                 {"def", "12ab"},
                                 {"speed", "1.5"},
                                 {"blank", ""},
                                 {"flag", true},
                                 {"count", 3.9},
                                 {"gold", "5000000000"}});
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(cells.intOf(r, "hp"), 0);
        EXPECT_EQ(cells.textOf(r, "icon"), "");
        EXPECT_EQ(cells.intOf(r, "atk"), 0);
        EXPECT_EQ(cells.intOf(r, "def"), 12);
        EXPECT_FLOAT_EQ(cells.floatOf(r, "speed"), 1.5f);
        EXPECT_EQ(cells.intOf(r, "blank"), 0);
        EXPECT_EQ(cells.intOf(r, "flag"), 1);
        EXPECT_EQ(cells.intOf(r, "count"), 3);
        EXPECT_EQ(cells.textOf(r, "count"), "3.9");
        EXPECT_EQ(cells.intOf(r, "missing"), 0);
        EXPECT_EQ(cells.textOf(r, "missing"), "");
        EXPECT_EQ(cells.int64Of(r, "gold"), 5000000000);
        EXPECT_EQ(cells.int64Of(r, "hp"), 0);
        EXPECT_EQ(cells.int64Of(r, "missing"), 0);
    }
    EXPECT_TRUE(zib::CellReader::isNull(r, "missing"));
    EXPECT_FALSE(zib::CellReader::isNull(r, "blank"));
    // One line each for hp, icon and atk, naming the table and the column.
    EXPECT_EQ(app.countLog("MobData"), 3u);
    EXPECT_EQ(app.countLog("column hp"), 1u);
    EXPECT_EQ(app.countLog("column icon"), 1u);
    EXPECT_EQ(app.countLog("column atk"), 1u);
    EXPECT_EQ(app.teardown(), 0);
}
