#pragma once
// The shown items by index: a sorted array, since a list shows a few dozen at most and
// changes some every scrolled frame (a tree allocated a node per change). Scrolling takes
// items off one end and adds them at the other, so the array keeps a free stretch at its
// front: erasing or inserting the first entry moves nothing.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace CV {

template <typename T>
class IndexMap {
public:
    using Entry = std::pair<int, engine::ObjRef<T>>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    iterator begin() { return m_Entries.begin() + Front(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin() + Front(); }
    const_iterator end() const { return m_Entries.end(); }
    std::size_t size() const { return m_Entries.size() - m_Front; }
    bool empty() const { return size() == 0; }
    void clear() {
        m_Entries.clear();
        m_Front = 0;
    }

    iterator find(int index) {
        auto it = LowerBound(index);
        return it != end() && it->first == index ? it : end();
    }
    const_iterator find(int index) const {
        auto it = LowerBoundIn(begin(), end(), index);
        return it != end() && it->first == index ? it : end();
    }
    std::size_t count(int index) const { return find(index) != end() ? 1 : 0; }
    void set(int index, T* item) {
        auto it = LowerBound(index);
        if (it != end() && it->first == index) {
            it->second = engine::ObjRef<T>(item);
            return;
        }
        if (it == begin() && m_Front > 0) {
            m_Entries[--m_Front] = Entry(index, engine::ObjRef<T>(item));
            return;
        }
        // A free stretch longer than the entries is given back, so the array stays bounded.
        if (m_Front > 0 && m_Front >= size()) {
            const auto at = it - begin();
            Compact();
            it = begin() + at;
        }
        m_Entries.insert(it, Entry(index, engine::ObjRef<T>(item)));
    }
    iterator erase(iterator it) {
        if (it != begin()) return m_Entries.erase(it);
        it->second.Reset();
        if (++m_Front == m_Entries.size()) clear();
        return begin();
    }

private:
    static bool Less(const Entry& e, int index) { return e.first < index; }
    typename std::vector<Entry>::difference_type Front() const { return static_cast<typename std::vector<Entry>::difference_type>(m_Front); }
    iterator LowerBound(int index) { return LowerBoundIn(begin(), end(), index); }
    // Scrolling asks at the ends (the first entry, or past the last) far more than inside.
    template <typename It>
    static It LowerBoundIn(It first, It last, int index) {
        if (first == last || index <= first->first) return first;
        if (index > (last - 1)->first) return last;
        return std::lower_bound(first + 1, last, index, Less);
    }
    void Compact() {
        m_Entries.erase(m_Entries.begin(), begin());
        m_Front = 0;
    }
    std::vector<Entry> m_Entries;
    std::size_t m_Front = 0;
};

}  // namespace CV
