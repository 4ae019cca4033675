#pragma once
// Nodes that write their lifecycle calls into a shared log, for tests of
// hook order. A call is logged when it arrives, before the base recursion,
// so the log shows the order the calls are made in.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace probe {

struct HookLog {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    void clear() { lines.clear(); }
};

template <typename Base>
class Probe : public Base {
public:
    static Probe* create(const std::string& name, HookLog* log) {
        auto* p = eng::createAuto<Probe>();
        if (p) {
            p->setName(name);
            p->log_ = log;
        }
        return p;
    }
    bool init() override { return Base::init(); }

    void onEnter() override {
        note("enter");
        Base::onEnter();
        if (afterEnter) afterEnter(this);
    }
    void onEnterTransitionFinished() override {
        note("etf");
        Base::onEnterTransitionFinished();
        if (afterEnterTransitionFinished) afterEnterTransitionFinished(this);
    }
    void onExitTransitionStarted() override {
        note("ets");
        Base::onExitTransitionStarted();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

    std::function<void(Probe*)> afterEnter;
    std::function<void(Probe*)> afterEnterTransitionFinished;

private:
    void note(const char* what) {
        if (log_) log_->add(this->name() + ":" + what);
    }
    HookLog* log_ = nullptr;
};

using ProbeNode = Probe<eng::Node>;
using ProbeScene = Probe<eng::Scene>;

}  // namespace probe
