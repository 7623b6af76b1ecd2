#pragma once
// A Lua value held in the registry. Move-only; released when destroyed. Once its Env is
// gone it is inert: every operation is a no-op or reports failure, nothing touches the
// dead state. A Ref destroyed on another thread is released at the Env's next Tick.
#include <memory>
#include <optional>

#include "engine/lua/EnvCore.h"

namespace engine::lua {

class Ref {
public:
    Ref() = default;
    Ref(Ref&& other) noexcept : m_Core(std::move(other.m_Core)), m_Ref(other.m_Ref) { other.m_Ref = LUA_NOREF; }
    Ref& operator=(Ref&& other) noexcept;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }

    // Holds the value at `index` of L's stack (nil is held without a registry slot).
    static Ref FromStack(lua_State* L, int index);
    // Holds the value on top of the stack and pops it.
    static Ref Pop(lua_State* L);

    // True while the Env lives and the Ref holds a value (nil included).
    bool Valid() const { return m_Ref != LUA_NOREF && m_Core && m_Core->alive; }
    bool IsNil() const { return !Valid() || m_Ref == LUA_REFNIL; }
    // LUA_TNONE when invalid, else the LUA_T* of the value.
    int Type() const;
    // The state to use, or null once the Env is gone.
    lua_State* State() const { return Valid() ? m_Core->L : nullptr; }
    // Pushes the value (nil when invalid) onto L, which must belong to the same Env.
    void Push(lua_State* L) const {
        if (m_Ref >= 0 && m_Core && m_Core->alive) [[likely]] lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
        else lua_pushnil(L);
    }

    Ref Clone() const;
    void Reset();

    // Raw equality of the two Lua values (same table, same function, same userdata...).
    bool operator==(const Ref& other) const;

    template <typename T>
    T As() const;  // throws LuaError when the value is not a T
    template <typename T>
    std::optional<T> TryAs() const;

    int RegistryIndex() const { return m_Ref; }
    const std::shared_ptr<EnvCore>& Core() const { return m_Core; }

private:
    Ref(std::shared_ptr<EnvCore> core, int ref) : m_Core(std::move(core)), m_Ref(ref) {}
    std::shared_ptr<EnvCore> m_Core;
    int m_Ref = LUA_NOREF;
};

// The shared core of L, set by Env (the extra space holds the raw pointer).
std::shared_ptr<EnvCore> SharedCore(lua_State* L);

}  // namespace engine::lua

// As/TryAs are defined with the stack conversions.
#include "engine/lua/Stack.h"
