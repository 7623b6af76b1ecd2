#pragma once
// The shown items by index: a sorted array, since a list shows a few dozen at most and
// changes some every scrolled frame (a tree allocated a node per change).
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

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    void clear() { m_Entries.clear(); }

    iterator find(int index) {
        auto it = LowerBound(index);
        return it != m_Entries.end() && it->first == index ? it : m_Entries.end();
    }
    const_iterator find(int index) const {
        auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), index, Less);
        return it != m_Entries.end() && it->first == index ? it : m_Entries.end();
    }
    std::size_t count(int index) const { return find(index) != end() ? 1 : 0; }
    void set(int index, T* item) {
        auto it = LowerBound(index);
        if (it != m_Entries.end() && it->first == index)
            it->second = engine::ObjRef<T>(item);
        else
            m_Entries.insert(it, Entry(index, engine::ObjRef<T>(item)));
    }
    iterator erase(iterator it) { return m_Entries.erase(it); }

private:
    static bool Less(const Entry& e, int index) { return e.first < index; }
    iterator LowerBound(int index) { return std::lower_bound(m_Entries.begin(), m_Entries.end(), index, Less); }
    std::vector<Entry> m_Entries;
};

}  // namespace CV
