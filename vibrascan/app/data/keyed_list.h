#pragma once
// An ordered collection whose items also carry a unique text key, as the
// parameters and the aircraft information hold them: file order is kept, and a
// key is found by exact comparison.

#include <cstddef>
#include <string>
#include <string_view>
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
        if (find(key))
            return false;
        entries_.push_back({std::move(key), std::move(item)});
        return true;
    }

    const T* find(std::string_view key) const
    {
        for (const Entry& entry : entries_)
            if (entry.key == key)
                return &entry.item;
        return nullptr;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace vibrascan
