#pragma once
// Reference counting for scene-graph and other shared engine objects.
// Counts are atomic, so retain/release are safe on any thread; autorelease
// and the pool are main-thread only.
#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Hands one reference to the current autorelease pool, which releases it
    // when drained (at the end of every frame). Main thread only.
    Ref* autorelease();
    int refCount() const { return count_.load(std::memory_order_relaxed); }

    // A process-unique id that is never reused, given on first request. The
    // schedulers name their targets by it, so a set of ids kept across frames
    // can never name a newer object at a recycled address.
    uint64_t targetId() const;

    // Number of Ref objects alive in the process; tests compare it before and
    // after to catch leaks.
    static int64_t liveCount();

protected:
    Ref();

private:
    std::atomic<int> count_{1};
    // 0 until targetId() is first asked.
    mutable std::atomic<uint64_t> targetId_{0};
};

// The create() pattern: allocate, init(args...), autorelease on success;
// delete and return null when init fails.
template <typename T, typename... Args>
T* createAuto(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
