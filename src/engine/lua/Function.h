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
        lua_State* L = m_Ref.State();
        if (!L) throw LuaError(m_Ref.Core() ? "lua: the function's environment is gone" : "lua: empty function");
        const int base = lua_gettop(L);
        lua_pushcfunction(L, Traceback);
        m_Ref.Push(L);
        try {
            (PushAny<Args>(L, std::forward<Args>(args)), ...);
        } catch (...) {
            lua_settop(L, base);
            throw;
        }
        constexpr int kResults = std::is_void_v<R> ? 0 : 1;
        if (lua_pcall(L, sizeof...(Args), kResults, base + 1) != LUA_OK) [[unlikely]] {
            std::string message = ErrorText(L, -1);
            lua_settop(L, base);
            throw LuaError(message);
        }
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
