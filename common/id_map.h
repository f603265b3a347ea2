#pragma once
// Card id -> a small value for meshes of a million cards: one flat table with
// open addressing. A node-based hash map spent an allocation per id; filled
// and asked two million times when a mesh is read and drawn, that was a
// quarter of the read.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "common/huge_pages.h"

namespace common {

template <class Value>
class IdMap {
public:
    // Room for `count` ids without growing.
    void reserve(std::size_t count)
    {
        if (count > capacityFor(slots_.size()))
            rehash(count);
    }

    // Adds id -> value unless the id is there: its first value stays. True
    // when added.
    bool insert(int id, const Value& value)
    {
        if (id == emptyId) {
            if (lowest_)
                return false;
            lowest_ = value;
            return true;
        }
        if (slots_.empty())
            rehash(1);
        std::size_t at = positionOf(id);
        if (slots_[at].id == id)
            return false;
        if (stored_ + 1 > capacityFor(slots_.size())) {
            rehash(stored_ + 1);
            at = positionOf(id);
        }
        slots_[at] = {id, value};
        ++stored_;
        return true;
    }

    // The value of `id`; null when the id is not there.
    const Value* find(int id) const
    {
        if (id == emptyId)
            return lowest_ ? &*lowest_ : nullptr;
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[positionOf(id)];
        return slot.id == id ? &slot.value : nullptr;
    }

    bool contains(int id) const { return find(id) != nullptr; }
    std::size_t size() const { return stored_ + (lowest_ ? 1 : 0); }
    bool empty() const { return size() == 0; }

    // visit(id, value) for every id, in no particular order.
    template <class Visit>
    void forEach(Visit visit) const
    {
        if (lowest_)
            visit(emptyId, *lowest_);
        for (const Slot& slot : slots_) {
            if (slot.id != emptyId)
                visit(slot.id, slot.value);
        }
    }

private:
    // A free slot holds the one id no card has; a map that is given it keeps
    // it aside.
    static constexpr int emptyId = INT_MIN;

    struct Slot {
        int id = emptyId;
        Value value{};
    };

    // At most half the slots are taken, so that a search passes few others.
    static std::size_t capacityFor(std::size_t slotCount) { return slotCount / 2; }

    // The slot of `id`, or the free one where it would go. Fibonacci hashing
    // spreads ids in steps of any power of two as well as consecutive ones.
    std::size_t positionOf(int id) const
    {
        const std::uint64_t mixed = std::uint64_t(std::uint32_t(id)) * 0x9E3779B97F4A7C15ull;
        std::size_t at = static_cast<std::size_t>(mixed >> shift_);
        const std::size_t mask = slots_.size() - 1;
        while (slots_[at].id != emptyId && slots_[at].id != id)
            at = (at + 1) & mask;
        return at;
    }

    void rehash(std::size_t count)
    {
        std::size_t size = 16;
        int bits = 4;
        while (capacityFor(size) < count) {
            size *= 2;
            ++bits;
        }
        std::vector<Slot> old = std::exchange(slots_, {});
        reserveInHugePages(slots_, size);
        slots_.resize(size);
        shift_ = 64 - bits;
        for (const Slot& slot : old) {
            if (slot.id != emptyId)
                slots_[positionOf(slot.id)] = slot;
        }
    }

    std::vector<Slot> slots_;  // a power of two of them, or none
    int shift_ = 0;
    std::size_t stored_ = 0;  // ids in slots_
    std::optional<Value> lowest_;  // the value of emptyId
};

}  // namespace common
