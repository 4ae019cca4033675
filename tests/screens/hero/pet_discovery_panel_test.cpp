// The pet expedition (panel 27) over the demo's archive 1: the picker, the
// places, the chance, the countdown on the peer's clock, the claim and its
// rewards. Demo zone 1 "Bamboo Grove": "abilityReq" 10, "timeReq" 5 s, lottery
// 146 on a failure (200001 x2, 200009 x5), 147 on a success (200009 x20,
// 200007 x1), 148 the equipment of every difficulty (101001), 149 the preview
// and the bonus of the Ember Cat 500229 (200009 x10, 200007, 200001 x3,
// 101001).
#include "screens/hero/pet_discovery_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/platform/random.h"
#include "engine/ui/scroll_pane.h"
#include "host/analytics/analytics_recorder.h"
#include "items/bagua_mgr.h"
#include "items/slot_list.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "screens/hero/pet_choose_panel.h"
#include "screens/hero/pet_discover_result.h"
#include "screens/hero/pet_screens_fixture.h"
#include "skeleton/skeleton_node.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using zib::GameContext;
using zib::PetChooseItem;
using zib::PetChoosePanel;
using zib::PetDiscover;
using zib::PetDiscoverResult;
using zib::PetDiscoveryPanel;
using zib::PetSlot;
using zib::PetTalent;

constexpr int kZone = 1;
constexpr int64_t kStart = 1800000000;
constexpr int kFrog = 500101;
constexpr int kFox = 500013;
constexpr int kCat = 500229;
// Raw draws of the engine's source that roll 1 (a success at any chance)
// and 100 (a failure below 100 %).
constexpr uint32_t kRollOne = 0;
// One hundredth of the 32-bit range is 42949672 in whole numbers, and 99 of those make 4252017528.
// That still fits uint32_t, and the unsigned literals keep the product out of signed arithmetic.
constexpr uint32_t kRollHundred = 99u * (0xFFFFFFFFu / 100u);

// Shared ground for the expedition tests. Clock requests stay held until a test answers them, and
// from then on the clock runs with the frames the test steps. A test can therefore stop between a
// button press and the server's answer, or let a trip run out without real waiting.
class Expedition : public pet_test::PetScreens {
protected:
    void SetUp() override {
        PetScreens::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so the failure has to be
        // checked here before the engine is used.
        if (HasFatalFailure()) return;
        http_ = dynamic_cast<FakeTransport*>(eng::Engine::get().http().transport());
        // The cast gives null if the engine runs on another transport. Without the fake one the
        // clock could not be held or answered.
        ASSERT_NE(http_, nullptr);
        ASSERT_TRUE(zib::ServerConfig::current().setHost("http://127.0.0.1:9"));
        // The clock reading outlives a single test. Forgetting it makes the tests begin without a
        // server time, which the ones about waiting for the clock rely on.
        zib::NetTime::forget();
        // Every clock request waits for the test's answer (releaseClock).
        http_->reply(HttpMethod::Get, zib::NetTime::kPath,
                     {200, "", eng::net::HttpError::None, {}, 1, true});
        // The recorder is shared by the whole process, and events() counts all its entries, so
        // events of an earlier test would spoil the counts.
        tdga::Recorder::instance().reset();
        // The expedition animation's skeleton and atlas sit in a process-wide manager. Releasing
        // them through the app's teardown keeps them from being carried into the next test.
        app().onTeardown([] {
            zib::ResourceManager::instance().releaseSkelData("explore");
            zib::ResourceManager::instance().releaseAtlasData("explore.atlas");
        });
    }
    void TearDown() override {
        // The configuration is global as well, so the host set in SetUp is cleared before the base
        // fixture goes down.
        zib::ServerConfig::current() = {};
        PetScreens::TearDown();
    }

    // The peer answers t to the clock requests in flight; how many.
    size_t releaseClock(int64_t t) {
        // The count is taken before the frames run, so a request sent from a callback during them
        // is not included. Tests compare it with 1 to prove that a single request was waiting. The
        // three frames let the answer reach its callbacks.
        const size_t n = http_->releaseHeld({200, std::to_string(t)});
        app().step(3);
        return n;
    }
    // The server clock at t now.
    void serverTime(int64_t t) {
        // Needs a clock request that can go out now. The assertions below leave just this helper,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        GameContext::requestNetTime(nullptr, "");
        ASSERT_EQ(releaseClock(t), 1u);
        ASSERT_EQ(GameContext::getNetTime(false), t);
    }
    // Frames of 1/60 s.
    void passSeconds(double s) { app().step(static_cast<int>(s * 60)); }

    // Sets the talent value directly, which makes the chance easy to foresee: the values of the
    // chosen pets are added and compared with the zone's requirement of 10.
    PetSlot* explorer(int tempId, int value) {
        return pet(tempId, 10, {{PetTalent::DISCOVER, value}});
    }

    // Returns null if panel 27 does not open as this type, so callers assert the result. The 70
    // frames let it settle and also move a running clock on by more than a second. A start made
    // afterwards is thus later than kStart.
    PetDiscoveryPanel* openZone(int zone = kZone) {
        auto* panel = dynamic_cast<PetDiscoveryPanel*>(
            GameContext::openPanel(27, std::to_string(zone), -1, nullptr, true));
        app().step(70);
        return panel;
    }
    // Null means that no picker is open; the tests use this to check both opening and closing.
    PetChoosePanel* picker(PetDiscoveryPanel* panel) const {
        return eng::ui::findByName<PetChoosePanel>(panel, "PetChoosePanel");
    }
    // The pet's row, scrolled into the list's view.
    PetChooseItem* row(PetChoosePanel* list, int petId) {
        for (PetChooseItem* r : list->rows()) {
            if (r->petId() != petId) continue;
            eng::ui::ScrollPane* pane = list->petList();
            const eng::Vec2 at = pane->innerContainerPosition();
            // Moves the container so that the row stands 100 above the pane's origin. A row at y
            // 300 asks for an offset of -200 and shows at 300 - 200 = 100. Clamping keeps the
            // first and last rows within the scroll range, and the frame below applies the move
            // before a tap.
            pane->setInnerContainerPosition(pane->clampedPosition({at.x, 100 - r->position().y}));
            app().step();
            return r;
        }
        return nullptr;
    }
    // Looks the record up afresh at each call and for kZone alone. A test of another zone has to
    // fetch its own record.
    PetDiscover* trip() const { return pets()->getPetDiscover(kZone); }
    static bool shown(eng::Node* root, const std::string& name) {
        eng::Node* n = widget(root, name);
        // A missing widget counts as hidden, the same as one that is there but invisible.
        return n && n->isVisible();
    }
    // Chooses the pets in the picker of place 0 and closes it.
    void choose(PetDiscoveryPanel* panel, const std::vector<int>& ids) {
        // Place 0 must be empty, because its add button is hidden once a pet stands there. The
        // picker fills the places in the order of ids, whichever place opened it.
        tapOn(widget(panel->slot(0), "Btn0"));
        PetChoosePanel* list = picker(panel);
        ASSERT_NE(list, nullptr);
        for (int id : ids) {
            // A pet that is not listed stops the helper here instead of dereferencing null in the
            // tap. The second lookup scrolls to the same row again.
            ASSERT_NE(row(list, id), nullptr) << id;
            tapOn(row(list, id)->chooseButton());
        }
        tapOn(widget(list, "BtnSell"));
        ASSERT_EQ(picker(panel), nullptr);
    }
    size_t events(const std::string& id) const {
        size_t n = 0;
        // Matches by substring, so a shared prefix counts several events at once: "PET_DISCORERY"
        // finds both "PET_DISCORERYS" and "PET_DISCORERYF".
        for (const auto& e : tdga::Recorder::instance().log().entries("analytics", "event"))
            if (e.args.find(id) != std::string::npos) ++n;
        return n;
    }
    // The zone's record as "G_Pet" holds it: {running, start, result}, or
    // {-1, -1, -1} when it holds none.
    std::vector<int64_t> savedTrip() const {
        // Reads the cached document instead of the live record, so a change that was made in
        // memory but not written through to it shows up as a difference.
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_PET);
        if (!doc || !doc->IsObject() || !doc->HasMember("discoverMap")) return {-1, -1, -1};
        const auto& map = (*doc)["discoverMap"];
        // A missing key or a value that is not a number reads as -1, which differs from the 0 of
        // an idle trip. A JSON boolean is not a number either, so the tests also hold
        // "isDiscovering" to being saved as 0 or 1.
        const auto read = [](const auto& e, const char* key) -> int64_t {
            return e.HasMember(key) && e[key].IsNumber() ? e[key].GetInt64() : -1;
        };
        // An empty vector means "not this zone" and lets the loops below go on; a match returns
        // three values even if some of them are -1.
        const auto visit = [&](const auto& e) -> std::vector<int64_t> {
            if (!e.IsObject() || read(e, "chapterId") != kZone) return {};
            return {read(e, "isDiscovering"), read(e, "discoverTime"), read(e, "result")};
        };
        // Accepts the map both as an array of records and as an object keyed by zone. In either
        // form the zone is recognised by the "chapterId" inside the record, not by index or key.
        if (map.IsArray()) {
            for (const auto& e : map.GetArray())
                if (auto got = visit(e); !got.empty()) return got;
        } else if (map.IsObject()) {
            for (auto it = map.MemberBegin(); it != map.MemberEnd(); ++it)
                if (auto got = visit(it->value); !got.empty()) return got;
        }
        return {-1, -1, -1};
    }

    // The pets of the zone's record in "G_Pet".
    std::vector<int> savedPets() const {
        // Stays empty when there is no document, no array or no record of the zone. Ids are added
        // in saved order, so comparing with a vector also checks the order of the places.
        std::vector<int> out;
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_PET);
        if (!doc || !doc->IsObject() || !doc->HasMember("discoverMap") ||
            !(*doc)["discoverMap"].IsArray())
            return out;
        for (const auto& e : (*doc)["discoverMap"].GetArray()) {
            if (!e.IsObject() || !e.HasMember("chapterId") || !e["chapterId"].IsInt() ||
                e["chapterId"].GetInt() != kZone || !e.HasMember("discoverPetList") ||
                !e["discoverPetList"].IsArray())
                continue;
            for (const auto& p : e["discoverPetList"].GetArray())
                if (p.IsObject() && p.HasMember("petId") && p["petId"].IsInt())
                    out.push_back(p["petId"].GetInt());
        }
        return out;
    }

    // Borrowed from the engine's HTTP client; the fixture does not delete it.
    FakeTransport* http_ = nullptr;
};

// Follows one trip through all its stages: choose, start, count down, roll, claim and return to
// idle. Later steps depend on the state left by earlier ones, so their order matters.
TEST_F(Expedition, ChosenPetsGoAwayForTheZonesTimeAndAClaimPaysOnce) {
    PetSlot* fox = explorer(kFox, 4);
    PetSlot* frog = explorer(kFrog, 3);
    pet(kCat, 50);  // no expedition talent: never listed
    // The clock has to be known before the start button is pressed; otherwise the start would be
    // put off until an answer comes.
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart));
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getData(), kZone);
    EXPECT_EQ(text(panel, "Txt3"), "0%");
    EXPECT_TRUE(shown(panel, "BtnBattle"));
    EXPECT_FALSE(shown(panel, "BtnDone"));
    EXPECT_FALSE(shown(panel, "BtnQuxiao"));
    EXPECT_EQ(text(panel, "Txt1"), PetDiscoveryPanel::timeFormat(5));

    // The picker lists the two explorers, the stronger first, 77 apart.
    tapOn(widget(panel->slot(2), "Btn0"));
    PetChoosePanel* list = picker(panel);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(list->rows()[0]->petId(), fox->id);
    // y grows upwards, so the first row has the larger value and the difference is positive.
    EXPECT_EQ(list->rows()[0]->position().y - list->rows()[1]->position().y, 77.f);
    EXPECT_EQ(text(list->rows()[1], "TxtAblity_0"), "3");
    tapOn(widget(list, "BtnSell"));
    ASSERT_NO_FATAL_FAILURE(choose(panel, {fox->id, frog->id}));

    // Places 0 and 1 by position in the record (pet ids are not places).
    ASSERT_NE(panel->slot(0)->pet(), nullptr);
    EXPECT_EQ(panel->slot(0)->pet()->id, fox->id);
    EXPECT_EQ(panel->slot(1)->pet()->id, frog->id);
    EXPECT_EQ(panel->slot(2)->pet(), nullptr);
    EXPECT_NE(panel->slot(0)->figure(), nullptr);
    EXPECT_FALSE(shown(panel->slot(0), "Btn0"));
    EXPECT_EQ(text(panel->slot(1), "Txt1"), "3");
    // 4 + 3 = 7 against a requirement of 10 gives 70%.
    EXPECT_EQ(text(panel, "Txt3"), "70%");
    EXPECT_EQ(fox->state, PetSlot::ON_EXPEDITION);

    // Read right before the tap, since opening the panel and choosing pets have already moved the
    // clock past kStart.
    const int64_t started = GameContext::getNetTime(false);
    tapOn(widget(panel, "BtnBattle"));
    EXPECT_TRUE(trip()->isDiscovering);
    EXPECT_EQ(trip()->discoverTime, started);
    EXPECT_FALSE(shown(panel, "BtnBattle"));
    EXPECT_TRUE(shown(panel, "BtnQuxiao"));
    EXPECT_TRUE(panel->exploreAnimation()->isVisible());
    // While it runs the places keep their pets.
    tapOn(widget(panel->slot(3), "Btn0"));
    EXPECT_EQ(picker(panel), nullptr);
    EXPECT_EQ(lastPrompt(), zib::languageText(67));
    tapOn(widget(panel->slot(0), "GrpCenter"));
    // The same touch takes a pet off an idle trip; here both must stay.
    EXPECT_EQ(trip()->discoverPetList.size(), 2u);

    passSeconds(2.5);
    // About 2.5 of the 5 seconds are left, and the display drops the fraction.
    EXPECT_EQ(text(panel, "Txt1"), PetDiscoveryPanel::timeFormat(2));
    // The time is up: the claim shows and the outcome is rolled once.
    eng::Engine::get().random().setScript({kRollOne});
    // Together with the 2.5 seconds above this makes 6, past the 5 the zone needs. The draw is
    // scripted beforehand because the roll happens during these frames.
    passSeconds(3.5);
    EXPECT_TRUE(shown(panel, "BtnDone"));
    EXPECT_FALSE(shown(panel, "BtnQuxiao"));
    EXPECT_EQ(trip()->result, 1);
    // The outcome is already saved before the claim, so reopening the panel cannot bring a new
    // roll.
    EXPECT_EQ(savedTrip(), (std::vector<int64_t>{1, started, 1}));

    const int souls = bags()->getItemNum(zib::PetMgr::SOUL_ITEM);
    const int pearls = bags()->getItemNum(200007);
    const int sabres = bags()->getItemNum(101001);
    tapOn(widget(panel, "BtnDone"));
    // The claim pays when the clock answers, not on the press. The answer given lies beyond the
    // end of the trip.
    ASSERT_EQ(releaseClock(kStart + 9), 1u);
    auto* result = eng::ui::findByName<PetDiscoverResult>(panel, "PetDiscoverResult");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(shown(result, "TxtWin"));
    EXPECT_FALSE(shown(result, "TxtFail"));
    EXPECT_EQ(text(result, "Txt2"),
              zib::languageText(60, {{"name", "Fox Cub"}, {"zoom", "Bamboo Grove"}}));
    EXPECT_EQ(bags()->getItemNum(zib::PetMgr::SOUL_ITEM), souls + 20);
    EXPECT_EQ(bags()->getItemNum(200007), pearls + 1);
    EXPECT_EQ(bags()->getItemNum(101001), sabres + 1) << "the equipment of difficulty 0";
    // Two draws of the success lottery, 200009 and 200007, and one piece of equipment make three
    // cells.
    EXPECT_EQ(result->rewardList()->innerContainer()->children().size(), 3u);
    EXPECT_EQ(events("PET_DISCORERYS"), 1u);
    // The record is idle with its pets, and saved so.
    EXPECT_FALSE(trip()->isDiscovering);
    EXPECT_EQ(trip()->discoverTime, 0);
    EXPECT_EQ(trip()->discoverPetList, (std::vector<int>{fox->id, frog->id}));
    EXPECT_EQ(savedTrip(), (std::vector<int64_t>{0, 0, 0}));
    EXPECT_TRUE(shown(panel, "BtnBattle"));
    EXPECT_EQ(panel->slot(1)->pet()->id, frog->id);

    tapOn(widget(result, "BtnSure"));
    EXPECT_EQ(eng::ui::findByName(panel, "PetDiscoverResult"), nullptr);
    // Confirming the result just closes it; the payment was made when it opened.
    EXPECT_EQ(bags()->getItemNum(zib::PetMgr::SOUL_ITEM), souls + 20) << "paid once";
    EXPECT_EQ(events("PET_DISCORERYS"), 1u);
}

// The trip starts and ends with no panel open, so the roll falls to the panel when it opens. The
// first opening is scripted to fail and the second to succeed; a result that stays 2 shows that
// the second did not roll.
TEST_F(Expedition, AReopenedDoneExpeditionShowsItsClaimAndKeepsItsFirstRoll) {
    PetSlot* fox = explorer(kFox, 1);
    pets()->addDiscoverPet(kZone, fox->id);
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart));
    ASSERT_TRUE(pets()->discover(kZone));
    passSeconds(6);
    // Must be set before the panel opens, because opening a finished trip makes the roll.
    eng::Engine::get().random().setScript({kRollHundred});
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(shown(panel, "BtnDone"));
    EXPECT_EQ(text(panel, "Txt3"), "10%") << "a value of 1 against 10 is at least 10 %";
    EXPECT_EQ(trip()->result, 2);
    panel->close();
    app().step(60);

    eng::Engine::get().random().setScript({kRollOne});
    panel = openZone();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(trip()->result, 2) << "rolled once";
    const int herbs = bags()->getItemNum(200001);
    const int souls = bags()->getItemNum(zib::PetMgr::SOUL_ITEM);
    const int sabres = bags()->getItemNum(101001);
    tapOn(widget(panel, "BtnDone"));
    ASSERT_EQ(releaseClock(kStart + 9), 1u);
    auto* result = eng::ui::findByName<PetDiscoverResult>(panel, "PetDiscoverResult");
    ASSERT_NE(result, nullptr);
    // A failure draws only the base reward.
    EXPECT_FALSE(shown(result, "TxtWin"));
    EXPECT_TRUE(shown(result, "TxtFail"));
    EXPECT_EQ(text(result, "Txt2"), zib::languageText(62, {{"zoom", "Bamboo Grove"}}));
    // Exactly the two entries of the failure lottery 146, in their order, with no equipment after
    // them.
    EXPECT_EQ(result->paid(), (std::vector<zib::Reward>{{200001, 2, 100, 0}, {200009, 5, 100, 1}}));
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 2);
    EXPECT_EQ(bags()->getItemNum(zib::PetMgr::SOUL_ITEM), souls + 5);
    EXPECT_EQ(bags()->getItemNum(101001), sabres);
    EXPECT_EQ(events("PET_DISCORERYF"), 1u);
}

TEST_F(Expedition, ABonusPetAddsItsDrawsAndSevenRewardsTakeTwoRows) {
    PetSlot* fox = explorer(kFox, 4);
    PetSlot* cat = explorer(kCat, 2);
    pets()->addDiscoverPet(kZone, fox->id);
    pets()->addDiscoverPet(kZone, cat->id);
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart));
    ASSERT_TRUE(pets()->discover(kZone));
    passSeconds(6);
    eng::Engine::get().random().setScript({kRollOne});
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(trip()->result, 1);
    tapOn(widget(panel, "BtnDone"));
    ASSERT_EQ(releaseClock(kStart + 9), 1u);
    auto* result = eng::ui::findByName<PetDiscoverResult>(panel, "PetDiscoverResult");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(text(result, "Txt2"),
              zib::languageText(
                  61, {{"name", "Fox Cub"}, {"zoom", "Bamboo Grove"}, {"name1", "Ember Cat"}}));
    // Two draws for the success, one piece of equipment and four bonus draws for the Ember Cat
    // make 7. Index 3 is therefore the first bonus draw.
    ASSERT_EQ(result->paid().size(), 7u);
    EXPECT_EQ(result->paid()[3].id, 200009) << "the bonus after the win and the equipment";
    eng::ui::ScrollPane* grid = result->rewardList();
    const auto& cells = grid->innerContainer()->children();
    ASSERT_EQ(cells.size(), 7u);
    const float top = grid->innerContainerSize().height;
    std::vector<eng::Vec2> at;
    for (eng::Node* c : cells) at.push_back(c->position());
    // Sorts the cells into reading order, higher rows first and then left to right, so the checks
    // do not depend on the order in which the children were added.
    std::sort(at.begin(), at.end(),
              [](eng::Vec2 a, eng::Vec2 b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    EXPECT_EQ(at[0], (eng::Vec2{0, top}));
    // Cells are 70 apart and six fit in a row: the sixth stands at 5 * 70 = 350, and the seventh
    // returns to x 0, one row of 70 lower.
    EXPECT_EQ(at[5], (eng::Vec2{350, top}));
    EXPECT_EQ(at[6], (eng::Vec2{0, top - 70})) << "the seventh opens a second row";
}

TEST_F(Expedition, ABagWithoutRoomForEveryRewardPaysNothingAndKeepsTheClaim) {
    // Only the bagua bag has a limit (4000 pieces): zone 2 pays two bagua
    // pieces 600124 (lottery 145) besides its other draws.
    constexpr int kTestZone = 2;
    zib::SlotList* pieces = zib::BaguaMgr::instance()->getBag();
    ASSERT_NE(pieces, nullptr);
    // Fills the bag by its slot count, the measure compared with the capacity, so that not one
    // further piece fits.
    while (static_cast<int>(pieces->getSlots().size()) < pieces->getCapacity())
        pieces->addItem(600124, 1);

    PetSlot* fox = explorer(kFox, 4);
    pets()->addDiscoverPet(kTestZone, fox->id);
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart));
    ASSERT_TRUE(pets()->discover(kTestZone));
    // Sets the clock two hours ahead with a new answer. Stepping there would take 7200 * 60 =
    // 432000 frames.
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart + 7200));
    PetDiscoveryPanel* panel = openZone(kTestZone);
    ASSERT_NE(panel, nullptr);
    zib::PetDiscover* record = pets()->getPetDiscover(kTestZone);
    // The draw is not scripted, so either outcome will do; what matters is that a roll exists and
    // survives the refused claim.
    ASSERT_NE(record->result, 0);
    const int held = pieces->getItemNum(600124);
    const int herbs = bags()->getItemNum(200001);
    tapOn(widget(panel, "BtnDone"));
    ASSERT_EQ(releaseClock(kStart + 7201), 1u);
    EXPECT_EQ(eng::ui::findByName(panel, "PetDiscoverResult"), nullptr);
    // The herbs would have fitted. Their unchanged count shows that room is checked for the whole
    // reward before any part of it is paid.
    EXPECT_EQ(bags()->getItemNum(200001), herbs);
    EXPECT_EQ(lastPrompt(), zib::languageText(533));
    EXPECT_EQ(pieces->getItemNum(600124), held);
    EXPECT_TRUE(record->isDiscovering);
    EXPECT_NE(record->result, 0) << "the roll is kept";
    // The prefix covers success and failure alike, so neither was reported.
    EXPECT_EQ(events("PET_DISCORERY"), 0u);
    EXPECT_TRUE(shown(panel, "BtnDone")) << "claimable again once there is room";
}

// Five frogs with values 1 to 5 compete for four places, while a sixth pet is busy in the
// formation. Its state is set directly, without going through the formation screen.
TEST_F(Expedition, ThePickerTakesFourPetsAndShowsBusyOnesWithTheirMark) {
    std::vector<PetSlot*> explorers;
    for (int v = 1; v <= 5; ++v) explorers.push_back(explorer(kFrog, v));
    PetSlot* placed = explorer(kFox, 9);
    placed->state = PetSlot::IN_FORMATION;
    placed->fightPos = 0;
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    auto closed = countEvent(PetChoosePanel::CLOSED_EVENT);
    tapOn(widget(panel->slot(0), "Btn0"));
    PetChoosePanel* list = picker(panel);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 6u);
    PetChooseItem* busy = row(list, placed->id);
    EXPECT_FALSE(busy->chooseButton()->isVisible());
    EXPECT_FALSE(busy->unchooseButton()->isVisible());
    ASSERT_NE(busy->getChildByName("stateMark"), nullptr);

    // Choosing and unchoosing a row restores the pet and the row.
    PetChooseItem* first = row(list, explorers[0]->id);
    tapOn(first->chooseButton());
    EXPECT_EQ(explorers[0]->state, PetSlot::ON_EXPEDITION);
    EXPECT_FALSE(first->chooseButton()->isVisible());
    EXPECT_TRUE(first->unchooseButton()->isVisible());
    tapOn(first->unchooseButton());
    EXPECT_EQ(explorers[0]->state, PetSlot::IDLE);
    // -1 stands for no zone; unchoosing has to clear this link as well as the state.
    EXPECT_EQ(explorers[0]->discoverChapterId, -1);
    EXPECT_TRUE(first->chooseButton()->isVisible());
    EXPECT_FALSE(first->unchooseButton()->isVisible());

    for (int k = 0; k < 4; ++k)
        tapOn(row(list, explorers[static_cast<size_t>(k)]->id)->chooseButton());
    PetChooseItem* fifth = row(list, explorers[4]->id);
    tapOn(fifth->chooseButton());
    EXPECT_EQ(lastPrompt(), zib::languageText(56));
    EXPECT_EQ(explorers[4]->state, PetSlot::IDLE);
    EXPECT_TRUE(fifth->chooseButton()->isVisible());
    EXPECT_EQ(trip()->discoverPetList.size(), 4u);

    tapOn(widget(list, "BtnSell"));
    EXPECT_EQ(*closed, 1);
    // The four chosen pets bring 1 + 2 + 3 + 4 = 10, exactly the requirement.
    EXPECT_EQ(text(panel, "Txt3"), "100%");
    // A place's pet comes off with a touch on it.
    tapOn(widget(panel->slot(1), "GrpCenter"));
    EXPECT_EQ(trip()->discoverPetList.size(), 3u);
    // The pet was taken from place 1, yet place 3 is the empty one: the pets behind it move up,
    // since places follow the order of the record.
    EXPECT_EQ(panel->slot(3)->pet(), nullptr);
    // Taking a pet off sends the same event as closing the picker, although no picker is open
    // here.
    EXPECT_EQ(*closed, 2);
    // Reopened, a pet already away shows its mark and no button.
    tapOn(widget(panel->slot(3), "Btn0"));
    list = picker(panel);
    ASSERT_NE(list, nullptr);
    PetChooseItem* away = row(list, explorers[0]->id);
    EXPECT_FALSE(away->chooseButton()->isVisible());
    EXPECT_FALSE(away->unchooseButton()->isVisible());
    tapOn(widget(list, "BtnSell"));
    EXPECT_EQ(*closed, 3) << "closing always tells the screen";
}

TEST_F(Expedition, TheRateAndTheTimeFormat) {
    // 3725 = 1 * 3600 + 2 * 60 + 5, and the parts below ten are padded to two digits.
    EXPECT_EQ(
        PetDiscoveryPanel::timeFormat(3725),
        "01" + zib::languageText(68) + "02" + zib::languageText(69) + "05" + zib::languageText(70));
    EXPECT_EQ(
        PetDiscoveryPanel::timeFormat(59),
        "00" + zib::languageText(68) + "00" + zib::languageText(69) + "59" + zib::languageText(70));
    PetSlot* none = pet(kFrog, 5);
    pets()->addDiscoverPet(kZone, none->id);
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->calSuccessRate(kZone), 0);
    // Pets of no expedition value never succeed.
    eng::Engine::get().random().setScript({kRollOne});
    panel->randResult(trip());
    // Even a roll of 1, which wins at any chance above zero, must fail at 0%.
    EXPECT_EQ(trip()->result, 2);
    PetSlot* strong = explorer(kFox, 25);
    pets()->addDiscoverPet(kZone, strong->id);
    // 0 + 25 against 10 would be 250%, so the rate is capped at 100.
    EXPECT_EQ(panel->calSuccessRate(kZone), 100);
}

TEST_F(Expedition, AStartBeforeTheClockWaitsForItsAnswerAndThePickerLeavesItAlone) {
    PetSlot* fox = explorer(kFox, 4);
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(panel, {fox->id}));
    tapOn(widget(panel, "BtnBattle"));
    EXPECT_EQ(lastPrompt(), zib::languageText(538));
    // The press is remembered but the trip is not yet running, since it has no server time to
    // start from.
    EXPECT_FALSE(trip()->isDiscovering);
    // A picker opened and closed meanwhile drops nothing.
    tapOn(widget(panel->slot(1), "Btn0"));
    ASSERT_NE(picker(panel), nullptr);
    tapOn(widget(picker(panel), "BtnSell"));
    ASSERT_EQ(releaseClock(kStart), 1u);
    EXPECT_TRUE(trip()->isDiscovering) << "the promised start";
    // The start takes the time of the answer, not a local time from the moment of the press.
    EXPECT_EQ(trip()->discoverTime, kStart);
}

TEST_F(Expedition, ClaimsWaitForTheClockAndOneThatCannotAskIsNotLeftPending) {
    PetSlot* fox = explorer(kFox, 4);
    pets()->addDiscoverPet(kZone, fox->id);
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart));
    ASSERT_TRUE(pets()->discover(kZone));
    passSeconds(6);
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(shown(panel, "BtnDone"));

    // Another request holds the clock: the claim asks nothing and waits for
    // nothing.
    GameContext::requestNetTime(nullptr, "");
    tapOn(widget(panel, "BtnDone"));
    EXPECT_FALSE(panel->isClaimPending());
    // One request was in flight, the one made by the test, so the refused claim added none. Its
    // answer must not open a result either.
    ASSERT_EQ(releaseClock(kStart + 6), 1u);
    EXPECT_EQ(eng::ui::findByName(panel, "PetDiscoverResult"), nullptr);

    // A claim of its own waits; a second press meanwhile prompts 542.
    tapOn(widget(panel, "BtnDone"));
    EXPECT_TRUE(panel->isClaimPending());
    tapOn(widget(panel, "BtnDone"));
    EXPECT_EQ(lastPrompt(), zib::languageText(542));
    // Again a single request: the second press prompted without asking the clock anew.
    ASSERT_EQ(releaseClock(kStart + 7), 1u);
    EXPECT_FALSE(panel->isClaimPending());
    EXPECT_NE(eng::ui::findByName(panel, "PetDiscoverResult"), nullptr);
}

TEST_F(Expedition, BeforeTheClockEverAnsweredARunningTripWaitsThenCountsDown) {
    PetSlot* fox = explorer(kFox, 4);
    pets()->addDiscoverPet(kZone, fox->id);
    ASSERT_NO_FATAL_FAILURE(serverTime(kStart));
    ASSERT_TRUE(pets()->discover(kZone));
    zib::NetTime::forget();
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->remainTime(), PetDiscoveryPanel::WAITING);
    EXPECT_EQ(text(panel, "Txt1"), zib::languageText(543));
    EXPECT_TRUE(shown(panel, "BtnQuxiao"));
    EXPECT_FALSE(shown(panel, "BtnDone"));
    EXPECT_FALSE(shown(panel, "BtnBattle"));
    ASSERT_EQ(releaseClock(kStart + 2), 1u);
    // The trip began at kStart and the answer is two seconds later, so 3 seconds are left, less
    // the three frames stepped by releaseClock. That is about 2.95, shown as 2.
    EXPECT_GT(panel->remainTime(), 2.5f);
    EXPECT_EQ(text(panel, "Txt1"), PetDiscoveryPanel::timeFormat(2));

    // A cancel after its question: idle, the pets still assigned.
    tapOn(widget(panel, "BtnQuxiao"));
    EXPECT_TRUE(trip()->isDiscovering) << "not before the question's answer";
    zib::AlertPanel* question = nullptr;
    // Searches the panel's direct children, so a question attached elsewhere in the scene would
    // not be found.
    for (eng::Node* n : panel->children())
        if (auto* a = dynamic_cast<zib::AlertPanel*>(n)) question = a;
    ASSERT_NE(question, nullptr) << "the question is the panel's own";
    tapOn(widget(question, "BtnOk"));
    EXPECT_FALSE(trip()->isDiscovering);
    EXPECT_EQ(trip()->discoverPetList.size(), 1u);
    EXPECT_TRUE(shown(panel, "BtnBattle"));
    // Once idle, the label shows the zone's full 5 seconds again instead of what was left.
    EXPECT_EQ(text(panel, "Txt1"), PetDiscoveryPanel::timeFormat(5));
}

TEST_F(Expedition, ClosingCommitsThePetsAndTellsTheWorldMap) {
    PetSlot* fox = explorer(kFox, 4);
    PetDiscoveryPanel* panel = openZone();
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(panel, {fox->id}));
    auto mapped = countEvent(PetDiscoveryPanel::CLOSED_EVENT);
    panel->close();
    app().step(60);
    EXPECT_EQ(*mapped, 1);
    EXPECT_EQ(savedPets(), (std::vector<int>{fox->id}));
    // Zeros mean a saved record that is idle; had the zone not been saved, the values would be -1.
    EXPECT_EQ(savedTrip(), (std::vector<int64_t>{0, 0, 0}));
}

}  // namespace
