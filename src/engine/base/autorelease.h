#pragma once
// Autorelease pools: a stack of pools on the main thread. The engine drains
// the bottom pool at the end of every frame; a scope pushes a nested pool and
// drains it when it ends.
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();  // drains
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* obj);
    // Releases every object added so far; objects added while draining wait
    // for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }

    // The innermost pool (a process-wide bottom pool is made on first use).
    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
};

class AutoreleaseScope {
public:
    AutoreleaseScope() = default;
    AutoreleaseScope(const AutoreleaseScope&) = delete;
    AutoreleaseScope& operator=(const AutoreleaseScope&) = delete;

private:
    AutoreleasePool pool_;
};

}  // namespace eng
