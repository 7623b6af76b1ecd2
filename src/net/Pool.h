#pragma once
// A stack of idle objects with a generator. The idle stack is bounded so a burst does
// not pin its memory for the life of the owner. No lock: the owner guards it.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Kestrune {

template <typename T>
class Pool {
public:
    Pool(std::function<T()> generator, std::size_t maxIdle) : m_Generator(std::move(generator)), m_MaxIdle(maxIdle) {}

    T Take() {
        if (m_Idle.empty()) return m_Generator();
        T item = std::move(m_Idle.back());
        m_Idle.pop_back();
        return item;
    }
    // An idle item only, never a generated one: false when none is idle.
    bool TryTake(T& item) {
        if (m_Idle.empty()) return false;
        item = std::move(m_Idle.back());
        m_Idle.pop_back();
        return true;
    }
    // Answers false when the pool is full and the item was dropped.
    bool Return(T item) {
        if (m_Idle.size() >= m_MaxIdle) return false;
        m_Idle.push_back(std::move(item));
        return true;
    }
    // Moves the item in unless the pool is full; a refused item stays with the caller,
    // who may then drop it outside any lock.
    bool TryKeep(T& item) {
        if (m_Idle.size() >= m_MaxIdle) return false;
        m_Idle.push_back(std::move(item));
        return true;
    }
    std::size_t Count() const { return m_Idle.size(); }
    std::size_t MaxIdle() const { return m_MaxIdle; }
    void Clear() { m_Idle.clear(); }

private:
    std::function<T()> m_Generator;
    std::size_t m_MaxIdle;
    std::vector<T> m_Idle;
};

}  // namespace Kestrune
