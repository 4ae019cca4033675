/*
 * Joins the game to its Java side in both directions. Outward, the request methods find a static
 * Java method by class, name and signature and call it, doing nothing when it is not offered.
 * Inward, registerNatives binds a table of handlers to the bridge; those that read arguments log
 * and drop a malformed call, then pass good values on to audio, account, advert or payment code.
 * Requests mostly return nothing, since answers arrive later as separate callbacks. The device id,
 * pay item and login flag are static state shared by both directions, and forget() clears them.
 */
#include "platform/platform_interface.h"

#include <charconv>
#include <optional>
#include <vector>

#include "account/consume_manager.h"
#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/java/bridge.h"
#include "engine/prefs/preferences.h"
#include "gui/action_caster.h"
#include "hero/char_info.h"
#include "platform/ad_gift_manager.h"
#include "save/data_center.h"
#include "sdk/java_names.h"

namespace zib {

namespace n = host::java;
using eng::java::Args;

std::string PlatformInterface::deviceId_;
std::string PlatformInterface::imei_;
// -1 stands for no item; checkIAPOrder replaces it with a store id and forget() puts it back.
int PlatformInterface::currPayItemId_ = -1;
std::string PlatformInterface::currPayOrderId_;
bool PlatformInterface::zellLoginState = false;

namespace {

constexpr const char* kTag = "platform";
constexpr const char* kChannelBrindo = "brindo";
constexpr const char* kChannelZell = "channel_zell";

// One static method by class, name and signature; false (and no message)
// when the side does not offer it, so a caller can try another signature.
bool callJava(const char* className, const char* method, const char* signature,
              const Args& args = {}, int32_t* result = nullptr) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return false;
    // The lookup is by exact signature, which is what lets pay, tryLogin and checkIAPOrder try one
    // form and fall back to another.
    std::optional<eng::java::Method> m = engine->java().findStatic(className, method, signature);
    if (!m) return false;
    eng::java::CallResult r = m->call(args);
    // Written even when the call did not go through, so a caller must go by the returned bool
    // before using the value.
    if (result) *result = r.value;
    return r.called;
}

bool callActivity(const char* method, const char* signature, const Args& args = {}) {
    return callJava(n::kActivityClass, method, signature, args);
}

// Spelled out instead of std::isspace, so neither the locale nor a negative char value matters.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The result is a view into the text passed in, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// ---- Callback arguments ---------------------------------------------------

const std::string* textArg(const Args& args, size_t i) {
    // Null both for an index past the end and for an argument of another type, so handlers need
    // one check for the two cases.
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// A decimal integer filling the whole text (white space around it allowed).
std::optional<int> intText(const std::string* text) {
    if (!text) return std::nullopt;
    // The Java side sends most numbers as text. " 12 " gives 12 and "-1" gives -1, while "12x",
    // "+1", an empty text and a value too large for int give nothing.
    std::string_view t = trim(*text);
    int value = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return value;
}

// The store's own product code and extra information for a store id, from
// "StoreMapData"; a store id without a row keeps the pay code and no extra
// information, and so does a row without a code.
void storeMapCode(int storeId, std::string* code, std::string* extInfo) {
    const eng::ValueMap& row = TemplateReader::getInstance()->getStoreMapDataById(storeId);
    // Both outputs are left untouched here, so callers must fill code with the pay code before
    // calling.
    if (row.empty()) return;
    CellReader cells("StoreMapData");
    // An empty code cell keeps the caller's code, while extInfo is taken from the row either way.
    if (!CellReader::isNull(row, "code")) *code = cells.textOf(row, "code");
    *extInfo = cells.textOf(row, "extInfo");
}

void promptTipText(int id) {
    ActionCaster::instance()->castPromptTips(languageText(id));
}

void ignored(const char* callback, const Args& args, const char* why) {
    // Writes the arguments themselves into the log, so a handler whose values should stay out of
    // it needs its own message, as onLoginInfo has for a refused id. Returning void lets handlers
    // log and leave in one return statement.
    ENG_LOGW(kTag, "%s%s ignored: %s", callback, eng::java::describe(args).c_str(), why);
}

// ---- The callbacks -----------------------------------------------------------

void onSimsInfo(const Args& args) {
    const std::string* kind = textArg(args, 0);
    if (!kind) return ignored(n::kSimsInfo, args, "no SIM kind text");
    // Compared as whole text, not as numbers: "2" sets 2000, but "02" or " 2" matches no row and
    // leaves the operator kind as it was.
    static const std::pair<const char*, int> kKinds[] = {
        {"0", 0}, {"1", 1000}, {"2", 2000}, {"3", 3000}};
    for (const auto& [text, imsi] : kKinds) {
        if (*kind != text) continue;
        GameContext::IMSI = imsi;
        ENG_LOGI(kTag, "operator kind %d", imsi);
        return;
    }
    ENG_LOGW(kTag, "unknown SIM kind \"%s\"; the operator kind stays %d", kind->c_str(),
             GameContext::IMSI);
}

void onSendVerifiedInfo(const Args& args) {
    // The age must arrive as a 32-bit integer; unlike the flags and results of the other handlers,
    // a number sent as text is ignored.
    const int32_t* age = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
    if (!age) return ignored(n::kSendVerifiedInfo, args, "no age");
    GameContext::checkVerfiedBack(*age);
}

void onReturnInfo(const Args& args) {
    const std::string* id = textArg(args, 0);
    // Refusing an empty id here keeps a device id stored earlier from being wiped.
    if (!id || id->empty()) return ignored(n::kReturnInfo, args, "no device id");
    PlatformInterface::setDeviceId(*id);
}

void onQuitInfo(const Args& args) {
    std::optional<int> flag = intText(textArg(args, 0));
    if (!flag) return ignored(n::kQuitInfo, args, "the flag is not an integer");
    if (*flag == 0) return;
    // An open archive is updated and then flushed before the engine is told to end. Without an
    // open archive the quit goes ahead with nothing to save.
    if (DataCenter* dc = GameContext::dataCenter; dc && dc->isArchiveOpen()) {
        dc->updateData(0);
        dc->flush(false);
    }
    ENG_LOGI(kTag, "the Java side quits the game");
    eng::Engine::get().end();
}

void onSoundInfo(const Args& args) {
    std::optional<int> flag = intText(textArg(args, 0));
    if (!flag) return ignored(n::kSoundInfo, args, "the flag is not an integer");
    // Any integer other than 0 means on. The two volumes change at once, and the switches are set
    // to match below.
    const bool on = *flag != 0;
    Audio::setBackgroundMusicVolume(on ? 1.0f : 0.0f);
    Audio::setEffectsVolume(on ? 1.0f : 0.0f);
    // The open archive's switches (and through them the preferences), not
    // written into the archive; without an archive only the preferences.
    if (GlobalInfo* account = GameContext::globalInfo) {
        account->setSound(on, false, false);
        account->setSound(on, true, false);
    } else {
        eng::Preferences& prefs = eng::Engine::get().preferences();
        prefs.setInt("AudioOn", on ? 1 : 0);
        prefs.setInt("MusicOn", on ? 1 : 0);
    }
}

void onReloadInfo(const Args&) {
    // Reset before the scene changes, so the item of a payment begun earlier is not carried into
    // the welcome scene.
    PlatformInterface::resetPayItemId();
    GameContext::switchToWelcomeScene(false);
}

void onLoginInfo(const Args& args) {
    const std::string* id = textArg(args, 0);
    if (!id) return ignored(n::kLoginInfo, args, "no account id");
    if (id->empty()) {
        // The platform's way of saying the login found no account: nobody is
        // logged in, and the title offers the login again.
        GameContext::accountId.clear();
        ENG_LOGI(kTag, "platform login without an account");
        GameContext::loginSuccess();
        return;
    }
    // A refused id changes nothing: accountId keeps its value and loginSuccess is not called. The
    // check has to come before the assignment for that to hold.
    if (!PlatformInterface::isValidAccountId(*id)) {
        // The id itself is not logged: it may be long or hold anything.
        ENG_LOGW(kTag, "login refused: the account id (%zu bytes) is not 1 to 64 of [A-Za-z0-9_-]",
                 id->size());
        return;
    }
    // Stored first, because loginSuccess takes no argument and the account id reaches it only
    // through GameContext.
    GameContext::accountId = *id;
    ENG_LOGI(kTag, "platform login with an accepted account id");
    GameContext::loginSuccess();
}

void onSendAdsPlayStart(const Args&) {
    // Other channels ignore the advert callbacks, so their music volume is not touched by them.
    if (GameContext::channelDes != kChannelBrindo) return;
    Audio::setBackgroundMusicVolume(0.0f);
}

void onSendAdsPlayEnd(const Args& args) {
    if (GameContext::channelDes != kChannelBrindo) return;
    std::optional<int> code = intText(textArg(args, 0));
    if (!code) return ignored(n::kSendAdsPlayEnd, args, "the code is not an integer");
    // Only code 0 reaches the gift manager. Codes 0 and 1 raise the music volume that
    // onSendAdsPlayStart lowered; 2 and 3 show a tip and leave the volume alone, and other
    // integers do nothing.
    switch (*code) {
        case 0:
            Audio::setBackgroundMusicVolume(1.0f);
            ADGiftManager::instance()->onADEnd(0);
            break;
        case 1:
            Audio::setBackgroundMusicVolume(1.0f);
            promptTipText(703);
            break;
        case 2:
            promptTipText(702);
            break;
        case 3:
            promptTipText(704);
            break;
        default:
            break;
    }
}

void onSendLostInfo(const Args& args) {
    // Both texts are read before either is judged, so one bad value drops the whole report: ("1",
    // "12") goes on as 1 and 12, while ("1", "") is ignored.
    std::optional<int> result = intText(textArg(args, 0));
    std::optional<int> storeId = intText(textArg(args, 1));
    if (!result || !storeId)
        return ignored(n::kSendLostInfo, args, "wants a result and a store id, both integers");
    PlatformInterface::lostPayCallBack(*result, *storeId);
}

void onSendBrindoPayInfo(const Args& args) {
    std::optional<int> result = intText(textArg(args, 0));
    const std::string* product = textArg(args, 1);
    // An empty product id is refused here, unlike the empty order id that onSendOrderInfo lets
    // through.
    if (!result || !product || product->empty())
        return ignored(n::kSendBrindoPayInfo, args, "wants an integer result and a product id");
    PlatformInterface::brindoPayCallBack(*result, *product);
}

void onSendInfo(const Args& args) {
    std::optional<int> result = intText(textArg(args, 0));
    if (!result) return ignored(n::kSendInfo, args, "the result is not an integer");
    PlatformInterface::payCallBack(*result);
}

void onSendOrderInfo(const Args& args) {
    std::optional<int> result = intText(textArg(args, 0));
    const std::string* order = textArg(args, 1);
    // An empty order id stands for the order being checked.
    if (!result || !order)
        return ignored(n::kSendOrderInfo, args, "wants an integer result and an order id");
    PlatformInterface::orderPayCallBack(*result, *order);
}

// One callback name with its handler. A plain function pointer keeps the struct a literal type, so
// the table below can be constexpr.
struct Native {
    const char* name;
    void (*handler)(const Args&);
};

// The one list that both registerNatives and unregisterNatives walk; a callback added here is
// bound and unbound without further changes.
constexpr Native kNatives[] = {
    {n::kSimsInfo, onSimsInfo},
    {n::kSendVerifiedInfo, onSendVerifiedInfo},
    {n::kReturnInfo, onReturnInfo},
    {n::kQuitInfo, onQuitInfo},
    {n::kSoundInfo, onSoundInfo},
    {n::kReloadInfo, onReloadInfo},
    {n::kLoginInfo, onLoginInfo},
    {n::kSendAdsPlayStart, onSendAdsPlayStart},
    {n::kSendAdsPlayEnd, onSendAdsPlayEnd},
    {n::kSendLostInfo, onSendLostInfo},
    {n::kSendBrindoPayInfo, onSendBrindoPayInfo},
    {n::kSendInfo, onSendInfo},
    {n::kSendOrderInfo, onSendOrderInfo},
};

}  // namespace

void PlatformInterface::registerNatives() {
    eng::java::Bridge& bridge = eng::Engine::get().java();
    for (const Native& native : kNatives) bridge.registerNative(native.name, native.handler);
}

void PlatformInterface::unregisterNatives() {
    eng::Engine* engine = eng::Engine::current();
    // Without an engine there is no bridge left to clear.
    if (!engine) return;
    for (const Native& native : kNatives) engine->java().unregisterNative(native.name);
}

// ---- Activity methods -----------------------------------------------------------

void PlatformInterface::logRemote(const std::string& text, int level) {
    // The values in the braces have to match the signature in order and type, here the text and
    // then a 32-bit integer.
    callActivity(n::kLogRemote, n::kSigLogRemote, {text, int32_t{level}});
}

void PlatformInterface::getDeviceRequest() {
    // Nothing comes back from this call itself; a device id enters through onReturnInfo, which
    // hands it to setDeviceId.
    callActivity(n::kGetDeviceId, n::kSigVoid);
}

void PlatformInterface::quitRequest() {
    // Only asks. The engine ends later, when onQuitInfo receives a flag other than 0.
    callActivity(n::kQuitGame, n::kSigVoid);
}

void PlatformInterface::getMusicEnable() {
    callActivity(n::kGetMusicEnabled, n::kSigVoid);
}

void PlatformInterface::setSIM() {
    callActivity(n::kGetSimType, n::kSigVoid);
}

void PlatformInterface::moreGame() {
    callActivity(n::kMoreGame, n::kSigVoid);
}

void PlatformInterface::tryLogin(int loginType) {
    // The plain form wins when the activity offers both: the type is then
    // not passed.
    if (callActivity(n::kTryLogin, n::kSigVoid)) return;
    callActivity(n::kTryLogin, n::kSigTryLoginWithType, {int32_t{loginType}});
}

void PlatformInterface::checkVerfied() {
    callActivity(n::kCheckVerfied, n::kSigVoid);
}

int PlatformInterface::getNetworkState() {
    int32_t state = 0;
    // 0 therefore also stands for "could not be asked": no engine, no such method, or a call that
    // did not go through.
    if (!callJava(n::kActivityClass, n::kGetNetworkState, n::kSigInt, {}, &state)) return 0;
    return state;
}

void PlatformInterface::sendUserInfo(int caller) {
    const CharInfo* hero = GameContext::charInfo;
    // Before a hero exists there is nothing to report, so the call is dropped silently.
    if (!hero) return;
    sendUserInfo(hero->cid(), hero->cname(), hero->getLevel(), GameContext::curSave_, caller);
}

void PlatformInterface::sendUserInfo(int heroId, const std::string& heroName, int heroLevel,
                                     int archive, int caller) {
    callActivity(
        n::kSendUserInfo, n::kSigSendUserInfo,
        {int32_t{heroId}, heroName, int32_t{heroLevel}, int32_t{archive}, int32_t{caller}});
}

void PlatformInterface::ADStart() {
    callActivity(n::kShowAD, n::kSigVoid);
}

void PlatformInterface::displayZellLogin() {
    if (GameContext::channelDes != kChannelZell || zellLoginState) return;
    // Set before the call and whatever its outcome, so the login is asked for once and later calls
    // return above until forget() clears the flag.
    zellLoginState = true;
    callActivity(n::kDisplayZellLogin, n::kSigVoid);
}

void PlatformInterface::unityAdStart(int kind) {
    // Only that edition's Java side plays adverts and reports their end.
    if (GameContext::channelDes != kChannelBrindo) return;
    // The kind is passed as text, so 3 goes over as "3".
    callActivity(n::kPlayAds, n::kSigPlayAds, {std::to_string(kind)});
}

void PlatformInterface::checkIAPOrder(const std::string& orderId, const std::string& payCode,
                                      int storeId) {
    // Set before the Java side is asked, because the answer that reaches onSendOrderInfo carries a
    // result and an order id but no store id.
    currPayItemId_ = storeId;
    if (callActivity(n::kCheckIAPOrder, n::kSigCheckIAPOrder3,
                     {orderId, payCode, std::to_string(storeId)}))
        return;
    // Reached only when the longer form could not be called; this one does not pass the store id.
    callActivity(n::kCheckIAPOrder, n::kSigCheckIAPOrder2, {orderId, payCode});
}

void PlatformInterface::pay(int cost, const std::string& payCode, const std::string& name,
                            int storeId) {
    const std::string costText = std::to_string(cost);
    // The short form takes the caller's pay code as it is. The store table is read only when this
    // form cannot be called.
    if (callActivity(n::kPellowarnik, n::kSigPellowarnik3, {payCode, name, costText})) return;
    std::string code = payCode;
    std::string extInfo;
    storeMapCode(storeId, &code, &extInfo);
    callActivity(n::kPellowarnik, n::kSigPellowarnik5,
                 {code, name, costText, int32_t{storeId}, extInfo});
}

void PlatformInterface::iapOrder(const std::string& orderId, const std::string& payCode,
                                 const std::string& name, int cost, int storeId) {
    // Starts as the pay code, which storeMapCode leaves in place when the table has no code for
    // this store id.
    std::string code = payCode;
    std::string extInfo;
    storeMapCode(storeId, &code, &extInfo);
    // Recorded before the Java side is asked, so the order survives the app
    // dying during the payment.
    ConsumeManager::instance()->addIAPOrder(orderId, std::to_string(storeId), code);
    // Passes the same mapped code that was recorded above, so the stored order and the payment
    // request name one product.
    callActivity(n::kIapOrder, n::kSigIapOrder,
                 {orderId, code, name, std::to_string(cost), int32_t{storeId}, extInfo});
}

// ---- Sound-class methods -----------------------------------------------------------

void PlatformInterface::vibrateJNI(int64_t millis) {
    // millis goes over as a 64-bit value, unlike the int32_t numbers of the activity methods;
    // narrowing it would no longer fit the argument's type.
    callJava(n::kSoundClass, n::kVibrate, n::kSigVibrate, {millis});
}

void PlatformInterface::vibrateWithPatternJNI(const std::array<int64_t, 4>& pattern, int repeat) {
    // The four durations are copied into the bridge's own array type, so the caller's array need
    // not outlive the call.
    callJava(n::kSoundClass, n::kVibrateWithPattern, n::kSigVibrateWithPattern,
             {eng::java::LongArray(pattern.begin(), pattern.end()), int32_t{repeat}});
}

void PlatformInterface::cancelVibrateJNI() {
    callJava(n::kSoundClass, n::kCancelVibrate, n::kSigVoid);
}

// ---- Native operations -------------------------------------------------------------

const std::string& PlatformInterface::getIMEI() {
    // Filled from the device id on the first call that finds one, and then kept until forget().
    // While no device id is known the result is empty and the next call tries again.
    if (imei_.empty()) imei_ = deviceId_;
    return imei_;
}

void PlatformInterface::setDeviceId(const std::string& deviceId) {
    deviceId_ = deviceId;
    // Stays at this default without an engine, or when the properties file is missing or empty.
    std::string channel = kUnknownChannel;
    if (eng::Engine* engine = eng::Engine::current()) {
        std::optional<std::string> text = engine->files().readText(kPropertiesFile);
        if (text && !text->empty()) channel = channelFromProperties(*text);
    }
    DataCenter* dc = GameContext::dataCenter;
    // The device id is already stored at this point; only the bills need an open archive, so
    // returning here loses nothing of the id.
    if (!dc || !dc->isArchiveOpen()) {
        ENG_LOGI(kTag, "device id kept (channel %s); no archive is open for its bills",
                 channel.c_str());
        return;
    }
    // The bills are set up before the flush, so that the flush comes after the change it is meant
    // to write.
    dc->initHeroBills(channel, kBillsVersion);
    dc->flush(false);
}

std::string PlatformInterface::channelFromProperties(std::string_view text) {
    // A byte-order mark some editors put first.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string channel;
    bool found = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // With no newline left, end is npos and substr takes the rest, so a last line without one
        // is still read. Trimming also removes the "\r" of CRLF files.
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Tested after trimming, so an indented comment line is skipped too.
        if (line.empty() || line.front() == '#' || line.front() == '!') continue;
        // The key ends at the first "=", ":" or white space, so "k=v", "k: v" and "k v" have the
        // same key and value.
        size_t sep = 0;
        while (sep < line.size() && line[sep] != '=' && line[sep] != ':' && !isSpace(line[sep]))
            ++sep;
        if (line.substr(0, sep) != kChannelKey) continue;
        // For "k = v" the key ends at index 1, the rest trims to "= v", and dropping the separator
        // and trimming again leaves "v". A line holding just the key gives an empty value.
        std::string_view value = trim(line.substr(sep));
        // "key = value": the white space before the separator is skipped above.
        if (!value.empty() && (value.front() == '=' || value.front() == ':'))
            value = trim(value.substr(1));
        // A later line overrides an earlier one, as the Java side reads it.
        channel.assign(value);
        found = true;
    }
    // A key whose last value is empty counts as unknown, even if an earlier line named a channel.
    return found && !channel.empty() ? channel : std::string(kUnknownChannel);
}

bool PlatformInterface::isValidAccountId(std::string_view id) {
    // The limit is in bytes, which equal characters here because the loop below accepts ASCII
    // only: 64 pass, 65 do not.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // Explicit ranges keep the test independent of the locale and refuse every byte of a
        // multi-byte UTF-8 character.
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// These values are static and outlive an engine, so without this a later run in the same process
// would start with the earlier device id, pay item, orders and login flag. The handlers are not
// unbound here; unregisterNatives does that.
void PlatformInterface::forget() {
    deviceId_.clear();
    imei_.clear();
    currPayItemId_ = -1;
    currPayOrderId_.clear();
    zellLoginState = false;
    openOrders_.clear();
}

}  // namespace zib
