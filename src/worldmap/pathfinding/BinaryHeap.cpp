/*
 * Keeps entries in an array binary heap, smallest F on top, beside a stamp per key that answers
 * membership without a scan. Enqueue and Dequeue update both together, and Clear empties both
 * without freeing memory.
 */
#include "worldmap/pathfinding/BinaryHeap.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace CV::PathFinding {

BinaryHeap::BinaryHeap(int capacity) {
    if (capacity < 0) throw std::out_of_range("BinaryHeap capacity must not be negative");
    mItems.resize(static_cast<std::size_t>(capacity));
}

void BinaryHeap::Resize(int size) {
    // Never drops below the live entries. From capacity 0, the first Enqueue asks for 0 * 2 and
    // gets 6.
    size = std::max({size, DEFAULT_CAPACITY, mCount});
    mItems.resize(static_cast<std::size_t>(size));
}

void BinaryHeap::SetMember(int key, bool present) {
    if (key < 0) return;
    const auto k = static_cast<std::size_t>(key);
    if (k >= m_Member.size()) {
        if (!present) return;
        m_Member.resize(std::max(k + 1, m_Member.size() * 2), 0);
    }
    // 0 can mean absent because the current stamp is never 0. It is a mark, not a count: a key
    // queued twice reads as absent after its first Dequeue.
    m_Member[k] = present ? m_Stamp : 0;
}

bool BinaryHeap::Enqueue(int key, int f) {
    if (mCount == Capacity()) Resize(mCount * 2);
    int n = mCount++;
    mItems[static_cast<std::size_t>(n)] = {f, key};
    while (n > 0) {
        const int parent = (n - 1) / 2;
        if (!(mItems[static_cast<std::size_t>(n)].f < mItems[static_cast<std::size_t>(parent)].f)) break;
        std::swap(mItems[static_cast<std::size_t>(n)], mItems[static_cast<std::size_t>(parent)]);
        n = parent;
    }
    SetMember(key, true);
    return n == 0;
}

int BinaryHeap::Dequeue(bool shrink) {
    if (mCount == 0) throw std::logic_error("BinaryHeap is empty");
    const int key = mItems[0].key;
    --mCount;
    mItems[0] = mItems[static_cast<std::size_t>(mCount)];
    mItems[static_cast<std::size_t>(mCount)] = {};
    int n = 0;
    int c = 1;
    while (c < mCount) {
        if (c + 1 < mCount && mItems[static_cast<std::size_t>(c + 1)].f < mItems[static_cast<std::size_t>(c)].f) ++c;
        if (!(mItems[static_cast<std::size_t>(c)].f < mItems[static_cast<std::size_t>(n)].f)) break;
        std::swap(mItems[static_cast<std::size_t>(n)], mItems[static_cast<std::size_t>(c)]);
        n = c;
        c = 2 * n + 1;
    }
    // Shrinks to the next multiple of 6 above the count: capacity 24 with 11 left becomes (11 / 6)
    // * 6 + 6 = 12.
    if (shrink && Capacity() >= 7 && mCount < Capacity() / 2) Resize(std::max(6, (mCount / 6) * 6 + 6));
    SetMember(key, false);
    return key;
}

void BinaryHeap::Clear() {
    mCount = 0;
    // Raising the stamp voids the old marks without touching them. On wrap-around to 0 they are
    // wiped, or they would match again as stamps repeat.
    if (++m_Stamp == 0) {
        std::fill(m_Member.begin(), m_Member.end(), 0);
        m_Stamp = 1;
    }
}

}  // namespace CV::PathFinding
