// The leaderboard (names checked before they are sent, the request's fields,
// a reply checked as a whole, duplicate names, the cache of fetched boards),
// the fishing menu, the fishing timing game and fish selling, in the game
// over the demo content with archive 1 open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http_client.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "gui/action_caster.h"
#include "gui/cast_layer.h"
#include "gui/slot_list_view.h"
#include "gui/support/item_run.h"
#include "hero/char_info.h"
#include "meta/fishing_manager.h"
#include "platform/net_call.h"
#include "platform/net_time.h"
#include "platform/server_config.h"
#include "screens/meta/fish_panel.h"
#include "screens/meta/fishing_progress.h"
#include "screens/meta/rank_panel.h"
#include "screens/meta/sell_fish_panel.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using zib::GameContext;
using zib::RankPanel;

const std::vector<std::string>& prompts() {
    return zib::ActionCaster::instance()->promptLog();
}
// Counts the prompts that equal the text in full; each comparison adds 0 or 1.
size_t promptCount(const std::string& text) {
    size_t n = 0;
    for (const std::string& p : prompts()) n += p == text;
    return n;
}

// Undoes the form encoding of a request body: '+' becomes a space and "%7C" becomes '|'. A '%'
// without two characters after it is copied as it stands; two characters that do not start with a
// hex digit make std::stoi throw.
std::string urlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two hex digits, and the loop's own step then passes the '%'.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Puts a text in quotes and escapes quotes and backslashes only. Control characters go through
// unchanged, so the argument must hold none if the result is to be valid JSON.
std::string jsonQuoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// One board row of a reply. The four members are text because the rows carry them as JSON strings,
// numbers included.
struct Row {
    std::string id, name, level, bs;
    std::string extra;  // more members, already JSON ("\"diaoyu\":\"7\"")
};

// A reply of the peer's shape: "list" is a string holding the rows.
std::string rankReply(int cid, int rank, const std::vector<Row>& rows, int giftFlag = 0) {
    // The rows are first written as a JSON array and then quoted once more as a whole. A name Ann
    // is \"Ann\" inside the finished reply, and the reader has to parse twice.
    std::string list = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (i) list += ",";
        list += "{\"id\":" + jsonQuoted(r.id) + ",\"cname\":" + jsonQuoted(r.name) +
                ",\"clevel\":" + jsonQuoted(r.level) + ",\"bs\":" + jsonQuoted(r.bs);
        // Goes in without quoting, so extra must be complete JSON members without a leading comma.
        if (!r.extra.empty()) list += "," + r.extra;
        list += "}";
    }
    list += "]";
    return "{\"cid\":" + std::to_string(cid) + ",\"rank\":" + std::to_string(rank) +
           ",\"giftFlag\":" + std::to_string(giftFlag) + ",\"list\":" + jsonQuoted(list) + "}";
}

// Fixture with a fake transport in place of the network: tests set a reply, run frames and look at
// the requests recorded. The leaderboard, the fishing menu and the timing game share it.
class FishingAndRank : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        if (HasFatalFailure()) return;
        // Stays null if the engine runs with another transport, and the assertion then stops the
        // test before any request goes out.
        http_ = dynamic_cast<FakeTransport*>(eng::Engine::get().http().transport());
        ASSERT_NE(http_, nullptr);
        ASSERT_TRUE(zib::ServerConfig::current().setHost("http://127.0.0.1:9"));
        zib::ServerConfig::current().key = "test-key-0123456789";
    }
    void TearDown() override {
        // The server settings are a global that outlives the test, so they go back to their
        // defaults here, before the base class takes the game down.
        zib::ServerConfig::current() = {};
        ItemRun::TearDown();
    }

    // The reply of every rank request from now on.
    void answer(const std::string& body) {
        // A default reply holds for every request until the next call of answer(), so a test has
        // to change it before the request it is meant for.
        FakeTransport::Reply r;
        r.body = body;
        http_->setDefaultReply(r);
    }
    // Counts only POST requests to the game's path, so the clock's GET requests do not show up
    // here.
    size_t rankRequests() const { return http_->requests(HttpMethod::Post, NetCall::kPath).size(); }
    // The argsStr of the last request.
    std::string lastArgs() const {
        const auto all = http_->requests(HttpMethod::Post, NetCall::kPath);
        if (all.empty()) return "<none>";
        const std::string& body = all.back().body;
        const size_t at = body.find("argsStr=");
        if (at == std::string::npos) return "<no args>";
        const size_t end = body.find('&', at);
        // 8 is the length of "argsStr=". In "a=1&argsStr=0%7CAnn&b=2" the name is at 4 and the
        // next '&' at 19, so 19 - 4 - 8 = 7 characters are taken and decode to "0|Ann". Without a
        // following '&' the rest of the body is used.
        return urlDecode(body.substr(at + 8, end == std::string::npos ? end : end - at - 8));
    }

    // Runs no frame after opening, so that a test can still see a request that is waiting for its
    // reply.
    RankPanel* openRank() {
        return dynamic_cast<RankPanel*>(GameContext::openPanel(20, "", -1, nullptr, true));
    }
    // Types the name into the entry and confirms it.
    void enterName(RankPanel* panel, const std::string& name) {
        // The field and the button are searched inside the entry group, not from the panel's root.
        // A failed assertion leaves only this helper, so callers check the outcome themselves.
        auto* entry = eng::ui::findByName(panel->root(), "Grp1");
        ASSERT_NE(entry, nullptr);
        auto* field = eng::ui::findByName<eng::ui::TextInput>(entry, "TxtName");
        ASSERT_NE(field, nullptr);
        field->setString(name);
        tapOn(eng::ui::findByName(entry, "BtnOk"));
    }
    std::vector<std::string> shownNames(RankPanel* panel) {
        std::vector<std::string> names;
        // The panel keeps row nodes for reuse, so rows() can hold some from a longer board before;
        // only those with a parent are on show.
        for (auto* row : panel->rows())
            if (row->parent())
                names.push_back(eng::ui::textOf(eng::ui::findByName(row, "TxtName")));
        return names;
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return eng::ui::textOf(eng::ui::findByName(root, name));
    }

    // Borrowed from the engine's HTTP client in SetUp and not owned here.
    FakeTransport* http_ = nullptr;
};

// ---- Names -------------------------------------------------------------------

TEST_F(FishingAndRank, NamesAreCheckedForLengthWordsAndWhatTheRequestCannotCarry) {
    const std::string fish = "\xe9\xb1\xbc";  // a three-byte character, two columns wide
    std::string seven, eight;
    // Seven of these characters take 14 columns and 21 bytes and are accepted, an eighth makes 16
    // columns. With 14 letters accepted and 15 refused, the limit is 14 columns, not a number of
    // bytes.
    for (int i = 0; i < 7; ++i) seven += fish;
    eight = seven + fish;
    // Here text is the id of the refusal shown to the player, and 0 means that the name is
    // accepted.
    struct Case {
        std::string name;
        int text;
    } cases[] = {
        {"", RankPanel::TEXT_EMPTY_NAME},
        {seven, 0},
        {eight, RankPanel::TEXT_TOO_LONG},
        {"abcdefghijklmn", 0},
        {"abcdefghijklmno", RankPanel::TEXT_TOO_LONG},
        {"Bo|b", RankPanel::TEXT_BAD_WORD},
        {"Bo\tb", RankPanel::TEXT_BAD_WORD},
        {"Bo\xff", RankPanel::TEXT_BAD_WORD},
        {"bigdamnfish", RankPanel::TEXT_BAD_WORD},
        {"GMfish", RankPanel::TEXT_SPECIAL_WORD},
        // The lists hold empty pieces ("||", a trailing '|'): they match nothing.
        {"Bob", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RankPanel::checkName(c.name), c.text) << c.name;
}

TEST_F(FishingAndRank, ARefusedNameKeepsTheEntryOpenAndSendsNothing) {
    // The entry appears only for a hero without a name, so the rest of the test depends on this.
    ASSERT_TRUE(GameContext::charInfo->cname().empty()) << "a new archive has no name";
    RankPanel* panel = openRank();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isNameEntryShown());
    // The request joins its fields with '|', so a name containing one would shift every field
    // after it. The spaces around it are no reason for refusal.
    enterName(panel, "  Bo|b ");
    EXPECT_EQ(promptCount(zib::languageText(RankPanel::TEXT_BAD_WORD)), 1u);
    EXPECT_TRUE(panel->isNameEntryShown());
    // Counted just before the attempt, so that only the new prompt matters. Three spaces are
    // trimmed to nothing and treated as an empty name.
    const size_t empty = promptCount(zib::languageText(RankPanel::TEXT_EMPTY_NAME));
    enterName(panel, "   ");
    EXPECT_EQ(promptCount(zib::languageText(RankPanel::TEXT_EMPTY_NAME)), empty + 1);
    // Gives a request time to go out, so that the zero below does not merely come from looking too
    // early.
    app().step(3);
    EXPECT_EQ(rankRequests(), 0u);
    EXPECT_TRUE(panel->isNameEntryShown());
}

// ---- The request and the reply ------------------------------------------------------

TEST_F(FishingAndRank, TheRequestCarriesTheTwentyTwoFieldsInTheirOrder) {
    // The leading "v" is not sent: the request below carries "1.4.2".
    GameContext::versionDes = "v1.4.2";
    GameContext::channelDes = "demo";
    zib::CharInfo* hero = GameContext::charInfo;
    zib::GlobalInfo* account = GameContext::globalInfo;
    answer(rankReply(0, 0, {}));
    RankPanel* panel = openRank();
    ASSERT_NE(panel, nullptr);
    enterName(panel, " Ann ");
    EXPECT_FALSE(panel->isNameEntryShown());
    // The reply is taken in by a later frame, so straight after the confirmation the panel is
    // still waiting.
    EXPECT_FALSE(panel->isReady()) << "a request is pending";
    // The leading 0 is the id of a hero the server does not know yet, and " Ann " arrives trimmed.
    // Twelve fields up to the channel and ten zeros make 22.
    const std::string expected =
        "0|Ann|" + std::to_string(hero->getLevel()) + "|" + std::to_string(hero->power()) + "|" +
        std::to_string(account->getAchievePoint()) + "|1|1|" +
        std::to_string(account->getFishingScore()) + "|" + std::to_string(account->getMoney()) +
        "|" + std::to_string(account->getCash()) + "|1.4.2|demo" + "|0|0|0|0|0|0|0|0|0|0";
    EXPECT_EQ(lastArgs(), expected);
    app().step(3);
    EXPECT_TRUE(panel->isReady());
    // These texts are static and would otherwise be carried into the next test's requests.
    GameContext::versionDes.clear();
    GameContext::channelDes.clear();
}

TEST_F(FishingAndRank, DuplicateNamesGetASuffixButTheHerosOwnRowKeepsItsName) {
    // No id yet: a name shown before gets "-" and four digits.
    answer(rankReply(
        0, 0, {{"5", "Ann", "9", "900"}, {"6", "Ann", "8", "800"}, {"7", "Bob", "7", "700"}}));
    RankPanel* panel = openRank();
    ASSERT_NE(panel, nullptr);
    enterName(panel, "Cid");
    app().step(3);
    std::vector<std::string> names = shownNames(panel);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Ann");
    // "Ann-" and four digits make 8 characters. The number is random, so only its length and its
    // range from 1000 to 9999 can be checked.
    ASSERT_EQ(names[1].size(), 8u) << names[1];
    EXPECT_EQ(names[1].substr(0, 4), "Ann-");
    const int digits = std::stoi(names[1].substr(4));
    EXPECT_GE(digits, 1000);
    EXPECT_LE(digits, 9999);
    EXPECT_EQ(names[2], "Bob");
    // An id of 0 in the reply means that none was given, which shows a text of its own and "-" in
    // place of the number.
    EXPECT_EQ(text(panel->root(), "TxtMyRank1"), zib::languageText(RankPanel::TEXT_NO_ID));
    EXPECT_EQ(text(panel->root(), "TxtID"), "-");
    // The rows lie 58 apart from the top of the inner container.
    auto* list = eng::ui::findByName<eng::ui::ScrollPane>(panel->root(), "PlayerList");
    ASSERT_NE(list, nullptr);
    const float height = list->innerContainerSize().height;
    // Positions count from the bottom, so the second row lies at the container's height less 2 *
    // 58 = 116.
    EXPECT_FLOAT_EQ(panel->rows()[1]->position().y, height - 2 * RankPanel::ROW_HEIGHT);

    // With an id, the hero's row (an Ann after another) keeps its name; another
    // row named like the hero is suffixed.
    answer(rankReply(42, 2, {{"5", "Cid", "9", "900"}, {"42", "Cid", "8", "800"}}, 1));
    // The first board is cached by now and would be shown without asking, so another tab is used
    // to fetch the new reply.
    tapOn(eng::ui::findByName(panel->root(), "BtnAchievement"));
    app().step(3);
    names = shownNames(panel);
    ASSERT_EQ(names.size(), 2u);
    // The rows are told apart by id, not by order: row 5 comes first and still gives way to row
    // 42, which carries the hero's id.
    EXPECT_EQ(names[0].substr(0, 4), "Cid-");
    EXPECT_EQ(names[1], "Cid");
    EXPECT_EQ(GameContext::charInfo->cid(), 42);
    EXPECT_EQ(GameContext::charInfo->cname(), "Cid") << "the accepted name is kept";
    EXPECT_EQ(GameContext::charInfo->rankTop(2), 2);
    EXPECT_TRUE(GameContext::giftFlag);
    EXPECT_EQ(text(panel->root(), "TxtMyRank1"), "2");
    EXPECT_EQ(text(panel->root(), "TxtID"), "42");
}

TEST_F(FishingAndRank, AFetchedBoardIsShownWithoutARequestAndTabsWaitForAPendingOne) {
    answer(rankReply(0, 0, {{"5", "Ann", "9", "900"}}));
    RankPanel* panel = openRank();
    ASSERT_NE(panel, nullptr);
    enterName(panel, "Dee");
    EXPECT_EQ(rankRequests(), 1u);
    // Pending: another tab is ignored.
    panel->selectRank(3);
    // The refused tab must not change the current board either, or the pending reply would be
    // filed under the wrong one.
    EXPECT_EQ(panel->board(), 1);
    app().step(3);
    EXPECT_TRUE(panel->isCached(1));
    answer(rankReply(0, 0,
                     {{"5", "Ann", "9", "900", "\"lunhuiHistroy\":\"181\""},
                      {"6", "Bea", "9", "900", "\"lunhuiHistroy\":\"3\""}}));
    panel->selectRank(3);
    EXPECT_EQ(rankRequests(), 2u);
    app().step(3);
    ASSERT_EQ(panel->rows().size(), 2u);
    // A tower value of 181 shows the text for the top, while 3 shows the name of level 31003, that
    // is 31000 plus the floor.
    EXPECT_EQ(text(panel->rows()[0], "TxtDes"), zib::languageText(RankPanel::TEXT_TOWER_TOP));
    const eng::ValueMap& floor3 =
        zib::TemplateReader::getInstance()->getTemplateById("levelDescData", "31003");
    EXPECT_EQ(text(panel->rows()[1], "TxtDes"), floor3.find("name")->asString());
    panel->selectRank(1);
    // No frame has run since the tab changed, so the rows can only come from the cache; the
    // request count stays at 2.
    EXPECT_TRUE(panel->isReady()) << "the cached board is shown at once";
    EXPECT_EQ(rankRequests(), 2u);
    EXPECT_EQ(shownNames(panel), (std::vector<std::string>{"Ann"}));
}

TEST_F(FishingAndRank, AMalformedReplyIsAFailureAndIsNotKept) {
    // One fault each: the id as text, a fractional rank, the list as a real array, a list text
    // that holds an object, and a missing giftFlag.
    const std::string bad[] = {
        "{\"cid\":\"7\",\"rank\":1,\"giftFlag\":0,\"list\":\"[]\"}",
        "{\"cid\":7,\"rank\":1.5,\"giftFlag\":0,\"list\":\"[]\"}",
        "{\"cid\":7,\"rank\":1,\"giftFlag\":0,\"list\":[]}",
        "{\"cid\":7,\"rank\":1,\"giftFlag\":0,\"list\":\"{}\"}",
        "{\"cid\":7,\"rank\":1,\"list\":\"[]\"}",
    };
    answer(bad[0]);
    RankPanel* panel = openRank();
    ASSERT_NE(panel, nullptr);
    enterName(panel, "Eve");
    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i]);
        // The first reply is fetched by confirming the name; later rounds ask again with
        // showRank(), which sends a request because a failed board is not cached.
        if (i > 0) {
            answer(bad[i]);
            panel->showRank();
        }
        app().step(3);
        EXPECT_TRUE(panel->isReady());
        EXPECT_FALSE(panel->isCached(1));
        // Prompts add up over the rounds, so round i expects i + 1 of them.
        EXPECT_EQ(promptCount(zib::languageText(RankPanel::TEXT_FAILED)), i + 1);
    }
    // Several of the bad replies carried a proper id of 7. It must not be taken from them, since a
    // reply counts as a whole or not at all.
    EXPECT_EQ(GameContext::charInfo->cid(), 0);
    // Rows of the wrong shape are left out; the rest is shown.
    answer("{\"cid\":7,\"rank\":0,\"giftFlag\":0,\"list\":" +
           jsonQuoted("[{\"id\":\"1\",\"cname\":\"Ann\",\"clevel\":\"3\",\"bs\":\"5\"},"
                      "{\"id\":\"2\",\"cname\":5},7,"
                      "{\"id\":\"3\",\"cname\":\"Bob\",\"bs\":12}]") +
           "}");
    panel->showRank();
    app().step(3);
    EXPECT_TRUE(panel->isCached(1));
    EXPECT_EQ(shownNames(panel), (std::vector<std::string>{"Ann"}));
    // Rank 0 with a known id means unranked, which has another text than a hero without an id.
    EXPECT_EQ(text(panel->root(), "TxtMyRank1"), zib::languageText(RankPanel::TEXT_UNRANKED));
    EXPECT_EQ(GameContext::charInfo->cid(), 7);
}

TEST_F(FishingAndRank, TheIdAndBestRankAreKeptAfterAReopen) {
    answer(rankReply(9, 4, {{"9", "Fay", "1", "10"}}));
    RankPanel* panel = openRank();
    ASSERT_NE(panel, nullptr);
    enterName(panel, "Fay");
    app().step(3);
    panel->close();
    // Lets the closing finish, so that the next opening creates a new panel with an empty cache.
    app().advance(1);
    // 6 is a worse rank than the 4 before, so the current and the best rank must differ below.
    answer(rankReply(9, 6, {{"9", "Fay", "1", "10"}}));
    RankPanel* again = openRank();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isNameEntryShown()) << "the name was kept";
    EXPECT_EQ(rankRequests(), 2u) << "a reopened panel asks again";
    // The first field is now the id from the earlier reply instead of 0.
    EXPECT_EQ(lastArgs().substr(0, 6), "9|Fay|");
    app().step(3);
    EXPECT_EQ(text(again->root(), "TxtMyRank1"), "6");
    EXPECT_EQ(text(again->root(), "TxtMyRank2"), "4") << "the best rank stays";
}

// ---- The timing game -------------------------------------------------------------

class TimingGame : public FishingAndRank {
protected:
    void SetUp() override {
        FishingAndRank::SetUp();
        // The store outlives the engine: the fish's skeleton goes with it.
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            store.releaseSkelData("xiaoyu");
            store.releaseAtlasData("xiaoyu.atlas");
        });
    }
    // Puts a game on the cast layer and starts it. The zone widths are percentages of the bar, the
    // speed is percent per frame and the time is in seconds, with 0 for no limit. The layer keeps
    // the game; tests hold a RefPtr to read it after it has left.
    zib::FishingProgress* start(float fish, float treasure, float speed, float time) {
        zib::FishingProgress* game = zib::FishingProgress::create();
        if (!game) return nullptr;
        GameContext::getCastLayer()->addChild(game);
        game->setData(fish, treasure, speed, time);
        return game;
    }
    // Sends the event the game listens to, so it reaches every game on the layer; those already
    // decided ignore it.
    void takeUp() {
        eng::Engine::get().eventHub().dispatchCustom(zib::FishingMananger::TAKE_UP_EVENT);
    }
};

TEST_F(TimingGame, ZonesStartOnAWholePercentInsideTheBar) {
    // A fixed seed gives the same 40 draws in each run, so a failure can be repeated.
    eng::Engine::get().random().seed(7);
    for (int i = 0; i < 40; ++i) {
        eng::RefPtr<zib::FishingProgress> game(start(40, 10, 1, 5));
        ASSERT_TRUE(game);
        EXPECT_GE(game->fishStart(), 0);
        // A zone 40 wide must end by 100, so 60 is the last possible start.
        EXPECT_LE(game->fishStart(), 60);
        EXPECT_EQ(game->fishStart(), static_cast<int>(game->fishStart()));
        EXPECT_EQ(game->fishEnd(), game->fishStart() + 40);
        EXPECT_LE(game->treasureEnd(), 100);
        game->removeFromParent();
    }
}

TEST_F(TimingGame, TheFishCrossesInFiftyFramesAtSpeedTwoAndTurnsAtEachEnd) {
    eng::RefPtr<zib::FishingProgress> game(start(40, 0, 2, 0));
    ASSERT_TRUE(game);
    app().step(1);  // it moves from the frame after the one it came on
    EXPECT_FLOAT_EQ(game->position(), 0);
    // 49 frames at 2 percent make 98; the 50th reaches 100 and turns the speed negative, and 50
    // more lead back to 0.
    app().step(49);
    EXPECT_NEAR(game->position(), 98, 0.01);
    app().step(1);
    EXPECT_FLOAT_EQ(game->position(), 100);
    EXPECT_LT(game->speed(), 0);
    app().step(50);
    EXPECT_FLOAT_EQ(game->position(), 0);
    EXPECT_GT(game->speed(), 0);
    EXPECT_FALSE(game->isEnded()) << "no time limit";
}

TEST_F(TimingGame, ATakeUpCountsTheWholePercentAndTheTreasureLetsTheGameGoOn) {
    // Just past the fish zone's end counts as its last whole percent.
    eng::RefPtr<zib::FishingProgress> probe(start(40, 0, 0, 10));
    ASSERT_TRUE(probe);
    // The speed is 0, so the fish stays where it is put. The end plus 0.8 is cut to the end
    // itself, which still belongs to the zone.
    probe->placeFish(probe->fishEnd() + 0.8f);
    probe->talkUp();
    EXPECT_TRUE(probe->isEnded());
    EXPECT_EQ(effects("fish_get"), 1u);
    app().advance(1.1);
    EXPECT_EQ(probe->parent(), nullptr) << "gone a second after the catch";

    // Zones apart: the treasure first lets the game go on, then the fish.
    eng::RefPtr<zib::FishingProgress> game;
    // The zones are placed at random and may overlap, which would let one take-up hit both. New
    // games are drawn until the zones are apart, and the assertion after the loop catches the case
    // that 100 draws were not enough.
    for (int i = 0; i < 100; ++i) {
        if (game) game->removeFromParent();
        game = start(20, 10, 0, 10);
        if (game->treasureEnd() < game->fishStart() || game->treasureStart() > game->fishEnd())
            break;
    }
    ASSERT_TRUE(game->treasureEnd() < game->fishStart() || game->treasureStart() > game->fishEnd());
    game->placeFish(game->treasureStart() + 0.5f);
    takeUp();
    EXPECT_FALSE(game->isEnded());
    EXPECT_TRUE(game->isTreasureTaken());
    EXPECT_EQ(effects("fish_treasure"), 1u);
    // The same spot again: with the treasure taken it is only a place outside the fish zone, so
    // the catch is lost.
    game->placeFish(game->treasureStart() + 0.5f);
    takeUp();
    EXPECT_TRUE(game->isEnded()) << "the treasure zone counts once";
    EXPECT_EQ(effects("fish_lose"), 1u);

    eng::RefPtr<zib::FishingProgress> second;
    for (int i = 0; i < 100; ++i) {
        if (second) second->removeFromParent();
        second = start(20, 10, 0, 10);
        if (second->treasureEnd() < second->fishStart() ||
            second->treasureStart() > second->fishEnd())
            break;
    }
    second->placeFish(second->treasureStart());
    takeUp();
    second->placeFish(second->fishStart());
    takeUp();
    EXPECT_TRUE(second->isEnded());
    EXPECT_TRUE(second->isTreasureTaken());
    // The sounds are counted over the whole test: one from the probe and one from this game.
    EXPECT_EQ(effects("fish_get"), 2u);
    takeUp();  // ignored once decided
    EXPECT_EQ(effects("fish_get"), 2u);
}

TEST_F(TimingGame, OutsideTheZonesOrOutOfTimeTheCatchFails) {
    eng::RefPtr<zib::FishingProgress> game(start(20, 0, 0, 0));
    ASSERT_TRUE(game);
    // Picks an end of the bar outside the zone. If the zone starts above 10, 0 lies before it;
    // otherwise it ends at 30 at the latest and 100 lies behind it.
    game->placeFish(game->fishStart() > 10 ? 0 : 100);
    takeUp();
    EXPECT_TRUE(game->isEnded());
    EXPECT_EQ(effects("fish_lose"), 1u);

    eng::RefPtr<zib::FishingProgress> timed(start(20, 0, 0, 1));
    // The limit of one second is tested from both sides, at 58 and at 62 frames, without depending
    // on the exact frame at which it runs out.
    app().step(58);
    EXPECT_FALSE(timed->isEnded());
    app().step(4);
    EXPECT_TRUE(timed->isEnded());
    EXPECT_EQ(effects("fish_lose"), 2u);
    app().advance(1.1);
    EXPECT_EQ(timed->parent(), nullptr);
}

// ---- The fishing menu and fish selling ------------------------------------------

TEST_F(FishingAndRank, SellingAllFishPaysEveryStackAndSaysHowMuch) {
    give(200011, 3);  // 10 gold each
    give(200010, 2);  // 25 gold each
    give(200001, 4);  // not a fish
    // The sale must add 3 * 10 + 2 * 25 = 80 to this amount.
    const int gold = GameContext::globalInfo->getMoney();
    auto* menu = dynamic_cast<zib::FishPanel*>(GameContext::openPanel(31, "", -1, nullptr, true));
    ASSERT_NE(menu, nullptr);
    // Keeps the menu alive after it leaves the layer, so that its parent can still be read; the
    // selling screen is held for the same reason.
    eng::RefPtr<zib::FishPanel> keep(menu);
    tapOn(eng::ui::findByName(menu->root(), "Btn_2"));
    app().step(2);
    auto* sell = dynamic_cast<zib::SellFishPanel*>(
        GameContext::getPanelUILayer(false)->getChildByName(zib::SellFishPanel::kName));
    ASSERT_NE(sell, nullptr);
    eng::RefPtr<zib::SellFishPanel> keepSell(sell);
    EXPECT_EQ(menu->parent(), nullptr) << "the menu made way";
    ASSERT_NE(sell->list(), nullptr);
    EXPECT_EQ(sell->list()->slots().size(), 2u) << "only the fish";
    tapOn(eng::ui::findByName(sell->root(), "BtnDecompose"));
    // The alert may hang on the cast layer or inside the selling screen, so both are searched.
    eng::Node* alert = GameContext::getCastLayer()->getChildByName("AlertPanel");
    if (!alert) alert = eng::ui::findByName(sell, "AlertPanel");
    ASSERT_NE(alert, nullptr);
    // Gives the alert time to open before its button is tapped, and the same again afterwards for
    // the sale to finish.
    app().advance(0.5);
    tapOn(eng::ui::findByName(alert, "BtnOk"));
    app().advance(0.5);
    EXPECT_EQ(GameContext::globalInfo->getMoney(), gold + 80);
    EXPECT_EQ(bags()->getItemNum(200011), 0);
    EXPECT_EQ(bags()->getItemNum(200010), 0);
    EXPECT_EQ(bags()->getItemNum(200001), 4);
    EXPECT_EQ(promptCount(zib::languageText(zib::SellFishPanel::TEXT_SOLD, {{"num", "80"}})), 1u);
    EXPECT_EQ(effects("perchaseSuccess"), 1u);
    EXPECT_TRUE(sell->list()->slots().empty());
    // A tap that no widget takes closes the screen.
    tapAt(20, 20);
    EXPECT_EQ(sell->parent(), nullptr);
}

TEST_F(FishingAndRank, TheDailyBaitsWaitForTheServerClockAndComeOnceADay) {
    auto* menu = dynamic_cast<zib::FishPanel*>(GameContext::openPanel(31, "", -1, nullptr, true));
    ASSERT_NE(menu, nullptr);
    eng::RefPtr<zib::FishPanel> keep(menu);
    // No clock: the failure says so and nothing is given.
    http_->reply(HttpMethod::Get, zib::NetTime::kPath, 500, "");
    const int baits = zib::FishingMananger::instance()->getBaitNum();
    // The two replies are used in order: the first tap meets the 500, the next request gets this
    // time, 200 days after the earliest one accepted.
    http_->reply(HttpMethod::Get, zib::NetTime::kPath, 200,
                 std::to_string(zib::NetTime::kEarliest + 200 * 86400));
    tapOn(eng::ui::findByName(menu->root(), "Btn_1"));
    app().step(5);
    EXPECT_EQ(promptCount(zib::languageText(563)), 1u);
    EXPECT_EQ(zib::FishingMananger::instance()->getBaitNum(), baits);
    // The clock answers from now on: the baits once, then the day's text.
    for (int i = 0; i < 2; ++i) {
        // The first round gives the baits, and the second finds them already given that day and
        // only shows text 554.
        tapOn(eng::ui::findByName(menu->root(), "Btn_1"));
        app().step(5);
    }
    EXPECT_EQ(zib::FishingMananger::instance()->getBaitNum(),
              baits + zib::FishingMananger::DAILY_BAIT_COUNT);
    EXPECT_EQ(promptCount(zib::languageText(554)), 1u);
    tapOn(eng::ui::findByName(menu->root(), "Btn_4"));
    EXPECT_EQ(menu->parent(), nullptr);
}

}  // namespace
