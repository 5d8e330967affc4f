#pragma once
// A table from pointers to small values in one array (open addressing, linear probing): emptied
// and filled again for each edit without allocating once it has grown, and read without chasing
// nodes. None is never a key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace view {

template <class V>
class PointerTable {
public:
    // Empties the table, with room for about `expected` keys before it grows.
    void Clear(std::size_t expected = 0) {
        std::size_t n = 16;
        while (n < 2 * expected) n <<= 1;
        if (n > m_slots.size()) m_slots.assign(n, Slot{});
        else if (m_size)
            for (Slot& s : m_slots) s.key = nullptr;
        m_size = 0;
    }
    std::size_t Size() const { return m_size; }

    const V* Find(const void* key) const {
        if (m_slots.empty()) return nullptr;
        for (std::size_t i = Home(key);; i = Next(i)) {
            const Slot& s = m_slots[i];
            if (s.key == key) return &s.value;
            if (!s.key) return nullptr;
        }
    }
    V* Find(const void* key) { return const_cast<V*>(static_cast<const PointerTable&>(*this).Find(key)); }
    bool Contains(const void* key) const { return Find(key) != nullptr; }

    // The value of key, put in as value when the key is new.
    V& Insert(const void* key, const V& value = V{}) {
        if (m_slots.empty() || 2 * (m_size + 1) > m_slots.size()) Grow();
        std::size_t i = Home(key);
        for (; m_slots[i].key; i = Next(i))
            if (m_slots[i].key == key) return m_slots[i].value;
        m_slots[i] = Slot{key, value};
        ++m_size;
        return m_slots[i].value;
    }
    V& operator[](const void* key) { return Insert(key); }

    void Erase(const void* key) {
        if (m_slots.empty()) return;
        std::size_t i = Home(key);
        for (; m_slots[i].key != key; i = Next(i))
            if (!m_slots[i].key) return;
        // Later keys of the run move back into the hole when it lies on their way from home.
        for (std::size_t j = Next(i);; j = Next(j)) {
            if (!m_slots[j].key) break;
            const std::size_t home = Home(m_slots[j].key);
            if (((j - home) & Mask()) >= ((j - i) & Mask())) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i].key = nullptr;
        --m_size;
    }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };
    std::size_t Mask() const { return m_slots.size() - 1; }
    std::size_t Home(const void* key) const {
        const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & Mask();
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & Mask(); }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(16, 2 * m_slots.size()));
        old.swap(m_slots);
        m_size = 0;
        for (const Slot& s : old)
            if (s.key) Insert(s.key, s.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
};

}  // namespace view
