#pragma once
// A first-in first-out queue on one array of slots that wraps around, so steady traffic
// reuses the same slots instead of allocating as it moves. It grows by doubling, and lets a
// large array go once emptied. No lock: the owner guards it.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Kestrune {

template <typename T>
class RingQueue {
public:
    // An emptied queue keeps up to this many slots: enough for a few frames' batches of small
    // messages, so steady traffic does not regrow the array on every pass.
    static constexpr std::size_t kKeptSlots = 8192;

    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](std::size_t i) { return m_Slots[(m_Head + i) & (m_Slots.size() - 1)]; }
    const T& operator[](std::size_t i) const { return m_Slots[(m_Head + i) & (m_Slots.size() - 1)]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }

    // A slot reset to T() at the back.
    T& emplace_back() {
        if (m_Size == m_Slots.size()) Grow();
        T& slot = (*this)[m_Size++];
        slot = T();
        return slot;
    }
    void push_back(T&& value) { emplace_back() = std::move(value); }

    // Drops the first count items (at most size()).
    void pop_front(std::size_t count = 1) {
        count = std::min(count, m_Size);
        for (std::size_t i = 0; i < count; ++i) (*this)[i] = T();
        if (count) m_Head = (m_Head + count) & (m_Slots.size() - 1);
        m_Size -= count;
        if (m_Size == 0 && m_Slots.size() > kKeptSlots) {
            std::vector<T>().swap(m_Slots);
            m_Head = 0;
        }
    }
    void clear() { pop_front(m_Size); }

private:
    void Grow() {
        // Always a power of two, so an index wraps with a mask.
        std::vector<T> next(std::max<std::size_t>(16, m_Slots.size() * 2));
        for (std::size_t i = 0; i < m_Size; ++i) next[i] = std::move((*this)[i]);
        m_Slots.swap(next);
        m_Head = 0;
    }

    std::vector<T> m_Slots;
    std::size_t m_Head = 0;
    std::size_t m_Size = 0;
};

}  // namespace Kestrune
