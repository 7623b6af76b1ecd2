#pragma once
// Callables with an identity, so the handler that was added can be removed again:
// the same member function of the same object, the same Lua function, or a copy of
// the same delegate compare equal.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct DelegateKey {
    const void* target = nullptr;
    std::uintptr_t a = 0;
    std::uintptr_t b = 0;
    bool operator==(const DelegateKey&) const = default;

    static DelegateKey Unique() {
        static std::atomic<std::uintptr_t> s_Next{1};
        return {nullptr, s_Next.fetch_add(1), 0};
    }
};

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    template <typename F>
        requires(std::is_invocable_r_v<R, F, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>)
    Delegate(F&& fn) : m_Fn(std::forward<F>(fn)), m_Key(DelegateKey::Unique()) {}
    template <typename F>
    Delegate(F&& fn, DelegateKey key) : m_Fn(std::forward<F>(fn)), m_Key(key) {}

    template <typename C>
    static Delegate Bind(C* object, R (C::*method)(Args...)) {
        return Delegate([object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); },
                        KeyOf(object, method));
    }

    R operator()(Args... args) const { return m_Fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(m_Fn); }
    const DelegateKey& key() const { return m_Key; }
    bool operator==(const Delegate& other) const { return m_Key == other.m_Key; }

private:
    template <typename M>
    static DelegateKey KeyOf(const void* object, M method) {
        std::uintptr_t words[2] = {0, 0};
        static_assert(sizeof(M) <= sizeof(words));
        std::memcpy(words, &method, sizeof(M));
        return {object, words[0], words[1]};
    }

    std::function<R(Args...)> m_Fn;
    DelegateKey m_Key;
};

}  // namespace engine
