#pragma once
// Composite formatting: "{0} wakeup error: {1}" with positional arguments.
#include <concepts>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Replaces "{N}" (or "{N:format}", the format ignored) with the N-th argument; "{{" and "}}" write one brace. An index
// without an argument, or a brace that opens no index, is kept as written.
std::string FormatArgsSpan(std::string_view format, const std::string_view* args, std::size_t count);
inline std::string FormatArgs(std::string_view format, std::initializer_list<std::string_view> args) {
    return FormatArgsSpan(format, args.begin(), args.size());
}

std::string ToString(double value);
// Fixed-point text with `decimals` digits after the point, "." whatever the locale.
std::string ToFixed(double value, int decimals);
std::string ToString(float value);
inline std::string ToString(const std::string& value) { return value; }
inline std::string ToString(std::string_view value) { return std::string(value); }
inline std::string ToString(const char* value) { return value ? std::string(value) : std::string(); }
inline std::string ToString(bool value) { return value ? "True" : "False"; }
inline std::string ToString(char value) { return std::string(1, value); }
std::string ToString(const std::exception& e);
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToString(T value) {
    return std::to_string(value);
}
template <typename T>
    requires std::is_enum_v<T>
std::string ToString(T value) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
}
template <typename T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
std::string ToString(const T& value) {
    return value.ToString();
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, {});
    } else {
        const std::string texts[] = {ToString(args)...};
        std::string_view views[sizeof...(Args)];
        for (std::size_t i = 0; i < sizeof...(Args); ++i) views[i] = texts[i];
        return FormatArgsSpan(format, views, sizeof...(Args));
    }
}

}  // namespace engine
