#pragma once
// An ordered collection whose items also carry a unique text key, as the
// parameters and the aircraft information hold them: file order is kept, and a
// key is found by exact comparison, through an index beside the list, so that
// a file of many rows reads in proportion to them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vibrascan {

template <typename T>
class KeyedList {
public:
    struct Entry {
        std::string key;
        T item;
    };

    // Appends the item; false, and nothing added, when the key is already taken.
    bool add(std::string key, T item)
    {
        const auto [slot, added] = positions_.try_emplace(key, entries_.size());
        if (!added)
            return false;
        try {
            entries_.push_back({std::move(key), std::move(item)});
        } catch (...) {
            positions_.erase(slot);
            throw;
        }
        return true;
    }

    const T* find(std::string_view key) const
    {
        const auto found = positions_.find(key);
        return found == positions_.end() ? nullptr : &entries_[found->second].item;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    // Looks a key up by its view, without a copy.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> positions_;  // key -> entry
};

}  // namespace vibrascan
