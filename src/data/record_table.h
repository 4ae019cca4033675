#pragma once
// Owned content records and the ordered tables that hold them. A record type
// may be only declared where a table of it is: the deleter travels with the
// pointer, so the table never needs the complete type.
#include <cstddef>
#include <map>
#include <memory>
#include <utility>

namespace zib {

template <class T>
using RecordPtr = std::unique_ptr<T, void (*)(T*)>;

// Makes a record; call it where T is a complete type (the record's loader).
template <class T, class... Args>
RecordPtr<T> makeRecord(Args&&... args) {
    return RecordPtr<T>(new T(std::forward<Args>(args)...), [](T* p) { delete p; });
}

// An ordered map from key to an owned record. Look-ups hand out the record
// itself (never a copy); a record lives as long as its table.
template <class Key, class T>
class RecordTable {
public:
    using Map = std::map<Key, RecordPtr<T>, std::less<>>;

    // Null when the key is absent.
    template <class K>
    T* get(const K& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second.get();
    }
    template <class K>
    bool contains(const K& key) const {
        return map_.find(key) != map_.end();
    }

    // Stores the record unless the key is present: the first record of a key
    // stays and a later one is destroyed. True when this record was stored.
    // A null record stores nothing.
    bool insert(const Key& key, RecordPtr<T>&& record) {
        if (!record || map_.find(key) != map_.end()) {
            record.reset();
            return false;
        }
        map_.emplace(key, std::move(record));
        return true;
    }

    // Stores the record under key, destroying the one it replaces (tables
    // where the later row of a key wins). A null record stores nothing.
    void replace(const Key& key, RecordPtr<T>&& record) {
        if (!record) return;
        auto it = map_.find(key);
        if (it == map_.end()) {
            map_.emplace(key, std::move(record));
        } else {
            it->second = std::move(record);
        }
    }

    // The record of key, made by make() and stored when absent (a loader that
    // groups rows under one record, such as the scenes of a level).
    template <class Make>
    T* getOrAdd(const Key& key, Make&& make) {
        auto it = map_.find(key);
        if (it == map_.end()) it = map_.emplace(key, make()).first;
        return it->second.get();
    }

    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    // In ascending key order.
    typename Map::const_iterator begin() const { return map_.begin(); }
    typename Map::const_iterator end() const { return map_.end(); }

private:
    Map map_;
};

}  // namespace zib
