#pragma once
// The bridge to the app's Java side: static methods found by class, name and
// signature and called with typed arguments, and the native callbacks the
// Java side sends back, run on the main thread. Every lookup (found or not),
// every call and every callback is logged (channel "java").
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/call_log.h"
#include "engine/java/java_side.h"

namespace eng {
class MainQueue;
}

namespace eng::java {

struct CallResult {
    bool called = false;
    // The method's result when it returns int; 0 otherwise.
    int32_t value = 0;
    explicit operator bool() const { return called; }
};

class Bridge;

// A static method the Java side offers. A copy may outlive the bridge; calls
// then do nothing.
class Method {
public:
    // Main thread. Not called (and one log line) when the arguments do not
    // match the signature or the bridge has no Java side any more.
    CallResult call(const Args& args = {}) const;

    const std::string& className() const { return className_; }
    const std::string& name() const { return name_; }
    const std::string& signature() const { return signature_; }

private:
    friend class Bridge;
    std::weak_ptr<BridgeCore> core_;
    std::string className_;
    std::string name_;
    std::string signature_;
    Signature parsed_;
};

class Bridge {
public:
    using Native = std::function<void(const Args&)>;

    // queue must outlive the bridge.
    explicit Bridge(MainQueue& queue);
    // Disconnects the Java side; natives still queued are dropped.
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Main thread. Disconnects the previous side, connects this one (null:
    // none, and every lookup fails).
    void setJavaSide(std::shared_ptr<JavaSide> side);
    JavaSide* javaSide() const;

    // Main thread. Empty when the side does not offer the method with exactly
    // this signature, or the signature has a kind the bridge cannot pass;
    // callers then skip the call or try another signature.
    std::optional<Method> findStatic(const std::string& className, const std::string& method,
                                     const std::string& signature);

    // Main thread. The handler of a callback name (SimsInfo, LoginInfo, ...);
    // a second registration replaces the first.
    void registerNative(const std::string& name, Native handler);
    void unregisterNative(const std::string& name);
    bool hasNative(const std::string& name) const;

    // Any thread. Queues the callback onto the main thread: its handler runs
    // at the next drain of the main queue, never inside this call. A callback
    // without a handler by then is dropped with a log line.
    void postNative(std::string name, Args args);
    // Any thread. As postNative, in the frame `frames` after the current one.
    void postNativeAfter(int frames, std::string name, Args args);
    // A thread-safe handle for posting, as the Java side gets.
    NativePoster poster() const;
    // Callbacks posted and not run yet.
    size_t pendingNatives() const;

    CallLog& log();
    const CallLog& log() const;

private:
    std::shared_ptr<BridgeCore> core_;
};

}  // namespace eng::java
