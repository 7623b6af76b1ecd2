#pragma once
// Calling C++ from Lua. A bound function is a C closure whose upvalue is its entry (a
// lightuserdata). Run() checks the arguments, calls inside try and pushes the results;
// on failure it pushes the error text and returns -1, and the thunk raises the Lua error
// only after Run() has returned, when no C++ object of the call is alive any more.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/Stack.h"

namespace engine::lua {

template <typename... A>
struct TypeList {
    static constexpr std::size_t size = sizeof...(A);
};

template <typename F>
struct CallableTraits : CallableTraits<decltype(&std::remove_cvref_t<F>::operator())> {
    static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
    using Return = R;
    using Args = TypeList<A...>;
    static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...) noexcept> : CallableTraits<R (*)(A...)> {};
template <typename R, typename C, typename... A>
struct CallableTraits<R (C::*)(A...)> {
    using Return = R;
    using Args = TypeList<A...>;
    using Class = C;
    static constexpr bool kMember = true;
};
template <typename R, typename C, typename... A>
struct CallableTraits<R (C::*)(A...) const> : CallableTraits<R (C::*)(A...)> {
    using Class = const C;
};
template <typename R, typename C, typename... A>
struct CallableTraits<R (C::*)(A...) noexcept> : CallableTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : CallableTraits<R (C::*)(A...) const> {};

// What a lambda's operator() takes, seen as a free function.
template <typename M>
struct LambdaArgs;
template <typename R, typename L, typename... A>
struct LambdaArgs<R (L::*)(A...) const> {
    using Return = R;
    using Args = TypeList<A...>;
};
template <typename R, typename L, typename... A>
struct LambdaArgs<R (L::*)(A...)> : LambdaArgs<R (L::*)(A...) const> {};
template <typename R, typename L, typename... A>
struct LambdaArgs<R (L::*)(A...) const noexcept> : LambdaArgs<R (L::*)(A...) const> {};
template <typename R, typename L, typename... A>
struct LambdaArgs<R (L::*)(A...) noexcept> : LambdaArgs<R (L::*)(A...) const> {};

template <typename F>
struct Signature {
    using Return = typename LambdaArgs<decltype(&F::operator())>::Return;
    using Args = typename LambdaArgs<decltype(&F::operator())>::Args;
    static constexpr bool kMember = false;
};
template <typename F>
    requires std::is_pointer_v<F> || std::is_member_function_pointer_v<F>
struct Signature<F> : CallableTraits<F> {};

// How an entry reports argument positions in its error texts.
enum class CallKind { Function, Method, Getter, Setter };

struct FunctionEntry : Entry {
    CallKind kind = CallKind::Function;
    // Extra arguments are an error, except for metamethods (Lua passes unary ones twice).
    bool strictArity = true;
    // Filled by Prepare(): the closure function, and the overload hooks.
    lua_CFunction thunk = nullptr;
    int (*score)(lua_State*, FunctionEntry*) = nullptr;
    int (*run)(lua_State*, FunctionEntry*) = nullptr;
};

// Pushes the Lua error text for a failed call of `entry`.
void PushArgError(lua_State* L, const FunctionEntry& entry, const ArgError& error);
void PushCallError(lua_State* L, const FunctionEntry& entry, const char* what);

// Inline into each thunk: a bound call costs no frame of its own beyond the raw C function's.
template <typename Fn>
[[gnu::always_inline]] inline int Guarded(lua_State* L, const FunctionEntry& entry, Fn&& body) noexcept {
    try {
        return body();
    } catch (const ArgError& e) {
        PushArgError(L, entry, e);
    } catch (const std::exception& e) {
        PushCallError(L, entry, e.what());
    } catch (...) {
        PushCallError(L, entry, nullptr);
    }
    return -1;
}

namespace detail {

template <typename A>
using Stored = decltype(Stack<Plain<A>>::Check(std::declval<lua_State*>(), 0));

// Passes a stored argument on: references stay references, owned values are moved.
template <typename S>
decltype(auto) Pass(S& stored) {
    if constexpr (std::is_lvalue_reference_v<S>) return static_cast<S>(stored);
    else return std::move(stored);
}

template <typename R>
struct IsTuple : std::false_type {};
template <typename... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <typename R>
int PushResult(lua_State* L, R&& result) {
    using D = std::remove_cvref_t<R>;
    if constexpr (IsTuple<D>::value) {
        std::apply([L](auto&&... values) { (PushAny<decltype(values)>(L, std::forward<decltype(values)>(values)), ...); },
                   std::forward<R>(result));
        return static_cast<int>(std::tuple_size_v<D>);
    } else {
        PushAny<R>(L, std::forward<R>(result));
        return 1;
    }
}

template <typename R, typename Call>
int CallAndPush(lua_State* L, Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return 0;
    } else {
        return PushResult<R>(L, call());
    }
}

// Score of the arguments at First.. against A... (0 = no match).
template <int First, typename... A, std::size_t... I>
int ScoreArgs(lua_State* L, bool strict, std::index_sequence<I...>) {
    if (strict && lua_gettop(L) > First - 1 + static_cast<int>(sizeof...(A))) return 0;
    int total = 1;
    bool ok = true;
    ((ok = ok && [&] {
          int s = Stack<Plain<A>>::Match(L, First + static_cast<int>(I));
          total += s;
          return s > 0;
      }()),
     ...);
    return ok ? total : 0;
}

[[noreturn]] void ThrowTooManyArguments(lua_State* L, int firstExtra);

}  // namespace detail

// A free callable: every argument comes from Lua, from stack index First.
template <typename F, int First = 1>
struct StaticEntry : FunctionEntry {
    explicit StaticEntry(F f) : fn(std::move(f)) {}
    F fn;
    using Sig = Signature<F>;

    [[gnu::always_inline]] static int Run(lua_State* L, StaticEntry* self) {
        return Guarded(L, *self, [&]() __attribute__((always_inline)) { return Call(L, self, typename Sig::Args{}); });
    }
    static int Score(lua_State* L, FunctionEntry* self) { return ScoreOf(L, self->strictArity, typename Sig::Args{}); }

private:
    template <typename... A>
    [[gnu::always_inline]] static int Call(lua_State* L, StaticEntry* self, TypeList<A...>) {
        constexpr int kLast = First - 1 + static_cast<int>(sizeof...(A));
        if (First == 1 && self->strictArity && lua_gettop(L) > kLast) [[unlikely]]
            detail::ThrowTooManyArguments(L, kLast + 1);
        return CallWith<A...>(L, self, std::index_sequence_for<A...>{});
    }
    template <typename... A, std::size_t... I>
    [[gnu::always_inline]] static int CallWith(lua_State* L, StaticEntry* self, std::index_sequence<I...>) {
        std::tuple<detail::Stored<A>...> args{Stack<Plain<A>>::Check(L, First + static_cast<int>(I))...};
        (void)args;
        return detail::CallAndPush<typename Sig::Return>(
            L, [&]() -> decltype(auto) { return std::invoke(self->fn, detail::Pass<detail::Stored<A>>(std::get<I>(args))...); });
    }
    template <typename... A>
    static int ScoreOf(lua_State* L, bool strict, TypeList<A...>) {
        return detail::ScoreArgs<First, A...>(L, strict, std::index_sequence_for<A...>{});
    }
};

// A method of T: self at index 1, the rest from index First. F is a member function of T
// (or of a base), or a callable whose first parameter is T&, const T& or T*.
template <typename T, typename F, int First = 2>
struct MethodEntry : FunctionEntry {
    explicit MethodEntry(F f) : fn(std::move(f)) { kind = CallKind::Method; }
    F fn;
    const TypeInfo* type = nullptr;
    using Sig = Signature<F>;

    [[gnu::always_inline]] static int Run(lua_State* L, MethodEntry* self) {
        return Guarded(L, *self, [&]() __attribute__((always_inline)) { return Call(L, self, typename Sig::Args{}); });
    }
    static int Score(lua_State* L, FunctionEntry* self) {
        return ScoreOf(L, static_cast<MethodEntry*>(self), typename Sig::Args{});
    }

private:
    static constexpr bool kMemberFn = std::is_member_function_pointer_v<F>;

    // Accessors (First == 3) run only from the __index/__newindex of a bound type's own
    // metatable, so their self is known to be a box of T or of a type derived from T.
    static constexpr bool kAccessor = First == 3;

    static T& Self(lua_State* L, MethodEntry* entry) {
        if constexpr (kAccessor) {
            auto* box = static_cast<Box*>(lua_touserdata(L, 1));
            void* object = box->Object();
            if (!object) [[unlikely]] throw ArgError(1, "object destroyed");
            return *static_cast<T*>(box->type == entry->type ? object : box->type->CastTo(object, entry->type));
        } else {
            return *static_cast<T*>(detail::CheckObject(L, 1, entry->type));
        }
    }
    template <typename S, typename... A>
    static int Call(lua_State* L, MethodEntry* entry, TypeList<S, A...>) {
        if constexpr (kMemberFn) {
            return CallWith<S, A...>(L, entry, std::index_sequence_for<S, A...>{});
        } else {
            return CallWith<A...>(L, entry, std::index_sequence_for<A...>{});
        }
    }
    static int Call(lua_State* L, MethodEntry* entry, TypeList<>) {
        static_assert(kMemberFn, "a method callable takes the object as its first parameter");
        return CallWith<>(L, entry, std::index_sequence<>{});
    }
    template <typename... A, std::size_t... I>
    static int CallWith(lua_State* L, MethodEntry* entry, std::index_sequence<I...>) {
        T& object = Self(L, entry);
        constexpr int kLast = 1 + static_cast<int>(sizeof...(A));
        if (First == 2 && entry->strictArity && lua_gettop(L) > kLast) [[unlikely]]
            detail::ThrowTooManyArguments(L, kLast + 1);
        std::tuple<detail::Stored<A>...> args{Stack<Plain<A>>::Check(L, First + static_cast<int>(I))...};
        (void)args;
        return detail::CallAndPush<typename Sig::Return>(L, [&]() -> decltype(auto) {
            if constexpr (kMemberFn) {
                return std::invoke(entry->fn, object, detail::Pass<detail::Stored<A>>(std::get<I>(args))...);
            } else {
                using S = typename FirstOf<typename Sig::Args>::type;
                if constexpr (std::is_pointer_v<S>) {
                    return std::invoke(entry->fn, &object, detail::Pass<detail::Stored<A>>(std::get<I>(args))...);
                } else {
                    return std::invoke(entry->fn, object, detail::Pass<detail::Stored<A>>(std::get<I>(args))...);
                }
            }
        });
    }
    template <typename L>
    struct FirstOf;
    template <typename S, typename... A>
    struct FirstOf<TypeList<S, A...>> {
        using type = S;
    };

    template <typename... A>
    static int ScoreOf(lua_State* L, MethodEntry* entry, TypeList<A...> list) {
        int self = detail::MatchObject(L, 1, entry->type);
        if (!self) return 0;
        if constexpr (kMemberFn) {
            int rest = detail::ScoreArgs<First, A...>(L, entry->strictArity, std::index_sequence_for<A...>{});
            return rest ? rest + self : 0;
        } else {
            return ScoreRest(L, entry, self, list);
        }
    }
    template <typename S, typename... A>
    static int ScoreRest(lua_State* L, MethodEntry* entry, int self, TypeList<S, A...>) {
        int rest = detail::ScoreArgs<First, A...>(L, entry->strictArity, std::index_sequence_for<A...>{});
        return rest ? rest + self : 0;
    }
};

template <typename E>
int Thunk(lua_State* L) {
    int n = E::Run(L, static_cast<E*>(lua_touserdata(L, lua_upvalueindex(1))));
    return n >= 0 ? n : lua_error(L);
}

// Several callables under one name: the best match by arity and argument types runs.
struct OverloadSet : FunctionEntry {
    std::vector<FunctionEntry*> candidates;
    static int Run(lua_State* L, OverloadSet* self);
    static int Score(lua_State*, FunctionEntry*) { return 0; }
};

template <typename E>
E* Prepare(E* entry) {
    entry->thunk = &Thunk<E>;
    entry->score = &E::Score;
    entry->run = [](lua_State* L, FunctionEntry* e) { return E::Run(L, static_cast<E*>(e)); };
    return entry;
}

}  // namespace engine::lua
