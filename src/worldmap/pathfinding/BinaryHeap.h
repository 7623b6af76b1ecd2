#pragma once
// Min-heap of node keys by F. Each entry carries its node's F: a node's F never changes
// while it is queued, so the order is the one a look-up at every comparison would give.
// Membership is a stamped array indexed by key.
#include <cstdint>
#include <vector>

namespace CV::PathFinding {

class BinaryHeap {
public:
    static constexpr int DEFAULT_CAPACITY = 6;
    struct Entry {
        int f = 0;
        int key = 0;
    };

    explicit BinaryHeap(int capacity = DEFAULT_CAPACITY);

    // Answers whether the key ended at the top.
    bool Enqueue(int key, int f);
    int Dequeue(bool shrink = false);
    bool Exists(int key) const {
        return key >= 0 && static_cast<std::size_t>(key) < m_Member.size() && m_Member[static_cast<std::size_t>(key)] == m_Stamp;
    }
    int Get(int key) const { return Exists(key) ? key : -1; }
    void Clear();
    int Count() const { return mCount; }
    int Capacity() const { return static_cast<int>(mItems.size()); }
    const Entry& At(int index) const { return mItems[static_cast<std::size_t>(index)]; }

private:
    void Resize(int size);
    void SetMember(int key, bool present);

    int mCount = 0;
    std::vector<Entry> mItems;
    std::vector<std::uint32_t> m_Member;
    std::uint32_t m_Stamp = 1;
};

}  // namespace CV::PathFinding
