/*
 * Carries a Lua value into a registry slot and moves, clones, compares and frees that slot through
 * the shared core. Two Refs can hold one value under different slot numbers, so equality ends in a
 * raw comparison of the pushed values.
 */
#include "engine/lua/Ref.h"

#include "engine/lua/StackGuard.h"

namespace engine::lua {

std::shared_ptr<EnvCore> SharedCore(lua_State* L) { return EnvCore::From(L)->shared_from_this(); }

Ref& Ref::operator=(Ref&& other) noexcept {
    if (this != &other) {
        // The old slot is given back first; then other is left at LUA_NOREF, so only one Ref
        // releases the slot.
        Reset();
        m_Core = std::move(other.m_Core);
        m_Ref = other.m_Ref;
        other.m_Ref = LUA_NOREF;
    }
    return *this;
}

Ref Ref::FromStack(lua_State* L, int index) {
    lua_pushvalue(L, index);
    return Pop(L);
}

Ref Ref::Pop(lua_State* L) {
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return Ref(SharedCore(L), ref);
}

int Ref::Type() const {
    if (!Valid()) return LUA_TNONE;
    if (m_Ref == LUA_REFNIL) return LUA_TNIL;
    lua_State* L = m_Core->L;
    int type = lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    lua_pop(L, 1);
    return type;
}

Ref Ref::Clone() const {
    if (!Valid()) return Ref();
    if (m_Ref == LUA_REFNIL) return Ref(m_Core, LUA_REFNIL);
    lua_State* L = m_Core->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    return Ref(m_Core, luaL_ref(L, LUA_REGISTRYINDEX));
}

void Ref::Reset() {
    if (m_Core) m_Core->Release(m_Ref);
    m_Core.reset();
    m_Ref = LUA_NOREF;
}

bool Ref::operator==(const Ref& other) const {
    // Two invalid Refs are equal, but an invalid one never equals a held nil.
    if (!Valid() || !other.Valid()) return !Valid() && !other.Valid();
    if (m_Core != other.m_Core) return false;
    if (m_Ref == other.m_Ref) return true;
    lua_State* L = m_Core->L;
    StackGuard guard(L);
    Push(L);
    other.Push(L);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

}  // namespace engine::lua
