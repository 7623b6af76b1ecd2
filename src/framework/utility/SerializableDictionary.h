#pragma once
// A map the scene serializer can store: the live contents are an ordinary hash map,
// mirrored into the key and value arrays before storing and rebuilt from them after
// loading. With a storage type, each stored value is wrapped in a storage object whose
// one field `data` holds it.
#include <concepts>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CV::Common {

template <typename TKey, typename TValue, typename TValueStorage>
class SerializableDictionaryBase {
public:
    using map_type = std::unordered_map<TKey, TValue>;
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = typename map_type::value_type;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;

    SerializableDictionaryBase() = default;
    explicit SerializableDictionaryBase(const map_type& source) { CopyFrom(source); }

    template <typename Map>
    void CopyFrom(const Map& source) {
        m_dict.clear();
        for (const auto& [key, value] : source) m_dict.insert_or_assign(key, value);
    }

    void OnBeforeSerialize() {
        m_keys.emplace();
        m_values.emplace();
        m_keys->reserve(m_dict.size());
        m_values->reserve(m_dict.size());
        for (const auto& [key, value] : m_dict) {
            m_keys->push_back(key);
            m_values->push_back(Wrap(value));
        }
    }
    // Arrays that are missing or of different lengths leave the live map as it is.
    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
        m_dict.clear();
        for (std::size_t i = 0; i < m_keys->size(); ++i) m_dict.insert_or_assign((*m_keys)[i], Unwrap((*m_values)[i]));
        m_keys.reset();
        m_values.reset();
    }

    std::size_t size() const { return m_dict.size(); }
    bool empty() const { return m_dict.empty(); }
    bool contains(const TKey& key) const { return m_dict.contains(key); }
    iterator find(const TKey& key) { return m_dict.find(key); }
    const_iterator find(const TKey& key) const { return m_dict.find(key); }
    TValue& at(const TKey& key) { return m_dict.at(key); }
    const TValue& at(const TKey& key) const { return m_dict.at(key); }
    TValue& operator[](const TKey& key) { return m_dict[key]; }
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(const TKey& key, V&& value) {
        return m_dict.insert_or_assign(key, std::forward<V>(value));
    }
    template <typename... A>
    std::pair<iterator, bool> emplace(A&&... args) {
        return m_dict.emplace(std::forward<A>(args)...);
    }
    std::size_t erase(const TKey& key) { return m_dict.erase(key); }
    void clear() { m_dict.clear(); }
    iterator begin() { return m_dict.begin(); }
    iterator end() { return m_dict.end(); }
    const_iterator begin() const { return m_dict.begin(); }
    const_iterator end() const { return m_dict.end(); }
    const map_type& dict() const { return m_dict; }

    // Stored by the scene serializer; empty (missing) outside storing and loading.
    std::optional<std::vector<TKey>> m_keys;
    std::optional<std::vector<TValueStorage>> m_values;

protected:
    static TValueStorage Wrap(const TValue& value) {
        if constexpr (std::same_as<TValue, TValueStorage>) {
            return value;
        } else {
            TValueStorage storage{};
            storage.data = value;
            return storage;
        }
    }
    static TValue Unwrap(const TValueStorage& storage) {
        if constexpr (std::same_as<TValue, TValueStorage>)
            return storage;
        else
            return storage.data;
    }

    map_type m_dict;
};

// SerializableDictionary<K, V> stores values as they are; SerializableDictionary<K, V, S>
// wraps each in an S.
template <typename TKey, typename TValue, typename TValueStorage = TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValueStorage> {
public:
    using SerializableDictionaryBase<TKey, TValue, TValueStorage>::SerializableDictionaryBase;
};

}  // namespace CV::Common
