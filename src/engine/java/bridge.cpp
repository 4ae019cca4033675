/*
 * Carries calls both ways between engine code and a JavaSide. Outgoing calls go from findStatic to
 * a Method and on to JavaSide::invoke, on the caller's stack. Incoming callbacks go from
 * NativePoster::post through postAt onto the main queue, where runNative hands them to the
 * registered handler. Both paths meet in one BridgeCore owned by the Bridge; methods, posters and
 * queued callbacks hold it weakly and do nothing once it is gone.
 */
#include "engine/java/bridge.h"

#include <atomic>
#include <cinttypes>
#include <mutex>

#include "engine/base/log.h"
#include "engine/platform/main_queue.h"

namespace eng::java {

struct BridgeCore {
    // Cleared when the bridge goes; a thread posting holds the mutex, so the
    // queue cannot go away under it.
    std::mutex queueMutex;
    // Not owned. Null once the bridge is destroyed, which postAt takes as the sign to drop the
    // callback.
    MainQueue* queue = nullptr;
    CallLog log;
    // Raised once in post and lowered once in runNative, so a delayed callback that is queued
    // again frame after frame still counts as one.
    std::atomic<size_t> pending{0};
    // Main thread only.
    std::shared_ptr<JavaSide> side;
    std::map<std::string, Bridge::Native> handlers;
};

namespace {

using Core = BridgeCore;

// The handler is looked up when the callback runs, not when it is posted, so one registered in
// between still gets it. The count drops first, so it also falls for a callback without a handler,
// and a running handler does not count itself.
void runNative(const std::shared_ptr<Core>& core, const std::string& name, const Args& args) {
    core->pending.fetch_sub(1);
    auto it = core->handlers.find(name);
    if (it == core->handlers.end()) {
        core->log.add("java", "dropped", name + " " + describe(args));
        ENG_LOGW("java", "native callback %s has no handler; dropped", name.c_str());
        return;
    }
    core->log.add("java", "native", name + " " + describe(args));
    // A copy: the handler may replace or remove itself.
    Bridge::Native handler = it->second;
    handler(args);
}

// Runs the callback at the first drain in frame `target` or later.
void postAt(const std::weak_ptr<Core>& weak, uint64_t target, std::string name, Args args) {
    auto core = weak.lock();
    if (!core) return;
    // Held across the post as well as the null check, because ~Bridge clears the pointer under the
    // same mutex.
    std::lock_guard<std::mutex> lock(core->queueMutex);
    if (!core->queue) return;
    core->queue->post([weak, target, name = std::move(name), args = std::move(args)]() mutable {
        auto c = weak.lock();
        if (!c) return;
        // Too early: the callback goes back on the queue with the same target. Posted in frame 10
        // with frames 3, the target is 13, so drains in frames 10 to 12 only requeue it. A target
        // of 0 is never in the future and runs at the first drain.
        if (currentFrame() < target) {
            postAt(weak, target, std::move(name), std::move(args));
            return;
        }
        runNative(c, name, args);
    });
}

}  // namespace

// An int 5 prints as 5 and a long 5 as 5L, so a refused call shows which kind was passed. Array
// elements carry no L, text is not escaped, and no arguments give "()".
std::string describe(const Args& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        const Arg& a = args[i];
        if (auto* v = std::get_if<int32_t>(&a)) {
            out += std::to_string(*v);
        } else if (auto* l = std::get_if<int64_t>(&a)) {
            out += std::to_string(*l) + "L";
        } else if (auto* s = std::get_if<std::string>(&a)) {
            out += "\"" + *s + "\"";
        } else if (auto* arr = std::get_if<LongArray>(&a)) {
            out += "[";
            for (size_t k = 0; k < arr->size(); ++k)
                out += (k ? ", " : "") + std::to_string((*arr)[k]);
            out += "]";
        }
    }
    return out + ")";
}

// Reads one parameter at a time and moves i past it. For "(I[J)V", i goes from 1 to 2 after the
// int and to 4 after the array, stops at the ')' and leaves "V" as the result.
std::optional<Signature> Signature::parse(std::string_view text) {
    if (text.empty() || text[0] != '(') return std::nullopt;
    Signature sig;
    size_t i = 1;
    static constexpr std::string_view kString = "Ljava/lang/String;";
    while (i < text.size() && text[i] != ')') {
        if (text[i] == 'I') {
            sig.params.push_back(Kind::Int);
            ++i;
        } else if (text[i] == 'J') {
            sig.params.push_back(Kind::Long);
            ++i;
        } else if (text.substr(i, 2) == "[J") {
            sig.params.push_back(Kind::LongArray);
            i += 2;
        } else if (text.substr(i, kString.size()) == kString) {
            sig.params.push_back(Kind::String);
            i += kString.size();
        } else {
            return std::nullopt;
        }
    }
    // The text ended before a ')'. Past this check i + 1 is at most the size, so the substr below
    // cannot throw; "(I)" gives an empty result and is refused.
    if (i >= text.size()) return std::nullopt;
    std::string_view ret = text.substr(i + 1);
    if (ret == "V") {
        sig.returnsInt = false;
    } else if (ret == "I") {
        sig.returnsInt = true;
    } else {
        return std::nullopt;
    }
    return sig;
}

// Kinds must match exactly, with no widening: an int32_t passed for a "J" parameter is refused, so
// callers must pass an int64_t there.
bool Signature::accepts(const Args& args) const {
    if (args.size() != params.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        bool ok = false;
        switch (params[i]) {
            case Kind::Int:
                ok = std::holds_alternative<int32_t>(args[i]);
                break;
            case Kind::Long:
                ok = std::holds_alternative<int64_t>(args[i]);
                break;
            case Kind::String:
                ok = std::holds_alternative<std::string>(args[i]);
                break;
            case Kind::LongArray:
                ok = std::holds_alternative<LongArray>(args[i]);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void NativePoster::post(std::string name, Args args, int frames) const {
    auto core = core_.lock();
    if (!core) return;
    // Counted before queueing; otherwise the main thread could run the callback first and take the
    // unsigned count below zero.
    core->pending.fetch_add(1);
    core->log.add("java", "post",
                  name + " " + describe(args) +
                      (frames > 0 ? " after " + std::to_string(frames) + " frames" : ""));
    // Fixed at posting time from the current frame. Zero or negative frames give target 0, meaning
    // no wait.
    uint64_t target = frames > 0 ? currentFrame() + static_cast<uint64_t>(frames) : 0;
    postAt(core_, target, std::move(name), std::move(args));
}

CallResult Method::call(const Args& args) const {
    auto core = core_.lock();
    std::string what = className_ + "." + name_ + " " + signature_;
    // The side is read at call time, so the call goes to the one connected now, not the one
    // present at lookup.
    if (!core || !core->side) {
        ENG_LOGW("java", "%s called after the Java side went away", what.c_str());
        return {};
    }
    if (!parsed_.accepts(args)) {
        core->log.add("java", "refused", what + " " + describe(args));
        ENG_LOGE("java", "%s: arguments %s do not match the signature; not called", what.c_str(),
                 describe(args).c_str());
        return {};
    }
    // Logged before it runs, so what the call posts comes after it.
    core->log.add("java", "call", what + " " + describe(args));
    // Held for the call: the method may make the side be replaced.
    std::shared_ptr<JavaSide> side = core->side;
    int32_t value = side->invoke(className_, name_, signature_, args);
    // For a void method whatever invoke returned is discarded, and no result line is logged.
    if (!parsed_.returnsInt) return {true, 0};
    core->log.add("java", "result", what + " -> " + std::to_string(value));
    return {true, value};
}

Bridge::Bridge(MainQueue& queue) : core_(std::make_shared<Core>()) {
    core_->queue = &queue;
}

Bridge::~Bridge() {
    // Disconnected while the queue is still set; the lock below then waits for any thread in the
    // middle of a post.
    if (core_->side) core_->side->disconnect();
    std::lock_guard<std::mutex> lock(core_->queueMutex);
    core_->queue = nullptr;
}

void Bridge::setJavaSide(std::shared_ptr<JavaSide> side) {
    if (core_->side) core_->side->disconnect();
    core_->side = std::move(side);
    // Connected after it is stored, so a lookup made from inside connect already reaches the new
    // side.
    if (core_->side) core_->side->connect(poster());
}

JavaSide* Bridge::javaSide() const {
    return core_->side.get();
}

std::optional<Method> Bridge::findStatic(const std::string& className, const std::string& method,
                                         const std::string& signature) {
    std::string what = className + "." + method + " " + signature;
    // Parsed before the side is asked, so a signature that cannot be passed is never looked up.
    // The parsed form is kept in the Method for checking arguments at each call.
    auto parsed = Signature::parse(signature);
    if (!parsed) {
        core_->log.add("java", "lookup", what + " unsupported");
        ENG_LOGE("java", "%s: a signature the bridge cannot pass", what.c_str());
        return std::nullopt;
    }
    bool offered = core_->side && core_->side->offers(className, method, signature);
    core_->log.add("java", "lookup", what + (offered ? " found" : " missing"));
    if (!offered) return std::nullopt;
    Method m;
    m.core_ = core_;
    m.className_ = className;
    m.name_ = method;
    m.signature_ = signature;
    m.parsed_ = *parsed;
    return m;
}

void Bridge::registerNative(const std::string& name, Native handler) {
    core_->handlers[name] = std::move(handler);
}

void Bridge::unregisterNative(const std::string& name) {
    // Callbacks already queued under this name stay queued and are dropped when they run, unless a
    // handler is registered again by then.
    core_->handlers.erase(name);
}

bool Bridge::hasNative(const std::string& name) const {
    return core_->handlers.count(name) != 0;
}

void Bridge::postNative(std::string name, Args args) {
    poster().post(std::move(name), std::move(args), 0);
}

void Bridge::postNativeAfter(int frames, std::string name, Args args) {
    poster().post(std::move(name), std::move(args), frames);
}

NativePoster Bridge::poster() const {
    return NativePoster(core_);
}

size_t Bridge::pendingNatives() const {
    return core_->pending.load();
}

CallLog& Bridge::log() {
    return core_->log;
}
const CallLog& Bridge::log() const {
    return core_->log;
}

}  // namespace eng::java
