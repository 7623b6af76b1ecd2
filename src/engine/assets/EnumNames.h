/*
 * Maps enumerators to text and back through a constexpr table that the macro attaches to each
 * enum. The three lookups scan that table in order, so the first of two equal entries wins.
 */
#pragma once
// Enumerator names for settings assets, which may give an enum by name or by number.
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Declared without a body, so an enum that has no table fails NamedEnum and the lookups below do
// not accept it.
template <typename E>
struct EnumNames;  // specialise with ENGINE_ENUM_NAMES

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kValues; };

// The match is exact and case-sensitive: "awake" does not find "Awake".
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [text, value] : EnumNames<E>::kValues)
        if (name == text) return static_cast<E>(value);
    return std::nullopt;
}

template <NamedEnum E>
bool EnumHasValue(long long value) {
    for (const auto& [text, v] : EnumNames<E>::kValues)
        if (v == value) return true;
    return false;
}

// A value without an entry gives an empty view.
template <NamedEnum E>
std::string_view EnumToName(E value) {
    for (const auto& [text, v] : EnumNames<E>::kValues)
        if (static_cast<long long>(v) == static_cast<long long>(value)) return text;
    return {};
}

}  // namespace engine

// ENGINE_ENUM_NAMES(CV::GameState, {"None", 0}, {"Awake", 1}, {"Game", 2})
#define ENGINE_ENUM_NAMES(E, ...)                                                        \
    template <>                                                                          \
    struct engine::EnumNames<E> {                                                        \
        static constexpr std::pair<const char*, long long> kValues[] = {__VA_ARGS__};   \
    }
