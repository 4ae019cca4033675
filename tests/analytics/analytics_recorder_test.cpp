// The analytics stand-in: every SDK call lands in the in-memory log in order
// and, with a log path, as one JSON line in the file.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/testing/headless_app.h"
#include "host/analytics/analytics_recorder.h"
#include "sdk/tdga.h"

namespace {

// Fixture around the process-wide recorder. SetUp and TearDown both reset it, so neither entries
// nor a device id carry over from one test to the next, and each test may count entries from zero.
class AnalyticsRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        tdga::Recorder::instance().reset();
        // The process id keeps test processes that run side by side out of each other's file.
        // Nothing here creates the two directories in the path, so setLogPath has to make them.
        path_ = (std::filesystem::temp_directory_path() /
                 ("analytics_" + std::to_string(::getpid()) + "/files/analytics.log"))
                    .string();
    }
    void TearDown() override {
        tdga::Recorder::instance().reset();
        // Two parent_path calls climb from analytics.log over files to the analytics_<pid>
        // directory, so the whole tree goes. A test that never wrote a file is fine too, since
        // remove_all does not fail on a path that does not exist.
        std::filesystem::remove_all(std::filesystem::path(path_).parent_path().parent_path());
    }
    std::vector<std::string> fileLines() const {
        // Opens the file anew on each call, while the recorder may still be logging to it, so a
        // line has to be on disk as soon as its SDK call returns. A missing file reads as no
        // lines.
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string path_;
};

}  // namespace

TEST_F(AnalyticsRecorder, EveryCallIsLoggedInOrderAndWrittenAsAJsonLine) {
    auto& rec = tdga::Recorder::instance();
    ASSERT_TRUE(rec.setLogPath(path_));
    // Reading the device id adds no entry: the first one expected below is account.set.
    const std::string device = tdga::Analytics::deviceId();
    EXPECT_EQ(device, tdga::Recorder::kDefaultDeviceId);
    tdga::Account* account = tdga::Account::setAccount(device);
    account->setAccountType(tdga::AccountType::Anonymous);
    account->setLevel(12);
    tdga::Mission::onBegin("1001");
    tdga::Mission::onCompleted("1001");
    tdga::Mission::onFailed("1002", "hero die");
    tdga::VirtualCurrency::onChargeRequest("order-1", "Gem60", 6, "CNY", 60, "DEFAULT");
    tdga::VirtualCurrency::onChargeSuccess("order-1");
    tdga::VirtualCurrency::onReward(30, "GET_CASH_FIRST_BUY_REWARD");
    tdga::Item::onPurchase("ITEM_5", 1, 12.5);
    tdga::Analytics::onEvent("FEG");
    const tdga::EventParams params = {{"ejson", "bag"}, {"isFlush", "1"}};
    tdga::Analytics::onEvent("CHECK_DB_", &params);

    // args is compared as exact text with the memory log, so key order and number format count
    // there: 12.5 stays 12.5 and 6 has no decimals.
    struct Want {
        const char* call;
        const char* args;
    } want[] = {
        {"account.set", R"({"accountId":"zibfight-device-0001"})"},
        {"account.type", R"({"accountId":"zibfight-device-0001","type":"anonymous"})"},
        {"account.level", R"({"accountId":"zibfight-device-0001","level":12})"},
        {"mission.begin", R"({"missionId":"1001"})"},
        {"mission.completed", R"({"missionId":"1001"})"},
        {"mission.failed", R"({"missionId":"1002","cause":"hero die"})"},
        {"currency.chargeRequest",
         R"({"orderId":"order-1","iapId":"Gem60","currencyAmount":6,"currencyType":"CNY","virtualCurrencyAmount":60,"paymentType":"DEFAULT"})"},
        {"currency.chargeSuccess", R"({"orderId":"order-1"})"},
        {"currency.reward", R"({"virtualCurrencyAmount":30,"reason":"GET_CASH_FIRST_BUY_REWARD"})"},
        {"item.purchase", R"({"item":"ITEM_5","number":1,"price":12.5})"},
        {"event", R"({"eventId":"FEG"})"},
        {"event", R"({"eventId":"CHECK_DB_","params":{"ejson":"bag","isFlush":"1"}})"},
    };
    const auto entries = rec.log().entries();
    // Both sizes are asserted before the loop, which indexes entries and lines by the position in
    // want.
    ASSERT_EQ(entries.size(), std::size(want));
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].call);
        EXPECT_EQ(entries[i].channel, "analytics");
        EXPECT_EQ(entries[i].name, want[i].call);
        EXPECT_EQ(entries[i].args, want[i].args);

        rapidjson::Document line;
        line.Parse(lines[i].c_str());
        ASSERT_FALSE(line.HasParseError()) << lines[i];
        // Numbering starts at 1 after a reset, so the line at index 0 carries seq 1.
        EXPECT_EQ(line["seq"].GetUint64(), i + 1);
        EXPECT_TRUE(line["frame"].IsUint64());
        EXPECT_STREQ(line["call"].GetString(), want[i].call);
        rapidjson::Document args;
        args.Parse(want[i].args);
        // RapidJSON compares objects without regard to member order, so this checks the content of
        // the file's args, not their spelling.
        EXPECT_TRUE(line["args"] == args);
    }
}

TEST_F(AnalyticsRecorder, TextsAreEscapedAndNumbersStayValidJson) {
    auto& rec = tdga::Recorder::instance();
    ASSERT_TRUE(rec.setLogPath(path_));
    // Quote, backslash, newline, tab, a control byte and a three-byte UTF-8 character. An
    // unescaped newline would split the record in two and break the count of four lines below.
    const std::string odd = "say \"hi\"\\\n\t\x01 \xe4\xb8\xad";
    // The text serves as key and as value, because both need escaping.
    const tdga::EventParams params = {{odd, odd}};
    tdga::Analytics::onEvent(odd, &params);
    // JSON has no spelling for NaN or infinity, and a bare nan would fail the parse. NaN has to
    // come out as 0; for infinity only a valid line is required.
    tdga::Item::onPurchase("x", 1, std::numeric_limits<double>::quiet_NaN());
    tdga::VirtualCurrency::onReward(std::numeric_limits<double>::infinity(), "r");
    tdga::VirtualCurrency::onReward(0.1, "r");
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 4u);
    rapidjson::Document d;
    d.Parse(lines[0].c_str());
    ASSERT_FALSE(d.HasParseError()) << lines[0];
    EXPECT_EQ(std::string(d["args"]["eventId"].GetString()), odd);
    EXPECT_EQ(std::string(d["args"]["params"][odd.c_str()].GetString()), odd);
    d.Parse(lines[1].c_str());
    ASSERT_FALSE(d.HasParseError()) << lines[1];
    EXPECT_EQ(d["args"]["price"].GetDouble(), 0.0);
    d.Parse(lines[2].c_str());
    ASSERT_FALSE(d.HasParseError()) << lines[2];
    d.Parse(lines[3].c_str());
    // An exact comparison: the number must be written with enough digits to read back as the same
    // double.
    EXPECT_EQ(d["args"]["virtualCurrencyAmount"].GetDouble(), 0.1);
}

TEST_F(AnalyticsRecorder, WithoutAPathOnlyTheMemoryLogFillsAndResetForgets) {
    auto& rec = tdga::Recorder::instance();
    rec.setDeviceId("device-x");
    EXPECT_EQ(tdga::Analytics::deviceId(), "device-x");
    tdga::Mission::onBegin("1");
    EXPECT_EQ(rec.log().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path_));
    // A path set later starts a fresh file.
    ASSERT_TRUE(rec.setLogPath(path_));
    tdga::Mission::onBegin("2");
    ASSERT_TRUE(rec.setLogPath(""));
    tdga::Mission::onBegin("3");
    // Only mission 2 is in the file. Mission 1 came before the path was set and is not written
    // afterwards, and mission 3 came after the second setLogPath call. The memory log counts all
    // three.
    EXPECT_EQ(fileLines().size(), 1u);
    EXPECT_EQ(rec.log().size(), 3u);
    rec.reset();
    EXPECT_EQ(rec.log().size(), 0u);
    EXPECT_EQ(tdga::Analytics::deviceId(), tdga::Recorder::kDefaultDeviceId);
    // Directories cannot be created under /proc, so this path fails for any user, and the failure
    // is reported as false.
    EXPECT_FALSE(rec.setLogPath("/proc/no-such-dir/analytics.log"));
}

// The harness reads the stand-in's calls without knowing its library.
TEST_F(AnalyticsRecorder, TheHarnessReadsTheCallsWithTheirFrames) {
    eng_testing::HeadlessApp app;
    app.step(2);
    tdga::Mission::onBegin("1001");
    // Exactly one frame lies between the two calls. The check below compares the frames with each
    // other, so it does not depend on how many frames ran before.
    app.step();
    tdga::Mission::onCompleted("1001");
    const auto entries = app.analyticsLog().entries("analytics");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "mission.begin");
    EXPECT_EQ(entries[1].frame, entries[0].frame + 1);
    EXPECT_EQ(app.teardown(), 0);
}
