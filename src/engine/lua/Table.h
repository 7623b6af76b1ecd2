#pragma once
// A Lua table held from C++. Get/Set honour metamethods (run protected); RawGet/RawSet
// do not. Two Tables are equal when they hold the same Lua table.
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/lua/Function.h"
#include "engine/lua/StackGuard.h"

namespace engine::lua {

class Table {
public:
    Table() = default;
    explicit Table(Ref ref) : m_Ref(std::move(ref)) {}

    explicit operator bool() const { return m_Ref.Type() == LUA_TTABLE; }
    bool operator==(const Table& other) const { return m_Ref == other.m_Ref; }
    const Ref& ref() const { return m_Ref; }
    Table Clone() const { return Table(m_Ref.Clone()); }

    // Value under `key` (metamethods apply). Throws LuaError on a Lua error or when the
    // value is not a V; nil gives an empty V for Ref, Table, Function and optional.
    template <typename V = Ref, typename K>
    V Get(const K& key) const {
        lua_State* L = StateOrThrow();
        StackGuard guard(L);
        PushGet(L, key, false);
        return PopAs<V>(L);
    }
    template <typename V = Ref, typename K>
    V RawGet(const K& key) const {
        lua_State* L = StateOrThrow();
        StackGuard guard(L);
        PushGet(L, key, true);
        return PopAs<V>(L);
    }
    // Empty when the value is missing or is not a V.
    template <typename V, typename K>
    std::optional<V> TryGet(const K& key) const {
        try {
            lua_State* L = m_Ref.State();
            if (!L) return std::nullopt;
            StackGuard guard(L);
            PushGet(L, key, false);
            Ref value = Ref::Pop(L);
            return value.TryAs<V>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    template <typename K, typename V>
    void Set(const K& key, V&& value) {
        lua_State* L = StateOrThrow();
        StackGuard guard(L);
        PushPair(L, key, std::forward<V>(value));
        SetPushed(L, false);
    }
    template <typename K, typename V>
    void RawSet(const K& key, V&& value) {
        lua_State* L = StateOrThrow();
        StackGuard guard(L);
        PushPair(L, key, std::forward<V>(value));
        SetPushed(L, true);
    }

    // The field read as a callable of the given types; empty when it is not a function.
    template <typename Sig, typename K>
    Function<Sig> GetFunction(const K& key) const {
        Ref value = Get<Ref>(key);
        return value.Type() == LUA_TFUNCTION ? Function<Sig>(std::move(value)) : Function<Sig>();
    }
    template <typename K>
    Table GetTable(const K& key) const {
        Ref value = Get<Ref>(key);
        return value.Type() == LUA_TTABLE ? Table(std::move(value)) : Table();
    }

    std::size_t RawLength() const;
    // The # operator (honours __len).
    lua_Integer Length() const;

    // Raw traversal (no __pairs); fn(const Ref& key, const Ref& value).
    template <typename F>
    void ForEach(F&& fn) const {
        lua_State* L = StateOrThrow();
        StackGuard guard(L);
        m_Ref.Push(L);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            Ref value = Ref::Pop(L);
            Ref key = Ref::FromStack(L, -1);
            try {
                fn(key, value);
            } catch (...) {
                lua_pop(L, 2);
                throw;
            }
        }
        lua_pop(L, 1);
    }

    void SetMetatable(const Table& metatable);
    Table GetMetatable() const;

private:
    lua_State* StateOrThrow() const;
    template <typename K>
    void PushGet(lua_State* L, const K& key, bool raw) const {
        PushKey(L, key);
        GetPushed(L, raw);
    }
    template <typename K>
    void PushKey(lua_State* L, const K& key) const {
        m_Ref.Push(L);
        try {
            PushAny<const K&>(L, key);
        } catch (...) {
            lua_pop(L, 1);
            throw;
        }
    }
    template <typename K, typename V>
    void PushPair(lua_State* L, const K& key, V&& value) const {
        PushKey(L, key);
        try {
            PushAny<V>(L, std::forward<V>(value));
        } catch (...) {
            lua_pop(L, 2);
            throw;
        }
    }
    // [table, key] -> [value]
    void GetPushed(lua_State* L, bool raw) const;
    // [table, key, value] -> []
    void SetPushed(lua_State* L, bool raw);
    template <typename V>
    V PopAs(lua_State* L) const {
        if constexpr (std::is_same_v<V, Ref>) {
            return Ref::Pop(L);
        } else {
            Ref value = Ref::Pop(L);
            if constexpr (std::is_same_v<V, Table>) {
                if (value.IsNil()) return Table();
            }
            return value.As<V>();
        }
    }

    Ref m_Ref;
};

template <>
struct Stack<Table> {
    static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE ? 2 : 0; }
    static Table Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) ThrowExpected(L, i, "table");
        return Table(Ref::FromStack(L, i));
    }
    static void Push(lua_State* L, const Table& v) { Stack<Ref>::Push(L, v.ref()); }
    static std::string Name(lua_State*) { return "table"; }
};

}  // namespace engine::lua
