/*
 * Implements atomic reference counts and the stack of pools that delays releases. An object starts
 * with count 1; autorelease() hands a reference to the innermost pool without changing the count,
 * and draining gives it up through release(). The pool stack has no lock, unlike the counts, which
 * need none.
 */
#include "engine/base/ref.h"

#include "engine/base/autorelease.h"
#include "engine/base/log.h"

#include <cassert>

namespace eng {
namespace {

std::atomic<int64_t> g_live{0};
std::atomic<uint64_t> g_nextTargetId{1};

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

}  // namespace

Ref::Ref() { g_live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain() { count_.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    // fetch_sub returns the count before the step, so 1 means this call gave up the last
    // reference. The acq_rel order makes other threads' writes made before their releases visible
    // to the destructor.
    int before = count_.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 1) {
        delete this;
    } else if (before <= 0) {
        // Releasing more often than retained: a caller bug worth shouting about,
        // but not worth a double delete.
        ENG_LOGE("ref", "release of an object whose count is already %d", before - 1);
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

uint64_t Ref::targetId() const {
    uint64_t id = targetId_.load(std::memory_order_acquire);
    if (id != 0) return id;
    uint64_t fresh = g_nextTargetId.fetch_add(1, std::memory_order_relaxed);
    // Two threads asking at once agree on whichever id was stored first.
    if (targetId_.compare_exchange_strong(id, fresh, std::memory_order_acq_rel)) return fresh;
    return id;
}

int64_t Ref::liveCount() { return g_live.load(std::memory_order_relaxed); }

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it == this) {
            // A reverse iterator's base() lies one past its element, so next(it).base() is the
            // forward iterator to this pool.
            stack.erase(std::next(it).base());
            break;
        }
    }
}

void AutoreleasePool::add(Ref* obj) { objects_.push_back(obj); }

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // A release can run a destructor that calls add(), which could reallocate the vector being
    // walked, so the loop works on a detached list.
    batch.swap(objects_);
    for (Ref* obj : batch) obj->release();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The bottom pool lives for the whole process.
        static AutoreleasePool* bottom = new AutoreleasePool();
        (void)bottom;
    }
    return *stack.back();
}

}  // namespace eng
