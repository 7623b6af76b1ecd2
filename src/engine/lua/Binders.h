#pragma once
// The bindings every new environment gets: each area adds its binder once at start-up and
// the host applies them all to the environment it creates.
#include "engine/core/Delegate.h"

namespace engine::lua {

class Env;
class Ref;

class Binders {
public:
    using Binder = void (*)(Env&);
    // Adding the same binder twice keeps one.
    static void Add(Binder binder);
    static void ApplyAll(Env& env);
};

// The identity of a Lua function value, as events use it to remove the function again.
engine::DelegateKey FunctionKey(const Ref& function);

}  // namespace engine::lua
