/*
 * Gives the text name of a type, chosen at compile time by template specialization. The primary
 * template serves types without an entry of their own, and the entry for object references passes
 * the question on to the type referred to.
 */
#pragma once
// Type names of event values, for the texts of the untyped invoke.
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/lua/Table.h"

namespace CV::Lua {

template <typename T>
struct LuaEventTypeName {
    static std::string Get() {
        // A type that declares kTypeName names itself; for others the text of typeid is
        // implementation-defined, so it can differ between compilers.
        if constexpr (requires { T::kTypeName; }) return T::kTypeName;
        else return typeid(T).name();
    }
};
template <> struct LuaEventTypeName<bool> { static std::string Get() { return "System.Boolean"; } };
template <> struct LuaEventTypeName<std::int32_t> { static std::string Get() { return "System.Int32"; } };
template <> struct LuaEventTypeName<float> { static std::string Get() { return "System.Single"; } };
template <> struct LuaEventTypeName<std::string> { static std::string Get() { return "System.String"; } };
template <> struct LuaEventTypeName<engine::lua::Table> { static std::string Get() { return "LuaTable"; } };
template <> struct LuaEventTypeName<engine::Vector2> { static std::string Get() { return "engine.Vector2"; } };
template <> struct LuaEventTypeName<engine::Vector3> { static std::string Get() { return "engine.Vector3"; } };
// A reference has the name of what it refers to: ObjRef<Object> gives "engine.Object".
template <typename T>
struct LuaEventTypeName<engine::ObjRef<T>> {
    static std::string Get() { return LuaEventTypeName<T>::Get(); }
};
template <>
struct LuaEventTypeName<engine::Object> {
    static std::string Get() { return "engine.Object"; }
};

}  // namespace CV::Lua
