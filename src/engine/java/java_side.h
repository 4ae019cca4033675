#pragma once
// The Java side of the app as the bridge sees it: static methods looked up by
// class, name and JNI signature, and native callbacks sent back by name. A
// simulated side stands in on this machine; a JNI binding would implement
// the same interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::java {

// The argument kinds the bridge passes: int ("I"), long ("J"), a text made
// from UTF-8 ("Ljava/lang/String;") and an array of longs ("[J").
using LongArray = std::vector<int64_t>;
using Arg = std::variant<int32_t, int64_t, std::string, LongArray>;
using Args = std::vector<Arg>;

// "(1, "abc", [2, 3])" for logs.
std::string describe(const Args& args);

// A parsed method signature, limited to the kinds above and a void or int
// result.
struct Signature {
    enum class Kind { Int, Long, String, LongArray };
    std::vector<Kind> params;
    bool returnsInt = false;

    // Empty for a malformed signature or one with another kind.
    static std::optional<Signature> parse(std::string_view text);
    // The arguments match the parameters in number and kind.
    bool accepts(const Args& args) const;
};

// The bridge's shared state (bridge.cpp).
struct BridgeCore;

// Posts native callbacks to the main thread. Thread-safe and copyable; once
// the bridge is gone it drops what it is given.
class NativePoster {
public:
    NativePoster() = default;
    // The handler runs at the next drain of the main queue (frames 0), or in
    // the frame that is `frames` frames after the current one.
    void post(std::string name, Args args, int frames = 0) const;
    bool connected() const { return !core_.expired(); }

private:
    friend class Bridge;
    explicit NativePoster(std::weak_ptr<BridgeCore> core) : core_(std::move(core)) {}
    std::weak_ptr<BridgeCore> core_;
};

class JavaSide {
public:
    virtual ~JavaSide() = default;
    // The bridge connects the side when it takes it and disconnects it when it
    // lets go; callbacks go through the poster in between.
    virtual void connect(NativePoster poster) { (void)poster; }
    virtual void disconnect() {}
    // Whether the class offers a static method of this name with exactly this
    // signature.
    virtual bool offers(const std::string& className, const std::string& method,
                        const std::string& signature) const = 0;
    // Runs an offered method on the main thread; the result counts only for
    // methods returning int.
    virtual int32_t invoke(const std::string& className, const std::string& method,
                           const std::string& signature, const Args& args) = 0;
};

}  // namespace eng::java
