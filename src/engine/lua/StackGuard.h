#pragma once
// Debug check that a scope leaves the Lua stack as it found it (plus an expected delta).
#include <cassert>

#include "engine/lua/Lua.h"

namespace engine::lua {

class StackGuard {
public:
    explicit StackGuard(lua_State* L, int delta = 0) : m_L(L), m_Top(L ? lua_gettop(L) : 0), m_Delta(delta) {}
    ~StackGuard() { assert(!m_L || lua_gettop(m_L) == m_Top + m_Delta); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    int top() const { return m_Top; }

private:
    lua_State* m_L;
    int m_Top;
    int m_Delta;
};

}  // namespace engine::lua
