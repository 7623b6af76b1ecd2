/*
 * Spells out a handler's argument list from its template arguments. CallbackTypeName joins the
 * parts, and ArgumentTypeName strips one qualifier per recursion until a plain type is left for a
 * fixed name or DemangledName.
 */
#pragma once
// Readable names of handler types for the bus's error messages.
#include <exception>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace CV::detail {

std::string DemangledName(const std::type_info& type);

template <typename T>
std::string ArgumentTypeName() {
    // References go before const because a reference type is itself never const: const
    // std::string& becomes "const std::string" plus "&".
    if constexpr (std::is_lvalue_reference_v<T>) {
        return ArgumentTypeName<std::remove_reference_t<T>>() + "&";
    } else if constexpr (std::is_rvalue_reference_v<T>) {
        return ArgumentTypeName<std::remove_reference_t<T>>() + "&&";
    } else if constexpr (std::is_const_v<T>) {
        return "const " + ArgumentTypeName<std::remove_const_t<T>>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "std::string";
    } else if constexpr (std::is_same_v<T, std::exception_ptr>) {
        return "std::exception_ptr";
    } else {
        return DemangledName(typeid(T));
    }
}

template <typename... Args>
std::string CallbackTypeName() {
    // <std::string, bool> gives "MessengerCallback<std::string, bool>"; an empty list gives the
    // bare name without brackets.
    std::string name = "MessengerCallback";
    if constexpr (sizeof...(Args) > 0) {
        name += '<';
        bool first = true;
        ((name += (first ? "" : ", ") + ArgumentTypeName<Args>(), first = false), ...);
        name += '>';
    }
    return name;
}

}  // namespace CV::detail
