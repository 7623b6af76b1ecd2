#pragma once
// Publishes a C++ type under its full name as nested global tables ("CV.GameManager").
//   env.Class<Client>("Kestrune.Client")
//       .Constructor<std::string>()
//       .Method("Connect", &Client::Connect)
//       .Property("IsConnected", &Client::IsConnected)
//       .Event("OnConnect", &Client::OnConnect);
// Methods, properties, fields and events live in the instance members table; static
// functions are raw fields of the class table; a derived class falls back to its base.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/lua/Function.h"
#include "engine/lua/Invoke.h"

namespace engine::lua {

enum class Where { Static, Instance, Meta };

// Accessor pair behind a property: lightuserdata in a members table points at it.
struct PropertyEntry : FunctionEntry {
    FunctionEntry* getter = nullptr;
    FunctionEntry* setter = nullptr;
};

// A C++ event reached through a property; the proxy's Add and Remove come here with
// [proxy, function, owner] on the stack.
struct EventEntry : FunctionEntry {
    virtual int Add(lua_State* L) = 0;
    virtual int Remove(lua_State* L) = 0;
};

namespace detail {
TypeInfo* BeginType(lua_State* L, std::string_view fullName, TypeKind kind, std::type_index type, int slot);
void AddFunction(lua_State* L, TypeInfo* type, Where where, const std::string& name, FunctionEntry* entry);
void AddProperty(lua_State* L, TypeInfo* type, Where where, const std::string& name, PropertyEntry* entry);
void AddConstant(lua_State* L, TypeInfo* type, const std::string& name);  // pops the value
void AddMember(TypeInfo* type, MemberInfo member);
void LinkBase(lua_State* L, TypeInfo* type, const TypeInfo* base, void* (*up)(void*));
// The getter of an event property: pushes a proxy whose owner is the value at index 1.
int PushEventProxy(lua_State* L, FunctionEntry* entry);
int PushStaticEventProxy(lua_State* L, FunctionEntry* entry);
const std::string& CheckMetamethodName(const std::string& name);
std::shared_ptr<EnvCore> CoreOf(lua_State* L);

template <typename H>
struct HandlerSignature;
template <typename... A>
struct HandlerSignature<engine::Delegate<void(A...)>> {
    using type = void(A...);
    template <typename F>
    static engine::Delegate<void(A...)> Make(F&& fn, engine::DelegateKey key) {
        return engine::Delegate<void(A...)>(std::forward<F>(fn), key);
    }
    static engine::Delegate<void(A...)> Probe(engine::DelegateKey key) {
        return engine::Delegate<void(A...)>([](A...) {}, key);
    }
};

// The same Lua function value gives the same key, so it can be removed again.
engine::DelegateKey LuaFunctionKey(lua_State* L, int index);
}  // namespace detail

template <typename T, typename Ev, bool kStatic>
struct EventEntryOf final : EventEntry {
    using Handler = typename Ev::Handler;
    using Sig = detail::HandlerSignature<Handler>;
    Ev T::*member = nullptr;
    std::function<Ev&(T&)> accessor;  // for an event reached through a method
    Ev* global = nullptr;
    const TypeInfo* type = nullptr;

    Ev& Resolve(lua_State* L) {
        if constexpr (kStatic) {
            (void)L;
            return *global;
        } else {
            Box* box = ToBox(L, 3);
            void* object = box ? box->Object() : nullptr;
            if (!object) throw std::runtime_error(name + ": object destroyed");
            T* self = static_cast<T*>(box->type->CastTo(object, type));
            return accessor ? accessor(*self) : self->*member;
        }
    }
    int Add(lua_State* L) override {
        return Guarded(L, *this, [&] {
            Ev& event = Resolve(L);
            auto fn = std::make_shared<Function<typename Sig::type>>(Ref::FromStack(L, 2));
            event.Add(Sig::Make([fn](auto&&... args) { (*fn)(std::forward<decltype(args)>(args)...); },
                                detail::LuaFunctionKey(L, 2)));
            return 0;
        });
    }
    int Remove(lua_State* L) override {
        return Guarded(L, *this, [&] {
            bool removed = Resolve(L).Remove(Sig::Probe(detail::LuaFunctionKey(L, 2)));
            lua_pushboolean(L, removed);
            return 1;
        });
    }
};

template <typename T>
class ClassBuilder {
public:
    ClassBuilder(lua_State* L, TypeInfo* type) : m_L(L), m_Type(type) {}

    const TypeInfo& Type() const { return *m_Type; }

    // Members of B (bound before) become visible, and a T passes where a B is expected.
    // Naming a base again is harmless: a base deriving from the one set replaces it, a base
    // the set one derives from keeps it, and an unrelated one throws.
    template <typename B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        const TypeInfo* base = RequireType<B>(m_L);
        detail::LinkBase(m_L, m_Type, base,
                         [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    // T.New(args...) and T(args...): a shared_ptr (classes) or a copy (value types).
    template <typename... A>
    ClassBuilder& Constructor() {
        static_assert(!detail::kIsObject<T>, "scene objects are made by a factory that gives them an owner");
        static_assert(std::is_constructible_v<T, A...>);
        if (m_Type->kind == TypeKind::Value) {
            if constexpr (std::is_move_constructible_v<T>) {
                AddStatic("New", [](A... args) { return T(std::forward<A>(args)...); }, MemberKind::Constructor);
            }
        } else {
            AddStatic("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); },
                      MemberKind::Constructor);
        }
        return *this;
    }
    // A factory under "New" (returns a shared_ptr, an ObjRef or a value).
    template <typename F>
    ClassBuilder& Constructor(F factory) {
        AddStatic("New", std::move(factory), MemberKind::Constructor);
        return *this;
    }

    template <typename F>
    ClassBuilder& Function(const std::string& name, F fn) {
        AddStatic(name, std::move(fn), MemberKind::StaticFunction);
        return *this;
    }

    template <typename F>
    ClassBuilder& Method(const std::string& name, F fn) {
        auto* entry = Make<MethodEntry<T, F>>(name, std::move(fn));
        entry->type = m_Type;
        detail::AddFunction(m_L, m_Type, Where::Instance, name, entry);
        detail::AddMember(m_Type, {name, MemberKind::Method});
        return *this;
    }

    template <typename G>
    ClassBuilder& Property(const std::string& name, G getter) {
        auto* property = NewProperty(name);
        property->getter = Getter(name, std::move(getter));
        detail::AddProperty(m_L, m_Type, Where::Instance, name, property);
        detail::AddMember(m_Type, {name, MemberKind::Property, true, false});
        return *this;
    }
    template <typename G, typename S>
    ClassBuilder& Property(const std::string& name, G getter, S setter) {
        auto* property = NewProperty(name);
        property->getter = Getter(name, std::move(getter));
        property->setter = Setter(name, std::move(setter));
        detail::AddProperty(m_L, m_Type, Where::Instance, name, property);
        detail::AddMember(m_Type, {name, MemberKind::Property, true, true});
        return *this;
    }

    // A data member; read-only when it is const.
    template <typename M, typename C>
    ClassBuilder& Field(const std::string& name, M C::*field) {
        static_assert(std::is_base_of_v<C, T> && !std::is_function_v<M>);
        auto* property = NewProperty(name);
        property->getter = Getter(name, [field](const T& self) -> const M& { return self.*field; });
        if constexpr (!std::is_const_v<M>) {
            property->setter = Setter(name, [field](T& self, const M& value) { self.*field = value; });
        }
        detail::AddProperty(m_L, m_Type, Where::Instance, name, property);
        detail::AddMember(m_Type, {name, MemberKind::Field, true, !std::is_const_v<M>});
        return *this;
    }

    template <typename G>
    ClassBuilder& StaticProperty(const std::string& name, G getter) {
        auto* property = NewProperty(name);
        property->getter = StaticGetter(name, std::move(getter));
        detail::AddProperty(m_L, m_Type, Where::Static, name, property);
        detail::AddMember(m_Type, {name, MemberKind::StaticProperty, true, false});
        return *this;
    }
    template <typename G, typename S>
    ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
        auto* property = NewProperty(name);
        property->getter = StaticGetter(name, std::move(getter));
        auto* set = Make<StaticEntry<S, 3>>(name, std::move(setter));
        set->kind = CallKind::Setter;
        property->setter = set;
        detail::AddProperty(m_L, m_Type, Where::Static, name, property);
        detail::AddMember(m_Type, {name, MemberKind::StaticProperty, true, true});
        return *this;
    }

    // A static variable, readable and (unless const) writable.
    template <typename M>
    ClassBuilder& StaticField(const std::string& name, M* variable) {
        if constexpr (std::is_const_v<M>) {
            StaticProperty(name, variable);
        } else {
            StaticProperty(name, variable, [variable](const M& value) { *variable = value; });
        }
        for (MemberInfo& m : m_Type->members) {
            if (m.name == name && m.kind == MemberKind::StaticProperty) m.kind = MemberKind::StaticField;
        }
        return *this;
    }

    // Declares T a list: `count` names its count property, `element` a method taking a
    // 0-based index. Inspectors walk a type and its bases for the shape.
    ClassBuilder& ListShape(const std::string& count, const std::string& element) {
        m_Type->shape = {ShapeKind::List, count, element};
        return *this;
    }
    // Declares T a dictionary: `keys` and `values` name properties giving sequences in the
    // same order.
    ClassBuilder& DictionaryShape(const std::string& keys, const std::string& values) {
        m_Type->shape = {ShapeKind::Dictionary, keys, values};
        return *this;
    }

    template <typename V>
    ClassBuilder& Constant(const std::string& name, const V& value) {
        PushAny<const V&>(m_L, value);
        detail::AddConstant(m_L, m_Type, name);
        return *this;
    }

    // obj.Name:Add(fn) / obj.Name:Remove(fn) on an engine::Event or ConcurrentEvent member.
    template <typename Ev, typename C>
    ClassBuilder& Event(const std::string& name, Ev C::*event) {
        static_assert(std::is_base_of_v<C, T>);
        auto* entry = Make<EventEntryOf<T, Ev, false>>(name);
        entry->member = static_cast<Ev T::*>(event);
        entry->type = m_Type;
        AddEventProperty(name, entry, Where::Instance, &detail::PushEventProxy);
        detail::AddMember(m_Type, {name, MemberKind::Event});
        return *this;
    }
    // The same for an event a method hands out (button.onClick).
    template <typename Ev, typename C>
    ClassBuilder& Event(const std::string& name, Ev& (C::*accessor)()) {
        static_assert(std::is_base_of_v<C, T>);
        auto* entry = Make<EventEntryOf<T, Ev, false>>(name);
        entry->accessor = [accessor](T& self) -> Ev& { return (self.*accessor)(); };
        entry->type = m_Type;
        AddEventProperty(name, entry, Where::Instance, &detail::PushEventProxy);
        detail::AddMember(m_Type, {name, MemberKind::Event});
        return *this;
    }
    template <typename Ev>
    ClassBuilder& StaticEvent(const std::string& name, Ev* event) {
        auto* entry = Make<EventEntryOf<T, Ev, true>>(name);
        entry->global = event;
        AddEventProperty(name, entry, Where::Static, &detail::PushStaticEventProxy);
        detail::AddMember(m_Type, {name, MemberKind::StaticEvent});
        return *this;
    }

    // A metamethod ("__add", "__eq", "__tostring" ...); overloads pick by operand types.
    template <typename F>
    ClassBuilder& Meta(const std::string& name, F fn) {
        detail::CheckMetamethodName(name);
        auto* entry = Make<StaticEntry<F>>(name, std::move(fn));
        entry->name = m_Type->name + "." + name;
        entry->strictArity = false;
        detail::AddFunction(m_L, m_Type, Where::Meta, name, entry);
        detail::AddMember(m_Type, {name, MemberKind::Operator});
        return *this;
    }

private:
    template <typename E, typename... A>
    E* Make(const std::string& member, A&&... args) {
        auto* entry = m_Type->Own(std::make_unique<E>(std::forward<A>(args)...));
        entry->name = m_Type->name + "." + member;
        if constexpr (requires { &E::Score; }) Prepare(entry);
        return entry;
    }
    template <typename F>
    void AddStatic(const std::string& name, F fn, MemberKind kind) {
        auto* entry = Make<StaticEntry<F>>(name, std::move(fn));
        detail::AddFunction(m_L, m_Type, Where::Static, name, entry);
        detail::AddMember(m_Type, {name, kind});
    }
    PropertyEntry* NewProperty(const std::string& name) { return Make<PropertyEntry>(name); }

    template <typename G>
    FunctionEntry* Getter(const std::string& name, G getter) {
        auto* entry = Make<MethodEntry<T, G, 3>>(name, std::move(getter));
        entry->type = m_Type;
        entry->kind = CallKind::Getter;
        return entry;
    }
    template <typename S>
    FunctionEntry* Setter(const std::string& name, S setter) {
        auto* entry = Make<MethodEntry<T, S, 3>>(name, std::move(setter));
        entry->type = m_Type;
        entry->kind = CallKind::Setter;
        return entry;
    }
    template <typename G>
    FunctionEntry* StaticGetter(const std::string& name, G getter) {
        if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
            // A static variable, read in place.
            auto read = [getter]() -> decltype(*getter) { return *getter; };
            return Make<StaticEntry<decltype(read), 3>>(name, read);
        } else {
            return Make<StaticEntry<G, 3>>(name, std::move(getter));
        }
    }
    void AddEventProperty(const std::string& name, EventEntry* entry, Where where,
                          int (*push)(lua_State*, FunctionEntry*)) {
        entry->run = push;
        auto* property = NewProperty(name);
        property->getter = entry;
        detail::AddProperty(m_L, m_Type, where, name, property);
    }

    lua_State* m_L;
    TypeInfo* m_Type;
};

template <typename E>
class EnumBuilder {
public:
    EnumBuilder(lua_State* L, TypeInfo* type) : m_L(L), m_Type(type) {}
    EnumBuilder& Value(const std::string& name, E value) {
        Stack<E>::Push(m_L, value);
        detail::AddConstant(m_L, m_Type, name);
        m_Type->members.back().kind = MemberKind::EnumValue;
        return *this;
    }
    const TypeInfo& Type() const { return *m_Type; }

private:
    lua_State* m_L;
    TypeInfo* m_Type;
};

}  // namespace engine::lua
