#pragma once
// A list without duplicates that also maps each item to its index: constant-time
// membership, index lookup and removal. Removal moves the last item into the gap, so
// the order is not kept. Iterate it by index.
#include <algorithm>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace CV {

template <typename T>
class IndexedSet {
public:
    void Add(const T& item) {
        if (Contains(item)) return;
        m_List.push_back(item);
        m_Dictionary.emplace(item, static_cast<int>(m_List.size()) - 1);
    }
    bool Remove(const T& item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int index) {
        CheckIndex(index);
        m_Dictionary.erase(m_List[index]);
        int last = Count() - 1;
        if (index != last) {
            m_List[index] = std::move(m_List[last]);
            m_Dictionary[m_List[index]] = index;
        }
        m_List.pop_back();
    }
    // The item moved into a removed item's place is tested next.
    template <typename Predicate>
    void RemoveAll(Predicate match) {
        int index = 0;
        while (index < Count()) {
            if (match(m_List[index]))
                RemoveAt(index);
            else
                ++index;
        }
    }
    // Not stable; every item is then mapped to its new index.
    template <typename Less>
    void Sort(Less less) {
        std::sort(m_List.begin(), m_List.end(), less);
        for (int i = 0; i < Count(); ++i) m_Dictionary[m_List[i]] = i;
    }

    int IndexOf(const T& item) const {
        auto it = m_Dictionary.find(item);
        return it == m_Dictionary.end() ? -1 : it->second;
    }
    bool Contains(const T& item) const { return m_Dictionary.find(item) != m_Dictionary.end(); }
    void Clear() {
        m_List.clear();
        m_Dictionary.clear();
    }
    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + m_List.size() > array.size())
            throw std::out_of_range("IndexedSet::CopyTo: the destination is too small");
        std::copy(m_List.begin(), m_List.end(), array.begin() + arrayIndex);
    }
    int Count() const { return static_cast<int>(m_List.size()); }
    static constexpr bool IsReadOnly() { return false; }

    const T& operator[](int index) const {
        CheckIndex(index);
        return m_List[index];
    }
    // Writing an item that already stands at another index would list it twice; that is
    // refused and the set stays as it was.
    void Set(int index, const T& item) {
        CheckIndex(index);
        int existing = IndexOf(item);
        if (existing == index) return;
        if (existing >= 0) throw std::invalid_argument("IndexedSet::Set: the item is already in the set at another index");
        m_Dictionary.erase(m_List[index]);
        m_List[index] = item;
        m_Dictionary.emplace(item, index);
    }

    [[noreturn]] void Insert(int, const T&) {
        throw std::logic_error(
            "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("IndexedSet: index out of range");
    }

    std::vector<T> m_List;
    std::unordered_map<T, int> m_Dictionary;
};

}  // namespace CV
