/*
 * Picks at compile time how a C++ type crosses into Lua and back: scalars and strings convert
 * directly, containers recurse into their element types, and bound classes go through the type
 * registry and the Box in their userdata. Plain first reduces a type to the one that has a
 * specialization; Match scores a value, Check reads it, and PushAny chooses between passing by
 * reference and by value. The container Push bodies come after PushAny because they call it. Ref's
 * As and TryAs close the header, since they need the finished conversions.
 */
#pragma once
// Conversions between C++ values and the Lua stack. Stack<T> offers:
//   Match(L, i)  0 = no, 1 = convertible, 2 = exact (overload choice);
//   Check(L, i)  the value, or throws ArgError naming the expected type;
//   Push(L, v)   pushes one value;
//   Name(L)      the expected type's name for error texts.
// Check never raises a Lua error, so it may run with C++ objects alive.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/lua/Box.h"
#include "engine/lua/Call.h"
#include "engine/lua/Error.h"
#include "engine/lua/Ref.h"

namespace engine::lua {

// A bad argument: `index` is its stack index, what() the detail ("number expected, got nil").
class ArgError : public std::runtime_error {
public:
    // The index is kept apart from the text because containers replace it: an element fails at a
    // temporary slot such as -1, and the container rethrows with the index of the whole table.
    ArgError(int index, const std::string& detail) : std::runtime_error(detail), index(index) {}
    int index;
};

[[noreturn]] void ThrowExpected(lua_State* L, int index, std::string_view expected);

// The type Stack<> is asked about for a parameter or result type A.
template <typename A>
struct PlainOf {
    using D = std::decay_t<A>;
    using type = D;
};
// Drops const from the pointee, so Foo* and const Foo* share Stack<Foo*>. Character pointers go
// the other way and become const char*; a string literal decays to the same type.
template <typename A>
    requires std::is_pointer_v<std::decay_t<A>>
struct PlainOf<A> {
    using P = std::remove_cv_t<std::remove_pointer_t<std::decay_t<A>>>;
    using type = std::conditional_t<std::is_same_v<P, char>, const char*, P*>;
};
template <typename A>
using Plain = typename PlainOf<A>::type;

// Has no general definition, so a type without a specialization fails to compile instead of
// converting wrongly.
template <typename T>
struct Stack;

class Table;
template <typename Sig>
class Function;
// Declared ahead of the definition so that an early use cannot fall into the generic class
// specialization below, which would treat a Table as a bound object.
template <>
struct Stack<Table>;
template <typename Sig>
struct Stack<Function<Sig>>;

namespace detail {
template <typename T>
inline constexpr bool kIsObject = std::is_base_of_v<engine::Object, T>;
template <typename T>
concept SharedFromThis = requires(T* p) { p->weak_from_this(); };

// Callers cast the result straight to the wanted C++ type, so the pointer must already be adjusted
// to `want`.
void* CheckObject(lua_State* L, int index, const TypeInfo* want);
int MatchObject(lua_State* L, int index, const TypeInfo* want);
}  // namespace detail

// ---- scalars ----------------------------------------------------------------------------

template <>
struct Stack<bool> {
    static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN ? 2 : 0; }
    static bool Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TBOOLEAN) ThrowExpected(L, i, "boolean");
        return lua_toboolean(L, i) != 0;
    }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static std::string Name(lua_State*) { return "boolean"; }
};

template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>
struct Stack<T> {
    using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    // Range test before the narrowing cast. For std::uint8_t, 255 passes while 256 and -1 fail.
    // For 8-byte types the upper test is skipped: no lua_Integer can exceed their maximum, and an
    // unsigned one only has to refuse negatives.
    static bool Fits(lua_Integer v) {
        if constexpr (std::is_signed_v<I>) {
            return v >= static_cast<lua_Integer>(std::numeric_limits<I>::min()) &&
                   (sizeof(I) >= sizeof(lua_Integer) || v <= static_cast<lua_Integer>(std::numeric_limits<I>::max()));
        } else {
            return v >= 0 && (sizeof(I) >= sizeof(lua_Integer) ||
                              static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max()));
        }
    }
    // Stricter than Check: lua_tointegerx also converts strings, so the type test keeps "5" out of
    // overload choice. For an int, 3 scores 2, 3.0 scores 1, and 3.5 scores 0.
    static int Match(lua_State* L, int i) {
        int isInteger = 0;
        lua_Integer v = lua_tointegerx(L, i, &isInteger);
        if (isInteger && lua_type(L, i) == LUA_TNUMBER) return Fits(v) ? (lua_isinteger(L, i) ? 2 : 1) : 0;
        return 0;
    }
    // Like luaL_checkinteger: integral floats and numeric strings convert too. Inline on every
    // bound call, so the refusals stay out of line.
    [[gnu::always_inline]] static T Check(lua_State* L, int i) {
        int ok = 0;
        lua_Integer v = lua_tointegerx(L, i, &ok);
        if (!ok || !Fits(v)) [[unlikely]] Refuse(L, i, ok);
        return static_cast<T>(v);
    }
    // The order of tests picks the text. With std::uint8_t, 300 converts but does not fit, so it
    // is out of range; 2.5 is a number without an integer form; a table, or the string "2.5", gets
    // "integer expected".
    [[noreturn, gnu::noinline, gnu::cold]] static void Refuse(lua_State* L, int i, int converted) {
        if (converted) throw ArgError(i, "number out of range");
        if (lua_type(L, i) == LUA_TNUMBER) throw ArgError(i, "number has no integer representation");
        ThrowExpected(L, i, "integer");
    }
    static void Push(lua_State* L, T v) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(lua_Integer)) {
            // A cast to lua_Integer would turn such a value negative, so it goes out as a float,
            // which may lose its low digits. 2^63 is the first value to take this path, and Check
            // will not read it back, since the float has no lua_Integer form.
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<lua_Integer>::max())) {
                lua_pushnumber(L, static_cast<lua_Number>(v));
                return;
            }
        }
        lua_pushinteger(L, static_cast<lua_Integer>(v));
    }
    static std::string Name(lua_State*) { return "integer"; }
};

template <std::floating_point T>
struct Stack<T> {
    // Mirrors the integer scores, so between an int and a double overload 3 picks the int and 3.0
    // the double.
    static int Match(lua_State* L, int i) {
        return lua_type(L, i) == LUA_TNUMBER ? (lua_isinteger(L, i) ? 1 : 2) : 0;
    }
    // Like luaL_checknumber: numeric strings convert too.
    [[gnu::always_inline]] static T Check(lua_State* L, int i) {
        int isNumber = 0;
        lua_Number v = lua_tonumberx(L, i, &isNumber);
        if (!isNumber) [[unlikely]] ThrowExpected(L, i, "number");
        return static_cast<T>(v);
    }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static std::string Name(lua_State*) { return "number"; }
};

// Lua strings are bytes: embedded zeros are kept. Numbers are accepted where a string is asked.
template <>
struct Stack<std::string_view> {
    static int Match(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TSTRING ? 2 : (t == LUA_TNUMBER ? 1 : 0);
    }
    static std::string_view Check(lua_State* L, int i) {
        if (!Match(L, i)) ThrowExpected(L, i, "string");
        std::size_t size = 0;
        // For a number, lua_tolstring changes the stack slot itself into a string. The view points
        // into Lua's memory and stays good only while Lua still holds that string.
        const char* s = lua_tolstring(L, i, &size);
        return {s, size};
    }
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Name(lua_State*) { return "string"; }
};

template <>
struct Stack<std::string> {
    static int Match(lua_State* L, int i) { return Stack<std::string_view>::Match(L, i); }
    static std::string Check(lua_State* L, int i) { return std::string(Stack<std::string_view>::Check(L, i)); }
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Name(lua_State*) { return "string"; }
};

template <>
struct Stack<const char*> {
    static int Match(lua_State* L, int i) { return Stack<std::string_view>::Match(L, i); }
    // Lua ends its strings with a zero byte, so the data can serve as a C string; code that reads
    // up to the first zero stops early at an embedded one.
    static const char* Check(lua_State* L, int i) { return Stack<std::string_view>::Check(L, i).data(); }
    static void Push(lua_State* L, const char* v) {
        if (v) lua_pushstring(L, v);
        else lua_pushnil(L);
    }
    static std::string Name(lua_State*) { return "string"; }
};

// Raw bytes travel as Lua strings; a view taken from Lua lives as long as the call.
template <typename B>
    requires(std::is_same_v<B, std::uint8_t> || std::is_same_v<B, std::byte> || std::is_same_v<B, char>)
struct Stack<std::span<const B>> {
    // Unlike std::string_view, a number is refused here, so the slot is never converted in place.
    static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? 2 : 0; }
    static std::span<const B> Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TSTRING) ThrowExpected(L, i, "string");
        std::size_t size = 0;
        const char* s = lua_tolstring(L, i, &size);
        return {reinterpret_cast<const B*>(s), size};
    }
    static void Push(lua_State* L, std::span<const B> v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
    static std::string Name(lua_State*) { return "string"; }
};

template <>
struct Stack<std::nullptr_t> {
    // An argument left out counts as nil. The exact score lets this beat an optional or pointer
    // parameter, which gives nil a 1.
    static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 2 : 0; }
    static std::nullptr_t Check(lua_State* L, int i) {
        if (!lua_isnoneornil(L, i)) ThrowExpected(L, i, "nil");
        return nullptr;
    }
    static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
    static std::string Name(lua_State*) { return "nil"; }
};

template <>
struct Stack<Ref> {
    // Accepts any value with the low score, so an overload whose type matches exactly is
    // preferred.
    static int Match(lua_State*, int) { return 1; }
    static Ref Check(lua_State* L, int i) { return Ref::FromStack(L, i); }
    // Inline: every table or function handed to a Lua call comes through here.
    static void Push(lua_State* L, const Ref& v) {
        const EnvCore* core = v.Core().get();
        // A registry index means something only in its own environment, hence the comparison of
        // cores; the same number elsewhere could name an unrelated value.
        if (v.RegistryIndex() >= 0 && core && core->alive && core == EnvCore::From(L)) [[likely]]
            lua_rawgeti(L, LUA_REGISTRYINDEX, v.RegistryIndex());
        else
            PushOther(L, v);
    }
    // Nil, an invalid Ref, or one of another environment (which throws).
    static void PushOther(lua_State* L, const Ref& v);
    static std::string Name(lua_State*) { return "value"; }
};

// ---- containers ---------------------------------------------------------------------------

template <typename T>
struct Stack<std::optional<T>> {
    static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 1 : Stack<T>::Match(L, i); }
    static std::optional<T> Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return std::optional<T>(Stack<T>::Check(L, i));
    }
    static void Push(lua_State* L, const std::optional<T>& v);
    static std::string Name(lua_State* L) { return Stack<T>::Name(L) + " or nil"; }
};

template <typename T, typename A>
struct Stack<std::vector<T, A>> {
    // The score is that of the weakest element: for a vector of int, {1, 2.0} gives 1 and {1, "x"}
    // gives 0. An empty table scores 2, whatever the element type. The loop ends at the first 0.
    static int Match(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) return 0;
        int table = lua_absindex(L, i);
        lua_Unsigned n = lua_rawlen(L, table);
        int score = 2;
        for (lua_Unsigned k = 1; k <= n && score; ++k) {
            lua_rawgeti(L, table, static_cast<lua_Integer>(k));
            score = std::min(score, Stack<T>::Match(L, -1));
            lua_pop(L, 1);
        }
        return score;
    }
    static std::vector<T, A> Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) ThrowExpected(L, i, Name(L));
        // Each pushed element shifts negative indices, and a nested vector is read at -1, so the
        // position is made absolute first.
        int table = lua_absindex(L, i);
        lua_Unsigned n = lua_rawlen(L, table);
        std::vector<T, A> out;
        out.reserve(n);
        for (lua_Unsigned k = 1; k <= n; ++k) {
            lua_rawgeti(L, table, static_cast<lua_Integer>(k));
            try {
                out.push_back(Stack<T>::Check(L, -1));
            } catch (const ArgError& e) {
                // A C++ exception does not unwind the Lua stack, so the element is popped by hand.
                // Nested tables build up a path, such as "element 2: element 3: number out of
                // range".
                lua_pop(L, 1);
                throw ArgError(i, "element " + std::to_string(k) + ": " + e.what());
            }
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::vector<T, A>& v);
    static std::string Name(lua_State* L) { return "table of " + Stack<T>::Name(L); }
};

template <typename M>
struct MapStack {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    // As with vectors, the weakest key or value decides, and an empty table scores 2. In the loop
    // the stack holds the original key, the value, then the key's copy on top.
    static int Match(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) return 0;
        int table = lua_absindex(L, i);
        int score = 2;
        lua_pushnil(L);
        while (lua_next(L, table)) {
            lua_pushvalue(L, -2);  // converting a copy keeps lua_next's key intact
            score = std::min({score, Stack<K>::Match(L, -1), Stack<V>::Match(L, -2)});
            // Removes the copy and the value but leaves the original key, which the next lua_next
            // call consumes.
            lua_pop(L, 2);
            if (!score) {
                // Leaving early means no lua_next call will take the key, so it is popped here.
                lua_pop(L, 1);
                break;
            }
        }
        return score;
    }
    static M Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) ThrowExpected(L, i, Name(L));
        int table = lua_absindex(L, i);
        M out;
        lua_pushnil(L);
        while (lua_next(L, table)) {
            lua_pushvalue(L, -2);
            try {
                K key = Stack<K>::Check(L, -1);
                // emplace keeps the first entry when two Lua keys convert to one C++ key. With
                // string keys, 1 and "1" collide, and the one lua_next visits first stays; that
                // order is not defined.
                out.emplace(std::move(key), Stack<V>::Check(L, -2));
            } catch (const ArgError& e) {
                // Three values are left in the middle of a step: the original key, the value and
                // the key's copy.
                lua_pop(L, 3);
                throw ArgError(i, std::string("entry: ") + e.what());
            }
            lua_pop(L, 2);
        }
        return out;
    }
    static void Push(lua_State* L, const M& v);
    static std::string Name(lua_State* L) { return "table of " + Stack<K>::Name(L) + " to " + Stack<V>::Name(L); }
};
template <typename K, typename V, typename C, typename A>
struct Stack<std::map<K, V, C, A>> : MapStack<std::map<K, V, C, A>> {};
template <typename K, typename V, typename H, typename E, typename A>
struct Stack<std::unordered_map<K, V, H, E, A>> : MapStack<std::unordered_map<K, V, H, E, A>> {};

// ---- bound objects ------------------------------------------------------------------------

// A bound class or value type, taken by reference (the object inside its userdata).
template <typename T>
    requires(std::is_class_v<T> && !WeakHandle<T>)
struct Stack<T> {
    // The mark that the BoundClass concept looks for. Classes with a specialization of their own,
    // such as std::string, lack it and so take the plain route in PushAny.
    static constexpr bool kBound = true;
    static const TypeInfo* Type(lua_State* L) { return EnvCore::From(L)->types.Of<T>(); }
    static int Match(lua_State* L, int i) { return detail::MatchObject(L, i, Type(L)); }
    static T& Check(lua_State* L, int i) { return *static_cast<T*>(detail::CheckObject(L, i, RequireType<T>(L))); }
    template <typename V>
    static void Push(lua_State* L, V&& v) {
        const TypeInfo* type = RequireType<T>(L);
        // The kind is known only at run time, so each branch must compile for any T. Value types
        // go into a userdata of their own; other types are moved or copied into a new shared_ptr.
        // Scene objects, and types that cannot be built from the argument, end in the throw.
        if (type->kind == TypeKind::Value) {
            PushValue(L, type, std::forward<V>(v));
        } else if constexpr (std::is_constructible_v<T, V&&> && !detail::kIsObject<T>) {
            PushShared(L, std::make_shared<T>(std::forward<V>(v)));
        } else {
            throw std::logic_error("lua: cannot pass a " + type->name + " by value");
        }
    }
    static std::string Name(lua_State* L) {
        const TypeInfo* t = Type(L);
        // Type can be null for a class that is not registered; the C++ type name then keeps the
        // error text usable.
        return t ? t->name : typeid(T).name();
    }
};

template <typename T>
    requires std::is_class_v<T>
struct Stack<T*> {
    // nil stands for a null pointer and scores 1, so an overload that takes nil exactly wins.
    static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 1 : Stack<T>::Match(L, i); }
    static T* Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        return static_cast<T*>(detail::CheckObject(L, i, RequireType<T>(L)));
    }
    static void Push(lua_State* L, const T* v) {
        if (!v) {
            lua_pushnil(L);
            return;
        }
        T* object = const_cast<T*>(v);
        const TypeInfo* type = RequireType<T>(L);
        // Tested before the ownership branches: a copyable value type needs neither a shared_ptr
        // nor a handle behind it.
        if (type->kind == TypeKind::Value) {
            if constexpr (std::is_copy_constructible_v<T>) {
                PushValue(L, type, *object);
                return;
            }
        }
        if constexpr (detail::kIsObject<T>) {
            PushHandle(L, ObjRef<T>(object));
        } else if constexpr (detail::SharedFromThis<T>) {
            // weak_from_this may belong to a base class of T, hence the cast. The lock comes back
            // empty when no shared_ptr owns the object, for example when it is a local variable,
            // and the push then throws.
            auto shared = std::static_pointer_cast<T>(object->weak_from_this().lock());
            if (!shared) throw std::logic_error("lua: " + type->name + " is not owned by a shared_ptr");
            PushShared(L, shared);
        } else {
            // Nothing here could tell Lua when the object dies, so a plain pointer is refused.
            throw std::logic_error("lua: a raw " + type->name +
                                   " pointer cannot reach Lua: hold it in a shared_ptr or an ObjRef");
        }
    }
    static std::string Name(lua_State* L) { return Stack<T>::Name(L); }
};

template <typename T>
struct Stack<std::shared_ptr<T>> {
    using U = std::remove_cv_t<T>;
    static int Match(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return 1;
        Box* box = ToBox(L, i);
        // Only a box with a shared holder has ownership to share; an object held in another way
        // scores 0 even if its type fits.
        return box && box->kind == HolderKind::Shared ? Stack<U>::Match(L, i) : 0;
    }
    static std::shared_ptr<T> Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        Box* box = ToBox(L, i);
        if (!box || box->kind != HolderKind::Shared) ThrowExpected(L, i, Name(L));
        T* object = static_cast<T*>(detail::CheckObject(L, i, RequireType<U>(L)));
        // The aliasing constructor joins the holder's ownership but points at the object as a T,
        // so the result keeps the whole object alive even when T is one of its bases.
        return std::shared_ptr<T>(static_cast<SharedHolder*>(box->holder)->shared(), object);
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& v) { PushShared(L, v); }
    static std::string Name(lua_State* L) { return Stack<U>::Name(L); }
};

// Weak handles: a destroyed object arrives as an empty handle, never as an error.
template <WeakHandle H>
struct Stack<H> {
    using T = typename HandleTraits<H>::Element;
    static int Match(lua_State* L, int i) { return lua_isnoneornil(L, i) ? 1 : Stack<T>::Match(L, i); }
    static H Check(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return H();
        Box* box = ToBox(L, i);
        const TypeInfo* want = RequireType<T>(L);
        // The type is tested before the object, so a wrong type is an error even if its object is
        // already gone.
        if (!box || !box->type->IsA(want)) ThrowExpected(L, i, want->name);
        void* object = box->Object();
        // The userdata has outlived its object: the caller gets an empty handle, the same as for
        // nil.
        if (!object) return H();
        // The box may hold a derived type, so the pointer is adjusted to the wanted base before
        // the cast.
        return HandleTraits<H>::From(static_cast<T*>(box->type->CastTo(object, want)));
    }
    static void Push(lua_State* L, const H& v) { PushHandle(L, v); }
    static std::string Name(lua_State* L) { return Stack<T>::Name(L); }
};

// ---- pushing any C++ value ----------------------------------------------------------------

template <typename T>
concept BoundClass = requires { Stack<T>::kBound; };

// Lvalues of bound class types go to Lua by reference (the object's own userdata);
// values are copied into a new one.
template <typename A>
void PushAny(lua_State* L, A&& value) {
    using P = Plain<A>;
    // A Foo& takes the pointer route of Stack<Foo*>, with its ownership rules, while a temporary
    // Foo is forwarded to the by-value Push and can be moved from.
    if constexpr (BoundClass<P> && std::is_lvalue_reference_v<A>) {
        Stack<P*>::Push(L, &value);
    } else if constexpr (BoundClass<P>) {
        Stack<P>::Push(L, std::forward<A>(value));
    } else {
        Stack<P>::Push(L, value);
    }
}

template <typename T>
void Stack<std::optional<T>>::Push(lua_State* L, const std::optional<T>& v) {
    // Naming const T& explicitly keeps the value an lvalue, so a bound class inside the optional
    // goes by reference.
    if (v) PushAny<const T&>(L, *v);
    else lua_pushnil(L);
}

template <typename T, typename A>
void Stack<std::vector<T, A>>::Push(lua_State* L, const std::vector<T, A>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    lua_Integer k = 1;
    for (const auto& e : v) {
        // std::vector<bool> stores packed bits rather than bool objects, so its elements are
        // pushed as plain values.
        if constexpr (std::is_same_v<T, bool>) Stack<bool>::Push(L, e);
        else PushAny<const T&>(L, e);
        // Keys start at 1. An empty optional is stored as nil and leaves a hole, so the length a
        // script reads may stop before it.
        lua_rawseti(L, -2, k++);
    }
}

template <typename M>
void MapStack<M>::Push(lua_State* L, const M& v) {
    lua_createtable(L, 0, static_cast<int>(v.size()));
    for (const auto& [key, value] : v) {
        PushAny<const K&>(L, key);
        PushAny<const V&>(L, value);
        // Takes the key and the value off the stack, leaving the table on top for the next pair.
        lua_rawset(L, -3);
    }
}

// ---- Ref access ---------------------------------------------------------------------------

template <typename T>
std::optional<T> Ref::TryAs() const {
    lua_State* L = State();
    if (!L) return std::nullopt;
    Push(L);
    std::optional<T> out;
    try {
        // Match comes first, which makes this stricter than As: a Ref holding "5" gives no int
        // here, while As<int> returns 5. Check can still throw after a match, and that too becomes
        // an empty result.
        if (Stack<Plain<T>>::Match(L, -1)) out.emplace(Stack<Plain<T>>::Check(L, -1));
    } catch (const ArgError&) {
    }
    lua_pop(L, 1);
    return out;
}

template <typename T>
T Ref::As() const {
    // Without an environment there is no state to push onto, so this is the one failure found
    // before the stack is touched.
    lua_State* L = State();
    if (!L) throw LuaError("lua: the value's environment is gone");
    Push(L);
    try {
        T out = Stack<Plain<T>>::Check(L, -1);
        lua_pop(L, 1);
        return out;
    } catch (const ArgError& e) {
        // The pushed value is popped on the failing path too. The error becomes a LuaError because
        // a Ref has no argument position to report.
        lua_pop(L, 1);
        throw LuaError(std::string("lua: ") + e.what());
    }
}

}  // namespace engine::lua
