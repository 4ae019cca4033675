/*
 * Ties every stored non-null pointer to one retain and pays it back with one release, so counts
 * follow the lifetime of the handle or container. When an entry is replaced or erased, the stored
 * pointer is updated before the old object is released, because that release may run a destructor
 * that reaches back into the same holder. Null can be stored and is not counted. The counts are
 * atomic, but the holders take no lock of their own.
 */
#pragma once
// Owning handles and containers for Ref objects: each holds one reference to
// what it contains and releases it when the element leaves.
#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/ref.h"

namespace eng {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Retains p.
    RefPtr(T* p) : p_(p) {
        // The caller's reference is not taken over: after createAuto() the pool still owns the
        // first one, so the count is 2 until the drain and 1 after it.
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    // Takes over o's reference, so the count does not change; o becomes null and has nothing to
    // release.
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            // The inner exchange empties o, the outer one installs its pointer here, and the old
            // object is released only once both handles are settled.
            T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    void reset(T* p = nullptr) {
        // Retaining first keeps self-assignment alive: with count 1, reset(get()) goes 1, 2, 1,
        // while the reverse order would delete the object at 0.
        if (p) p->retain();
        T* old = std::exchange(p_, p);
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

// An ordered list of counted pointers; the same object may appear several times, with one
// reference for each place. Iterators are const, so elements can be replaced only through methods
// that keep the counts right.
template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    // Retains each element.
    explicit RefVector(const std::vector<T*>& items) : items_(items) { retainAll(); }
    RefVector(const RefVector& o) : items_(o.items_) { retainAll(); }
    // The references move with the pointers, so nothing is retained, and o must end up empty or
    // its destructor would release them again.
    RefVector(RefVector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    RefVector& operator=(const RefVector& o) {
        if (this != &o) {
            // The copy retains the new elements first; after the swap it holds the old ones and
            // releases them when it goes out of scope.
            RefVector copy(o);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& o) noexcept {
        if (this != &o) {
            // Gives up the current elements before taking o's. Without the self check above, this
            // would empty the vector being assigned.
            clear();
            items_ = std::move(o.items_);
            o.items_.clear();
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* obj) {
        if (obj) obj->retain();
        items_.push_back(obj);
    }
    void insert(size_t index, T* obj) {
        if (obj) obj->retain();
        // An index past the end is clamped: inserting at 9 into three elements appends at position
        // 3.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                      obj);
    }
    // Removes the first occurrence; returns whether it was there.
    bool eraseObject(T* obj) {
        auto it = std::find(items_.begin(), items_.end(), obj);
        if (it == items_.end()) return false;
        items_.erase(it);
        // If this was the last reference, obj is deleted here and the caller's pointer must not be
        // used again.
        if (obj) obj->release();
        return true;
    }
    void erase(size_t index) {
        if (index >= items_.size()) return;
        // Saved before the erase, which overwrites or drops the slot that held it.
        T* obj = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        if (obj) obj->release();
    }
    void clear() {
        std::vector<T*> old;
        // Destructors run by the loop see an already empty vector, and changes they make to it
        // cannot disturb the iteration.
        old.swap(items_);
        for (T* obj : old)
            if (obj) obj->release();
    }
    bool contains(const T* obj) const {
        return std::find(items_.begin(), items_.end(), obj) != items_.end();
    }
    long indexOf(const T* obj) const {
        auto it = std::find(items_.begin(), items_.end(), obj);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    // Returns null when out of range, which looks the same as a stored null; operator[] below
    // makes no range check.
    T* at(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    T* operator[](size_t i) const { return items_[i]; }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    // The pointers are borrowed: a caller that keeps one beyond the element's stay here must
    // retain it.
    const std::vector<T*>& raw() const { return items_; }
    void swap(RefVector& o) noexcept { items_.swap(o.items_); }

private:
    void retainAll() {
        for (T* obj : items_)
            if (obj) obj->retain();
    }
    std::vector<T*> items_;
};

template <typename K, typename T>
class RefMap {
public:
    using iterator = typename std::map<K, T*>::const_iterator;

    RefMap() = default;
    // Copies the pointers, then adds one reference for each. No move operations are declared, so
    // moving a RefMap also comes here and retains.
    RefMap(const RefMap& o) : items_(o.items_) {
        for (auto& kv : items_)
            if (kv.second) kv.second->retain();
    }
    RefMap& operator=(const RefMap& o) {
        if (this != &o) {
            RefMap copy(o);
            // The old entries leave with copy, whose destructor releases them.
            items_.swap(copy.items_);
        }
        return *this;
    }
    ~RefMap() { clear(); }

    // Replaces (and releases) any object already under the key.
    void insert(const K& key, T* obj) {
        // Retained before the old value is released, so inserting the object already under this
        // key with count 1 goes 1, 2, 1 and does not delete it.
        if (obj) obj->retain();
        auto it = items_.find(key);
        if (it != items_.end()) {
            T* old = it->second;
            it->second = obj;
            if (old) old->release();
        } else {
            items_.emplace(key, obj);
        }
    }
    bool erase(const K& key) {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        T* old = it->second;
        items_.erase(it);
        if (old) old->release();
        return true;
    }
    // Null means either no entry or a stored null; contains() tells them apart.
    T* at(const K& key) const {
        auto it = items_.find(key);
        return it == items_.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return items_.count(key) != 0; }
    void clear() {
        std::map<K, T*> old;
        // Detached first, as in RefVector::clear(), so a destructor that touches this map does not
        // alter the one being walked.
        old.swap(items_);
        for (auto& kv : old)
            if (kv.second) kv.second->release();
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }

private:
    std::map<K, T*> items_;
};

}  // namespace eng
