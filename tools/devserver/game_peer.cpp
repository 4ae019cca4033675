/*
 * Answers a game client's signed RPC posts and server-time requests from scripted settings and an
 * in-memory store. A request first waits the scripted delay, then holds one mutex while it is
 * checked, answered and logged, so the helpers behind the two entry points rely on their caller's
 * lock. An RPC body passes through form decoding, a duplicate and missing field check, the time
 * window, the signature and the db name before it is dispatched by model and function. Scenario
 * loading fills the same maps that gift and rank requests later read and change, and nothing
 * writes them back to disk.
 */
#include "game_peer.h"

#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

namespace devserver {
namespace {

// Twelve leading fields plus the ten sl values, so the last index is 21.
constexpr int kRankFields = 22;
// Caps only the rows sent back; the caller's own rank is still counted over the whole board.
constexpr size_t kRankListSize = 50;
// Counted in bytes, not characters: a name made of 3-byte UTF-8 characters fits 21 of them.
constexpr size_t kMaxNameBytes = 64;
// The members of a rank row, in the order they are sent. Rows are read with at(), which throws on
// an absent member, so a name added here must also be filled in by getRank; loadScenario fills
// whatever this list holds.
const char* const kRowMembers[] = {"id",     "cname", "clevel", "bs",  "achieve", "lunhuiHistroy",
                                   "diaoyu", "sl1",   "sl2",    "sl3", "sl4",     "sl5",
                                   "sl6",    "sl7",   "sl8",    "sl9", "sl10"};

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form escaping for one name or value: "a+b%41" becomes "a bA", since 4 * 16 + 1 is 65.
std::optional<std::string> unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // A '%' too close to the end yields -1 here instead of reading past the text, so "%4"
            // is refused just like "%zz".
            int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Keeps empty pieces: "a,,b" gives three and an empty text gives one empty piece. getRank depends
// on this, as it finds its fields by position.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        out.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Accepts only a whole decimal int64: "-5" passes, while "12a", "+5", " 5", an empty text and a
// number out of range give nothing.
std::optional<int64_t> toInt(const std::string& text) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// A number a client sent for the store: kept as its decimal text, 0 when it
// is none.
std::string numberText(const std::string& text) {
    // The round trip through an integer also normalises the text, so "007" is stored as "7" and
    // "abc" as "0".
    auto v = toInt(text);
    return v ? std::to_string(*v) : "0";
}

// Wraps whatever the callback writes in one object. The callback must write complete key and value
// pairs and leave the object open, because it is closed here.
Reply json(int status, const std::function<void(Writer&)>& members) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    members(w);
    w.EndObject();
    return Reply{status, buffer.GetString()};
}

Reply error(int status, const char* text) {
    return json(status, [&](Writer& w) {
        w.Key("error");
        w.String(text);
    });
}

// Passes the length explicitly, so a value with a zero byte inside is written whole (escaped)
// rather than cut at that byte.
void putString(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// Returns false so that a check can set the reason and leave in a single return statement.
bool fail(std::string& err, const char* why) {
    err = why;
    return false;
}

bool sameText(const std::string& a, const std::string& b) {
    // Constant time over the length, so the check tells nothing by its speed.
    if (a.size() != b.size()) return false;
    // Collects the differing bits of all positions; one mismatch anywhere leaves it non-zero, and
    // the loop has no early exit.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// What one log line is built from. fieldNames keeps the posted order and includes "pass" by name,
// whereas fields is sorted by name and carries the values.
struct GamePeer::LogEntry {
    std::string method;
    std::string path;
    int status = 0;
    std::vector<std::string> fieldNames;
    std::map<std::string, std::string> fields;  // without "pass"
    std::string signature;                      // ok, bad, stale, missing
    std::string error;
};

// The log is opened for appending, so earlier runs stay in it. If it can't be opened the peer
// still works: log_ stays null and writeLog does nothing.
GamePeer::GamePeer(PeerSettings settings) : settings_(std::move(settings)) {
    if (!settings_.logPath.empty()) {
        log_ = std::fopen(settings_.logPath.c_str(), "a");
        if (!log_) std::fprintf(stderr, "devserver: cannot write %s\n", settings_.logPath.c_str());
    }
}

GamePeer::~GamePeer() {
    if (log_) std::fclose(log_);
}

std::string GamePeer::md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // EVP_Digest returns 1 on success; any other result gives an empty text instead of a digest.
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, in lower case: the byte 0x3f becomes "3f". The signature check compares
        // text exactly, so the case matters.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Splits on '&' and '=' before unescaping, so an escaped "%26" or "%3D" inside a value stays data
// and doesn't act as a separator.
std::optional<std::vector<std::pair<std::string, std::string>>> GamePeer::decodeForm(
    const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    if (body.empty()) return out;
    for (const std::string& part : split(body, '&')) {
        if (part.empty()) continue;
        size_t eq = part.find('=');
        // Only the first '=' separates: "a=b=c" gives "a" and "b=c". Without one, substr takes the
        // whole part as the name and the value is empty.
        auto name = unescape(part.substr(0, eq));
        auto value = unescape(eq == std::string::npos ? std::string() : part.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        out.emplace_back(std::move(*name), std::move(*value));
    }
    return out;
}

// Members that are absent keep their present value. "dbs", "synced" and "versions" replace the
// earlier list, while "raw", "codes" and "ranks" are merged by key, with a later entry overwriting
// an earlier one.
bool GamePeer::loadScenario(const std::string& text, std::string& err) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        err = "the scenario is not a JSON object";
        return false;
    }
    // An absent member counts as success and leaves the set untouched, which is how the default db
    // list survives a scenario that doesn't name one.
    auto stringList = [&](const char* name, std::set<std::string>& out) {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd()) return true;
        if (!it->value.IsArray()) return false;
        out.clear();
        for (const auto& v : it->value.GetArray()) {
            if (!v.IsString()) return false;
            out.insert(v.GetString());
        }
        return true;
    };
    // Taken after parsing, so a long document doesn't hold up requests that are being answered.
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = doc.FindMember("key"); it != doc.MemberEnd()) {
        if (!it->value.IsString()) return fail(err, "\"key\" is not a text");
        key_ = it->value.GetString();
    }
    if (!stringList("dbs", dbs_)) return fail(err, "\"dbs\" is not a list of texts");
    if (auto it = doc.FindMember("window"); it != doc.MemberEnd()) {
        if (!it->value.IsInt64() || it->value.GetInt64() < 0)
            return fail(err, "\"window\" is not a count of seconds");
        window_ = it->value.GetInt64();
    }
    // Read through a local set so that versions_ becomes set only when the member is given. Unset
    // accepts any version; an empty list refuses them all.
    if (doc.HasMember("versions")) {
        std::set<std::string> v;
        if (!stringList("versions", v)) return fail(err, "\"versions\" is not a list of texts");
        versions_ = std::move(v);
    }
    if (auto it = doc.FindMember("refusedState"); it != doc.MemberEnd()) {
        if (!it->value.IsInt()) return fail(err, "\"refusedState\" is not an integer");
        refusedState_ = it->value.GetInt();
    }
    if (!stringList("synced", synced_)) return fail(err, "\"synced\" is not a list of texts");
    if (auto it = doc.FindMember("giftFlag"); it != doc.MemberEnd()) {
        if (!it->value.IsInt()) return fail(err, "\"giftFlag\" is not an integer");
        giftFlag_ = it->value.GetInt();
    }
    if (auto it = doc.FindMember("delayMs"); it != doc.MemberEnd()) {
        if (!it->value.IsInt64() || it->value.GetInt64() < 0)
            return fail(err, "\"delayMs\" is not a count of milliseconds");
        delayMs_ = it->value.GetInt64();
    }
    if (auto it = doc.FindMember("timeBody"); it != doc.MemberEnd()) {
        if (!it->value.IsString()) return fail(err, "\"timeBody\" is not a text");
        timeBody_ = it->value.GetString();
    }
    if (auto it = doc.FindMember("raw"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) return fail(err, "\"raw\" is not an object");
        for (const auto& m : it->value.GetObject()) {
            if (!m.value.IsString()) return fail(err, "\"raw\" holds a value that is not a text");
            // The key is "model.func", for example "Gift.getGift", the form that answer() looks
            // up.
            raw_[m.name.GetString()] = m.value.GetString();
        }
    }
    if (auto it = doc.FindMember("codes"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) return fail(err, "\"codes\" is not an object");
        for (const auto& m : it->value.GetObject()) {
            // A fresh Code is not redeemed, so loading a code again makes it redeemable again.
            Code code;
            if (!m.value.IsObject()) return fail(err, "a code is not an object");
            // Pairs each member name with the field it fills; a member left out leaves its field
            // empty.
            for (auto [member, field] :
                 {std::pair{"shopid", &code.shopid}, std::pair{"giftStr", &code.giftStr}}) {
                auto f = m.value.FindMember(member);
                if (f == m.value.MemberEnd()) continue;
                if (!f->value.IsString()) return fail(err, "a code's member is not a text");
                *field = f->value.GetString();
            }
            codes_[m.name.GetString()] = std::move(code);
        }
    }
    if (auto it = doc.FindMember("ranks"); it != doc.MemberEnd()) {
        if (!it->value.IsArray()) return fail(err, "\"ranks\" is not a list");
        for (const auto& r : it->value.GetArray()) {
            if (!r.IsObject()) return fail(err, "a rank row is not an object");
            RankRow row;
            for (const char* member : kRowMembers) {
                auto f = r.FindMember(member);
                // Only JSON strings count. A number such as 5 without quotes reads as empty and is
                // then stored as "0", so an unquoted "id" is refused below.
                std::string value = f != r.MemberEnd() && f->value.IsString() ? f->value.GetString()
                                                                              : std::string();
                row.fields[member] = std::string(member) == "cname" ? value : numberText(value);
            }
            auto id = toInt(row.fields["id"]);
            if (!id || *id <= 0) return fail(err, "a rank row has no positive \"id\"");
            // Keeps new ids clear of the loaded ones: a row with id 1500 moves the next id to
            // 1501, while id 3 leaves it at 1000.
            nextCid_ = std::max(nextCid_, *id + 1);
            ranks_[*id] = std::move(row);
        }
    }
    return true;
}

// Takes no lock, because rpc and serverTime call it while holding mutex_, which is not recursive.
// The clock settings it reads don't change after construction.
int64_t GamePeer::now() const {
    if (settings_.fixedTime) return *settings_.fixedTime;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count() + settings_.offset;
}

// Counts down one shared budget for both entry points: with 2, the next two requests fail,
// whichever they are, and the third is answered. Call it with mutex_ held.
bool GamePeer::takeFailure() {
    if (settings_.failCount <= 0) return false;
    --settings_.failCount;
    return true;
}

// Needs mutex_ held, since it advances seq_ and writes one whole line to the shared file. The
// sequence moves only when there is a log.
void GamePeer::writeLog(const LogEntry& e) {
    if (!log_) return;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("seq");
    w.Uint64(++seq_);
    putString(w, "method", e.method);
    putString(w, "path", e.path);
    w.Key("status");
    w.Int(e.status);
    if (!e.fieldNames.empty()) {
        w.Key("fields");
        w.StartArray();
        for (const auto& n : e.fieldNames)
            w.String(n.data(), static_cast<rapidjson::SizeType>(n.size()));
        w.EndArray();
    }
    for (const auto& [name, value] : e.fields) putString(w, name.c_str(), value);
    if (!e.signature.empty()) putString(w, "signature", e.signature);
    if (!e.error.empty()) putString(w, "error", e.error);
    w.EndObject();
    std::fprintf(log_, "%s\n", buffer.GetString());
    // Flushed per request, so a line can be read at once while the peer is running.
    std::fflush(log_);
}

// Copies the wait under the lock and sleeps without it, so slow answers overlap instead of
// queueing. Call it before locking mutex_; the other way round would deadlock.
void GamePeer::delay() {
    int64_t ms = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ms = delayMs_;
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Reply GamePeer::serverTime() {
    delay();
    std::lock_guard<std::mutex> lock(mutex_);
    LogEntry entry{"GET", "/tarnoque/utils/timeUtil2.php"};
    Reply reply;
    if (takeFailure()) {
        reply = Reply{500, "scripted failure", "text/plain"};
        entry.error = "scripted failure";
    } else {
        // A scripted body is sent as it stands, even if it is no number, and replaces the clock
        // only here; rpc still checks times against now().
        std::string body = timeBody_ ? *timeBody_ : std::to_string(now());
        reply = Reply{200, body, "text/plain"};
        entry.fields["time"] = body;
    }
    entry.status = reply.status;
    writeLog(entry);
    return reply;
}

Reply GamePeer::rpc(const std::string& body) {
    delay();
    std::lock_guard<std::mutex> lock(mutex_);
    LogEntry entry{"POST", "/tarnoque/rpc/rpc_apienter.php"};
    // Ends a refused request: copies the status and reason into the entry, logs it and hands the
    // reply back, so that early returns are logged too.
    auto finish = [&](Reply reply, const char* why = "") {
        entry.status = reply.status;
        entry.error = why;
        writeLog(entry);
        return reply;
    };
    // Comes before any parsing, so a malformed request uses up a scripted failure as well.
    if (takeFailure()) return finish(error(500, "scripted failure"), "scripted failure");

    auto form = decodeForm(body);
    if (!form) return finish(error(400, "malformed form"), "malformed form");
    std::map<std::string, std::string> fields;
    for (auto& [name, value] : *form) {
        // Recorded before the duplicate check, so the log shows the repeated name.
        entry.fieldNames.push_back(name);
        if (!fields.emplace(name, value).second)
            return finish(error(400, "a field given twice"), "a field given twice");
    }
    // Copied before the checks below, so requests refused by them are logged with their values.
    // The signature itself is left out.
    for (const auto& [name, value] : fields)
        if (name != "pass") entry.fields[name] = value;
    // Only presence is required; an empty value passes here and is judged by the later steps.
    for (const char* need : {"db", "pass", "key", "model", "func", "argsStr"}) {
        if (!fields.count(need)) {
            entry.signature = "missing";
            return finish(error(400, "a field is missing"), "a field is missing");
        }
    }

    // The signature: MD5 of the shared key followed by the time text, and a
    // time within the window around the peer's clock.
    if (key_.empty()) {
        entry.signature = "bad";
        return finish(error(403, "no signing key configured"), "no signing key configured");
    }
    // The posted "key" is the time text, not the shared key in key_. It is hashed exactly as sent,
    // so it must not be normalised first.
    const std::string& t = fields["key"];
    auto seconds = toInt(t);
    // Both ends are included: with a window of 300 and a clock at 1000, times 700 to 1300 pass.
    // This runs before the signature check, so an old request is logged as stale even if its
    // signature is wrong too.
    if (!seconds || std::llabs(*seconds - now()) > window_) {
        entry.signature = "stale";
        return finish(error(403, "stale request"), "stale request");
    }
    if (!sameText(fields["pass"], md5Hex(key_ + t))) {
        entry.signature = "bad";
        return finish(error(403, "bad signature"), "bad signature");
    }
    entry.signature = "ok";
    // Checked only after the signature, so an unsigned caller can't learn which names exist. The
    // default list holds just the empty name.
    if (!dbs_.count(fields["db"])) return finish(error(403, "unknown db"), "unknown db");

    Reply reply = answer(fields["model"], fields["func"], fields["argsStr"]);
    entry.status = reply.status;
    // A refusal from the function itself is logged with its whole JSON body as the error.
    if (reply.status != 200) entry.error = reply.body;
    writeLog(entry);
    return reply;
}

// Runs with mutex_ held by rpc, which protects the store that the functions below change.
Reply GamePeer::answer(const std::string& model, const std::string& func, const std::string& args) {
    // Scripted answers win over the built-in functions and also serve names that have none, where
    // the request would otherwise get 404.
    if (auto it = raw_.find(model + "." + func); it != raw_.end())
        return Reply{200, it->second, "text/plain"};
    if (model == "Gift") {
        if (func == "versionCheck") return versionCheck(args);
        if (func == "getServerTime") {
            int64_t t = now();
            // Shifts the clock by 8 hours and formats it as UTC, which gives UTC+8 wall time
            // whatever the machine's time zone. For t = 0 the date is "1970-01-01 08:00:00", while
            // "time" stays the unshifted 0.
            std::time_t china = static_cast<std::time_t>(t + 28800);
            std::tm tm{};
            gmtime_r(&china, &tm);
            char date[32];
            std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
            return json(200, [&](Writer& w) {
                w.Key("time");
                w.Int64(t);
                w.Key("date");
                w.String(date);
            });
        }
        if (func == "getSyncState") return getSyncState(args);
        if (func == "getGift") return getGift(args);
        if (func == "generateCode") return generateCode(args);
    } else if (model == "Rank") {
        if (func == "getRank") return getRank(args);
    }
    return error(404, "unknown model or function");
}

Reply GamePeer::versionCheck(const std::string& args) {
    // The condition groups as (no list, or listed) ? 1 : refusedState_. The whole argument must
    // match an entry exactly.
    int state = !versions_ || versions_->count(args) ? 1 : refusedState_;
    return json(200, [&](Writer& w) {
        w.Key("state");
        w.Int(state);
    });
}

Reply GamePeer::getSyncState(const std::string& args) {
    int state = 0;
    // One listed id is enough: with "7" synced, "5,7" gives 1. Ids are compared as text, so "07"
    // would not match.
    for (const std::string& cid : split(args, ','))
        if (synced_.count(cid)) state = 1;
    return json(200, [&](Writer& w) {
        w.Key("state");
        w.Int(state);
    });
}

Reply GamePeer::getGift(const std::string& args) {
    // ret 0 granted, 1 no such code, 2 already redeemed.
    int ret = 0;
    Code* code = nullptr;
    auto it = codes_.find(args);
    if (it == codes_.end()) {
        ret = 1;
    } else if (it->second.redeemed) {
        ret = 2;
    } else {
        code = &it->second;
        // Marked while rpc holds the lock, so two requests for the same code can't both be
        // granted.
        code->redeemed = true;
    }
    return json(200, [&](Writer& w) {
        w.Key("ret");
        w.Int(ret);
        // Both rewards are empty texts unless ret is 0, so the members are present in each answer.
        putString(w, "shopid", code ? code->shopid : std::string());
        putString(w, "giftStr", code ? code->giftStr : std::string());
    });
}

Reply GamePeer::generateCode(const std::string& args) {
    // "shopid|giftStr" makes a new one-time code for those rewards.
    size_t bar = args.find('|');
    // Without a '|' there are no two parts to store, and ret 3 is answered with no code.
    if (bar == std::string::npos)
        return json(200, [](Writer& w) {
            w.Key("ret");
            w.Int(3);
        });
    static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string text;
    do {
        // The counter advances on each pass, so a retry after a clash starts from a new value even
        // when the clock is fixed.
        uint64_t n = (++codeCounter_ * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(now());
        text = "Z";
        // Takes nine base-32 digits, lowest first, one letter each; the alphabet has exactly 32
        // entries and leaves out I, O, 0 and 1.
        for (int i = 0; i < 9; ++i, n /= 32) text += kLetters[n % 32];
    } while (codes_.count(text));
    // Cut at the first '|' only: "7|a|b" stores shopid "7" and giftStr "a|b".
    codes_[text] = Code{args.substr(0, bar), args.substr(bar + 1), false};
    return json(200, [&](Writer& w) {
        w.Key("ret");
        w.Int(0);
        putString(w, "code", text);
    });
}

Reply GamePeer::getRank(const std::string& args) {
    // cid|name|level|power|achieve|tower|board|fishing|money|cash|version|
    // channel|sl1..sl10
    std::vector<std::string> f = split(args, '|');
    if (f.size() != kRankFields) return error(400, "getRank wants 22 fields");
    auto board = toInt(f[6]);
    // The range matters further down, where boards 5 to 14 map to sl1 to sl10; a number outside it
    // would name a member that no row has.
    if (!board || *board < 1 || *board > 14) return error(400, "no such board");
    int64_t cid = toInt(f[0]).value_or(0);
    const std::string& name = f[1];
    // An empty or overlong name turns the request into a plain query: nothing is stored, and the
    // caller is ranked only if its id already has a row.
    if (!name.empty() && name.size() <= kMaxNameBytes) {
        // A caller without a positive id gets the next free one, and the reply returns it as
        // "cid".
        if (cid <= 0) cid = nextCid_++;
        nextCid_ = std::max(nextCid_, cid + 1);
        RankRow& row = ranks_[cid];
        row.fields["id"] = std::to_string(cid);
        row.fields["cname"] = name;
        row.fields["clevel"] = numberText(f[2]);
        row.fields["bs"] = numberText(f[3]);
        row.fields["achieve"] = numberText(f[4]);
        row.fields["lunhuiHistroy"] = numberText(f[5]);
        row.fields["diaoyu"] = numberText(f[7]);
        // sl1 is read from field 12 and sl10 from field 21. Fields 8 to 11 are not stored.
        for (int i = 1; i <= 10; ++i) row.fields["sl" + std::to_string(i)] = numberText(f[11 + i]);
    }

    // Boards 1-4 rank by power, achievement, tower floor and fishing score,
    // highest first; boards 5-14 by the clear time of one trial, fastest
    // first, among rows that have one.
    std::string member = *board == 1   ? "bs"
                         : *board == 2 ? "achieve"
                         : *board == 3 ? "lunhuiHistroy"
                         : *board == 4 ? "diaoyu"
                                       : "sl" + std::to_string(*board - 4);
    const bool fastest = *board >= 5;
    std::vector<std::pair<int64_t, const RankRow*>> order;
    for (const auto& [id, row] : ranks_) {
        int64_t v = toInt(row.fields.at(member)).value_or(0);
        // A time of 0 means no clear; kept in, it would sort ahead of real times.
        if (fastest && v <= 0) continue;
        // Pointers into ranks_ are good for the rest of the call: the map isn't changed again and
        // the lock is held.
        order.emplace_back(v, &row);
    }
    // ranks_ is walked by rising id and the sort is stable, so rows with equal values keep the
    // lower id first.
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return fastest ? a.first < b.first : a.first > b.first;
    });
    // Stays 0 when the caller has no row on this board, for example no clear time on a trial
    // board.
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].second->fields.at("id") == std::to_string(cid)) rank = static_cast<int>(i) + 1;

    // The list is serialised on its own and then sent as a text member, so the client has to parse
    // "list" a second time.
    rapidjson::StringBuffer listBuffer;
    Writer lw(listBuffer);
    lw.StartArray();
    for (size_t i = 0; i < order.size() && i < kRankListSize; ++i) {
        lw.StartObject();
        for (const char* m : kRowMembers) putString(lw, m, order[i].second->fields.at(m));
        lw.EndObject();
    }
    lw.EndArray();
    std::string list = listBuffer.GetString();
    return json(200, [&](Writer& w) {
        w.Key("cid");
        w.Int64(cid);
        w.Key("rank");
        w.Int(rank);
        w.Key("giftFlag");
        w.Int(giftFlag_);
        putString(w, "list", list);
    });
}

}  // namespace devserver
