#pragma once
// A stack of reusable elements. The pool owns every element it creates; Get lends one
// out and Release takes it back. Main thread only.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"

namespace CV {

template <typename T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : ObjectPool(2, std::move(actionOnGet), std::move(actionOnRelease)) {}
    ObjectPool(int capacity, Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {
        m_Stack.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T& Get() {
        T* element;
        if (m_Stack.empty()) {
            m_Elements.push_back(std::make_unique<T>());
            element = m_Elements.back().get();
            m_Free.emplace(element, false);
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
            m_Free[element] = false;
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return *element;
    }

    // A second release is refused wherever the element sits in the stack: pushing it
    // twice would hand it to two users.
    void Release(T& element) {
        auto it = m_Free.find(&element);
        if (it == m_Free.end()) {
            engine::Debug::LogError("Trying to release an object that this pool did not create.");
            return;
        }
        if (it->second) {
            engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        it->second = true;
        m_Stack.push_back(&element);
    }

    int countAll() const { return static_cast<int>(m_Elements.size()); }
    int countActive() const { return countAll() - countInActive(); }
    int countInActive() const { return static_cast<int>(m_Stack.size()); }

private:
    std::vector<T*> m_Stack;
    std::vector<std::unique_ptr<T>> m_Elements;
    std::unordered_map<const T*, bool> m_Free;  // every element made here, and whether it is on the stack
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

}  // namespace CV
