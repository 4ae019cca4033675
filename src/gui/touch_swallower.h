#pragma once
// Makes a node the end of every touch that reaches it while it is on the
// stage: a listener at the node's priority that claims each touch and stops
// it, so nothing beneath hears one while the node's own widgets still do.
// The owner attaches it on entering and detaches it on leaving; the
// listener also goes with the swallower. Main thread only.
namespace eng {
class Node;
class TouchListener;
}  // namespace eng

namespace zib {

class TouchSwallower {
public:
    TouchSwallower() = default;
    TouchSwallower(const TouchSwallower&) = delete;
    TouchSwallower& operator=(const TouchSwallower&) = delete;
    ~TouchSwallower();

    // Registers the listener for owner once; again while attached does nothing.
    void attach(eng::Node* owner);
    void detach();
    bool attached() const { return listener_ != nullptr; }

private:
    eng::TouchListener* listener_ = nullptr;  // held by the event hub
};

}  // namespace zib
