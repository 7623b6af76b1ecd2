#pragma once
// A Lua function called from C++ as R(Args...). Every call is protected with a traceback
// handler. operator() throws LuaError carrying the Lua text; TryCall returns a Result.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/lua/Call.h"
#include "engine/lua/Error.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

// A value already held in the registry of the state it is pushed onto: the holder checked
// that once, when it took the value, so a push is a bare registry read.
struct RegistrySlot {
    int index;
};
template <>
struct Stack<RegistrySlot> {
    static void Push(lua_State* L, RegistrySlot slot) { lua_rawgeti(L, LUA_REGISTRYINDEX, slot.index); }
};

namespace detail {
// Out of line, so a call's inline path stays short.
[[noreturn]] void ThrowUncallable(const Ref& ref);
// The error text on top of the stack as a LuaError, after resetting the stack to base.
[[noreturn]] void ThrowCallError(lua_State* L, int base);

// Calls the registry's function `fn` (nil when negative) with args, protected, Traceback as
// handler, and leaves the stack as it found it: the one call path of Function and of the
// bound calls that hold their function's registry slot themselves. A are the parameter types.
template <typename R, typename... A>
[[gnu::always_inline]] inline R CallRegistered(lua_State* L, int fn, A&&... args) {
    const int base = lua_gettop(L);
    lua_pushcfunction(L, Traceback);
    if (fn >= 0) [[likely]] lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    else lua_pushnil(L);
    try {
        (PushAny<A>(L, std::forward<A>(args)), ...);
    } catch (...) {
        lua_settop(L, base);
        throw;
    }
    constexpr int kResults = std::is_void_v<R> ? 0 : 1;
    if (lua_pcall(L, sizeof...(A), kResults, base + 1) != LUA_OK) [[unlikely]] ThrowCallError(L, base);
    if constexpr (std::is_void_v<R>) {
        lua_settop(L, base);
    } else {
        try {
            R result = Stack<Plain<R>>::Check(L, base + 2);
            lua_settop(L, base);
            return result;
        } catch (const ArgError& e) {
            lua_settop(L, base);
            throw LuaError(std::string("lua: bad result (") + e.what() + ")");
        }
    }
}
}  // namespace detail

template <typename R, typename... Args>
class Function<R(Args...)> {
public:
    Function() = default;
    explicit Function(Ref ref) : m_Ref(std::move(ref)) {}

    // True when it holds a function of a living environment.
    explicit operator bool() const { return m_Ref.Type() == LUA_TFUNCTION; }
    bool operator==(const Function& other) const { return m_Ref == other.m_Ref; }
    const Ref& ref() const { return m_Ref; }

    R operator()(Args... args) const {
        const EnvCore* core = m_Ref.Core().get();
        if (m_Ref.RegistryIndex() == LUA_NOREF || !core || !core->alive) [[unlikely]]
            detail::ThrowUncallable(m_Ref);
        return detail::CallRegistered<R, Args...>(core->L, m_Ref.RegistryIndex(), std::forward<Args>(args)...);
    }

    Result<R> TryCall(Args... args) const noexcept {
        try {
            if constexpr (std::is_void_v<R>) {
                (*this)(std::forward<Args>(args)...);
                return Result<R>::Success();
            } else {
                return Result<R>::Success((*this)(std::forward<Args>(args)...));
            }
        } catch (const std::exception& e) {
            return Result<R>::Failure(e.what());
        }
    }

private:
    Ref m_Ref;
};

// A Lua function argument; nil gives an empty Function.
template <typename Sig>
struct Stack<Function<Sig>> {
    static int Match(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TFUNCTION ? 2 : (t == LUA_TNIL || t == LUA_TNONE ? 1 : 0);
    }
    static Function<Sig> Check(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TNIL || t == LUA_TNONE) return Function<Sig>();
        if (t != LUA_TFUNCTION) ThrowExpected(L, i, "function");
        return Function<Sig>(Ref::FromStack(L, i));
    }
    static void Push(lua_State* L, const Function<Sig>& v) { Stack<Ref>::Push(L, v.ref()); }
    static std::string Name(lua_State*) { return "function"; }
};

// A C++ callback made from a Lua function; nil gives an empty std::function.
template <typename R, typename... Args>
struct Stack<std::function<R(Args...)>> {
    static int Match(lua_State* L, int i) { return Stack<Function<R(Args...)>>::Match(L, i); }
    static std::function<R(Args...)> Check(lua_State* L, int i) {
        auto fn = Stack<Function<R(Args...)>>::Check(L, i);
        if (lua_type(L, i) != LUA_TFUNCTION) return {};
        auto shared = std::make_shared<Function<R(Args...)>>(std::move(fn));
        return [shared](Args... args) -> R { return (*shared)(std::forward<Args>(args)...); };
    }
    static std::string Name(lua_State*) { return "function"; }
};

}  // namespace engine::lua
