#pragma once
// Change-detecting setters: each assigns only when the value changed and says whether
// it did. Colours and vectors compare their channels exactly (the math types' own ==
// is approximate, which would swallow small changes).
#include <cmath>
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace CV {

namespace detail {

template <typename C>
concept ColorChannels = requires(C c) { c.r; c.g; c.b; c.a; };
template <typename V>
concept Vector2Components = requires(V v) { v.x; v.y; };
template <typename V>
concept Vector3Components = Vector2Components<V> && requires(V v) { v.z; };
template <typename V>
concept Vector4Components = Vector3Components<V> && requires(V v) { v.w; };

// A value type's default equality: exact, with two NaN equal.
template <typename T>
bool StructEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (ColorChannels<T>) {
        return StructEquals(a.r, b.r) && StructEquals(a.g, b.g) && StructEquals(a.b, b.b) && StructEquals(a.a, b.a);
    } else if constexpr (Vector4Components<T>) {
        return StructEquals(a.x, b.x) && StructEquals(a.y, b.y) && StructEquals(a.z, b.z) && StructEquals(a.w, b.w);
    } else if constexpr (Vector3Components<T>) {
        return StructEquals(a.x, b.x) && StructEquals(a.y, b.y) && StructEquals(a.z, b.z);
    } else if constexpr (Vector2Components<T>) {
        return StructEquals(a.x, b.x) && StructEquals(a.y, b.y);
    } else {
        return a == b;
    }
}

template <typename P>
concept NullableHandle = requires(const P& p) {
    { static_cast<bool>(p) };
    { p == p } -> std::convertible_to<bool>;
};

template <typename P>
bool HandleEquals(const P& current, const P& value) {
    if constexpr (requires { *current == *value; }) {
        // A pointer to a type with its own equality compares what it points to.
        return value && *current == *value;
    } else {
        return current == value;
    }
}

}  // namespace detail

class SetPropertyUtility {
public:
    template <detail::ColorChannels C>
    static bool SetColor(C& currentValue, const C& newValue) {
        // Plain != so that a NaN channel always counts as a change.
        if (currentValue.r != newValue.r || currentValue.g != newValue.g || currentValue.b != newValue.b ||
            currentValue.a != newValue.a)
            return Assign(currentValue, newValue);
        return false;
    }
    template <detail::Vector2Components V>
    static bool SetVector2(V& currentValue, const V& newValue) {
        if (currentValue.x != newValue.x || currentValue.y != newValue.y) return Assign(currentValue, newValue);
        return false;
    }
    template <detail::Vector3Components V>
    static bool SetVector3(V& currentValue, const V& newValue) {
        if (currentValue.x != newValue.x || currentValue.y != newValue.y || currentValue.z != newValue.z)
            return Assign(currentValue, newValue);
        return false;
    }
    // For reference-like fields (pointers, shared pointers, object handles): unchanged
    // when both are null, or when the current one is set and equals the new one.
    template <detail::NullableHandle P>
    static bool SetClass(P& currentValue, P newValue) {
        if (!currentValue && !newValue) return false;
        if (currentValue && detail::HandleEquals(currentValue, newValue)) return false;
        currentValue = std::move(newValue);
        return true;
    }
    template <typename T>
    static bool SetStruct(T& currentValue, const T& newValue) {
        if (detail::StructEquals(currentValue, newValue)) return false;
        return Assign(currentValue, newValue);
    }

private:
    template <typename T>
    static bool Assign(T& currentValue, const T& newValue) {
        currentValue = newValue;
        return true;
    }
};

namespace UISystem {
// The UI framework uses the same setters under its own namespace.
using CV::SetPropertyUtility;
}  // namespace UISystem

}  // namespace CV
