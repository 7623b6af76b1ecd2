/*
 * Wraps an unordered set and copies it to and from an optional array around serialization.
 * OnBeforeSerialize fills the array from the set, and OnAfterDeserialize rebuilds the set from the
 * array and then drops it. Lookups and edits in between touch the live set alone.
 */
#pragma once
// A hash set the scene serializer can store, mirrored into one key array.
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CV::Common {

// The serializer's two notifications, reachable without knowing the element type.
class SerializableHashSetBase {
public:
    virtual ~SerializableHashSetBase() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

template <typename T>
class SerializableHashSet : public SerializableHashSetBase {
public:
    using set_type = std::unordered_set<T>;
    using value_type = T;
    using iterator = typename set_type::iterator;
    using const_iterator = typename set_type::const_iterator;

    SerializableHashSet() = default;
    explicit SerializableHashSet(const set_type& source) { CopyFrom(source); }

    // Accepts any range whose items convert to T; the old contents are dropped and repeated items
    // collapse into one.
    template <typename Set>
    void CopyFrom(const Set& source) {
        m_hashSet.clear();
        for (const auto& item : source) m_hashSet.insert(item);
    }

    // Replaces any earlier array, so saving twice does not append. The items come in hash order,
    // which is unspecified.
    void OnBeforeSerialize() override { m_keys.emplace(m_hashSet.begin(), m_hashSet.end()); }
    void OnAfterDeserialize() override {
        // A missing array leaves the live set as it is, while one that is present but empty clears
        // it.
        if (!m_keys) return;
        m_hashSet.clear();
        // Duplicates in the stored data collapse: an array of 3, 3, 5 gives a set of two items.
        m_hashSet.insert(m_keys->begin(), m_keys->end());
        // Without this reset, a second call with no new data would overwrite later edits with the
        // old array.
        m_keys.reset();
    }

    std::size_t size() const { return m_hashSet.size(); }
    bool empty() const { return m_hashSet.empty(); }
    bool contains(const T& item) const { return m_hashSet.contains(item); }
    // The bool is false when the item was already present, and the iterator then points to the
    // existing one.
    std::pair<iterator, bool> insert(const T& item) { return m_hashSet.insert(item); }
    std::size_t erase(const T& item) { return m_hashSet.erase(item); }
    void clear() { m_hashSet.clear(); }
    iterator begin() { return m_hashSet.begin(); }
    iterator end() { return m_hashSet.end(); }
    const_iterator begin() const { return m_hashSet.begin(); }
    const_iterator end() const { return m_hashSet.end(); }
    const set_type& hashSet() const { return m_hashSet; }

    // Stored by the scene serializer; empty (missing) outside storing and loading.
    std::optional<std::vector<T>> m_keys;

private:
    set_type m_hashSet;
};

}  // namespace CV::Common
