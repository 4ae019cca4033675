/*
 * Plays the Java half of the bridge from a settings block and a table of method signatures. The
 * table, keyed by class and method, decides what offers reports; invoke works from the names and
 * arguments and looks up its reply in the settings. Replies go through answer and fire to the
 * poster that connect stored, so they need a connection first. JSON settings can change both the
 * replies and the offered signatures.
 */
#include "host/java/simulated_java_side.h"

#include <rapidjson/document.h>

#include <cstring>

#include "engine/base/log.h"
#include "engine/format/json.h"
#include "engine/platform/files.h"
#include "sdk/java_names.h"

namespace host {

using eng::java::Args;
namespace n = host::java;

namespace {

// A missing argument and one of another type both give an empty text, so callers need no check of
// their own.
std::string textArg(const Args& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

// Widens 32-bit values to 64 bits. The empty optional keeps "no number there" apart from a real 0,
// which the store id and repeat lookups rely on.
std::optional<int64_t> numberArg(const Args& args, size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
    if (auto* l = std::get_if<int64_t>(&args[i])) return *l;
    return std::nullopt;
}

}  // namespace

SimulatedJavaSide::SimulatedJavaSide() {
    auto add = [this](const char* cls, const char* method, std::vector<std::string> sigs) {
        MethodInfo info;
        info.listed = std::move(sigs);
        // Only the first listed signature is offered at the start, so the order in the lists below
        // matters and a list must not be empty. tryLogin, for example, begins with the form
        // without arguments; the typed form has to be switched on through offer, offerAll or the
        // "offers" setting.
        info.offered = {info.listed.front()};
        methods_[{cls, method}] = std::move(info);
    };
    const char* app = n::kActivityClass;
    add(app, n::kLogRemote, {n::kSigLogRemote});
    add(app, n::kGetDeviceId, {n::kSigVoid});
    add(app, n::kQuitGame, {n::kSigVoid});
    add(app, n::kGetMusicEnabled, {n::kSigVoid});
    add(app, n::kGetSimType, {n::kSigVoid});
    add(app, n::kMoreGame, {n::kSigVoid});
    add(app, n::kTryLogin, {n::kSigVoid, n::kSigTryLoginWithType});
    add(app, n::kCheckVerfied, {n::kSigVoid});
    add(app, n::kGetNetworkState, {n::kSigInt});
    add(app, n::kSendUserInfo, {n::kSigSendUserInfo});
    add(app, n::kShowAD, {n::kSigVoid});
    add(app, n::kDisplayZellLogin, {n::kSigVoid});
    add(app, n::kPlayAds, {n::kSigPlayAds});
    add(app, n::kCheckIAPOrder, {n::kSigCheckIAPOrder3, n::kSigCheckIAPOrder2});
    add(app, n::kPellowarnik, {n::kSigPellowarnik3, n::kSigPellowarnik5});
    add(app, n::kIapOrder, {n::kSigIapOrder});
    const char* sound = n::kSoundClass;
    add(sound, n::kVibrate, {n::kSigVibrate});
    add(sound, n::kVibrateWithPattern, {n::kSigVibrateWithPattern});
    add(sound, n::kCancelVibrate, {n::kSigVoid});
}

// Searches by method name alone, because the "offers" setting names no class. The first match in
// key order wins, so a name used by two classes would resolve to the class that sorts first.
SimulatedJavaSide::MethodInfo* SimulatedJavaSide::findMethod(const std::string& method) {
    for (auto& [key, info] : methods_)
        if (key.second == method) return &info;
    return nullptr;
}

void SimulatedJavaSide::offer(const std::string& className, const std::string& method,
                              std::vector<std::string> signatures) {
    // Creates the entry when it is missing, with an empty listed set; offerAll on such an added
    // method therefore leaves it offering nothing.
    methods_[{className, method}].offered = std::move(signatures);
}

void SimulatedJavaSide::offerAll(const std::string& className, const std::string& method) {
    auto it = methods_.find({className, method});
    // An unknown method is left out of the table rather than added, unlike in offer.
    if (it != methods_.end()) it->second.offered = it->second.listed;
}

void SimulatedJavaSide::offerNone(const std::string& className, const std::string& method) {
    auto it = methods_.find({className, method});
    if (it != methods_.end()) it->second.offered.clear();
}

std::vector<std::string> SimulatedJavaSide::offered(const std::string& className,
                                                    const std::string& method) const {
    auto it = methods_.find({className, method});
    return it == methods_.end() ? std::vector<std::string>{} : it->second.offered;
}

bool SimulatedJavaSide::offers(const std::string& className, const std::string& method,
                               const std::string& signature) const {
    auto it = methods_.find({className, method});
    if (it == methods_.end()) return false;
    for (const auto& s : it->second.offered)
        if (s == signature) return true;
    return false;
}

void SimulatedJavaSide::connect(eng::java::NativePoster poster) {
    {
        // The lock must end before answer is called below: fire takes the same non-recursive mutex
        // and would deadlock.
        std::lock_guard<std::mutex> lock(posterMutex_);
        poster_ = std::move(poster);
    }
    log_.add("javaside", "connect", {});
    // Zero still sends the id; only a negative value turns the unasked answer off.
    if (settings_.deviceIdFrames >= 0) {
        log_.add("device", "deviceId", settings_.deviceId);
        answer(n::kReturnInfo, {settings_.deviceId}, settings_.deviceIdFrames);
    }
}

void SimulatedJavaSide::disconnect() {
    std::lock_guard<std::mutex> lock(posterMutex_);
    poster_ = {};
    log_.add("javaside", "disconnect", {});
}

void SimulatedJavaSide::fire(std::string name, Args args, int frames) {
    // Works on a copy so that post runs without the mutex held. A disconnect that comes after the
    // copy does not stop this call from reaching post.
    eng::java::NativePoster poster;
    {
        std::lock_guard<std::mutex> lock(posterMutex_);
        poster = poster_;
    }
    if (!poster.connected()) {
        ENG_LOGW("javaside", "%s not sent: the Java side is not connected", name.c_str());
        return;
    }
    // The entry is built before the post, which moves name and args away.
    log_.add("javaside", "answer",
             name + " " + eng::java::describe(args) + " frames=" + std::to_string(frames));
    poster.post(std::move(name), std::move(args), frames);
}

void SimulatedJavaSide::answer(const char* callback, Args args, int frames) {
    // Settings may hold negative delays, so a value such as -3 becomes 0 here; fire itself passes
    // frames on as given.
    fire(callback, std::move(args), frames < 0 ? 0 : frames);
}

// Picks the callback by its name in the settings, since each carries different arguments after the
// result text. "none" and an unknown name both send nothing, but only the unknown name is warned
// about.
void SimulatedJavaSide::answerPayment(const std::string& how, const std::string& orderId,
                                      const std::string& storeId) {
    const std::string& result = settings_.payResult;
    int frames = settings_.answerFrames;
    if (how == n::kSendInfo) {
        answer(n::kSendInfo, {result}, frames);
    } else if (how == n::kSendOrderInfo) {
        // orderId is empty when the call was pellowarnik, which passes none.
        answer(n::kSendOrderInfo, {result, orderId}, frames);
    } else if (how == n::kSendLostInfo) {
        // An empty storeId means the call had no number there; a store id of 0 arrives as "0" and
        // is kept.
        answer(n::kSendLostInfo, {result, storeId.empty() ? settings_.lostStoreId : storeId},
               frames);
    } else if (how == n::kSendBrindoPayInfo) {
        answer(n::kSendBrindoPayInfo, {result, settings_.brindoProductId}, frames);
    } else if (how != "none") {
        ENG_LOGW("javaside", "unknown payment answer \"%s\"; nothing sent", how.c_str());
    }
}

// Dispatches on class and method names; the signature is only logged, so the short and long forms
// of a method share one branch. Replies travel as callbacks, and the return value carries
// information only for getNetworkState, with 0 elsewhere.
int32_t SimulatedJavaSide::invoke(const std::string& className, const std::string& method,
                                  const std::string& signature, const Args& args) {
    // Logged before any dispatch, so calls to unknown classes or methods also leave an entry.
    log_.add("javaside", "invoke",
             className + "." + method + " " + signature + " " + eng::java::describe(args));
    const Settings& s = settings_;
    const int frames = s.answerFrames;
    if (className == n::kSoundClass) {
        Vibration v;
        v.frame = eng::currentFrame();
        if (method == n::kVibrate) {
            v.kind = Vibration::Kind::Once;
            v.millis = numberArg(args, 0).value_or(0);
            log_.add("device", "vibrate", std::to_string(v.millis) + " ms");
        } else if (method == n::kVibrateWithPattern) {
            v.kind = Vibration::Kind::Pattern;
            if (!args.empty())
                if (auto* p = std::get_if<eng::java::LongArray>(&args[0])) v.pattern = *p;
            // A missing repeat becomes -1, which Android's vibrator reads as "do not repeat"; 0
            // would mean repeating from the start of the pattern.
            v.repeat = static_cast<int32_t>(numberArg(args, 1).value_or(-1));
            log_.add("device", "vibrateWithPattern", eng::java::describe(args));
        } else if (method == n::kCancelVibrate) {
            v.kind = Vibration::Kind::Cancel;
            log_.add("device", "cancelVibrate", {});
        } else {
            // Leaves before the push below, so an unknown sound method adds no empty vibration.
            return 0;
        }
        vibrations_.push_back(std::move(v));
        return 0;
    }
    if (className != n::kActivityClass) return 0;

    if (method == n::kGetSimType) {
        answer(n::kSimsInfo, {s.simType}, frames);
    } else if (method == n::kTryLogin) {
        answer(n::kLoginInfo, {s.accountId}, frames);
    } else if (method == n::kCheckVerfied) {
        answer(n::kSendVerifiedInfo, {s.verifiedAge}, frames);
    } else if (method == n::kGetDeviceId) {
        answer(n::kReturnInfo, {s.deviceId}, frames);
    } else if (method == n::kGetMusicEnabled) {
        answer(n::kSoundInfo, {s.soundFlag}, frames);
    } else if (method == n::kQuitGame) {
        answer(n::kQuitInfo, {s.quitFlag}, frames);
    } else if (method == n::kGetNetworkState) {
        return s.networkState;
    } else if (method == n::kPlayAds) {
        answer(n::kSendAdsPlayStart, {}, frames);
        // With the default settings the start arrives 1 frame after the call and the end 31 frames
        // after it. A negative adsFrames counts as 0, which keeps the end from being scheduled
        // ahead of the start.
        answer(n::kSendAdsPlayEnd, {s.adsEndCode}, frames + (s.adsFrames > 0 ? s.adsFrames : 0));
    } else if (method == n::kCheckIAPOrder) {
        // Returns the call's first argument as the order id, so the game can match the reply to
        // its order.
        answer(n::kSendOrderInfo, {s.orderCheckResult, textArg(args, 0)}, frames);
    } else if (method == n::kPellowarnik) {
        // The long form carries the store id as its fourth argument.
        auto store = numberArg(args, 3);
        // Without a number in that place the store text stays empty, and a SendLostInfo reply then
        // falls back to the lostStoreId setting.
        answerPayment(s.pellowarnikAnswer, {}, store ? std::to_string(*store) : std::string());
    } else if (method == n::kIapOrder) {
        // Here the store id is the fifth argument and the order id the first.
        auto store = numberArg(args, 4);
        answerPayment(s.iapOrderAnswer, textArg(args, 0),
                      store ? std::to_string(*store) : std::string());
    }
    // logRemote, moreGame, sendUserInfo, showAD and displayZellLogin are
    // only recorded: nothing answers them.
    return 0;
}

bool SimulatedJavaSide::loadSettings(const std::string& path) {
    auto text = eng::Files::readFile(path);
    if (!text) {
        ENG_LOGE("javaside", "cannot read Java side settings %s", path.c_str());
        return false;
    }
    return applySettingsJson(*text);
}

// Works in two stages: a text that is not an object is refused before any setting is touched, then
// members are applied one by one in document order. A bad member is skipped without undoing those
// before it, and settings that are not named keep their values, so several calls add up.
bool SimulatedJavaSide::applySettingsJson(std::string_view json) {
    rapidjson::Document doc;
    if (!eng::json::parse(json, doc, eng::json::kMaxSettingsBytes) || !doc.IsObject()) {
        ENG_LOGE("javaside", "Java side settings are not a JSON object; none applied");
        return false;
    }
    Settings& s = settings_;
    struct TextField {
        const char* name;
        std::string* field;
    };
    struct IntField {
        const char* name;
        int32_t* field;
    };
    // Each row ties a JSON name to the live field it writes. A new setting needs a row here or
    // among the integers below, or it is reported as unknown.
    const TextField texts[] = {
        {"deviceId", &s.deviceId},
        {"simType", &s.simType},
        {"accountId", &s.accountId},
        {"payResult", &s.payResult},
        {"pellowarnikAnswer", &s.pellowarnikAnswer},
        {"iapOrderAnswer", &s.iapOrderAnswer},
        {"lostStoreId", &s.lostStoreId},
        {"brindoProductId", &s.brindoProductId},
        {"orderCheckResult", &s.orderCheckResult},
        {"adsEndCode", &s.adsEndCode},
        {"quitFlag", &s.quitFlag},
        {"soundFlag", &s.soundFlag},
    };
    const IntField ints[] = {
        {"answerFrames", &s.answerFrames}, {"deviceIdFrames", &s.deviceIdFrames},
        {"verifiedAge", &s.verifiedAge},   {"adsFrames", &s.adsFrames},
        {"networkState", &s.networkState},
    };
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // Built with the explicit length because a JSON string may contain a NUL, which would cut
        // the name short.
        std::string name(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        bool known = false;
        for (const auto& t : texts) {
            if (name != t.name) continue;
            known = true;
            if (v.IsString())
                t.field->assign(v.GetString(), v.GetStringLength());
            else
                ENG_LOGW("javaside", "setting %s should be a text; skipped", t.name);
        }
        for (const auto& f : ints) {
            if (name != f.name) continue;
            known = true;
            // RapidJSON's IsInt is true only for integers that fit 32 bits: 3 is taken, while 3.0
            // and 3000000000 are skipped with a warning.
            if (v.IsInt())
                *f.field = v.GetInt();
            else
                ENG_LOGW("javaside", "setting %s should be an integer; skipped", f.name);
        }
        if (name == "offers") {
            // Set before the type check, so an "offers" value of the wrong type gets its own
            // warning and not the unknown-setting one as well.
            known = true;
            if (!v.IsObject()) {
                ENG_LOGW("javaside", "setting offers should be an object; skipped");
                continue;
            }
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
                std::string method(m->name.GetString(), m->name.GetStringLength());
                MethodInfo* info = findMethod(method);
                if (!info) {
                    ENG_LOGW("javaside", "offers: unknown method %s; skipped", method.c_str());
                    continue;
                }
                if (m->value.IsString() && std::strcmp(m->value.GetString(), "all") == 0) {
                    // Restores the constructor's full list, whatever earlier settings or offer
                    // calls had left.
                    info->offered = info->listed;
                } else if (m->value.IsArray()) {
                    // The list replaces the offered set and is not compared with the listed one,
                    // so a signature outside it can be offered too. Elements that are not texts
                    // are dropped, and an empty list makes the method offer nothing, as offerNone
                    // does.
                    std::vector<std::string> sigs;
                    for (const auto& sig : m->value.GetArray())
                        if (sig.IsString())
                            sigs.emplace_back(sig.GetString(), sig.GetStringLength());
                    info->offered = std::move(sigs);
                } else {
                    ENG_LOGW("javaside", "offers.%s should be a list of signatures or \"all\"",
                             method.c_str());
                }
            }
        }
        if (!known) ENG_LOGW("javaside", "unknown Java side setting %s; skipped", name.c_str());
    }
    // True means that the text was an object, not that every member was applied; skipped ones show
    // only in the log.
    return true;
}

}  // namespace host
