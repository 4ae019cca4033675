#pragma once
// What the game-server peer answers, without the HTTP around it: the signed
// RPC entry ("Gift" and "Rank" functions) and the server time, from a
// scenario document and a small store of its own. Thread-safe: the HTTP
// server calls it from its worker threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

struct PeerSettings {
    // The clock: fixed at fixedTime when set, else the system clock plus
    // offset seconds.
    std::optional<int64_t> fixedTime;
    int64_t offset = 0;
    // The next this many requests answer 500.
    int failCount = 0;
    // One JSON line per request; empty: none.
    std::string logPath;
};

class GamePeer {
public:
    explicit GamePeer(PeerSettings settings);
    ~GamePeer();

    // Reads a scenario (a JSON object; see main.cpp's usage for its members);
    // false with the reason in error.
    bool loadScenario(const std::string& json, std::string& error);

    // Both wait the scenario's "delayMs" before answering, without holding
    // the peer's state.
    Reply serverTime();
    // body: the form the client posted.
    Reply rpc(const std::string& body);

    int64_t now() const;

    // Decodes application/x-www-form-urlencoded text into its pairs, in
    // order; nothing when a '%' is not followed by two hex digits.
    static std::optional<std::vector<std::pair<std::string, std::string>>> decodeForm(
        const std::string& body);
    static std::string md5Hex(const std::string& text);

private:
    struct RankRow {
        std::map<std::string, std::string> fields;  // all string members
    };
    struct Code {
        std::string shopid;
        std::string giftStr;
        bool redeemed = false;
    };
    struct LogEntry;

    bool takeFailure();
    void delay();
    Reply answer(const std::string& model, const std::string& func, const std::string& args);
    Reply versionCheck(const std::string& args);
    Reply getSyncState(const std::string& args);
    Reply getGift(const std::string& args);
    Reply generateCode(const std::string& args);
    Reply getRank(const std::string& args);
    void writeLog(const LogEntry& entry);

    PeerSettings settings_;
    std::mutex mutex_;
    std::FILE* log_ = nullptr;
    uint64_t seq_ = 0;
    // Scenario.
    std::string key_;
    std::set<std::string> dbs_{""};
    int64_t window_ = 300;
    std::optional<std::set<std::string>> versions_;
    int refusedState_ = -1;
    std::set<std::string> synced_;
    int giftFlag_ = 0;
    // Every answer waits this long first (for clients' time-outs).
    int64_t delayMs_ = 0;
    std::optional<std::string> timeBody_;
    std::map<std::string, std::string> raw_;
    // Store.
    std::map<std::string, Code> codes_;
    std::map<int64_t, RankRow> ranks_;
    int64_t nextCid_ = 1000;
    uint64_t codeCounter_ = 0;
};

}  // namespace devserver
