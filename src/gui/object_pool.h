#pragma once
// A pool of reference-counted objects: a free list and an in-use list. The
// owner fills the free list; request takes the first free object, putback
// returns one that is in use to the end of the free list. A pool that owns
// its objects releases every one of both lists when it goes; one that does
// not only forgets them. Main thread only.
#include <algorithm>
#include <list>

#include "engine/base/log.h"

namespace zib {

template <class T>
class ObjectPool {
public:
    explicit ObjectPool(int capacity = 0, bool ownsObjects = false)
        : ownsObjects_(ownsObjects), capacity_(capacity) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    virtual ~ObjectPool() {
        if (!ownsObjects_) return;
        for (T* object : freeList_) freeObject(object);
        for (T* object : inUse_) freeObject(object);
    }

    // Into the free list, by the owner.
    void add(T* object) {
        if (object) freeList_.push_back(object);
    }
    // The first free object, now in use; null when none is free.
    T* request() {
        if (freeList_.empty()) return nullptr;
        T* object = freeList_.front();
        freeList_.pop_front();
        inUse_.push_back(object);
        return object;
    }
    // An object in use goes to the end of the free list; any other is left.
    void putback(T* object) {
        auto it = std::find(inUse_.begin(), inUse_.end(), object);
        if (it == inUse_.end()) return;
        inUse_.erase(it);
        freeList_.push_back(object);
    }
    void freeObject(T* object) {
        ENG_LOGD("pool", "temp.ref : %d", static_cast<int>(object->refCount()));
        object->release();
    }
    // Forgets both lists without releasing anything.
    void clear() {
        freeList_.clear();
        inUse_.clear();
    }

    const std::list<T*>& freeList() const { return freeList_; }
    const std::list<T*>& inUseList() const { return inUse_; }
    int capacity() const { return capacity_; }
    bool ownsObjects() const { return ownsObjects_; }

private:
    bool ownsObjects_;
    std::list<T*> freeList_;
    std::list<T*> inUse_;
    int capacity_;
};

}  // namespace zib
