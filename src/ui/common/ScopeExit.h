#pragma once
// Runs a step when the scope ends, also when a hook inside it threw.
#include <utility>

namespace CV {

template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F fn) : m_Fn(std::move(fn)) {}
    ~ScopeExit() { m_Fn(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_Fn;
};

}  // namespace CV
