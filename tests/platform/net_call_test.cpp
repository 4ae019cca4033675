// The RPC client: the signed form it posts, and what its callbacks receive,
// mostly against the game-server peer over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <set>

#include "engine/net/fake_transport.h"
#include "engine/net/form.h"
#include "platform/md5.h"
#include "platform/support/net_fixture.h"

namespace {

using eng::net::FakeTransport;
using eng::net::HttpMethod;
using eng::net::HttpRequest;
using eng::net::HttpResponse;
using platform_test::Answer;
using platform_test::DevServer;
using platform_test::kKey;
using platform_test::kPeerTime;
using platform_test::member;
using platform_test::parseJson;

TEST(Md5Test, MatchesTheReferenceSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(zib::md5Hex(text), digest) << text;
}

class NetCallTest : public platform_test::NetFixture {
protected:
    // One call, stepped until its callback ran.
    void callAndWait(const std::string& model, const std::string& func, const std::string& args,
                     Answer& answer, const std::string& db = "") {
        int before = answer.calls;
        NetCall::call(model, func, args, answer.callback(), db);
        ASSERT_TRUE(waitFor([&] { return answer.calls > before; })) << model << "." << func;
    }

    // The peer's log lines as JSON objects.
    std::vector<rapidjson::Document> peerLog(const DevServer& peer) {
        std::vector<rapidjson::Document> out;
        for (const auto& line : peer.logLines()) out.push_back(parseJson(line));
        return out;
    }
};

// The exact bytes, through the harness's scripted transport: the fields in
// their order, the signature over the key text and the time, every value
// percent-encoded, and the configured db when the caller names none.
TEST_F(NetCallTest, PostsTheSignedFormToTheRpcEntry) {
    auto& config = zib::ServerConfig::current();
    config.host = "https://game.test";
    config.key = kKey;
    config.db = "zdb";
    auto* fake = dynamic_cast<FakeTransport*>(http().transport());
    ASSERT_NE(fake, nullptr);
    fake->reply(HttpMethod::Post, NetCall::kPath, 200, "{\"state\":1}");

    ASSERT_EQ(app().clock().unixSeconds(), 1767225600);
    Answer first;
    NetCall::call("Gift", "versionCheck", "ch|1.0", first.callback());
    EXPECT_EQ(first.calls, 0) << "never inside the call";
    ASSERT_TRUE(app().runUntil([&] { return first.calls == 1; }));
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.body, "{\"state\":1}");

    Answer second;
    int64_t t2 = app().clock().unixSeconds();
    NetCall::call("Gift", "getGift", "a b&c=d%+\xE7\xA4\xBC", second.callback(), "other");
    ASSERT_TRUE(app().runUntil([&] { return second.calls == 1; }));

    auto sent = fake->requests(HttpMethod::Post, NetCall::kPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url, "https://game.test/tarnoque/rpc/rpc_apienter.php");
    EXPECT_EQ(sent[0].tag, "GiftversionCheck");
    // MD5 of "test-key-0123456789" + "1767225600", from a reference tool.
    EXPECT_EQ(sent[0].body,
              "db=zdb&pass=41c10f880b9d4792ecb6edf25c87dc84&key=1767225600&model=Gift"
              "&func=versionCheck&argsStr=ch%7C1.0");
    bool formType = false;
    for (const auto& [name, value] : sent[0].headers)
        formType |= name == "Content-Type" && value == "application/x-www-form-urlencoded";
    EXPECT_TRUE(formType);
    EXPECT_EQ(sent[1].tag, "GiftgetGift");
    EXPECT_EQ(sent[1].body, "db=other&pass=" + zib::md5Hex(kKey + std::to_string(t2)) +
                                "&key=" + std::to_string(t2) +
                                "&model=Gift&func=getGift&argsStr=a+b%26c%3Dd%25%2B%E7%A4%BC");
}

// The peer accepts the signature and answers the version check from its
// scenario; it sees the six fields in order with the time of the call.
TEST_F(NetCallTest, VersionCheckPassesAndFailsAgainstThePeer) {
    useCurl();
    auto peer = startPeer("\"versions\": [\"brindo|1.0.3\"], \"refusedState\": -1");
    ASSERT_TRUE(peer->ok());
    const std::pair<const char*, int> cases[] = {{"brindo|1.0.3", 1}, {"brindo|0.9", -1}};
    for (const auto& [args, state] : cases) {
        Answer a;
        int64_t t = app().clock().unixSeconds();
        callAndWait("Gift", "versionCheck", args, a);
        ASSERT_EQ(a.code, 0) << args;
        auto reply = parseJson(a.body);
        ASSERT_TRUE(reply.IsObject());
        EXPECT_EQ(member(reply, "state"), std::to_string(state)) << args;

        auto log = peerLog(*peer);
        ASSERT_FALSE(log.empty());
        const auto& seen = log.back();
        std::vector<std::string> names;
        for (const auto& n : seen["fields"].GetArray()) names.push_back(n.GetString());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"db", "pass", "key", "model", "func", "argsStr"}));
        EXPECT_EQ(member(seen, "signature"), "ok");
        EXPECT_EQ(member(seen, "key"), std::to_string(t));
        EXPECT_EQ(member(seen, "db"), "");
        EXPECT_EQ(member(seen, "model"), "Gift");
        EXPECT_EQ(member(seen, "func"), "versionCheck");
        EXPECT_EQ(member(seen, "argsStr"), args);
    }
}

// Requests signed wrongly, or too far from the peer's clock, are refused;
// the window is the peer's (300 s).
TEST_F(NetCallTest, ThePeerRefusesATamperedOrStaleSignature) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    std::string good = zib::md5Hex(kKey + std::to_string(kPeerTime));
    std::string flipped = good;
    flipped[7] = flipped[7] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string pass;
        int64_t t;
        long status;
        const char* signature;
    };
    const Case cases[] = {
        {"signed right", good, kPeerTime, 200, "ok"},
        {"one digit changed", flipped, kPeerTime, 403, "bad"},
        {"upper-case digits", "41C10F880B9D4792ECB6EDF25C87DC84", kPeerTime, 403, "bad"},
        {"another key", zib::md5Hex("another-key-0123456" + std::to_string(kPeerTime)), kPeerTime,
         403, "bad"},
        {"a signature of another time", zib::md5Hex(kKey + std::to_string(kPeerTime + 1)),
         kPeerTime, 403, "bad"},
        {"299 s early", zib::md5Hex(kKey + std::to_string(kPeerTime - 299)), kPeerTime - 299, 200,
         "ok"},
        {"301 s late", zib::md5Hex(kKey + std::to_string(kPeerTime + 301)), kPeerTime + 301, 403,
         "stale"},
    };
    for (const Case& c : cases) {
        HttpRequest r;
        r.url = peer->url() + NetCall::kPath;
        r.method = HttpMethod::Post;
        r.body = eng::net::formEncode({{"db", ""},
                                       {"pass", c.pass},
                                       {"key", std::to_string(c.t)},
                                       {"model", "Gift"},
                                       {"func", "versionCheck"},
                                       {"argsStr", "x"}});
        long status = -1;
        std::string body;
        r.completion = [&](HttpResponse* resp) {
            status = resp ? resp->status() : 0;
            body = resp ? resp->body() : "";
        };
        http().send(std::move(r));
        ASSERT_TRUE(waitFor([&] { return status != -1; })) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        auto reply = parseJson(body);
        ASSERT_TRUE(reply.IsObject()) << c.name << ": " << body;
        EXPECT_EQ(reply.HasMember("error"), c.status != 200) << c.name;
        EXPECT_EQ(member(peerLog(*peer).back(), "signature"), c.signature) << c.name;
    }
}

// Values with the form's own separators, percent signs, spaces and UTF-8
// reach the peer unchanged and add no field; a gift code of such characters
// is found in the peer's table.
TEST_F(NetCallTest, FormValuesRoundTripThroughThePeer) {
    useCurl();
    const std::string odd = "A&B=C 100% \xE7\xA4\xBC\xE5\x8C\x85+";
    auto peer = startPeer("\"dbs\": [\"\", \"x&db=y\"], \"codes\": {\"" + odd +
                          "\": {\"shopid\": \"50013\", \"giftStr\": \"1:5\"}}");
    ASSERT_TRUE(peer->ok());
    const char* values[] = {"a&b",
                            "k=v&db=evil",
                            "100%",
                            "%41%",
                            "two words  ",
                            "+plus+",
                            "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D",
                            "",
                            "|,:;/?#[]@!$'()*"};
    for (const char* v : values) {
        Answer a;
        callAndWait("Gift", "getSyncState", v, a);
        EXPECT_EQ(a.code, 0) << v;
        auto log = peerLog(*peer);
        const auto& seen = log.back();
        EXPECT_EQ(member(seen, "argsStr"), v);
        EXPECT_EQ(member(seen, "db"), "");
        EXPECT_EQ(seen["fields"].Size(), 6u) << v;
    }
    Answer db;
    callAndWait("Gift", "getSyncState", "1", db, "x&db=y");
    EXPECT_EQ(db.code, 0);
    EXPECT_EQ(member(peerLog(*peer).back(), "db"), "x&db=y");

    Answer gift;
    callAndWait("Gift", "getGift", odd, gift);
    ASSERT_EQ(gift.code, 0);
    auto reply = parseJson(gift.body);
    EXPECT_EQ(member(reply, "ret"), "0");
    EXPECT_EQ(member(reply, "shopid"), "50013");
    EXPECT_EQ(member(reply, "giftStr"), "1:5");
}

// A second call while one is pending under the same tag is not sent: a gift
// code tapped twice reaches the server once and is answered once.
TEST_F(NetCallTest, ASecondCallUnderAPendingTagIsNotSent) {
    useCurl();
    auto peer = startPeer("\"codes\": {\"ONCE\": {\"shopid\": \"50013\", \"giftStr\": \"1:5\"}}");
    ASSERT_TRUE(peer->ok());
    Answer first, second;
    NetCall::call("Gift", "getGift", "ONCE", first.callback());
    NetCall::call("Gift", "getGift", "ONCE", second.callback());
    EXPECT_TRUE(NetCall::isPending("Gift", "getGift"));
    ASSERT_TRUE(waitFor([&] { return first.calls == 1; }));
    // Time for a second reply, had there been a second request.
    settle();
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(member(parseJson(first.body), "ret"), "0");
    EXPECT_FALSE(NetCall::isPending("Gift", "getGift"));
    size_t gifts = 0;
    for (const auto& e : peerLog(*peer)) gifts += member(e, "func") == "getGift";
    EXPECT_EQ(gifts, 1u);

    // Once answered, the tag is free again; the peer redeems a code once.
    Answer again;
    callAndWait("Gift", "getGift", "ONCE", again);
    EXPECT_EQ(member(parseJson(again.body), "ret"), "2");
    EXPECT_EQ(first.calls, 1);
}

// An owner that goes before its reply releases its tag: the late reply
// reaches nothing, and a new owner's call under the tag gets its own answer.
TEST_F(NetCallTest, AReleasedCallbackNeverRuns) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    struct Panel {
        explicit Panel(int* hits) {
            NetCall::call("Gift", "getServerTime", "",
                          [hits](int, const std::string&) { ++*hits; });
        }
        ~Panel() { NetCall::releaseCallback("Gift", "getServerTime"); }
    };
    int oldHits = 0;
    {
        Panel panel(&oldHits);
        EXPECT_TRUE(NetCall::isPending("Gift", "getServerTime"));
    }
    EXPECT_FALSE(NetCall::isPending("Gift", "getServerTime"));
    Answer fresh;
    callAndWait("Gift", "getServerTime", "", fresh);
    settle();
    EXPECT_EQ(oldHits, 0);
    EXPECT_EQ(fresh.calls, 1);
    EXPECT_EQ(fresh.code, 0);
    // Releasing a tag with nothing pending does nothing.
    NetCall::releaseCallback("Gift", "getServerTime");
    NetCall::releaseCallback("Nothing", "here");
}

// Every way a call can fail reaches the callback once, as code 1 with an
// empty body, on a later frame; never as a success with nothing in it.
TEST_F(NetCallTest, FailuresReachTheCallbackAsFailures) {
    useCurl();
    struct Case {
        const char* name;
        std::string members;
        int fail = 0;
        // Changes the settings after the peer was started.
        std::function<void(zib::ServerConfig&)> adjust;
        const char* func = "versionCheck";
        // A time limit for the whole request, in milliseconds.
        long timeoutMs = 0;
    };
    const int deadPort = platform_test::unusedLoopbackPort();
    ASSERT_GT(deadPort, 0);
    const Case cases[] = {
        {"connection refused", "", 0,
         [&](zib::ServerConfig& c) { c.host = "http://127.0.0.1:" + std::to_string(deadPort); }},
        {"status 500", "", 1, nullptr},
        {"a body that is not JSON", "\"raw\": {\"Gift.versionCheck\": \"<html>oops</html>\"}", 0,
         nullptr},
        {"JSON that is not an object", "\"raw\": {\"Gift.versionCheck\": \"[1, 2]\"}", 0, nullptr},
        {"an empty body", "\"raw\": {\"Gift.versionCheck\": \"\"}", 0, nullptr},
        // 600 KB of unclosed arrays once overflowed the parser's stack.
        {"nesting 600,000 deep",
         "\"raw\": {\"Gift.versionCheck\": \"" + std::string(600000, '[') + "\"}", 0, nullptr},
        {"a reply over 4 MiB",
         "\"raw\": {\"Gift.versionCheck\": \"{\\\"state\\\": 1, \\\"pad\\\": \\\"" +
             std::string(NetCall::kMaxReplyBytes, 'x') + "\\\"}\"}",
         0, nullptr},
        {"a wrong signing key", "", 0, [](zib::ServerConfig& c) { c.key = "wrong-key-012345678"; }},
        {"no signing key", "", 0, [](zib::ServerConfig& c) { c.key.clear(); }},
        {"no server", "", 0, [](zib::ServerConfig& c) { c.host.clear(); }},
        {"an unknown function", "", 0, nullptr, "noSuchThing"},
        {"a time-out", "\"delayMs\": 1500", 0, nullptr, "versionCheck", 200},
    };
    for (const Case& c : cases) {
        auto peer = startPeer(c.members, c.fail);
        ASSERT_TRUE(peer->ok()) << c.name;
        if (c.adjust) c.adjust(zib::ServerConfig::current());
        if (c.timeoutMs) useCurl(c.timeoutMs);
        Answer a;
        NetCall::call("Gift", c.func, "ch|1.0", a.callback());
        EXPECT_EQ(a.calls, 0) << c.name;
        ASSERT_TRUE(waitFor([&] { return a.calls > 0; })) << c.name;
        EXPECT_EQ(a.code, 1) << c.name;
        EXPECT_EQ(a.body, "") << c.name;
        EXPECT_FALSE(NetCall::isPending("Gift", c.func)) << c.name;
        settle();
        EXPECT_EQ(a.calls, 1) << c.name;
        if (c.timeoutMs) useCurl();
    }
}

// The ranking reply: numbers for the player, and "list" a text that holds a
// JSON array of rows whose members are all texts; the peer keeps the
// players it was sent.
TEST_F(NetCallTest, RankReplyCarriesItsListAsAText) {
    useCurl();
    auto peer = startPeer(
        "\"giftFlag\": 1, \"ranks\": ["
        "{\"id\": \"7\", \"cname\": \"Alice\", \"clevel\": \"30\", \"bs\": \"9000\", \"sl1\": "
        "\"61000\"},"
        "{\"id\": \"8\", \"cname\": \"Bao\", \"clevel\": \"20\", \"bs\": \"100\", \"sl1\": "
        "\"45000\"}]");
    ASSERT_TRUE(peer->ok());
    auto args = [](const std::string& cid, int board) {
        // cid|name|level|power|achieve|tower|board|fishing|money|cash|version|
        // channel|sl1..sl10
        return cid + "|Bob|25|5000|12|37|" + std::to_string(board) +
               "|88|100|10|1.0.3|brindo|0|0|0|0|0|0|0|0|0|0";
    };
    Answer a;
    callAndWait("Rank", "getRank", args("0", 1), a);
    ASSERT_EQ(a.code, 0);
    auto reply = parseJson(a.body);
    ASSERT_TRUE(reply.IsObject());
    ASSERT_TRUE(reply["cid"].IsInt64());
    const int64_t cid = reply["cid"].GetInt64();
    EXPECT_GT(cid, 0);
    EXPECT_EQ(member(reply, "rank"), "2");
    EXPECT_EQ(member(reply, "giftFlag"), "1");
    ASSERT_TRUE(reply["list"].IsString());
    auto list = parseJson(reply["list"].GetString());
    ASSERT_TRUE(list.IsArray());
    ASSERT_EQ(list.Size(), 3u);
    std::vector<std::string> order;
    for (const auto& row : list.GetArray()) {
        for (const char* m :
             {"id", "cname", "clevel", "bs", "achieve", "lunhuiHistroy", "diaoyu", "sl1", "sl2",
              "sl3", "sl4", "sl5", "sl6", "sl7", "sl8", "sl9", "sl10"}) {
            ASSERT_TRUE(row.HasMember(m) && row[m].IsString()) << m;
        }
        order.push_back(row["cname"].GetString());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Alice", "Bob", "Bao"}));
    EXPECT_EQ(member(list[1], "lunhuiHistroy"), "37");
    EXPECT_EQ(member(list[1], "id"), std::to_string(cid));

    // A trial board: fastest first, only rows with a time; Bob has none.
    Answer trial;
    callAndWait("Rank", "getRank", args(std::to_string(cid), 5), trial);
    auto t = parseJson(trial.body);
    EXPECT_EQ(member(t, "cid"), std::to_string(cid));
    EXPECT_EQ(member(t, "rank"), "0");
    auto trialList = parseJson(t["list"].GetString());
    ASSERT_EQ(trialList.Size(), 2u);
    EXPECT_EQ(member(trialList[0], "cname"), "Bao");

    Answer bad;
    callAndWait("Rank", "getRank", "1|too|few", bad);
    EXPECT_EQ(bad.code, 1);
}

// The other "Gift" functions: the time with its date, the sync state, and a
// made code redeemed once.
TEST_F(NetCallTest, GiftFunctionsAnswerWhatTheirCallersRead) {
    useCurl();
    auto peer = startPeer("\"synced\": [\"7\"]");
    ASSERT_TRUE(peer->ok());
    Answer time;
    callAndWait("Gift", "getServerTime", "", time);
    auto tr = parseJson(time.body);
    EXPECT_EQ(member(tr, "time"), std::to_string(kPeerTime));
    EXPECT_EQ(member(tr, "date"), "2026-01-01 08:00:00");

    const std::pair<const char*, const char*> sync[] = {{"5,7", "1"}, {"5", "0"}, {"", "0"}};
    for (const auto& [cids, state] : sync) {
        Answer a;
        callAndWait("Gift", "getSyncState", cids, a);
        EXPECT_EQ(member(parseJson(a.body), "state"), state) << cids;
    }

    Answer made;
    callAndWait("Gift", "generateCode", "50013|1:5,1001:1", made);
    std::string code = member(parseJson(made.body), "code");
    ASSERT_FALSE(code.empty());
    const std::pair<std::string, const char*> redeem[] = {
        {code, "0"}, {code, "2"}, {"NO-SUCH-CODE", "1"}};
    for (const auto& [c, ret] : redeem) {
        Answer a;
        callAndWait("Gift", "getGift", c, a);
        auto r = parseJson(a.body);
        EXPECT_EQ(member(r, "ret"), ret) << c;
        EXPECT_EQ(member(r, "giftStr"), std::string(ret) == "0" ? "1:5,1001:1" : "") << c;
    }
}

// Neither the signing key nor a signature appears in any log line, on
// success or failure.
TEST_F(NetCallTest, TheKeyAndTheSignatureAreNeverLogged) {
    useCurl();
    auto peer = startPeer();
    ASSERT_TRUE(peer->ok());
    std::set<std::string> secrets = {kKey};
    for (int i = 0; i < 2; ++i) {
        Answer a;
        int64_t t = app().clock().unixSeconds();
        secrets.insert(zib::md5Hex(kKey + std::to_string(t)));
        if (i == 1) zib::ServerConfig::current().host = "http://127.0.0.1:1";
        callAndWait("Gift", "versionCheck", "x", a);
    }
    ASSERT_FALSE(app().logLines().empty());
    for (const auto& s : secrets) EXPECT_FALSE(logged(s)) << s;
    for (const auto& line : peer->logLines())
        for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << line;
}

}  // namespace
