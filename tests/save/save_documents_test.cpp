// The writers of the save documents and the text form they are stored in.
#include <cmath>
#include <functional>
#include <limits>

#include "engine/input/event_hub.h"
#include "save/save_fixture.h"
#include "util/event_ui.h"

namespace save_test {
namespace {

using zib::DataCenter;

std::string textOf(const rapidjson::Value& v) {
    return zib::writeJsonText(v);
}

// The writer keeps six significant digits, so 1234567.0 becomes 1.23457e+06 and its last digit is
// lost. A count that must stay exact has to be stored as an integer or a text. NaN and the
// infinities have no JSON form and become 0, while negative zero keeps its sign.
TEST(SaveJsonText, NumbersAreWrittenAsPrintfG) {
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{60.0, "60"}, Case{2.5, "2.5"}, Case{123456.0, "123456"},
          Case{1234567.0, "1.23457e+06"}, Case{0.1234567, "0.123457"}, Case{1e-5, "1e-05"},
          Case{1e300, "1e+300"}, Case{-0.0, "-0"}, Case{static_cast<double>(0.1f), "0.1"},
          Case{std::nan(""), "0"}, Case{inf, "0"}, Case{-inf, "0"}}) {
        rapidjson::Document doc;
        doc.SetObject();
        doc.AddMember("v", c.value, doc.GetAllocator());
        EXPECT_EQ(textOf(doc), std::string("{\"v\":") + c.text + "}") << c.value;
    }
}

TEST(SaveJsonText, IntegersTextsAndOrderAreKept) {
    rapidjson::Document doc;
    doc.Parse(
        "{\"z\":9223372036854775807,\"a\":-9223372036854775808,\"u\":18446744073709551615,"
        "\"s\":\"a\\\"b\\\\c\\n\\u0001\\u4e2d\",\"n\":null,\"t\":true,\"l\":[1,2.50,{}]}");
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_EQ(
        textOf(doc),
        "{\"z\":9223372036854775807,\"a\":-9223372036854775808,\"u\":18446744073709551615,"
        "\"s\":\"a\\\"b\\\\c\\n\\u0001\xe4\xb8\xad\",\"n\":null,\"t\":true,\"l\":[1,2.5,{}]}");
}

// Refuses empty and cut-off text, valid JSON that is not an object, and an object followed by
// further characters. Each refusal must also give a reason.
TEST(SaveJsonText, OnlyObjectsParseAsDocuments) {
    for (const char* bad : {"", "{", "[1]", "5", "\"x\"", "{\"a\":1}x", "nan"}) {
        rapidjson::Document doc;
        std::string why;
        EXPECT_FALSE(zib::parseJsonObject(bad, &doc, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    rapidjson::Document doc;
    // The reason is optional and can be left out by callers that do not need it.
    EXPECT_TRUE(zib::parseJsonObject("{\"a\":[1]}", &doc));
}

using SaveDocumentsTest = SaveTest;

// Both helpers accept any value, so a caller need not check for an object first. jsonText answers
// "" for a missing member, a number and a non-object alike, so it cannot tell these apart.
TEST(SaveJsonText, MembersAreFoundOnlyInObjectsAndTextsOnlyAsTexts) {
    rapidjson::Document doc;
    ASSERT_TRUE(zib::parseJsonObject(R"({"a":1,"name":"x\u0000y","list":[1],"n":2})", &doc));
    ASSERT_NE(zib::jsonMember(doc, "a"), nullptr);
    EXPECT_EQ(zib::jsonMember(doc, "a")->GetInt(), 1);
    EXPECT_EQ(zib::jsonMember(doc, "missing"), nullptr);
    EXPECT_EQ(zib::jsonMember(doc["list"], "a"), nullptr) << "an array has no members";
    // The length is given because a plain literal would end at the NUL and compare as "x".
    EXPECT_EQ(zib::jsonText(doc, "name"), std::string("x\0y", 3)) << "kept whole";
    EXPECT_EQ(zib::jsonText(doc, "n"), "") << "a number is no text";
    EXPECT_EQ(zib::jsonText(doc, "missing"), "");
    EXPECT_EQ(zib::jsonText(doc["list"], "name"), "");
}

// Numbers, booleans and texts are written in their own JSON type, even when the member held
// another type before. Lists, maps and null values are refused and leave the document as it was.
TEST_F(SaveDocumentsTest, SetCacheFollowsTheValueType) {
    ASSERT_TRUE(openArchive());
    struct Case {
        const char* member;
        eng::Value value;
        // Empty: the document is unchanged.
        const char* fragment;
        bool added;
    };
    // The cases run in order on one document, so a later case sees the members added by earlier
    // ones. The comma closing the energy fragments keeps 99 from matching the start of a longer
    // number such as 990.
    const Case cases[] = {
        {"money", eng::Value("120"), "\"money\":\"120\"", false},
        {"energy", eng::Value(99), "\"energy\":99,", false},
        {"energy", eng::Value(2.5), "\"energy\":2.5,", false},
        {"energy", eng::Value(0.1f), "\"energy\":0.1,", false},
        {"energy", eng::Value(static_cast<long long>(1) << 40), "\"energy\":1099511627776,", false},
        {"EffectOn", eng::Value(true), "\"EffectOn\":true", false},
        {"money", eng::Value(eng::ValueVector{eng::Value(1)}), "", false},
        {"money", eng::Value(eng::ValueMap{{"a", eng::Value(1)}}), "", false},
        {"money", eng::Value(), "", false},
        {"PowerSavingOn", eng::Value(true), "\"PowerSavingOn\":true", true},
        {"fishingScore", eng::Value(12), "\"fishingScore\":12", true},
        {"trialLife", eng::Value(1.5), "\"trialLife\":1.5", true},
        {"title", eng::Value("x\"y"), "\"title\":\"x\\\"y\"", true},
        {"list", eng::Value(eng::ValueVector{}), "", true},
    };
    for (const Case& c : cases) {
        // Flushing first empties the dirty map, so the mark checked at the end of the round comes
        // from this one write.
        ASSERT_TRUE(dc_->flush(false));
        const std::string before = docText("G_Base");
        dc_->setGlobalBase(c.member, c.value);
        const std::string after = docText("G_Base");
        if (std::string(c.fragment).empty()) {
            EXPECT_EQ(after, before) << c.member;
        } else if (c.added) {
            // Compares the whole text: the closing brace is cut off and the new member put in its
            // place. This shows that a new member goes last and that nothing before it changed.
            EXPECT_EQ(after, before.substr(0, before.size() - 1) + "," + c.fragment + "}")
                << c.member;
        } else {
            EXPECT_NE(after.find(c.fragment), std::string::npos) << c.member << ": " << after;
        }
        EXPECT_EQ(dc_->getDirtyMap().count("G_Base"), 1u)
            << "marked even when nothing changed: " << c.member;
    }
    // A string member overwritten many times keeps one member of that name.
    for (int i = 0; i < 50; ++i) dc_->setGlobalBase("money", eng::Value(std::to_string(i)));
    zib::SaveDoc* base = dc_->getCacheDoc("G_Base");
    EXPECT_STREQ((*base)["money"].GetString(), "49");
    int count = 0;
    // Counts by walking the members, since a lookup by name stops at the first match and would
    // hide a duplicate.
    for (auto& m : base->GetObject()) count += std::string(m.name.GetString()) == "money";
    EXPECT_EQ(count, 1);

    // A document that is not loaded is not created by setCache, and no event
    // tells of a change that did not happen.
    dc_->setCache("G_Nothing", "x", eng::Value(1));
    // Asking for a document that is not loaded gives null and does not create it either.
    EXPECT_EQ(dc_->getCacheDoc("G_Nothing"), nullptr);
}

// Every setCache on a loaded document sends one event, carrying the value as it was passed in. The
// cases record what a listener hears and compare it in order.
TEST_F(SaveDocumentsTest, SetCacheTellsTheShellThroughAUIDataEvent) {
    ASSERT_TRUE(openArchive());
    struct Heard {
        int eventType;
        int dataType;
        eng::Value value;
        std::string money;  // "money" of G_Base as the listener saw it
    };
    std::vector<Heard> heard;
    int owner = 0;
    // The address of owner is the key for removing the listener again. The callback refers to
    // local variables of this test, so it must be removed before they go out of scope.
    app_->engine().eventHub().addCustom(
        zib::EventUI::EVENT_NAME,
        [&](eng::EventCustom* e) {
            auto* ui = dynamic_cast<zib::EventUI*>(e);
            // A failed ASSERT here leaves just the callback; the size check after the calls then
            // catches the event that was not recorded.
            ASSERT_NE(ui, nullptr);
            zib::SaveDoc* base = dc_->getCacheDoc("G_Base");
            // Reads the document inside the callback, which is the one way to see whether the
            // change was made before or after the event.
            heard.push_back({ui->getEventType(), ui->getDataType(), ui->getValue(),
                             (*base)["money"].IsString() ? (*base)["money"].GetString() : ""});
        },
        &owner);

    struct Case {
        const char* doc;
        const char* member;
        eng::Value value;
        int dataType;
    };
    // The data type follows the member name and not the document: money gives 101 in G_Base and in
    // ZS_LunHui, and gold gives -1. The list passed for nick is a value that setCache cannot
    // store, yet its event is still sent.
    const Case cases[] = {
        {"G_Base", "money", eng::Value("120"), 101},
        {"G_Base", "energy", eng::Value(140), 101},
        {"G_Base", "cash", eng::Value("3"), 101},
        {"G_Base", "gold", eng::Value(5), -1},
        {"G_Base", "nick", eng::Value(eng::ValueVector{}), -1},
        {"ZS_LunHui", "money", eng::Value(1), 101},
    };
    for (const Case& c : cases) dc_->setCache(c.doc, c.member, c.value);
    dc_->setCache("G_Nothing", "money", eng::Value(1));
    app_->engine().eventHub().removeCustom(zib::EventUI::EVENT_NAME, &owner);
    // Sent after the listener is gone, so it must add nothing to the record.
    dc_->setGlobalBase("money", eng::Value("1"));

    // An exact count proves that neither the unloaded document nor the write after the removal was
    // heard. It has to be an ASSERT, because the loop uses the same index for both lists.
    ASSERT_EQ(heard.size(), std::size(cases));
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].eventType, zib::EventUI::DATA) << cases[i].member;
        EXPECT_EQ(heard[i].dataType, cases[i].dataType) << cases[i].member;
        EXPECT_EQ(heard[i].value, cases[i].value) << cases[i].member;
    }
    EXPECT_EQ(heard[0].money, "120") << "the listener hears the event after the document changed";
}

// A bare nan or inf in the stored text would make the whole document unreadable at the next
// opening, not just the one member.
TEST_F(SaveDocumentsTest, NonFiniteNumbersNeverBreakAStoredDocument) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalBase("trialLife", eng::Value(std::nan("")));
    dc_->setCharBase("speed", eng::Value(std::numeric_limits<double>::infinity()));
    dc_->closeDB();
    app_->clearLog();
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(checkDbReports(), 0u);
    // The stored text is 0 without a fraction, so it is read back as an integer and GetInt is
    // allowed.
    EXPECT_EQ((*dc_->getCacheDoc("G_Base"))["trialLife"].GetInt(), 0);
    EXPECT_EQ((*dc_->getCharCacheDoc("Base"))["speed"].GetInt(), 0);
}

// The number in each member name is the slot index, so leaving out empty slots loses no position:
// skills {0, 2001, 0} give just "skill1". Skill 0 and an empty optional both count as an empty
// slot, and "init" is written only when the flag is set.
TEST_F(SaveDocumentsTest, EquipDataHoldsOnlyFilledSkillAndGemSlots) {
    ASSERT_TRUE(openArchive());
    zib::SaveDoc* doc = dc_->getCacheDoc("G_Bag_Equip");
    zib::EquipDataRecord data;
    data.skills = {0, 2001, 0};
    data.gems = {std::nullopt, zib::SetGemRecord{300001, 3, 40}, std::nullopt};
    EXPECT_EQ(textOf(dc_->makeEquipData(data, *doc)),
              "{\"skill1\":\"2001\",\"diamond1\":\"300001|3|40\"}");
    data.initialised = true;
    data.skills = {2002, 0, 2003};
    data.gems = {zib::SetGemRecord{300002, 1, 0}};
    EXPECT_EQ(textOf(dc_->makeEquipData(data, *doc)),
              "{\"skill0\":\"2002\",\"skill2\":\"2003\",\"diamond0\":\"300002|1|0\",\"init\":1}");
    // A record with nothing filled still gives an object, not null.
    EXPECT_EQ(textOf(dc_->makeEquipData(zib::EquipDataRecord{}, *doc)), "{}");
}

// The first argument picks the document: 0 is G_Bag, 1 is G_Bag_Equip and 2 is G_Bag_Diamond. The
// list given replaces the slots, and equipData or diamondData appears just for items that carry
// such a record.
TEST_F(SaveDocumentsTest, BagDocumentsAreRebuiltFromTheirFilledSlots) {
    ASSERT_TRUE(openArchive());
    zib::BagItemRecord sword{100001, 1, zib::EquipDataRecord{{0, 2001}, {}, true}, std::nullopt};
    zib::BagItemRecord gem{300001, 2, std::nullopt, zib::GemDataRecord{3, 40}};
    zib::BagItemRecord potion{200001, 25, std::nullopt, std::nullopt};
    dc_->writeBagDocument(1, {sword});
    dc_->writeBagDocument(2, {gem});
    // Two slots with the same item stay two entries of 25; the writer does not merge them into 50.
    dc_->writeBagDocument(0, {potion, potion});
    dc_->writeBagDocument(7, {potion});  // no such bag
    EXPECT_EQ(
        docText("G_Bag_Equip"),
        "{\"slots\":[{\"id\":100001,\"num\":1,\"equipData\":{\"skill1\":\"2001\",\"init\":1}}],"
        "\"G_Bag_Equip\":1}");
    EXPECT_EQ(docText("G_Bag_Diamond"),
              "{\"slots\":[{\"id\":300001,\"num\":2,\"diamondData\":{\"level\":3,\"exp\":40}}],\"G_"
              "Bag_Diamond\":1}");
    EXPECT_EQ(docText("G_Bag"),
              "{\"slots\":[{\"id\":200001,\"num\":25},{\"id\":200001,\"num\":25}],\"G_Bag\":1}");
    for (const char* key : {"G_Bag", "G_Bag_Equip", "G_Bag_Diamond"})
        EXPECT_TRUE(dc_->getDirtyMap().at(key)) << key;

    // With "all" every bag but the special-item bag is rewritten; that one
    // only when its own flag is set.
    struct Case {
        int type;
        bool dirty;
        bool all;
        bool rewrite;
    };
    // Type 4 is the exception: with "all" set and its own flag clear it is left alone. Without
    // "all", the flag alone decides for each type listed.
    for (const Case& c :
         {Case{0, false, true, true}, Case{3, false, true, true}, Case{4, false, true, false},
          Case{4, true, false, true}, Case{1, false, false, false}, Case{2, true, false, true}}) {
        EXPECT_EQ(DataCenter::shouldRewriteBag(c.type, c.dirty, c.all), c.rewrite)
            << c.type << " " << c.dirty << " " << c.all;
    }
    // The flag is shared by the whole process. It is raised here to show that updateCharBagSlots
    // lowers it even when called with false.
    zib::GameContext::isWaitingFlush_ = true;
    dc_->updateCharBagSlots(false);
    EXPECT_FALSE(zib::GameContext::isWaitingFlush_);
}

// Position carries the meaning in both documents, so empty slots are written and not skipped.
TEST_F(SaveDocumentsTest, WornEquipmentAndMagicBarAreRebuiltWhole) {
    ASSERT_TRUE(openArchive());
    std::vector<zib::EquipSlotRecord> slots(6);
    slots[0].level = 3;
    slots[0].item =
        zib::BagItemRecord{100001, 1, zib::EquipDataRecord{{2001}, {}, false}, std::nullopt};
    // A slot has a level of its own that does not depend on an item: slot 5 keeps level 2 while
    // empty, and untouched slots get level 1.
    slots[5].level = 2;
    dc_->updateCharEquipSlots(slots);
    EXPECT_EQ(
        docText("ZS_Equip"),
        "{\"slots\":[{\"level\":3,\"id\":100001,\"equipData\":{\"skill0\":\"2001\"}},{\"level\":1},"
        "{\"level\":1},{\"level\":1},{\"level\":1},{\"level\":2}],\"ZS_Equip\":1}");

    // An entry whose count is 0 is written like an empty slot, so 400101 leaves {} in third place
    // and its id is dropped.
    dc_->updateCharMagicSlots({zib::MagicSlotRecord{400001, 3}, std::nullopt,
                               zib::MagicSlotRecord{400101, 0}, std::nullopt});
    EXPECT_EQ(docText("ZS_Magic"),
              "{\"slots\":[{\"id\":400001,\"num\":3},{},{},{}],\"ZS_Magic\":1}");
    EXPECT_TRUE(dc_->getDirtyMap().at("ZS_Equip"));
    EXPECT_TRUE(dc_->getDirtyMap().at("ZS_Magic"));
}

// Each writer, applied to a new archive, gives this text of its document.
TEST_F(SaveDocumentsTest, WritersKeepTheStoredShape) {
    // The expected text is compared character by character, so a changed member name, order or
    // number type fails here. Such a change would also alter what existing archives are read
    // against.
    struct Case {
        const char* name;
        std::function<void(DataCenter&)> write;
        const char* key;
        const char* text;
    };
    // Fields left unset are written too: discoverChapterId appears as 0 in the expected text.
    zib::PetSlotRecord pet;
    pet.id = 500101;
    pet.state = 1;
    pet.level = 3;
    pet.tempId = 500101;
    pet.grow = 1.25;
    pet.atk = 10;
    pet.def = 5;
    pet.maxHp = 100;
    pet.crit = 2;
    pet.fightPos = 1;
    pet.petTalents = {{1, 5}};
    zib::BaguaPieceRecord piece;
    piece.id = 600101;
    // A piece has six properties; a free one is written as "0|0|0", not as an empty text.
    piece.props = {"1|20|4", "3|50|4", "0|0|0", "0|0|0", "0|0|0", "0|0|0"};

    const std::vector<Case> cases = {
        {"first buys once each",
         [](DataCenter& d) {
             // Buying item 4 again adds nothing, and the list keeps the order of the first
             // purchases.
             d.recordBuyStoreItem(4);
             d.recordBuyStoreItem(4);
             d.recordBuyStoreItem(13);
         },
         "G_Shop", "{\"firstBuy\":[4,13]}"},
        {"achievements updated and appended",
         [](DataCenter& d) {
             // The second call names achievement 1 alone: its entry changes in place from value 5
             // to 7, and achievement 2 stays. An empty map clears nothing. The third number of a
             // record, 10 for achievement 1, does not reach the document.
             d.setAchieve({{1, {1, 5, 10, 0}}, {2, {2, 3, 3, 1}}});
             d.setAchieve({{1, {1, 7, 10, 1}}});
             d.setAchieve({});
         },
         "G_Achieve",
         "{\"achieveRecords\":[{\"id\":1,\"value\":7,\"reward\":1},{\"id\":2,\"value\":3,"
         "\"reward\":1}]}"},
        {"guides",
         [](DataCenter& d) {
             // The second call for 600 overwrites value and param in the same entry. For 601 both
             // are 0 and an entry is written all the same, so being recorded differs from having a
             // value.
             d.setGuide(600, 1, 2);
             d.setGuide(600, 3, 4);
             d.setGuide(601, 0, 0);
         },
         "G_Guide",
         "{\"guideRecords\":[{\"id\":600,\"value\":3,\"param\":4},{\"id\":601,\"value\":0,"
         "\"param\":0}],\"endMark\":0}"},
        {"plots", [](DataCenter& d) { d.setPlot(5, 1, 0); }, "G_Plot",
         "{\"plotRecords\":[{\"id\":5,\"value\":1,\"param\":0}],\"endMark\":0}"},
        {"scenes entered",
         [](DataCenter& d) {
             // A scene is listed once however often it is entered.
             d.setGlobalSceneFirstEnter(3);
             d.setGlobalSceneFirstEnter(3);
             d.setGlobalSceneFirstEnter(4);
         },
         "G_SceneFirstEnter", "{\"records\":[{\"sceneId\":3},{\"sceneId\":4}]}"},
        {"chivalry quests",
         [](DataCenter& d) {
             // The reward list is stored as three flags, so {1, 2, 3} becomes "1|1|1" and an empty
             // list "0|0|0". The second record for quest 7 replaces the first one.
             d.updateJusticeDBRecord(zib::JusticeRecord{7, 2, {1, 3}});
             d.updateJusticeDBRecord(zib::JusticeRecord{7, 3, {1, 2, 3}});
             d.updateJusticeDBRecord(zib::JusticeRecord{8, 1, {}});
         },
         "G_Justice",
         "{\"records\":[{\"id\":7,\"level\":3,\"rewards\":\"1|1|1\"},{\"id\":8,\"level\":1,"
         "\"rewards\":\"0|0|0\"}]}"},
        {"reward scenes",
         [](DataCenter& d) {
             d.setRewardScene(11);
             d.setRewardScene(11);
         },
         "G_RewardScene", "{\"rewardScenes\":[{\"sceneId\":11}],\"endMark\":0}"},
        {"open chapters", [](DataCenter& d) { d.setOpenChapter(2); }, "G_OpenChapter",
         "{\"openChapters\":[{\"chapterId\":2}],\"endMark\":0}"},
        {"pets, and an empty pet map keeps them",
         [pet](DataCenter& d) {
             // The empty map must not be taken as "no pets left", or this second call would wipe
             // the stored slots.
             d.updateCharPetSlots({{pet.id, pet}});
             d.updateCharPetSlots({});
         },
         "G_Pet",
         "{\"slots\":[{\"id\":500101,\"state\":1,\"level\":3,\"tempId\":500101,\"grow\":1.25,"
         "\"atk\":10,\"def\":5,"
         "\"maxHp\":100,\"crit\":2,\"fightPos\":1,\"discoverChapterId\":0,\"petTalents\":[{"
         "\"type\":1,\"value\":5}]}]}"},
        {"expeditions skip empty entries",
         [](DataCenter& d) {
             // Expeditions share G_Pet with the pet slots but have a member of their own, so slots
             // stays as it was. The boolean is stored as 1, and each pet id becomes an object of
             // its own.
             d.updatePetDiscover({{1, zib::PetDiscoverRecord{1, 1767225600, 0, true, {500101}}},
                                  {2, std::nullopt}});
         },
         "G_Pet",
         "{\"slots\":[],\"discoverMap\":[{\"chapterId\":1,\"discoverTime\":1767225600,\"result\":0,"
         "\"isDiscovering\":1,\"discoverPetList\":[{\"petId\":500101}]}]}"},
        {"chapter rewards", [](DataCenter& d) { d.setGlobalChapterReward("1_1"); }, "G_ChapterInfo",
         "{\"chRewards\":[{\"id\":\"1_1\"}]}"},
        {"mystery shop refresh, then one offer bought",
         [](DataCenter& d) {
             // Two overloads work together: a time with a list sets the offers and the refresh
             // time, while an id with a number changes the buy mark of that one offer. The second
             // call leaves the time alone.
             d.updateMysteryShopInfo(1767225600u, {{200001, 0}, {200005, 0}});
             d.updateMysteryShopInfo(200005, 1);
         },
         "MysteryShop",
         "{\"mysteryShopItems\":[{\"id\":200001,\"buy\":0},{\"id\":200005,\"buy\":1}],"
         "\"MysteryShop\":1,"
         "\"time\":1767225600}"},
        {"bagua bag skips empty slots",
         [piece](DataCenter& d) {
             // Only the empty optional is skipped. A piece that is present with id 0 is still
             // written, with six "0|0|0" properties, so skipped slots close up and the stored
             // index is not the bag position.
             d.updateBaguaBag({piece, std::nullopt, zib::BaguaPieceRecord{}});
         },
         "G_Bagua",
         "{\"slots\":[{\"id\":600101,\"prop1\":\"1|20|4\",\"prop2\":\"3|50|4\",\"prop3\":\"0|0|0\","
         "\"prop4\":"
         "\"0|0|0\",\"prop5\":\"0|0|0\",\"prop6\":\"0|0|0\"},{\"id\":0,\"prop1\":\"0|0|0\","
         "\"prop2\":\"0|0|0\","
         "\"prop3\":\"0|0|0\",\"prop4\":\"0|0|0\",\"prop5\":\"0|0|0\",\"prop6\":\"0|0|0\"}],\"G_"
         "Bagua\":1}"},
        {"fishing rods and baits",
         [](DataCenter& d) {
             // Rods go into a list and baits into baitsMap; the older-looking baits member stays
             // an empty list.
             d.updateCharFishingRod({{1, {1, 1001}}});
             d.updateCharBaitData({{1001, {1001, 3}}});
         },
         "Fishing",
         "{\"fishingRods\":[{\"id\":1,\"tempId\":1001}],\"baits\":[],\"baitsMap\":[{\"tempId\":"
         "1001,\"num\":3}]}"},
        {"month card", [](DataCenter& d) { d.updateGlobalCardGift("valid", 1); }, "G_CardGift",
         "{\"valid\":1,\"count\":0,\"time\":0}"},
        {"advert gifts", [](DataCenter& d) { d.updateGlobalADGift("revivecount", 2); }, "G_AdGift",
         "{\"awardcount\":0,\"refreshdayofaward\":0,\"revivecount\":2,\"refreshdayofrevive\":0}"},
        {"award records",
         [](DataCenter& d) { d.updateGlobalAwardRec("consume", eng::Value("30")); }, "G_AwardRec",
         "{\"consume\":\"30\",\"grow\":\"0\",\"other\":\"0\"}"},
        {"magic weapons",
         [](DataCenter& d) {
             // The second call replaces the whole record of weapon 3. Records are an object keyed
             // by the id as text, whereas the pieces are a plain list, and each position has a
             // member of its own such as pos0.
             d.updateMagicWeaponItem(3, zib::MagicWeaponRecord{1, 0, 4, 0});
             d.updateMagicWeaponItem(3, zib::MagicWeaponRecord{2, 10, 4, 100});
             d.setMagicWeaponPos(0, 3);
             d.addMagicWeaponPiece(410001);
         },
         "MagicWeapon",
         "{\"records\":{\"3\":{\"level\":2,\"exp\":10,\"color\":4,\"time\":100}},\"pos0\":3,"
         "\"items\":[410001]}"},
        {"trial times",
         [](DataCenter& d) {
             // Level 91 keeps one entry, which changes from 70.5 to 65. A whole number loses its
             // fraction in the text, while 80.25 keeps it.
             d.setTrialData(91, 70.5);
             d.setTrialData(91, 65);
             d.setTrialData(92, 80.25);
         },
         "G_TrialRec",
         "{\"trialRecord\":[{\"trialLevel\":91,\"trialTime\":65},{\"trialLevel\":92,\"trialTime\":"
         "80.25}],\"endMark\":0}"},
        {"skills learned and equipped",
         [](DataCenter& d) {
             // Skill 10015 is raised in place and 10000 is appended. Skill 10023 is listed ahead
             // of it without a setCharSkill call, so it was there before.
             d.setCharSkill(10015, 2);
             d.setCharSkill(10000, 1);
             // Equipping position 0 twice leaves the later skill, 10000; the position is the key
             // of equipSkills, so there can be one skill for each.
             d.equipCharSkill(0, 10015);
             d.equipCharSkill(0, 10000);
             d.equipCharSkill(2, 10023);
         },
         "ZS_Skill",
         "{\"skills\":[{\"id\":10015,\"lv\":2},{\"id\":10023,\"lv\":1},{\"id\":10000,\"lv\":1}],"
         "\"equipSkills\":{\"0\":10000,\"2\":10023}}"},
        {"tower counter",
         [](DataCenter& d) {
             // Each call touches its own member: the recorder ends at 2, and historytop keeps its
             // 5 through the two calls that follow.
             d.updateCharLunHui("historytop", 5);
             d.updateLunHuiRecorder();
             d.updateCharLunHui("reset", 0);
         },
         "ZS_LunHui",
         "{\"recorder\":2,\"historytop\":5,\"reset\":0,\"saodang\":1,\"refreshday\":1,\"endMark\":"
         "0}"},
        {"NPC buffs keep real ids",
         [](DataCenter& d) {
             // Id 0 stands for no buff and is dropped.
             d.updateCharNpcBuff({{0, 5}, {3001, 1767225600}});
         },
         "ZS_NpcBuffs", "{\"buffs\":[{\"id\":3001,\"time\":1767225600}]}"},
    };
    // Each case checks the cached text, closes, reopens and checks again, which covers the writer
    // and the reading back in one pass. Cases depend on a new archive, since several of them write
    // the same document.
    for (const Case& c : cases) {
        ASSERT_TRUE(openArchive()) << c.name;
        c.write(*dc_);
        EXPECT_EQ(docText(c.key), c.text) << c.name;
        // The count is tested before at(), which would throw for a document that has no entry.
        EXPECT_TRUE(dc_->getDirtyMap().count(c.key) && dc_->getDirtyMap().at(c.key)) << c.name;
        // Stored as written, and read back the same.
        dc_->closeDB();
        ASSERT_TRUE(openArchive()) << c.name;
        EXPECT_EQ(docText(c.key), c.text) << c.name;
        // Deletes the archive so that the next case does not find this one's records.
        ASSERT_TRUE(dc_->deleteDB(1));
    }
}

// One entry per level: firstEnter is true when the entry is made and false from the next write on.
// The latest result replaces the older one even when it is worse, as grade 3 with 900 points gives
// way to grade 2 with 800. Keeping a best result is therefore up to the caller.
TEST_F(SaveDocumentsTest, LevelRecordIsFirstEnteredOnce) {
    ASSERT_TRUE(openArchive());
    dc_->setGlobalLevelRecord(11004, 3, 900, 45.5);
    EXPECT_EQ(docText("G_LevelRecord"),
              "{\"records\":[{\"id\":11004,\"grade\":3,\"score\":900,\"time\":45.5,\"firstEnter\":"
              "true}]}");
    dc_->setGlobalLevelRecord(11004, 2, 800, 50.0);
    EXPECT_EQ(docText("G_LevelRecord"),
              "{\"records\":[{\"id\":11004,\"grade\":2,\"score\":800,\"time\":50,\"firstEnter\":"
              "false}]}");
}

// The writer returns 1 when a record is created or changed and 0 when the value was already there.
// Unlike setCache, it leaves the document unmarked in the second case.
TEST_F(SaveDocumentsTest, SimpleRecordsReportWhetherTheyChanged) {
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(dc_->updateSimpleRecord("dailyRecords", "gotNum", 1), 1);
    EXPECT_EQ(docText("Simples"), "{\"dailyRecords\":{\"gotNum\":1}}");
    ASSERT_TRUE(dc_->flush(false));
    EXPECT_EQ(dc_->updateSimpleRecord("dailyRecords", "gotNum", 1), 0);
    EXPECT_TRUE(dc_->getDirtyMap().empty()) << "an unchanged record leaves the document unmarked";
    EXPECT_EQ(dc_->updateSimpleRecord("dailyRecords", "gotNum", 2), 1);
    EXPECT_EQ(dc_->updateSimpleRecord("FishingRecord", "isSendFishingRod", 1), 1);
    EXPECT_EQ(docText("Simples"),
              "{\"dailyRecords\":{\"gotNum\":2},\"FishingRecord\":{\"isSendFishingRod\":1}}");
    EXPECT_EQ(dc_->getSimpleRecord("dailyRecords", "gotNum"), 2);
    // A missing record and a missing group both read as 0, so a stored 0 cannot be told from one
    // that was never written.
    EXPECT_EQ(dc_->getSimpleRecord("dailyRecords", "gotTime"), 0);
    EXPECT_EQ(dc_->getSimpleRecord("tdRecords", "x"), 0);
}

// Reads the archive file directly while it is still open, so the checks see what is stored and not
// what is cached.
TEST_F(SaveDocumentsTest, PurchaseRecordAndOrdersReachTheFileAtOnce) {
    ASSERT_TRUE(openArchive());
    dc_->updateGlobalConsumeRec("iaprec", eng::Value("1,2"));
    EXPECT_NE(RawArchive(archivePath()).rows()["G_ConsumeRec"].find("\"iaprec\":\"1,2\""),
              std::string::npos);
    // The entry for the document exists but is false: the write has already been stored and
    // nothing is left to flush.
    EXPECT_FALSE(dc_->getDirtyMap().at("G_ConsumeRec"));

    // Another member of the same document takes the ordinary way: it is marked dirty, and the file
    // still shows the old 0 until a flush.
    dc_->updateGlobalConsumeRec("cashaddrec", eng::Value(6));
    EXPECT_TRUE(dc_->getDirtyMap().at("G_ConsumeRec"));
    EXPECT_NE(RawArchive(archivePath()).rows()["G_ConsumeRec"].find("\"cashaddrec\":0"),
              std::string::npos);

    // The quote in the first pay code has to be escaped to keep the document readable, and an
    // empty code is stored as an empty text.
    dc_->updateGlobalIAPOrder({{"o1", "4", "p\"1"}, {"o2", "13", ""}});
    const std::string orders =
        "{\"orders\":[{\"orderNO\":\"o1\",\"shopID\":\"4\",\"payCode\":\"p\\\"1\"},{\"orderNO\":"
        "\"o2\",\"shopID\":"
        "\"13\",\"payCode\":\"\"}],\"G_IAPOrder\":1}";
    EXPECT_EQ(RawArchive(archivePath()).rows()["G_IAPOrder"], orders);
    // Orders leave no entry in the dirty map at all, unlike the purchase record above, whose entry
    // is present and false.
    EXPECT_EQ(dc_->getDirtyMap().count("G_IAPOrder"), 0u);
}

// The first call fixes uid and installTime for good; a later call changes only the channel and the
// version.
TEST_F(SaveDocumentsTest, BillsAreCreatedOnceThenOnlyUpdated) {
    ASSERT_TRUE(openArchive());
    dc_->initHeroBills("dev1", "ch1", 10);
    EXPECT_EQ(docText("Bills"),
              "{\"uid\":\"dev1\",\"channel\":\"ch1\",\"version\":10,\"installTime\":1767225600,"
              "\"bills\":[],"
              "\"endMark\":0}");
    EXPECT_TRUE(dc_->getDirtyMap().at("Bills"));
    dc_->closeDB();
    // Moves the clock so that a document created anew would show 1767225700 as its install time.
    app_->clock().advance(100);
    ASSERT_TRUE(openArchive());
    EXPECT_EQ(dc_->getCacheDoc("Bills"), nullptr) << "no opening step loads the bills";
    // The bills are not in the cache at this point, so this call has to find the stored ones;
    // creating them again would replace dev1 with dev2.
    dc_->initHeroBills("dev2", "ch2", 11);
    EXPECT_EQ(docText("Bills"),
              "{\"uid\":\"dev1\",\"channel\":\"ch2\",\"version\":11,\"installTime\":1767225600,"
              "\"bills\":[],"
              "\"endMark\":0}");
    // Creating the bills marked them dirty, but updating them leaves no mark.
    EXPECT_EQ(dc_->getDirtyMap().count("Bills"), 0u);
}

// Without a selected hero these documents are not loaded. The writers must then return quietly:
// creating an empty document and flushing it later could overwrite stored data.
TEST_F(SaveDocumentsTest, WritersOfDocumentsNotLoadedDoNothing) {
    ASSERT_TRUE(dc_->initDB(1, false));  // no hero selected yet
    dc_->updateMailLevels(1004);
    dc_->updateMailData({zib::MailRecord{}});
    EXPECT_EQ(dc_->getCacheDoc("G_Mail"), nullptr);
    dc_->setCharSkill(10015, 2);
    dc_->updateCharMagicSlots({std::nullopt});
    dc_->writeBagDocument(0, {});
    EXPECT_EQ(dc_->getCacheDoc("ZS_Skill"), nullptr);
    EXPECT_EQ(dc_->getCacheDoc("G_Bag"), nullptr);
    // No mark may remain either, so a following flush has nothing to write for them.
    EXPECT_TRUE(dc_->getDirtyMap().empty());
}

// The second argument is the title, which names the member: 2 refills slots2, and slots1 keeps its
// eight entries.
TEST_F(SaveDocumentsTest, WornBaguaTitleIsRefilledAndOthersKept) {
    ASSERT_TRUE(openArchive());
    zib::BaguaPieceRecord piece;
    piece.id = 600101;
    piece.props[0] = "1|20|4";
    dc_->updateCharBagua({piece, std::nullopt}, 2);
    zib::SaveDoc* bagua = dc_->getCacheDoc("Bagua");
    ASSERT_TRUE((*bagua)["slots2"].IsArray());
    // The array takes its length from the list passed, here 2. An empty slot is written as a piece
    // with id 0 because the index is the position worn; the bagua bag skips such slots instead.
    ASSERT_EQ((*bagua)["slots2"].Size(), 2u);
    EXPECT_EQ((*bagua)["slots2"][0]["id"].GetInt(), 600101);
    EXPECT_STREQ((*bagua)["slots2"][0]["prop1"].GetString(), "1|20|4");
    EXPECT_EQ((*bagua)["slots2"][1]["id"].GetInt(), 0);
    EXPECT_STREQ((*bagua)["slots2"][1]["prop6"].GetString(), "0|0|0");
    EXPECT_EQ((*bagua)["slots1"].Size(), 8u);
    EXPECT_TRUE(dc_->getDirtyMap().at("Bagua"));
}

}  // namespace
}  // namespace save_test

namespace save_test {
namespace {

// Texts are read up to the first character that is no digit, after leading blanks and a sign:
// "12ab" gives 12 and "ab" gives 0. A text too large for an int stops at 2147483647 instead of
// wrapping, and 2.9 is cut to 2. Booleans, lists and missing members give 0, so the result alone
// does not show whether a number was stored.
TEST(SaveNumbers, DigitStringsAndNumbersReadAlike) {
    rapidjson::Document doc;
    doc.Parse(
        "{\"a\":\"5000\",\"b\":12,\"c\":\" "
        "7\",\"d\":\"12ab\",\"e\":\"ab\",\"f\":2.9,\"g\":true,\"h\":\"-3\","
        "\"i\":\"99999999999\",\"j\":\"\",\"k\":[1]}");
    ASSERT_TRUE(doc.IsObject());
    struct Case {
        const char* name;
        int value;
    };
    for (const Case& c : {Case{"a", 5000}, Case{"b", 12}, Case{"c", 7}, Case{"d", 12}, Case{"e", 0},
                          Case{"f", 2}, Case{"g", 0}, Case{"h", -3}, Case{"i", 2147483647},
                          Case{"j", 0}, Case{"k", 0}, Case{"missing", 0}}) {
        EXPECT_EQ(zib::DataCenter::getSaveInt(doc, c.name), c.value) << c.name;
    }
}

}  // namespace
}  // namespace save_test
