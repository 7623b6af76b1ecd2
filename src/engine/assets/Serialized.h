#pragma once
// Reading serialized fields from JSON: a missing field keeps the class default, a field
// of the wrong type is reported and kept at its default too.
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/core/Debug.h"
#include "engine/core/math/Math.h"

namespace engine {
class Gradient;
}

namespace engine::serialized {

using Json = nlohmann::json;

// Converts one JSON value; false (and `out` untouched) when it does not fit: the wrong type,
// a number out of the field's range, or one that is not finite.
bool Convert(const Json& j, bool& out);
bool Convert(const Json& j, int& out);
bool Convert(const Json& j, unsigned& out);
bool Convert(const Json& j, long long& out);
bool Convert(const Json& j, float& out);
bool Convert(const Json& j, double& out);
bool Convert(const Json& j, std::string& out);
bool Convert(const Json& j, Vector2& out);
bool Convert(const Json& j, Vector3& out);
bool Convert(const Json& j, Vector4& out);
bool Convert(const Json& j, Quaternion& out);
bool Convert(const Json& j, Color& out);
bool Convert(const Json& j, Rect& out);
// {"m_ColorKeys": [[r, g, b, t], ...], "m_AlphaKeys": [[a, t], ...], "m_Mode": "Blend"}; a key
// may also be {"color": ..., "time": t} or {"alpha": a, "time": t}. A missing list keeps the
// gradient's keys.
bool Convert(const Json& j, Gradient& out);

template <NamedEnum E>
bool Convert(const Json& j, E& out) {
    if (j.is_number_integer()) {
        long long v;
        if (!Convert(j, v)) return false;
        // A scoped enum holds any value of its underlying type; an unscoped one only its names.
        using U = std::underlying_type_t<E>;
        if constexpr (std::is_convertible_v<E, U>) {
            if (!EnumHasValue<E>(v)) return false;
        } else if (!std::in_range<U>(v)) {
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
    if (j.is_string()) {
        if (auto v = EnumFromName<E>(j.get_ref<const std::string&>())) {
            out = *v;
            return true;
        }
    }
    return false;
}

template <typename T>
bool Convert(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    std::vector<T> items;
    items.reserve(j.size());
    for (const Json& e : j) {
        T value{};
        if (!Convert(e, value)) return false;
        items.push_back(std::move(value));
    }
    out = std::move(items);
    return true;
}

template <typename T>
bool Convert(const Json& j, std::map<std::string, T>& out) {
    if (!j.is_object()) return false;
    std::map<std::string, T> items;
    for (auto it = j.begin(); it != j.end(); ++it) {
        T value{};
        if (!Convert(it.value(), value)) return false;
        items.emplace(it.key(), std::move(value));
    }
    out = std::move(items);
    return true;
}

// Logs the refused value with the field's name.
void ReportMismatch(const char* field, const Json& value);

template <typename T>
bool Read(const Json& j, const char* field, T& out) {
    if (!j.is_object()) return false;
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) return false;
    if (Convert(*it, out)) return true;
    ReportMismatch(field, *it);
    return false;
}

}  // namespace engine::serialized
