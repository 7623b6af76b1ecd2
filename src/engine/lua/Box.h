#pragma once
// Userdata of bound objects. A box points at its type and at a holder that gives the
// object as that type, or null once a weakly held object is gone. Objects held by
// shared_ptr or by handle get one userdata per object (an identity cache with weak values).
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/lua/EnvCore.h"

namespace engine::lua {

// Key (by address) of the TypeInfo in every metatable of a bound type.
extern const char kTypeKey;

class Holder {
public:
    virtual ~Holder() = default;
    // The object as the box's type, or null when it no longer exists.
    virtual void* Get() const noexcept = 0;
};

enum class HolderKind : std::uint8_t { Value, Shared, Handle };

struct Box {
    const TypeInfo* type;
    void* fixed;  // strong holders: the object; null for handles
    Holder* holder;
    HolderKind kind;
    void* Object() const noexcept { return fixed ? fixed : (holder ? holder->Get() : nullptr); }
};

class SharedHolder final : public Holder {
public:
    explicit SharedHolder(std::shared_ptr<void> object) : m_Object(std::move(object)) {}
    void* Get() const noexcept override { return m_Object.get(); }
    const std::shared_ptr<void>& shared() const { return m_Object; }

private:
    std::shared_ptr<void> m_Object;
};

template <typename T>
class ValueHolder final : public Holder {
public:
    template <typename... A>
    explicit ValueHolder(A&&... args) : value(std::forward<A>(args)...) {}
    void* Get() const noexcept override { return const_cast<T*>(&value); }
    T value;
};

// Weak handles: HandleTraits<H> gives the element type, a stable id (never reused within
// its domain), the handle of a pointer, and the domain tag that scopes the ids.
template <typename H>
struct HandleTraits;

inline const char kObjRefDomain = 0;

template <typename T>
struct HandleTraits<ObjRef<T>> {
    using Element = T;
    static std::int64_t Id(const ObjRef<T>& h) { return h.Get()->GetInstanceID(); }
    static ObjRef<T> From(T* object) { return ObjRef<T>(object); }
    static const void* Domain() { return &kObjRefDomain; }
};

template <typename H>
concept WeakHandle = requires { typename HandleTraits<H>::Element; };

template <typename H>
class HandleHolder final : public Holder {
public:
    HandleHolder(H handle, void* object) : m_Handle(std::move(handle)), m_Object(object) {}
    void* Get() const noexcept override { return m_Handle.Get() ? m_Object : nullptr; }

private:
    H m_Handle;
    void* m_Object;  // the object as the box's type, valid while the handle resolves
};

void BoxSetMetatable(lua_State* L, const TypeInfo* type);

// Creates a box with holder H on top of the stack.
template <typename H, typename... A>
H* NewBox(lua_State* L, const TypeInfo* type, HolderKind kind, A&&... args) {
    static_assert(alignof(H) <= 8, "over-aligned types cannot live in a Lua userdata");
    constexpr std::size_t offset = (sizeof(Box) + alignof(H) - 1) / alignof(H) * alignof(H);
    void* memory = lua_newuserdatauv(L, offset + sizeof(H), 0);
    Box* box = static_cast<Box*>(memory);
    box->type = type;
    box->fixed = nullptr;
    box->holder = nullptr;
    box->kind = kind;
    // The metatable (and its __gc) is set only once the holder exists.
    H* holder = new (static_cast<char*>(memory) + offset) H(std::forward<A>(args)...);
    box->holder = holder;
    BoxSetMetatable(L, type);
    return holder;
}

// The box at `index`, or null when the value is not a bound object.
Box* ToBox(lua_State* L, int index);

// The type record of T; throws when T is not bound in L's environment.
const TypeInfo* RequireType(lua_State* L, const TypeInfo* type, const char* cppName);
template <typename T>
const TypeInfo* RequireType(lua_State* L) {
    return RequireType(L, EnvCore::From(L)->types.Of<T>(), typeid(T).name());
}

// The bound type of the object's dynamic type when it is bound and derives `declared`.
const TypeInfo* DynamicType(lua_State* L, const TypeInfo* declared, const std::type_info& dynamic);

// With [cache, cached value] on top: leaves the cached value when it is a live box
// of `type` (or derived) and returns true; else pops the value and returns false.
bool PushCachedBox(lua_State* L, const TypeInfo* type);
void PushIdentityCache(lua_State* L);
void PushHandleCache(lua_State* L, const void* domain);

template <typename T>
void PushShared(lua_State* L, const std::shared_ptr<T>& object) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    const TypeInfo* type = RequireType<std::remove_cv_t<T>>(L);
    void* pointer = const_cast<void*>(static_cast<const void*>(object.get()));
    void* key = pointer;
    if constexpr (std::is_polymorphic_v<T>) {
        key = const_cast<void*>(dynamic_cast<const void*>(object.get()));
        if (const TypeInfo* dynamicType = DynamicType(L, type, typeid(*object)); dynamicType != type) {
            type = dynamicType;
            pointer = key;
        }
    }
    PushIdentityCache(L);
    lua_rawgetp(L, -1, key);
    if (PushCachedBox(L, type)) return;
    auto* holder = NewBox<SharedHolder>(L, type, HolderKind::Shared, std::shared_ptr<void>(object, pointer));
    static_cast<Box*>(lua_touserdata(L, -1))->fixed = holder->Get();
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, key);
    lua_remove(L, -2);
}

template <WeakHandle H>
void PushHandle(lua_State* L, const H& handle) {
    using T = typename HandleTraits<H>::Element;
    T* object = handle.Get();
    if (!object) {
        lua_pushnil(L);
        return;
    }
    const TypeInfo* type = RequireType<std::remove_cv_t<T>>(L);
    void* pointer = const_cast<void*>(static_cast<const void*>(object));
    if constexpr (std::is_polymorphic_v<T>) {
        if (const TypeInfo* dynamicType = DynamicType(L, type, typeid(*object)); dynamicType != type) {
            type = dynamicType;
            pointer = const_cast<void*>(dynamic_cast<const void*>(object));
        }
    }
    lua_Integer id = static_cast<lua_Integer>(HandleTraits<H>::Id(handle));
    PushHandleCache(L, HandleTraits<H>::Domain());
    lua_rawgeti(L, -1, id);
    if (PushCachedBox(L, type)) return;
    NewBox<HandleHolder<H>>(L, type, HolderKind::Handle, handle, pointer);
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, id);
    lua_remove(L, -2);
}

template <typename T>
void PushValue(lua_State* L, const TypeInfo* type, T&& value) {
    using V = std::remove_cvref_t<T>;
    auto* holder = NewBox<ValueHolder<V>>(L, type, HolderKind::Value, std::forward<T>(value));
    static_cast<Box*>(lua_touserdata(L, -1))->fixed = &holder->value;
}

}  // namespace engine::lua
