#pragma once
// A slot array that hands out integer handles: constant-time lookup, freed handles are
// reused (the most recently freed first) and no other entry ever moves.
#include <optional>
#include <utility>
#include <vector>

namespace CV::Common {

template <typename T>
class ArrayBasedKVContainer {
public:
    static constexpr int kInUse = -2;
    static constexpr int kEndOfFreeList = -1;

    struct Slot {
        int next = 0;  // kInUse, or the next free slot, or kEndOfFreeList
        std::optional<T> obj;
    };

    // Growth doubles the array, so the capacity is at least 1.
    explicit ArrayBasedKVContainer(int capacity) : m_List(static_cast<std::size_t>(capacity < 1 ? 1 : capacity)) {}

    int Add(T obj) {
        if (m_Freelist != kEndOfFreeList) {
            int index = m_Freelist;
            Slot& slot = m_List[index];
            m_Freelist = slot.next;
            slot.next = kInUse;
            slot.obj = std::move(obj);
            return index;
        }
        if (m_Count == static_cast<int>(m_List.size())) m_List.resize(m_List.size() * 2);
        m_List[m_Count] = Slot{kInUse, std::move(obj)};
        return m_Count++;
    }

    // Null when out of range or free.
    T* Get(int index) { return InRange(index) && m_List[index].obj ? &*m_List[index].obj : nullptr; }
    const T* Get(int index) const {
        return InRange(index) && m_List[index].obj ? &*m_List[index].obj : nullptr;
    }
    T* operator[](int index) { return Get(index); }
    const T* operator[](int index) const { return Get(index); }

    bool TryGetValue(int index, T& obj) const {
        if (!InUse(index)) return false;
        obj = *m_List[index].obj;
        return true;
    }

    std::optional<T> Remove(int index) {
        if (!InUse(index)) return std::nullopt;
        Slot& slot = m_List[index];
        std::optional<T> removed = std::exchange(slot.obj, std::nullopt);
        slot.next = m_Freelist;
        m_Freelist = index;
        return removed;
    }

    // Only a slot in use can be replaced: an object put into a free slot would be
    // visible through Get yet overwritten by the next Add.
    std::optional<T> Replace(int index, T obj) {
        if (!InUse(index)) return std::nullopt;
        return std::exchange(m_List[index].obj, std::move(obj));
    }

    // Empties every slot; the capacity stays.
    void ClearAll() {
        m_Freelist = kEndOfFreeList;
        m_Count = 0;
        for (Slot& slot : m_List) slot = Slot{};
    }

    int count() const { return m_Count; }
    int freelist() const { return m_Freelist; }
    const std::vector<Slot>& list() const { return m_List; }

private:
    bool InRange(int index) const { return index >= 0 && index < m_Count; }
    bool InUse(int index) const { return InRange(index) && m_List[index].next == kInUse; }

    std::vector<Slot> m_List;
    int m_Count = 0;
    int m_Freelist = kEndOfFreeList;
};

}  // namespace CV::Common
