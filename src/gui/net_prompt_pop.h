#pragma once
// Holds the screen while a feature that needs the server clock waits for it:
// an invisible full-screen layer that swallows every touch and looks at the
// clock every frame. On the first frame the server time is known it calls
// the success callback; after 10 s without it, the failure callback, and it
// asks for the time again. Either way exactly one callback runs, then the
// layer goes. Shown through ActionCaster::showNetPromptPop. Main thread
// only.
#include <functional>

#include "engine/core/scene.h"

namespace zib {

class NetPromptPop : public eng::ColorLayer {
public:
    using Callback = std::function<void()>;
    static constexpr float TIME_LIMIT = 10.0f;

    // Autoreleased; null when init fails.
    static NetPromptPop* create() { return eng::createAuto<NetPromptPop>(); }
    bool init() override;
    void update(float dt) override;

    void setSuccessCallback(Callback callback) { success_ = std::move(callback); }
    void setFailureCallback(Callback callback) { failure_ = std::move(callback); }
    float timeLeft() const { return timeLeft_; }

private:
    // Runs the callback, asks for the time again when told, then leaves the
    // parent.
    void finish(const Callback& callback, bool askAgain);

    float timeLimit_ = TIME_LIMIT;
    float timeLeft_ = TIME_LIMIT;
    Callback failure_;
    Callback success_;
};

}  // namespace zib
