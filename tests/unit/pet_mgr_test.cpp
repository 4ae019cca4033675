// The pet manager in an open archive: making pets from their templates on
// scripted draws, levels, the shop, decomposition, the formation, the
// expeditions on the server clock, and the round trip through "G_Pet".
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "buff_tables.h"
#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "gui/action_caster.h"
#include "hero/hero_fixture.h"
#include "items/bag_mgr.h"
#include "items/slot_list.h"
#include "platform/net_time.h"
#include "save/data_center.h"
#include "unit/pet_mgr.h"
#include "util/utils.h"

namespace unit_test {
namespace {

using zib::PetMgr;
using zib::PetSlot;
using zib::PetTalent;

// 590001 colour 3, talents drawn; 590002 colour 1, talents "0|3"; 590003
// colour 5 of fixed talents "2"; the fishing pet 500232 takes its numbers
// as they are.
void loadPetTables() {
    // SetUp calls this before each test, but the resource manager outlives them, so the tables go
    // in once for the process.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    zib::ResourceManager& store = zib::ResourceManager::instance();
    // The templates differ only in id, colour, talents and growth (and the texts made from the
    // id), so a test can count on atk 100, def 50, hp 1000 and crit 10 in each. levelUp is the
    // price of a level: 500 gold and 20 souls.
    auto pet = [](int id, int color, const char* custom, float growth) {
        return eng::Value(eng::ValueMap{{"id", id},
                                        {"name", "Pet " + std::to_string(id)},
                                        {"avatar", "pet_bali"},
                                        {"icon", std::to_string(id)},
                                        {"dec", "a pet"},
                                        {"levelUp", "500|20"},
                                        {"atk", 100},
                                        {"def", 50},
                                        {"hp", 1000},
                                        {"crit", 10},
                                        {"growth", growth},
                                        {"color", color},
                                        {"custom", custom},
                                        {"atkAdd", 5},
                                        {"defAdd", 3},
                                        {"hpAdd", 40},
                                        {"critAdd", 1}});
    };
    store.loadTempData("PetData.plist", eng::ValueMap{{"590001", pet(590001, 3, "-1", 1.0f)},
                                                      {"590002", pet(590002, 1, "0|3", 0.5f)},
                                                      {"590003", pet(590003, 5, "2", 0.3f)},
                                                      {"500232", pet(500232, 5, "0|3", 1.5f)}});
    // Each entry asks for one currency: 1 takes 50 souls, 2 takes 3000 gold, 3 takes 300 diamonds.
    // Entry 4 costs a mere 10 gold, so that its refusal comes from the condition of 9999 and not
    // from the price.
    auto buy = [](int id, int condition, int ghost, int gold, int diamond) {
        return eng::Value(eng::ValueMap{{"id", id},
                                        {"condition", condition},
                                        {"item", 200302},
                                        {"ghost", ghost},
                                        {"gold", gold},
                                        {"diamond", diamond}});
    };
    store.loadTempData("PetBuyData.plist", eng::ValueMap{{"1", buy(1, 0, 50, 0, 0)},
                                                         {"2", buy(2, 0, 0, 3000, 0)},
                                                         {"3", buy(3, 0, 0, 0, 300)},
                                                         {"4", buy(4, 9999, 0, 10, 0)}});
    store.loadTempData(
        "DiscoverData.plist",
        eng::ValueMap{{"1", eng::Value(eng::ValueMap{{"id", 1}, {"timeReq", 3600}})}});
}

// The raw draw that makes the engine's intIn(lo, hi) answer r.
uint32_t rawFor(int64_t lo, int64_t hi, int64_t r) {
    // The 32-bit range is cut into n equal buckets, and the answer is the first raw value of the
    // bucket for r. For rawFor(80, 120, 100) n is 41, a bucket is 104755299 wide and the value is
    // 20 x 104755299 = 2095105980. hi must not be below lo, or n can be 0 and the division fails;
    // r must lie between them.
    const uint64_t n = static_cast<uint64_t>(hi - lo + 1);
    const uint64_t bucket = 0xFFFFFFFFull / n;
    return static_cast<uint32_t>(static_cast<uint64_t>(r - lo) * bucket);
}

// Opens an archive for each test, with the tables loaded beforehand so that pets find their
// templates, and with the server clock unknown until a test sets it.
class PetArchive : public hero_test::HeroTest {
protected:
    void SetUp() override {
        loadBuffTables();
        loadPetTables();
        HeroTest::SetUp();
        ASSERT_TRUE(openArchive());
        // serverTime is static and would carry over from the test before. It is set to 0, meaning
        // unknown, here and again in TearDown, so that no test leaves its clock to the next.
        zib::NetTime::serverTime = 0;
    }
    void TearDown() override {
        zib::NetTime::serverTime = 0;
        HeroTest::TearDown();
    }
    PetMgr* pets() { return PetMgr::instance(); }
    zib::BagMgr* bags() { return zib::BagMgr::instance(); }
    const std::vector<std::string>& prompts() { return zib::ActionCaster::instance()->promptLog(); }
    // The draws are used up in the order given, so a script must follow the order in which the
    // code under test draws.
    void script(std::vector<uint32_t> draws) {
        app_->engine().random().setScript(std::move(draws));
    }
    // The two values go together: t is the server's time at the monotonic moment stored beside it.
    // Setting both moves the clock at once, with no waiting.
    void setServerTime(int64_t t) {
        zib::NetTime::serverTime = t;
        zib::NetTime::startClock = app_->engine().clock().monotonicMillis();
    }
    // A pet of the template on middle draws: props x 100 %, growth + 0.3.
    PetSlot* make(int tempId) {
        // Six draws: the id's offset, the percentages of the four stats and the direction of the
        // growth change. 590001 wants a seventh for the number of its talents, which is not
        // scripted here, so tests that use make(590001) cannot count on its talents.
        script({rawFor(0, 99999, 0), rawFor(80, 120, 100), rawFor(80, 120, 100),
                rawFor(80, 120, 100), rawFor(80, 120, 100), rawFor(0, 1, 0)});
        return pets()->genPet(tempId);
    }
};

TEST_F(PetArchive, APetIsMadeFromItsTemplateOnTheDraws) {
    const int64_t before = zib::getLocalTime();
    // The id's offset 7; atk x 80 %, def x 120 %, hp x 100 %, crit x 90 %;
    // growth - 0.3; two talents (a roll of 50 out of 20, 50, 30).
    script({rawFor(0, 99999, 7), rawFor(80, 120, 80), rawFor(80, 120, 120), rawFor(80, 120, 100),
            rawFor(80, 120, 90), rawFor(0, 1, 1), rawFor(1, 100, 50)});
    // The talents' types are not in the script. The fixed seed repeats whatever the C library's
    // generator draws, and the checks below ask only for two different types from 0 to 3.
    srand48(5);
    PetSlot* slot = pets()->genPet(590001);
    ASSERT_NE(slot, nullptr);
    // Nothing left over means that genPet made all seven draws; one draw more or less would shift
    // the meaning of those after it.
    EXPECT_EQ(app_->engine().random().scriptLeft(), 0u);
    // The id is the local time plus the offset 7. The clock may tick during the call, so the id is
    // held between the times read before and after it.
    EXPECT_GE(slot->id, before + 7);
    EXPECT_LE(slot->id, zib::getLocalTime() + 7);
    EXPECT_EQ(slot->name, "Pet 590001");
    EXPECT_EQ(slot->level, 1);
    EXPECT_EQ(slot->color, 3);
    EXPECT_EQ(slot->state, PetSlot::IDLE);
    EXPECT_EQ(slot->fightPos, -1);
    EXPECT_EQ(slot->discoverChapterId, -1);
    EXPECT_EQ(slot->levelUpGold, 500);
    EXPECT_EQ(slot->levelUpSoul, 20);
    EXPECT_EQ(slot->trainProps.atk, 80);
    EXPECT_EQ(slot->trainProps.def, 60);
    EXPECT_EQ(slot->trainProps.maxHp, 1000);
    EXPECT_EQ(slot->trainProps.crit, 9);
    EXPECT_FLOAT_EQ(slot->growth, 0.7f);
    ASSERT_EQ(slot->talents.size(), 2u);
    EXPECT_NE(slot->talents[0].type, slot->talents[1].type);
    for (const PetTalent& t : slot->talents) {
        EXPECT_GE(t.type, 0);
        EXPECT_LE(t.type, 3);
        EXPECT_EQ(t.value, 2) << "floor(0.7 x 2.8) + 1";
    }
    EXPECT_EQ(pets()->getPet(slot->id), slot);

    // The fishing pet takes its template's numbers exactly, talents from
    // "custom".
    script({rawFor(0, 99999, 0)});
    PetSlot* bali = pets()->genPet(500232);
    ASSERT_NE(bali, nullptr);
    EXPECT_EQ(bali->trainProps.atk, 100);
    EXPECT_EQ(bali->trainProps.crit, 10);
    EXPECT_FLOAT_EQ(bali->growth, 1.5f);
    ASSERT_EQ(bali->talents.size(), 2u);
    EXPECT_EQ(bali->talents[0].type, PetTalent::FORMATION);
    EXPECT_EQ(bali->talents[1].type, PetTalent::DISCOVER);
    EXPECT_EQ(bali->talents[0].value, 5);
    EXPECT_TRUE(pets()->hasPetByTempId(500232));
    EXPECT_FALSE(pets()->hasPetByTempId(590002));
    EXPECT_EQ(pets()->genPet(123), nullptr) << "no such template";
}

TEST_F(PetArchive, TheNumbersOfTalentsAndSouls) {
    struct Talent {
        float growth;
        int value;
    };
    // The value is floor(growth x 2.8) + 1, so a growth of 0 still gives 1. 0.3 gives floor(0.84)
    // + 1 = 1 as well, 1.0 gives 3 and 1.5 gives floor(4.2) + 1 = 5.
    for (const Talent& t : {Talent{1.0f, 3}, Talent{0.3f, 1}, Talent{0.0f, 1}, Talent{1.5f, 5}})
        EXPECT_EQ(PetMgr::calcTalent(t.growth), t.value) << t.growth;
    PetSlot slot;
    slot.color = 3;
    slot.level = 5;
    slot.levelUpSoul = 20;
    // Levels raise the yield: the four levels from 1 to 5 are worth 40 souls together, and the
    // other 30 are there at level 1 already.
    EXPECT_EQ(PetMgr::getDecomposeSoulNum(slot), 70);
    slot.level = 1;
    EXPECT_EQ(PetMgr::getDecomposeSoulNum(slot), 30);
}

TEST_F(PetArchive, PetsNeverShareAnIdAndStopAtFifty) {
    std::set<int> ids;
    for (int i = 0; i < PetMgr::MAX_PETS; ++i) {
        // The same draw every time: pets made in one second would collide.
        PetSlot* slot = make(590002);
        ASSERT_NE(slot, nullptr) << i;
        ids.insert(slot->id);
    }
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(pets()->getPets().size(), 50u) << "every pet made is stored";
    EXPECT_EQ(make(590002), nullptr);
    EXPECT_EQ(pets()->getPets().size(), 50u);
    // The count is taken first so that the message is known to come from this one call. Fifty pets
    // stop the shop too, though it hands out an item and not a pet.
    const size_t shown = prompts().size();
    EXPECT_FALSE(pets()->exchange(2));
    ASSERT_EQ(prompts().size(), shown + 1);
    EXPECT_EQ(prompts().back(), "The bag is full");
}

TEST_F(PetArchive, LevelUpPaysGoldAndSoulsTogetherOrNothing) {
    PetSlot* slot = make(590002);  // growth 0.8: talents 3, then + max(1, 0) = 1
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->talents.size(), 2u);
    EXPECT_EQ(slot->talents[0].value, 3);
    const int gold = account_->getMoney();
    // Enough gold for two levels at 500, so that the second try below fails for souls and not for
    // gold: 30 less 20 leaves 10.
    ASSERT_GE(gold, 1000);
    bags()->addItem(PetMgr::SOUL_ITEM, 30);

    ASSERT_TRUE(pets()->levelUp(slot->id));
    EXPECT_EQ(slot->level, 2);
    EXPECT_EQ(account_->getMoney(), gold - 500);
    EXPECT_EQ(bags()->getItemNum(PetMgr::SOUL_ITEM), 10);
    EXPECT_EQ(slot->trainProps.atk, 105);
    EXPECT_EQ(slot->trainProps.maxHp, 1040);
    EXPECT_EQ(slot->talents[0].value, 4);
    EXPECT_EQ(slot->talents[1].value, 4);

    // Too few souls: a tip, and the gold stays.
    const size_t shown = prompts().size();
    EXPECT_FALSE(pets()->levelUp(slot->id));
    ASSERT_EQ(prompts().size(), shown + 1);
    EXPECT_EQ(prompts().back(), "Not enough pet souls");
    EXPECT_EQ(account_->getMoney(), gold - 500);
    EXPECT_EQ(slot->level, 2);

    // Too little gold: the souls stay.
    bags()->addItem(PetMgr::SOUL_ITEM, 10);
    ASSERT_TRUE(account_->addMoney(-(account_->getMoney() - 100), 1, false));
    EXPECT_FALSE(pets()->levelUp(slot->id));
    // The souls now suffice and the gold does not, yet the 20 souls are untouched: both prices
    // have to be checked before either is taken.
    EXPECT_EQ(bags()->getItemNum(PetMgr::SOUL_ITEM), 20);
    EXPECT_EQ(account_->getMoney(), 100);
    EXPECT_EQ(slot->level, 2);

    slot->level = PetSlot::MAX_LEVEL;
    // 5100 gold and 20 souls would pay the price of a level, so the refusal comes from the level
    // alone.
    ASSERT_TRUE(account_->addMoney(5000, 1, false));
    EXPECT_FALSE(pets()->levelUp(slot->id)) << "at the top level";
    EXPECT_EQ(bags()->getItemNum(PetMgr::SOUL_ITEM), 20);
    EXPECT_FALSE(pets()->levelUp(4242)) << "no such pet";
}

TEST_F(PetArchive, TheShopTakesOnePriceAndGivesThePetItem) {
    bags()->addItem(PetMgr::SOUL_ITEM, 60);
    ASSERT_TRUE(pets()->exchange(1));
    EXPECT_EQ(bags()->getItemNum(PetMgr::SOUL_ITEM), 10);
    EXPECT_EQ(bags()->getItemNum(200302), 1);
    EXPECT_FALSE(pets()->exchange(1)) << "10 souls are short";
    EXPECT_EQ(bags()->getItemNum(PetMgr::SOUL_ITEM), 10);
    EXPECT_EQ(prompts().back(), "Not enough pet souls");

    const int gold = account_->getMoney();
    ASSERT_TRUE(pets()->exchange(2));
    EXPECT_EQ(account_->getMoney(), gold - 3000);
    EXPECT_EQ(bags()->getItemNum(200302), 2);

    EXPECT_FALSE(pets()->exchange(3)) << "no diamonds";
    EXPECT_EQ(bags()->getItemNum(200302), 2);
    ASSERT_TRUE(account_->addCash(300, 3, false));
    ASSERT_TRUE(pets()->exchange(3));
    EXPECT_EQ(account_->getCash(), 0);
    EXPECT_EQ(bags()->getItemNum(200302), 3);

    EXPECT_FALSE(pets()->exchange(4)) << "the progress condition";
    EXPECT_FALSE(pets()->exchange(99)) << "no such entry";
    EXPECT_EQ(bags()->getItemNum(200302), 3);
}

TEST_F(PetArchive, DecomposingGivesSoulsOrKeepsThePet) {
    PetSlot* slot = make(590001);
    ASSERT_NE(slot, nullptr);
    slot->level = 5;
    // The id is copied because the slot is gone after removePet and must not be read again.
    const int id = slot->id;
    ASSERT_TRUE(pets()->removePet(slot, true));
    EXPECT_EQ(pets()->getPet(id), nullptr);
    EXPECT_EQ(bags()->getItemNum(PetMgr::SOUL_ITEM), 70);
    EXPECT_EQ(prompts().back(), "Received Pet Soul x70");

    // A pet away on an expedition stays.
    PetSlot* away = make(590002);
    // An expedition keeps the pet even from decomposing: removePet returns false and the slot
    // stays, which is why away can still be read afterwards.
    pets()->addDiscoverPet(1, away->id);
    EXPECT_FALSE(pets()->removePet(away, true));
    EXPECT_NE(pets()->getPet(away->id), nullptr);

    PetSlot* kept = make(590001);
    // Given up without decomposing, it goes.
    EXPECT_TRUE(pets()->removePet(kept, false));
    EXPECT_EQ(pets()->getPets().size(), 1u);
}

TEST_F(PetArchive, TheFormationAddsItsPlacesToTheHero) {
    PetSlot* a = make(590002);  // talents 0 and 3
    PetSlot* b = make(590003);  // talent 2 only
    PetSlot* c = make(590002);
    ASSERT_TRUE(a && b && c);
    // State and place are set straight on the slots. The lists and calcProp read them from there,
    // so no other call is needed first.
    a->state = PetSlot::IN_FORMATION;
    a->fightPos = 0;
    b->state = PetSlot::IN_FORMATION;
    b->fightPos = 2;
    // The list has four places in order, with -1 for an empty one. The flag chooses template
    // numbers instead of the pets' own ids.
    EXPECT_EQ(pets()->getPetRelationList(false), (std::vector<int>{a->id, -1, b->id, -1}));
    EXPECT_EQ(pets()->getPetRelationList(true), (std::vector<int>{590002, -1, 590003, -1}));
    zib::PropData sum;
    // a has talent 0, FORMATION, so its atk of 100 counts at place 0. b stands at place 2, where
    // its hit points would count, but its only talent is 2.
    pets()->calcProp(sum);
    EXPECT_EQ(sum.atk, 100) << "place 0 adds the atk of a pet with a formation talent";
    EXPECT_EQ(sum.maxHp, 0) << "place 2's pet has none";
    c->state = PetSlot::IN_FORMATION;
    c->fightPos = 3;
    sum = {};
    pets()->calcProp(sum);
    EXPECT_EQ(sum.crtRate, 10);
    // Read before the refresh, which is what carries the formation's sum to the hero.
    const int atk = hero()->atk();
    pets()->refreshPetRelation();
    EXPECT_EQ(hero()->atk(), atk + 100);
}

TEST_F(PetArchive, AnExpeditionRunsOnTheServerClock) {
    PetSlot* a = make(590002);
    PetSlot* b = make(590003);
    EXPECT_FALSE(pets()->discover(1)) << "no pet";
    EXPECT_EQ(prompts().back(), "No pet goes");
    pets()->addDiscoverPet(1, a->id);
    pets()->addDiscoverPet(1, b->id);
    EXPECT_EQ(a->state, PetSlot::ON_EXPEDITION);
    EXPECT_EQ(a->discoverChapterId, 1);
    pets()->removeDiscoverPet(1, b->id);
    EXPECT_EQ(b->state, PetSlot::IDLE);
    EXPECT_EQ(b->discoverChapterId, -1);

    // The server time is unknown: nothing starts.
    EXPECT_FALSE(pets()->discover(1));
    EXPECT_EQ(prompts().back(), "No server clock");
    EXPECT_FALSE(pets()->isDiscovering(1));

    // Only the distance from the start matters: chapter 1 needs 3600 s, so 3599 is not done yet
    // and 3600 exactly is.
    const int64_t start = 1767225600;
    setServerTime(start);
    ASSERT_TRUE(pets()->discover(1));
    EXPECT_TRUE(pets()->isDiscovering(1));
    EXPECT_FALSE(pets()->isDiscoverDone(1));
    setServerTime(start + 3599);
    EXPECT_FALSE(pets()->isDiscoverDone(1));
    setServerTime(start + 3600);
    EXPECT_TRUE(pets()->isDiscoverDone(1));
    EXPECT_EQ(pets()->getHasDiscoverTalentPetList(), std::vector<PetSlot*>{a});

    // Saved while running: it comes back the same.
    const int aId = a->id;
    // The slots are loaded anew on reopening, so pointers from before must not be used. Only the
    // id is carried over, and the pet is looked up again by it.
    reopen();
    EXPECT_TRUE(pets()->isDiscovering(1));
    EXPECT_TRUE(pets()->isDiscoverDone(1));
    EXPECT_EQ(pets()->getPetDiscover(1)->discoverPetList, std::vector<int>{aId});
    a = pets()->getPet(aId);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->state, PetSlot::ON_EXPEDITION);

    // The result is set to 1 by hand so that finish can be seen to put it back to 0.
    pets()->getPetDiscover(1)->result = 1;
    pets()->finish(1);
    EXPECT_FALSE(pets()->isDiscovering(1));
    EXPECT_FALSE(pets()->isDiscoverDone(1));
    EXPECT_EQ(pets()->getPetDiscover(1)->result, 0);
}

TEST_F(PetArchive, TheCollectionReopensTheSame) {
    PetSlot* a = make(590001);
    PetSlot* b = make(590003);
    a->level = 4;
    a->state = PetSlot::IN_FORMATION;
    a->fightPos = 1;
    // The fields were changed directly on the slot, so the manager has to write them out before
    // the archive is reopened. The copy taken next outlasts the slot and serves for the
    // comparison.
    pets()->flush(false);
    const PetSlot saved = *a;
    const int bId = b->id;
    reopen();
    ASSERT_EQ(pets()->getPets().size(), 2u);
    const PetSlot* again = pets()->getPet(saved.id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tempId, saved.tempId);
    EXPECT_EQ(again->level, 4);
    EXPECT_EQ(again->state, PetSlot::IN_FORMATION);
    EXPECT_EQ(again->fightPos, 1);
    EXPECT_FLOAT_EQ(again->growth, saved.growth);
    EXPECT_EQ(again->trainProps.atk, saved.trainProps.atk);
    EXPECT_EQ(again->trainProps.maxHp, saved.trainProps.maxHp);
    EXPECT_EQ(again->name, saved.name);
    EXPECT_EQ(again->levelUpSoul, 20);
    ASSERT_EQ(again->talents.size(), saved.talents.size());
    for (size_t i = 0; i < saved.talents.size(); ++i) {
        EXPECT_EQ(again->talents[i].type, saved.talents[i].type);
        EXPECT_EQ(again->talents[i].value, saved.talents[i].value);
    }

    // Every pet given up: the stored list empties too.
    ASSERT_TRUE(pets()->removePet(pets()->getPet(bId), false));
    pets()->getPet(saved.id)->state = PetSlot::IDLE;
    ASSERT_TRUE(pets()->removePet(pets()->getPet(saved.id), false));
    // Without an empty list written over the old one, the two pets would come back here.
    reopen();
    EXPECT_TRUE(pets()->getPets().empty());
}

TEST_F(PetArchive, AFifthFightingPetAndMissingMembersLoadSafely) {
    zib::SaveDoc* doc = dc_->getCacheDoc(zib::DataCenter::G_PET);
    ASSERT_NE(doc, nullptr);
    std::string slots;
    // At most four pets may fight. The five get places 1, 2, 3, 0 and 1, so the fifth is one too
    // many and also repeats the first one's place. It loses both its state and its place on
    // loading.
    for (int i = 1; i <= 5; ++i)
        slots += (i > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(i) +
                 ",\"tempId\":590002,\"state\":1,\"fightPos\":" + std::to_string(i % 4) + "}";
    slots += ",{\"id\":9,\"tempId\":590001}";
    doc->Parse(("{\"slots\":[" + slots + "]}").c_str());
    dc_->setDirty(zib::DataCenter::G_PET, true);
    pets()->init();
    ASSERT_EQ(pets()->getPets().size(), 6u);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(pets()->getPetState(i), PetSlot::IN_FORMATION) << i;
    EXPECT_EQ(pets()->getPetState(5), PetSlot::IDLE);
    EXPECT_EQ(pets()->getPet(5)->fightPos, -1);
    // Numbers the save lacks come out as 0 and the state as idle, while the missing name is looked
    // up through tempId.
    const PetSlot* bare = pets()->getPet(9);
    EXPECT_EQ(bare->level, 0);
    EXPECT_EQ(bare->trainProps.atk, 0);
    EXPECT_EQ(bare->state, PetSlot::IDLE);
    EXPECT_EQ(bare->name, "Pet 590001") << "from the template";
}

}  // namespace
}  // namespace unit_test
