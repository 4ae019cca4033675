#pragma once
// A cache of loaded content under names, with the retention scheme that
// decides when the content goes: a count above 0 is the number of clean-up
// passes that the content survives, 0 means "gone at the next pass", and a
// count below 0 keeps it until it is released by name.
//
// Not synchronised: the owner guards it. Handles that leave the cache are
// moved into a list the caller gives, so that the caller can destroy them
// after dropping its lock (destroying content may post work or take other
// locks).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zib {

template <class Handle>
class RetentionCache {
public:
    // A null handle changes nothing. Otherwise the handle is stored under key
    // unless the key holds one (the first stays; a refused handle goes into
    // dropped), and then comes the count: 0 puts the
    // key among those awaiting release; any other count becomes the key's
    // counter when it has none or its counter is above 0. A counter of 0 or
    // below is never changed again.
    void store(const std::string& key, Handle handle, int count, std::vector<Handle>& dropped) {
        if (!handle) return;
        if (items_.count(key)) {
            dropped.push_back(std::move(handle));
        } else {
            items_.emplace(key, std::move(handle));
        }
        if (count == 0) {
            awaiting_.insert(key);
            return;
        }
        auto it = counters_.find(key);
        if (it == counters_.end()) {
            counters_.emplace(key, count);
        } else if (it->second > 0) {
            it->second = count;
        }
    }

    bool contains(std::string_view key) const { return items_.find(key) != items_.end(); }
    // The handle under key, or an empty handle.
    Handle get(std::string_view key) const {
        auto it = items_.find(key);
        return it == items_.end() ? Handle() : it->second;
    }

    // Takes the key's handle out (counters are kept); false when absent.
    bool release(std::string_view key, std::vector<Handle>& dropped) {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        dropped.push_back(std::move(it->second));
        items_.erase(it);
        return true;
    }

    // One clean-up pass. First every awaiting key that has no counter is
    // released (a key that got a counter again is kept) and the awaiting set
    // is emptied. Then the counters in key order: with atOnce a counter above
    // 0 releases its key now and goes; without it a counter above 0 drops by
    // one and, on reaching 0, moves its key to the awaiting set for the next
    // pass. Counters of 0 or below stay.
    void pass(bool atOnce, std::vector<Handle>& dropped) {
        for (const std::string& key : awaiting_) {
            if (!counters_.count(key)) release(key, dropped);
        }
        awaiting_.clear();
        for (auto it = counters_.begin(); it != counters_.end();) {
            if (it->second <= 0) {
                ++it;
            } else if (atOnce) {
                release(it->first, dropped);
                it = counters_.erase(it);
            } else if (--it->second == 0) {
                awaiting_.insert(it->first);
                it = counters_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // For diagnostics and tests.
    std::optional<int> counter(std::string_view key) const {
        auto it = counters_.find(key);
        if (it == counters_.end()) return std::nullopt;
        return it->second;
    }
    bool isAwaiting(std::string_view key) const { return awaiting_.find(key) != awaiting_.end(); }
    size_t size() const { return items_.size(); }

private:
    std::map<std::string, Handle, std::less<>> items_;
    std::map<std::string, int, std::less<>> counters_;
    std::set<std::string, std::less<>> awaiting_;
};

}  // namespace zib
