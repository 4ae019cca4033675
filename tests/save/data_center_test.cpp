// The save database of an archive: opening, the documents of a new archive,
// reopening, lost and broken rows, commits, closing and deleting.
#include <filesystem>

#include "engine/core/engine.h"
#include "host/analytics/analytics_recorder.h"
#include "save/failing_vfs.h"
#include "save/save_fixture.h"
#include "save/user_key.h"

namespace save_test {
namespace {

using zib::DataCenter;

// One empty piece as compact JSON. The tests compare documents as text, so the order of the keys
// and the lack of spaces matter as much as the values.
std::string emptyPiece() {
    return "{\"id\":0,\"prop1\":\"0|0|0\",\"prop2\":\"0|0|0\",\"prop3\":\"0|0|0\",\"prop4\":\"0|0|"
           "0\",\"prop5\":"
           "\"0|0|0\",\"prop6\":\"0|0|0\"}";
}

// Joins n copies with commas and none at the end: "x" three times gives "x,x,x", and n = 0 gives
// an empty text.
std::string repeatJoined(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// The stored text of every document of a new archive (hero 0 selected).
std::map<std::string, std::string> newArchiveTexts() {
    // Bagua holds six arrays, slots0 to slots5, of eight empty pieces each, 48 in all; they are
    // built here rather than spelled out.
    std::string bagua = "{";
    for (int n = 0; n < 6; ++n) {
        // The choice carries the comma together with the opening quote of the key: n = 0 begins
        // with "slots0" alone, n = 1 with a comma and then "slots1".
        bagua += (n ? ",\"slots" : "\"slots") + std::to_string(n) + "\":[" +
                 repeatJoined(emptyPiece(), 8) + "]";
    }
    bagua += "}";
    // The first 26 entries, up to G_IAPOrder, belong to the account. The other 11 come with the
    // hero: six under the ZS_ prefix and five bags under G_Bag names, which all heroes share. The
    // row counts in the tests below rest on this split.
    return {
        {"G_Base",
         "{\"account\":\"0079\",\"timeStamp\":1767225600,\"nick\":\"YourName\",\"cash\":\"0\","
         "\"energy\":150,"
         "\"money\":\"5000\",\"levelProgress\":0,\"maxCombo\":0,\"startDay\":0,\"giftGet\":0,"
         "\"selected\":0,"
         "\"achievePoint\":\"0\",\"HighScore\":0,\"HighWaveNum\":0,\"trialTimes\":15,\"EffectOn\":"
         "false}"},
        {"G_Shop", "{\"firstBuy\":[]}"},
        {"G_Achieve", "{\"achieveRecords\":[]}"},
        {"G_Guide", "{\"guideRecords\":[],\"endMark\":0}"},
        {"G_Plot", "{\"plotRecords\":[],\"endMark\":0}"},
        {"G_SceneFirstEnter", "{\"records\":[]}"},
        {"G_Special", "{\"Specials\":[false,false,false,false,false]}"},
        {"G_Justice", "{\"records\":[]}"},
        {"G_RewardScene", "{\"rewardScenes\":[],\"endMark\":0}"},
        {"G_OpenChapter", "{\"openChapters\":[],\"endMark\":0}"},
        {"G_Pet", "{\"slots\":[]}"},
        {"G_LevelRecord", "{\"records\":[]}"},
        {"G_ChapterInfo", "{\"chRewards\":[]}"},
        {"MysteryShop", "{\"mysteryShopItems\":[],\"time\":0}"},
        {"G_Bagua", "{\"slots\":[]}"},
        {"Bagua", bagua},
        {"G_ForgeSkill", "{\"skillList\":\"0|0\"}"},
        {"Simples", "{}"},
        {"Fishing", "{\"fishingRods\":[],\"baits\":[]}"},
        {"G_CardGift", "{\"valid\":0,\"count\":0,\"time\":0}"},
        {"G_ConsumeRec",
         "{\"iaprec\":\"0,0\",\"cashaddrec\":0,\"cashminusrec\":0,\"moneyaddrec\":0,"
         "\"moneyminusrec\":0}"},
        {"MagicWeapon", "{\"records\":{}}"},
        {"G_TrialRec", "{\"trialRecord\":[],\"endMark\":0}"},
        {"G_AdGift",
         "{\"awardcount\":0,\"refreshdayofaward\":0,\"revivecount\":0,\"refreshdayofrevive\":0}"},
        {"G_AwardRec", "{\"consume\":\"0\",\"grow\":\"0\",\"other\":\"0\"}"},
        {"G_IAPOrder", "{\"orders\":[]}"},
        {"ZS_Base",
         "{\"cid\":0,\"cname\":\"\",\"ranktop\":\"0|0|0\",\"isLocked\":0,\"isActived\":1,\"level\":"
         "\"1\",\"exp\":"
         "\"0\",\"fashionId\":0,\"weaponId\":101,\"atk\":\"0\",\"def\":\"0\",\"maxHp\":\"0\","
         "\"crtRate\":\"0\","
         "\"lidao\":\"0\",\"naili\":\"0\",\"tizhi\":\"0\",\"huixin\":\"0\"}"},
        {"G_Bag", "{\"slots\":[]}"},
        {"G_Bag_Equip", "{\"slots\":[]}"},
        {"G_Bag_Diamond", "{\"slots\":[]}"},
        {"G_Bag_Magic", "{\"slots\":[]}"},
        {"G_Bag_Specail", "{\"slots\":[]}"},
        {"ZS_Skill",
         "{\"skills\":[{\"id\":10015,\"lv\":1},{\"id\":10023,\"lv\":1}],\"equipSkills\":{}}"},
        {"ZS_Equip", "{\"slots\":[" + repeatJoined("{\"level\":1}", 6) + "]}"},
        {"ZS_Magic", "{\"slots\":[{},{},{},{}]}"},
        {"ZS_LunHui",
         "{\"recorder\":1,\"historytop\":1,\"reset\":1,\"saodang\":1,\"refreshday\":1,\"endMark\":"
         "0}"},
        {"ZS_NpcBuffs", "{\"buffs\":[]}"},
    };
}

using DataCenterTest = SaveTest;

// Follows a new archive through its two stages, opening and hero selection, then closes it and
// opens it again. The documents are checked both in the cache and in the file, since either could
// be right without the other.
TEST_F(DataCenterTest, NewArchiveStoresEveryDocumentWithItsDefaultsAndReopensIdentical) {
    ASSERT_TRUE(dc_->initDB(1, false));
    // The opening's own flush stores the 26 account documents.
    EXPECT_EQ(RawArchive(archivePath()).rows().size(), 26u);
    // The second stage adds the hero's 11 documents to the 26 and stores them at once, so no mark
    // is left over.
    ASSERT_TRUE(dc_->initSelectedChar(0, false));
    EXPECT_TRUE(dc_->getDirtyMap().empty());
    EXPECT_EQ(checkDbReports(), 0u) << "a new archive has never been set up";

    const auto expected = newArchiveTexts();
    ASSERT_EQ(expected.size(), 37u);
    // Checking key by key names the document that differs; the comparison of the whole map after
    // it also catches rows that should not exist.
    for (const auto& [key, text] : expected) EXPECT_EQ(docText(key), text) << key;
    EXPECT_EQ(RawArchive(archivePath()).rows(), expected);

    // Taken before the close, because closing drops the cached documents.
    const auto before = cachedTexts();
    dc_->closeDB();
    EXPECT_FALSE(dc_->isArchiveOpen());
    EXPECT_EQ(dc_->getCacheDoc("G_Base"), nullptr);

    app_->clock().advance(3600);  // a later opening must not rebuild anything
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(cachedTexts(), before);
    EXPECT_TRUE(dc_->getDirtyMap().empty())
        << "nothing is rewritten when every document was stored";
    EXPECT_EQ(dc_->getDbInitState(), 1);
    EXPECT_EQ(checkDbReports(), 0u);
}

// Selects the three heroes in turn within one archive and checks that the "current hero" lookup
// follows the selection.
TEST_F(DataCenterTest, HeroDefaultsDependOnTheJob) {
    ASSERT_TRUE(openArchive());
    struct Case {
        int job;
        const char* key;
        int locked;
        int actived;
    };
    // Hero 0 is the one that starts unlocked and active; 1 and 2 start locked.
    for (const Case& c :
         {Case{1, "CK_Base", 1, 0}, Case{2, "YX_Base", 1, 0}, Case{0, "ZS_Base", 0, 1}}) {
        ASSERT_TRUE(dc_->initSelectedChar(c.job, false));
        EXPECT_EQ(dc_->getJobPrefix(), DataCenter::getJobPreById(c.job));
        zib::SaveDoc* base = dc_->getCharCacheDoc("Base");
        ASSERT_NE(base, nullptr) << c.key;
        // Both lookups must give the same object, not equal copies: the short name "Base" is
        // resolved with the prefix of the selected job.
        EXPECT_EQ(base, dc_->getCacheDoc(c.key));
        EXPECT_EQ((*base)["isLocked"].GetInt(), c.locked) << c.key;
        EXPECT_EQ((*base)["isActived"].GetInt(), c.actived) << c.key;
    }
    // 37 + 2 * 6 = 49: each further hero brings six documents under its own prefix, while the five
    // bag documents are not made again.
    EXPECT_EQ(RawArchive(archivePath()).rows().size(), 37u + 2 * 6u)
        << "two more heroes, the bags shared";
}

// Pins the names under which archives and preferences are stored. A change in them would make
// existing saves and settings impossible to find.
TEST_F(DataCenterTest, ArchiveFileAndPreferenceKeys) {
    const std::string dbDir = app_->dataDir() + "/databases/";
    EXPECT_EQ(DataCenter::getWritableDBPath(), dbDir);
    EXPECT_EQ(DataCenter::getDBName(2), "ZibFight2.db");
    // getDBName takes the archive's number as an argument, but wrapUserkey reads it from curSave_,
    // so the two must be kept in step.
    zib::GameContext::curSave_ = 2;
    EXPECT_EQ(zib::wrapUserkey("DBINIT", true, true), "DBINIT2");

    zib::GameContext::multyAccount = 1;
    zib::GameContext::accountId = "77";
    EXPECT_EQ(DataCenter::getDBName(2), "77ZibFight2.db");
    // The two flags work separately: the first adds the archive's number at the end, the second
    // the account id in front. Hence 77DBINIT2 with both, 77tdRecords with the second alone and
    // plain AudioOn with neither.
    EXPECT_EQ(zib::wrapUserkey("DBINIT", true, true), "77DBINIT2");
    EXPECT_EQ(zib::wrapUserkey(std::string("tdRecords"), false, true), "77tdRecords");
    EXPECT_EQ(zib::wrapUserkey("AudioOn", false, false), "AudioOn");
    ASSERT_TRUE(openArchive(2));
    EXPECT_TRUE(std::filesystem::exists(dbDir + "77ZibFight2.db"));
    EXPECT_EQ(app_->engine().preferences().getInt("77DBINIT2"), 1);
    // Closed before the id changes, so that the openings below start with no archive open.
    dc_->closeDB();

    // An account id that is no plain name never reaches a file path.
    for (const char* bad : {"../x", "a/b", "", "..", "x y"}) {
        zib::GameContext::accountId = bad;
        EXPECT_FALSE(dc_->initDB(2, false)) << bad;
        EXPECT_FALSE(dc_->isArchiveOpen());
    }
    EXPECT_EQ(zib::to_string(true), "1");
    EXPECT_EQ(zib::to_string(false), "0");
    // 4000000000 is above the largest 32-bit signed number, 2147483647; a conversion through int
    // would give -294967296.
    EXPECT_EQ(zib::to_string(4000000000u), "4000000000");
}

// Three rows are taken out of an archive that was already set up. All three must be rebuilt with
// defaults, but one report is expected for the whole opening, and it names G_Shop.
TEST_F(DataCenterTest, LostRowsAfterTheFirstHeroSelectionAreReportedOnceAndRebuilt) {
    ASSERT_TRUE(openArchive());
    // A value unlike the default "YourName", so that a rebuilt G_Base could be told from a kept
    // one.
    dc_->setCache("G_Base", "nick", eng::Value("Kept"));
    dc_->closeDB();
    {
        // The block ends the direct connection before the game opens the same file; the other
        // blocks around a RawArchive do the same.
        RawArchive raw(archivePath());
        ASSERT_TRUE(raw.remove("G_Shop"));
        ASSERT_TRUE(raw.remove("G_Plot"));
        ASSERT_TRUE(raw.remove("ZS_Skill"));
    }
    // Log and recorder are emptied so that the counts below cover this reopening alone.
    app_->clearLog();
    tdga::Recorder::instance().reset();
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(checkDbReports(), 1u);
    EXPECT_EQ(app_->countLog("CHECK_DB_ ejson=G_Shop isFlush=jsonNull"), 1u);
    // ... and reported to analytics once, with the document's key.
    auto reported = tdga::Recorder::instance().log().entries(tdga::Recorder::kChannel);
    size_t checks = 0;
    for (const auto& e : reported)
        if (e.args.find("CHECK_DB_") != std::string::npos) {
            ++checks;
            EXPECT_NE(e.args.find("G_Shop"), std::string::npos) << e.args;
        }
    EXPECT_EQ(checks, 1u);
    EXPECT_EQ(dc_->getDbInitState(), 1) << "the selection marks the archive set up again";

    // A copy of the rows, read with []: a missing key gives an empty text and fails the comparison
    // instead of throwing.
    auto rows = RawArchive(archivePath()).rows();
    EXPECT_EQ(rows["G_Shop"], "{\"firstBuy\":[]}");
    EXPECT_EQ(rows["G_Plot"], "{\"plotRecords\":[],\"endMark\":0}");
    EXPECT_EQ(rows["ZS_Skill"], newArchiveTexts()["ZS_Skill"]);
    EXPECT_NE(rows["G_Base"].find("\"nick\":\"Kept\""), std::string::npos)
        << "stored documents are kept";
}

// Unlike lost rows, which share one report, each broken document is reported under its own key,
// and its text is saved before the defaults replace it.
TEST_F(DataCenterTest, UnparsableDocumentIsKeptAsideAndRebuilt) {
    ASSERT_TRUE(openArchive());
    dc_->closeDB();
    // Three ways to be unusable: JSON cut short, valid JSON whose root is an array instead of an
    // object, and a bare word that is no JSON value.
    const std::map<std::string, std::string> broken = {
        {"G_Shop", "{\"firstBuy\":[1,"}, {"G_Guide", "[1,2]"}, {"ZS_Magic", "nan"}};
    {
        RawArchive raw(archivePath());
        for (const auto& [key, text] : broken) ASSERT_TRUE(raw.put(key, text));
    }
    app_->clearLog();
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(checkDbReports(), broken.size());
    auto rows = RawArchive(archivePath()).rows();
    const auto defaults = newArchiveTexts();
    for (const auto& [key, text] : broken) {
        // The broken text moves, byte for byte, to a row named after the key with .bad added, for
        // example G_Shop.bad.
        EXPECT_EQ(rows[key + ".bad"], text) << key;
        EXPECT_EQ(rows[key], defaults.at(key)) << key;
        EXPECT_EQ(docText(key), defaults.at(key)) << key;
        EXPECT_EQ(app_->countLog("CHECK_DB_ edoc=" + key), 1u) << key;
    }
}

// A document nested 300,000 levels deep once overflowed the stack of the
// parser at every opening, locking the player out of the archive for good:
// it is kept aside like any document that does not parse.
TEST_F(DataCenterTest, ADeeplyNestedDocumentIsKeptAsideAndTheArchiveOpens) {
    ASSERT_TRUE(openArchive());
    dc_->closeDB();
    // The brackets balance, so the depth is the only thing wrong: 300,000 arrays within one
    // object, far beyond the 512 levels named in the log line below.
    const std::string deep =
        "{\"achieveRecords\":" + std::string(300000, '[') + std::string(300000, ']') + "}";
    ASSERT_TRUE(RawArchive(archivePath()).put("G_Achieve", deep));
    app_->clearLog();
    ASSERT_TRUE(openArchive());
    auto rows = RawArchive(archivePath()).rows();
    // The whole text of 600,019 characters has to survive in the .bad row, not a shortened one.
    EXPECT_EQ(rows["G_Achieve.bad"], deep);
    EXPECT_EQ(rows["G_Achieve"], newArchiveTexts().at("G_Achieve"));
    EXPECT_EQ(docText("G_Achieve"), newArchiveTexts().at("G_Achieve"));
    EXPECT_EQ(app_->countLog("nested deeper than 512 levels"), 1u);
    EXPECT_EQ(checkDbReports(), 1u);
}

// Two files that cannot be read as an archive, plain junk and a database under a different key.
// Both must be refused and left as they were, since overwriting them would destroy data that may
// still be wanted.
TEST_F(DataCenterTest, StoreThatFailsToOpenMakesInitDBFailAndWritesNothing) {
    // No archive has been opened yet in this test, and an ofstream does not create missing
    // folders.
    std::filesystem::create_directories(DataCenter::getWritableDBPath());
    const std::string junk(8192, 'j');
    {
        std::ofstream out(archivePath(), std::ios::binary);
        out << junk;
    }
    EXPECT_FALSE(dc_->initDB(1, false));
    EXPECT_FALSE(dc_->isArchiveOpen());
    EXPECT_EQ(dc_->getCacheDoc("G_Base"), nullptr);
    // With no archive open, selecting a hero must fail too instead of building documents that have
    // nowhere to go.
    EXPECT_FALSE(dc_->initSelectedChar(0, false));
    // One byte more than was written is asked for, so that anything appended to the file shows up
    // as well.
    EXPECT_EQ(readHead(archivePath(), junk.size() + 1), junk);

    // A file keyed with another key is no archive of ours either.
    std::filesystem::remove(archivePath());
    {
        RawArchive other(archivePath(), true, "otherKey9");
        ASSERT_TRUE(other.exec("CREATE TABLE data(key TEXT PRIMARY KEY,value TEXT);"));
        ASSERT_TRUE(other.put("G_Base", "{\"nick\":\"Theirs\"}"));
    }
    // This file is a sound database with the expected table, so only the key can tell it from an
    // archive of the game.
    EXPECT_FALSE(dc_->initDB(1, false));
    RawArchive other(archivePath(), true, "otherKey9");
    // Still a single row: none of the default documents were added to it.
    EXPECT_EQ(other.rows().size(), 1u);
}

// Another connection holds the file while the archive is opened. That must count as a failed
// opening and not as an empty archive, or defaults would replace the player's data.
TEST_F(DataCenterTest, LockedArchiveDoesNotOpenAndKeepsItsData) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("money", eng::Value("777"));
    dc_->closeDB();
    const auto stored = RawArchive(archivePath()).rows();
    {
        RawArchive locker(archivePath());
        // An exclusive transaction keeps other connections from writing until the ROLLBACK, which
        // itself changes nothing in the file.
        ASSERT_TRUE(locker.exec("BEGIN EXCLUSIVE;"));
        EXPECT_FALSE(openArchive());
        EXPECT_FALSE(dc_->isArchiveOpen());
        ASSERT_TRUE(locker.exec("ROLLBACK;"));
    }
    EXPECT_EQ(RawArchive(archivePath()).rows(), stored);
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(docText("G_Base"), stored.at("G_Base"));
}

// A mark is a key with a flag. A plain flush writes the documents flagged true and forgets the
// others; a forced one writes both kinds.
TEST_F(DataCenterTest, FlushWritesMarkedDocumentsAndForceWritesEveryMark) {
    ASSERT_TRUE(openArchive());
    zib::SaveDoc* base = dc_->getCacheDoc("G_Base");
    // The two documents are changed directly through their pointers, which marks nothing; the
    // setDirty calls below do that by hand, so the flags are exactly those under test.
    zib::SaveDoc* consume = dc_->getCacheDoc("G_ConsumeRec");
    (*base)["energy"].SetInt(99);
    (*consume)["cashaddrec"].SetInt(5);
    dc_->setDirty("G_Base", true);
    dc_->setDirty("G_ConsumeRec", false);
    // A mark without a cached document behind it: the flush must succeed anyway and make no row
    // for it.
    dc_->setDirty("NotCached", true);

    ASSERT_TRUE(dc_->flush(false));
    EXPECT_TRUE(dc_->getDirtyMap().empty()) << "false marks are dropped too";
    auto rows = RawArchive(archivePath()).rows();
    EXPECT_NE(rows["G_Base"].find("\"energy\":99"), std::string::npos);
    // The cache already holds 5, but the row keeps 0, because the flag was false.
    EXPECT_NE(rows["G_ConsumeRec"].find("\"cashaddrec\":0"), std::string::npos);
    EXPECT_EQ(rows.count("NotCached"), 0u);

    // Marked again, since the flush before dropped the first mark. The value was not touched in
    // between, so the 5 stored now is the one from above.
    dc_->setDirty("G_ConsumeRec", false);
    ASSERT_TRUE(dc_->flush(true));
    EXPECT_NE(RawArchive(archivePath()).rows()["G_ConsumeRec"].find("\"cashaddrec\":5"),
              std::string::npos);
}

// Two documents are changed, so that a flush that wrote one and then failed would show up as a
// difference in the rows.
TEST_F(DataCenterTest, FailedFlushStoresNothingAndKeepsItsMarks) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("energy", eng::Value(1));
    dc_->setCharBase("cname", eng::Value("Hero"));
    const auto stored = RawArchive(archivePath()).rows();
    {
        RawArchive locker(archivePath());
        ASSERT_TRUE(locker.exec("BEGIN EXCLUSIVE;"));
        EXPECT_FALSE(dc_->flush(false));
        ASSERT_TRUE(locker.exec("ROLLBACK;"));
    }
    EXPECT_EQ(RawArchive(archivePath()).rows(), stored);
    // Both marks are still there, which is what lets the second flush find the changes without
    // their being made again.
    EXPECT_EQ(dc_->getDirtyMap().size(), 2u);
    ASSERT_TRUE(dc_->flush(false));
    auto rows = RawArchive(archivePath()).rows();
    // The comma matters: without it the search would also match the default, "energy":150.
    EXPECT_NE(rows["G_Base"].find("\"energy\":1,"), std::string::npos);
    EXPECT_NE(rows["ZS_Base"].find("\"cname\":\"Hero\""), std::string::npos);
}

// No flush is called here: closing the archive, or opening another one over it, has to store the
// change by itself.
TEST_F(DataCenterTest, ClosingSavesChangesMadeSinceTheLastCommit) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("money", eng::Value("120"));
    dc_->closeDB();
    ASSERT_TRUE(openArchive());
    EXPECT_STREQ((*dc_->getCacheDoc("G_Base"))["money"].GetString(), "120");

    // Opening another archive closes this one the same way.
    dc_->setGlobalBase("money", eng::Value("130"));
    zib::GameContext::curSave_ = 2;
    ASSERT_TRUE(dc_->initDB(2, false));
    // The path names archive 1 outright, because curSave_ is already 2 and archive 2 is the open
    // one.
    EXPECT_NE(RawArchive(archivePath(1)).rows()["G_Base"].find("\"money\":\"130\""),
              std::string::npos);
}

// The managers above the save data hear of every rewrite (with its type) and
// of an archive that really closed: not of a close that keeps it open, not
// once they have gone, and a listener may leave while it is told.
TEST_F(DataCenterTest, ListenersHearOfRewritesAndOfClosesThatHappened) {
    std::vector<std::string> heard;
    // The two ints serve only as identities: their addresses are the keys under which listeners
    // are added and removed, and their values are never used.
    int owner = 0;
    int leaver = 0;
    dc_->addListener(&owner, {.onUpdate = [&](int type) { heard.push_back(std::to_string(type)); },
                              .onClosed = [&] { heard.push_back("closed"); }});
    // Removes itself from inside its own callback, which would upset a plain walk over the
    // listeners if the list changed under it.
    dc_->addListener(&leaver, {.onClosed = [&] {
        heard.push_back("leaving");
        dc_->removeListener(&leaver);
    }});
    ASSERT_TRUE(openArchive());
    // Whatever the opening itself tells is thrown away, so the next check sees the one explicit
    // updateData call.
    heard.clear();
    dc_->updateData(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"2"}));

    heard.clear();
    // The pending change gives the close something to store, and storing is what the lock makes
    // fail.
    dc_->setGlobalBase("money", eng::Value("5"));
    {
        RawArchive locker(archivePath());
        ASSERT_TRUE(locker.exec("BEGIN EXCLUSIVE;"));
        EXPECT_FALSE(dc_->closeDB());
        ASSERT_TRUE(locker.exec("ROLLBACK;"));
    }
    // The close first announces a rewrite, of type -1, and then tries to store. As that fails,
    // "closed" is not heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"-1"})) << "still open: nothing to drop";

    heard.clear();
    ASSERT_TRUE(dc_->closeDB());
    // The listeners are called in the order they were added: first the owner's two callbacks, then
    // the leaver's.
    EXPECT_EQ(heard, (std::vector<std::string>{"-1", "closed", "leaving"}));
    // Closing with nothing open counts as success but tells nobody, so the list stays at three
    // entries.
    EXPECT_TRUE(dc_->closeDB());
    EXPECT_EQ(heard.size(), 3u) << "no archive was open";

    ASSERT_TRUE(openArchive());
    heard.clear();
    // The leaver went during the earlier close and the owner goes here, so no listener is left
    // holding references to this test's local variables.
    dc_->removeListener(&owner);
    ASSERT_TRUE(dc_->closeDB());
    EXPECT_TRUE(heard.empty());
}

// A close that cannot store must not drop the cache, the only place where the new money exists.
// The test checks the document, its mark and the file while the lock is held, and stores the
// change after it.
TEST_F(DataCenterTest, ClosingALockedArchiveKeepsItOpenUntilItsChangesAreStored) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("money", eng::Value("777"));
    // Read after the change was made: setGlobalBase alters the cache alone, so these rows still
    // hold the old amount.
    const auto stored = RawArchive(archivePath()).rows();
    {
        RawArchive locker(archivePath());
        ASSERT_TRUE(locker.exec("BEGIN EXCLUSIVE;"));
        app_->clearLog();
        EXPECT_FALSE(dc_->closeDB());
        EXPECT_EQ(app_->countLog("changed documents cannot be stored; it stays open"), 1u);
        EXPECT_TRUE(dc_->isArchiveOpen());
        EXPECT_STREQ((*dc_->getCacheDoc("G_Base"))["money"].GetString(), "777");
        EXPECT_EQ(dc_->getDirtyMap().count("G_Base"), 1u);
        // Nothing else opens over it.
        zib::GameContext::curSave_ = 2;
        // Opening archive 2 has to close archive 1 first; as that fails, the attempt ends before a
        // file for archive 2 is made.
        EXPECT_FALSE(dc_->initDB(2, false));
        EXPECT_FALSE(std::filesystem::exists(archivePath(2)));
        // Put back before the reopening below, which is meant for archive 1 again.
        zib::GameContext::curSave_ = 1;
        EXPECT_TRUE(dc_->isArchiveOpen());
        ASSERT_TRUE(locker.exec("ROLLBACK;"));
    }
    EXPECT_EQ(RawArchive(archivePath()).rows(), stored) << "nothing half-written";
    // The next try stores the changes, and the reopened archive holds them.
    ASSERT_TRUE(openArchive());
    EXPECT_STREQ((*dc_->getCacheDoc("G_Base"))["money"].GetString(), "777");
    EXPECT_TRUE(dc_->closeDB());
    EXPECT_FALSE(dc_->isArchiveOpen());
    EXPECT_NE(RawArchive(archivePath()).rows()["G_Base"].find("\"money\":\"777\""),
              std::string::npos);
}

// The mark of a battle not yet counted lives in the preferences, outside the database, and the
// count in ZS_LunHui. Clearing the mark before the row is stored could lose the battle in a crash;
// leaving it set afterwards would count it twice.
TEST_F(DataCenterTest, TowerMarkIsClearedOnlyOnceItsCountIsStored) {
    ASSERT_TRUE(openArchive());
    dc_->updateLunHuiCacheFlag(true);
    auto& prefs = app_->engine().preferences();
    const std::string before = RawArchive(archivePath()).rows()["ZS_LunHui"];
    {
        RawArchive locker(archivePath());
        ASSERT_TRUE(locker.exec("BEGIN EXCLUSIVE;"));
        // The count changes the cached document but cannot be stored under the lock, so the mark
        // has to stay at 1.
        dc_->countTowerBattle();
        dc_->countTowerBattle();  // a second try counts nothing more
        EXPECT_EQ(prefs.getInt("lunHuiCacheFlag1"), 1) << "a crash now counts it next time";
        ASSERT_TRUE(locker.exec("ROLLBACK;"));
    }
    EXPECT_EQ(RawArchive(archivePath()).rows()["ZS_LunHui"], before);
    ASSERT_TRUE(dc_->flush(false));
    // The fallback of -1 tells a mark written as 0 from one that is missing.
    EXPECT_EQ(prefs.getInt("lunHuiCacheFlag1", -1), 0);
    EXPECT_FALSE(dc_->getLunHuiCacheFlag());
    EXPECT_NE(RawArchive(archivePath()).rows()["ZS_LunHui"].find("\"recorder\":2,\"historytop\":2"),
              std::string::npos);
    // Shutdown counts a battle that is still marked, so this shows that the stored one no longer
    // is: recorder went from 1 to 2 and stays there.
    dc_->shutdown();
    EXPECT_NE(RawArchive(archivePath()).rows()["ZS_LunHui"].find("\"recorder\":2,"),
              std::string::npos)
        << "counted once";

    // Without a hero the count waits for the next opening.
    dc_->updateLunHuiCacheFlag(true);
    // The shutdown above closed the archive, so there is no document to count in; the call must
    // leave the mark alone.
    dc_->countTowerBattle();
    EXPECT_EQ(prefs.getInt("lunHuiCacheFlag1"), 1);
}

// An account id is part of the file name, so one that climbs out of the folder could make a
// deletion hit a foreign file.
TEST_F(DataCenterTest, DeletingRefusesAnAccountIdTheLoginRefuses) {
    // Exactly the path that the id "../x" would lead to: the folder, then "../x" followed by
    // ZibFight1.db.
    const std::string outside = DataCenter::getWritableDBPath() + "../xZibFight1.db";
    std::filesystem::create_directories(DataCenter::getWritableDBPath());
    { std::ofstream out(outside); }
    zib::GameContext::multyAccount = 1;
    zib::GameContext::accountId = "../x";
    EXPECT_FALSE(dc_->deleteDB(1));
    EXPECT_TRUE(std::filesystem::exists(outside));
    // Now the name is xZibFight1.db inside the folder. No such file exists, and having nothing to
    // delete is a success.
    zib::GameContext::accountId = "x";
    EXPECT_TRUE(dc_->deleteDB(1)) << "a valid id deletes its own archive (none here)";
    EXPECT_TRUE(std::filesystem::exists(outside));
    // These are static members and outlive the test body, so they are set back to a single account
    // without an id.
    zib::GameContext::multyAccount = 0;
    zib::GameContext::accountId.clear();
}

// Deleting must close the archive first, and neither the close nor the next opening may bring back
// the unsaved change.
TEST_F(DataCenterTest, DeletingTheOpenArchiveClosesItAndRemovesItsFiles) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("money", eng::Value("1"));
    const std::string path = archivePath();
    { std::ofstream journal(path + "-journal"); }
    ASSERT_TRUE(dc_->deleteDB(1));
    EXPECT_FALSE(dc_->isArchiveOpen());
    EXPECT_EQ(dc_->getCacheDoc("G_Base"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));

    // Deleting another archive leaves the open one alone.
    ASSERT_TRUE(openArchive(1));
    // Opens archive 2 so that its file exists, then returns to archive 1; the deletion below then
    // aims at an archive that is not open.
    zib::GameContext::curSave_ = 2;
    ASSERT_TRUE(dc_->initDB(2, false));
    zib::GameContext::curSave_ = 1;
    dc_->closeDB();
    ASSERT_TRUE(openArchive(1));
    ASSERT_TRUE(dc_->deleteDB(2));
    EXPECT_TRUE(dc_->isArchiveOpen());
    EXPECT_FALSE(std::filesystem::exists(archivePath(2)));
    // The default amount and not the "1" set before the deletion: nothing of the old archive came
    // through.
    EXPECT_STREQ((*dc_->getCacheDoc("G_Base"))["money"].GetString(), "5000") << "a new archive 1";
}

// A file set aside keeps its journal beside it under one free name, and the
// archive's number starts empty.
TEST_F(DataCenterTest, SettingAnArchiveAsideMovesItAndItsJournalUnderAFreeName) {
    // With no file there the call still succeeds, so callers need not check for one first.
    EXPECT_TRUE(dc_->setAsideDB(1)) << "nothing to move";
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("money", eng::Value("123"));
    const std::string path = archivePath();
    { std::ofstream taken(path + ".aside"); }
    { std::ofstream journal(path + "-journal"); }
    // The name .aside is taken by the empty file made above, so the next one tried is .aside2.
    ASSERT_TRUE(dc_->setAsideDB(1));
    EXPECT_FALSE(dc_->isArchiveOpen()) << "closed unsaved";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_TRUE(std::filesystem::exists(path + ".aside2"));
    // SQLite looks for a journal under the database's name plus -journal, so both files must get
    // the same new name or the journal would no longer belong to its database.
    EXPECT_TRUE(std::filesystem::exists(path + ".aside2-journal"));
    EXPECT_EQ(std::filesystem::file_size(path + ".aside"), 0u) << "the older one untouched";
    ASSERT_TRUE(openArchive());
    // The 123 was never saved and must not appear in the archive that starts afresh.
    EXPECT_STREQ((*dc_->getCacheDoc("G_Base"))["money"].GetString(), "5000") << "a new archive 1";
}

// Times are corrected in memory when the archive is read: 45.5 and 60 become -1 while 61.25 stays,
// so a time of exactly 60 still counts as too short.
TEST_F(DataCenterTest, ShortTrialTimesReadBackAsNoRecordWithoutAMark) {
    ASSERT_TRUE(openArchive());
    dc_->closeDB();
    {
        RawArchive raw(archivePath());
        ASSERT_TRUE(
            raw.put("G_TrialRec",
                    "{\"trialRecord\":[{\"trialLevel\":91,\"trialTime\":45.5},{\"trialLevel\":92,"
                    "\"trialTime\":61.25},{\"trialLevel\":93,\"trialTime\":60}],\"endMark\":0}"));
    }
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(docText("G_TrialRec"),
              "{\"trialRecord\":[{\"trialLevel\":91,\"trialTime\":-1},{\"trialLevel\":92,"
              "\"trialTime\":61.25},{"
              "\"trialLevel\":93,\"trialTime\":-1}],\"endMark\":0}");
    // The correction alone does not mark the document, so it causes no rewrite of the row.
    EXPECT_EQ(dc_->getDirtyMap().count("G_TrialRec"), 0u);
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(92), 61.25f);
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(91), -1.0f);
    // Level 50 has no entry at all and gives the same -1 as a level whose time was too short;
    // callers cannot tell the two apart.
    EXPECT_FLOAT_EQ(dc_->getTrialResultTime(50), -1.0f);
}

// Shutdown has to count the marked battle before it saves and closes; in another order the count
// would miss the file.
TEST_F(DataCenterTest, ShutdownCountsAnUncountedTowerBattleAndSaves) {
    ASSERT_TRUE(openArchive());
    dc_->updateLunHuiCacheFlag(true);
    EXPECT_EQ(app_->engine().preferences().getInt("lunHuiCacheFlag1"), 1);
    // An ordinary unsaved change, to show that the last save stores more than the tower document.
    dc_->setGlobalBase("nick", eng::Value("Last"));
    dc_->shutdown();
    EXPECT_FALSE(dc_->isArchiveOpen());
    EXPECT_FALSE(dc_->getLunHuiCacheFlag());
    EXPECT_EQ(app_->engine().preferences().getInt("lunHuiCacheFlag1", -1), 0);
    auto rows = RawArchive(archivePath()).rows();
    // The whole row is compared: recorder and historytop go from 1 to 2, and the other fields keep
    // their defaults.
    EXPECT_EQ(rows["ZS_LunHui"],
              "{\"recorder\":2,\"historytop\":2,\"reset\":1,\"saodang\":1,\"refreshday\":1,"
              "\"endMark\":0}");
    EXPECT_NE(rows["G_Base"].find("\"nick\":\"Last\""), std::string::npos);
}

// A reset empties a cached document in place and leaves it ready to be filled by the caller.
TEST_F(DataCenterTest, ResetDocumentKeepsTheObjectAndHoldsOnlyItsArrayAndItsOwnKey) {
    ASSERT_TRUE(openArchive());
    zib::SaveDoc* bag = dc_->getCacheDoc("G_Bag");
    zib::SaveDoc* rebuilt = dc_->getResetDocument("G_Bag", "slots");
    EXPECT_EQ(rebuilt, bag) << "borrowed pointers to the document stay valid";
    // Besides the empty array the document gets a member named after its own key with the value 1.
    EXPECT_EQ(docText("G_Bag"), "{\"slots\":[],\"G_Bag\":1}");
    EXPECT_EQ(dc_->getDirtyMap().count("G_Bag"), 0u) << "the caller marks it once filled";

    ASSERT_NE(dc_->getResetDocument("G_IAPOrder", ""), nullptr);
    EXPECT_EQ(docText("G_IAPOrder"), "{\"G_IAPOrder\":1}");
    // A key that is not cached gives null, and the next line checks that asking did not create a
    // document for it.
    EXPECT_EQ(dc_->getResetDocument("G_Nothing", "slots"), nullptr);
    EXPECT_EQ(dc_->getCacheDoc("G_Nothing"), nullptr);
}

// Callers may keep a reference to a pooled text, so later additions must not move it.
TEST_F(DataCenterTest, PooledTextsAreStable) {
    ASSERT_TRUE(openArchive());
    const std::string& a = dc_->wrapDBKey("slots3");
    const std::string* where = &a;
    // A hundred further keys make the pool grow; storage that relocated its strings would show up
    // as a different address below.
    for (int i = 0; i < 100; ++i) dc_->wrapDBKey("k" + std::to_string(i));
    // The same text must give back the very object of the first call, not an equal copy.
    EXPECT_EQ(&dc_->wrapDBKey("slots3"), where);
    EXPECT_EQ(*where, "slots3");
}

}  // namespace
}  // namespace save_test

namespace save_test {
namespace {

// An archive stored without a key is taken over: its content stays, and the file is no longer
// readable as a plain database.
TEST_F(DataCenterTest, PlainArchiveOnDiskIsEncryptedAtItsFirstOpening) {
    std::filesystem::create_directories(DataCenter::getWritableDBPath());
    {
        RawArchive plain(archivePath(), /*keyed=*/false);
        ASSERT_TRUE(
            plain.exec("CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);"));
        ASSERT_TRUE(plain.put("G_Base", "{\"nick\":\"Plain\",\"money\":\"42\"}"));
    }
    // SQLite begins an unencrypted database with a fixed header of 16 bytes. Finding it here
    // proves that the file really starts out plain.
    ASSERT_EQ(readHead(archivePath(), 16), kPlainHeader);
    ASSERT_TRUE(openArchive());
    // The document is taken as stored, with its two fields; the missing ones are not filled in
    // from the defaults.
    EXPECT_EQ(docText("G_Base"), "{\"nick\":\"Plain\",\"money\":\"42\"}");
    dc_->closeDB();
    EXPECT_NE(readHead(archivePath(), 16), kPlainHeader);
    // Reading the row with the key shows that the file was converted, not replaced by a new one.
    EXPECT_EQ(RawArchive(archivePath()).rows().at("G_Base"),
              "{\"nick\":\"Plain\",\"money\":\"42\"}");
}

// Storage that fails under an archive: the save database goes through a
// file layer that can be made read-only or full. TearDown closes the store
// before the layer goes with the fixture.
class StorageFailureTest : public SaveTest {
protected:
    // Built with the fixture object, so it is in place before gtest runs SetUp and the test body.
    FailingVfs storage;
};

// A store that can be read but not written (a read-only file, a full disk)
// once opened as usual, and every later save of the game was lost.
TEST_F(StorageFailureTest, AnArchiveThatCannotBeWrittenIsNotEnteredAndKeepsItsData) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("money", eng::Value("777"));
    dc_->closeDB();
    const auto stored = RawArchive(archivePath()).rows();
    // The first pass is read-only with room left, the second writable but full, so each cause is
    // tested by itself.
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        storage.setReadOnly(readOnly);
        storage.setFull(!readOnly);
        // Emptied in each pass; otherwise the second would count the first one's line too.
        app_->clearLog();
        EXPECT_FALSE(openArchive());
        EXPECT_FALSE(dc_->isArchiveOpen());
        EXPECT_EQ(app_->countLog("cannot be written; not entered"), 1u);
        // Both limits are lifted before the rows are read back, and the next pass starts from
        // storage that works.
        storage.setReadOnly(false);
        storage.setFull(false);
        EXPECT_EQ(RawArchive(archivePath()).rows(), stored);
    }
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(docText("G_Base"), stored.at("G_Base"));
}

// Follows one failure in play from start to end: the change stays marked, the player is told a
// single time, and the save goes through when there is room.
TEST_F(StorageFailureTest, AFullDiskInPlayKeepsTheOldDocumentsTellsOnceAndSavesWhenRoomReturns) {
    int told = 0;
    // The callback refers to the local counter, so the listener must be removed before the body
    // ends; the last line does that.
    dc_->addListener(this, {.onStoreFailed = [&] { ++told; }});
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(told, 0);
    const auto stored = RawArchive(archivePath()).rows();

    storage.setFull(true);
    dc_->setGlobalBase("money", eng::Value("901"));
    EXPECT_FALSE(dc_->flush(false));
    dc_->setCharBase("cname", eng::Value("Hero"));
    EXPECT_FALSE(dc_->flush(false));
    EXPECT_EQ(told, 1) << "told once, not at every save";
    // Shows that the saves really tried to write and were refused by the layer, and did not fail
    // earlier for some other reason.
    EXPECT_GT(storage.refusedWrites(), 0);
    // The first failed save kept G_Base marked and the second added ZS_Base, so one good flush can
    // store both.
    EXPECT_EQ(dc_->getDirtyMap().size(), 2u);
    EXPECT_EQ(RawArchive(archivePath()).rows(), stored) << "the old documents are whole";

    storage.setFull(false);
    ASSERT_TRUE(dc_->flush(false));
    auto rows = RawArchive(archivePath()).rows();
    EXPECT_NE(rows["G_Base"].find("\"money\":\"901\""), std::string::npos);
    EXPECT_NE(rows["ZS_Base"].find("\"cname\":\"Hero\""), std::string::npos);

    // Once saves work again, the next failure is told anew.
    storage.setFull(true);
    dc_->setGlobalBase("money", eng::Value("902"));
    // The successful flush in between ended the first run of failures, so told rises from 1 to 2.
    EXPECT_FALSE(dc_->flush(false));
    EXPECT_EQ(told, 2);
    storage.setFull(false);
    dc_->removeListener(this);
}

// The last save of the process may fail; the store is closed all the same,
// so nothing is left to write after the libraries under it have gone.
TEST_F(StorageFailureTest, ShutdownClosesTheStoreEvenWhenItsLastSaveFails) {
    // The counterpart of closeDB, which keeps the archive open when its changes cannot be stored:
    // shutdown gives the change up, as there is no later try to keep it for.
    ASSERT_TRUE(openArchive());
    storage.setFull(true);
    dc_->setGlobalBase("money", eng::Value("903"));
    app_->clearLog();
    dc_->shutdown();
    EXPECT_FALSE(dc_->isArchiveOpen());
    EXPECT_EQ(zib::localStorageState(), zib::kStoreClosed);
    // The loss is not silent: one log line speaks of what was left behind.
    EXPECT_EQ(app_->countLog("leaving with"), 1u);
    storage.setFull(false);
    // Room is back before the file is read, and 903 is still absent: nothing wrote it later, after
    // the store had closed.
    EXPECT_EQ(RawArchive(archivePath()).rows()["G_Base"].find("903"), std::string::npos);
}

}  // namespace
}  // namespace save_test
