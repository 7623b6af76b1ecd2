#pragma once
// The methods a stored event call may name: each area registers, per component type, the
// methods templates are allowed to bind. Data never reaches a method outside this table.
//   PersistentMethods::Register<CanvasGroupToggle>("OnValueChanged", &CanvasGroupToggle::OnValueChanged);
#include <any>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"

namespace engine {

class PersistentMethods {
public:
    struct Entry {
        std::string name;
        std::type_index owner = typeid(void);
        std::type_index signature = typeid(void);  // void(decayed argument types...)
        bool (*accepts)(const Object&) = nullptr;
        std::any call;  // std::function<void(Object&, decayed argument types...)>
    };

    template <typename T, typename... A>
    static void Register(std::string name, void (T::*method)(A...)) {
        Register<T, std::decay_t<A>...>(std::move(name), std::function<void(T&, std::decay_t<A>...)>(
                                                             [method](T& t, std::decay_t<A>... args) { (t.*method)(args...); }));
    }
    template <typename T, typename... A>
    static void Register(std::string name, std::function<void(T&, A...)> fn) {
        static_assert(std::is_base_of_v<Object, T>);
        Entry e;
        e.name = std::move(name);
        e.owner = typeid(T);
        e.signature = typeid(void(A...));
        e.accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        e.call = std::function<void(Object&, A...)>(
            [fn = std::move(fn)](Object& o, A... args) { fn(dynamic_cast<T&>(o), args...); });
        Add(std::move(e));
    }

    // The method of that name and signature for target's type or a base of it; one
    // registered for target's exact type wins over a base's. Null when none.
    static std::shared_ptr<const Entry> Find(const Object& target, std::string_view name, std::type_index signature);
    // Whether any method of that name is registered for target's type.
    static bool Has(const Object& target, std::string_view name);
    static void Unregister(std::type_index owner, std::string_view name);

private:
    static void Add(Entry entry);
};

}  // namespace engine
