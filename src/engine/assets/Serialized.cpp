/*
 * Converts JSON values into engine field types, refusing whatever does not fit. The narrower
 * numbers build on the wider ones: int and unsigned go through long long, and float goes through
 * double. Vectors, colours and rects share Floats, and a gradient is put together from its key
 * lists. Each conversion works on locals and assigns the target last, which lets Read keep a
 * field's default after a refusal.
 */
#include "engine/assets/Serialized.h"

#include "engine/core/math/Gradient.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine::serialized {

bool Convert(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool Convert(const Json& j, long long& out) {
    // Tested first because the library also reports unsigned values as integers. A value of 2^63
    // or more would wrap if read directly as long long.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (!std::in_range<long long>(v)) return false;
        out = static_cast<long long>(v);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        // Only whole numbers inside [-2^63, 2^63) convert; the cast of any other is undefined.
        double d = j.get<double>();
        // This is 2^63, which a double holds exactly, unlike the largest long long, 2^63 - 1. NaN
        // fails the range test; 3.0 becomes 3 and 2.5 is refused.
        constexpr double kLimit = 9223372036854775808.0;
        if (!(d >= -kLimit && d < kLimit) || d != std::trunc(d)) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

bool Convert(const Json& j, int& out) {
    long long v;
    // The range is checked before the cast: 3000000000 fits long long but not int.
    if (!Convert(j, v) || !std::in_range<int>(v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool Convert(const Json& j, unsigned& out) {
    long long v;
    // Here 3000000000 is accepted and -1 is refused.
    if (!Convert(j, v) || !std::in_range<unsigned>(v)) return false;
    out = static_cast<unsigned>(v);
    return true;
}

bool Convert(const Json& j, double& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool Convert(const Json& j, float& out) {
    double d;
    // Casting a double beyond float's range is undefined, so 1e39 is refused here. Values within
    // range are rounded to a nearby float, as 0.1 is.
    if (!Convert(j, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool Convert(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

namespace {
// Accepts an array of exactly N numbers or an object with every listed name; extra members of an
// object are ignored. The order of names decides which slot a member fills. A failure can leave
// out partly written, so callers pass a local array and build their result only on success.
template <std::size_t N>
bool Floats(const Json& j, float (&out)[N], const char* const (&names)[N]) {
    if (j.is_array()) {
        if (j.size() != N) return false;
        for (std::size_t i = 0; i < N; ++i)
            if (!Convert(j[i], out[i])) return false;
        return true;
    }
    if (j.is_object()) {
        for (std::size_t i = 0; i < N; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end() || !Convert(*it, out[i])) return false;
        }
        return true;
    }
    return false;
}
}  // namespace

bool Convert(const Json& j, Vector2& out) {
    float v[2];
    if (!Floats(j, v, {"x", "y"})) return false;
    out = Vector2(v[0], v[1]);
    return true;
}
bool Convert(const Json& j, Vector3& out) {
    float v[3];
    if (!Floats(j, v, {"x", "y", "z"})) return false;
    out = Vector3(v[0], v[1], v[2]);
    return true;
}
bool Convert(const Json& j, Vector4& out) {
    float v[4];
    if (!Floats(j, v, {"x", "y", "z", "w"})) return false;
    out = Vector4(v[0], v[1], v[2], v[3]);
    return true;
}
bool Convert(const Json& j, Quaternion& out) {
    float v[4];
    if (!Floats(j, v, {"x", "y", "z", "w"})) return false;
    out = Quaternion(v[0], v[1], v[2], v[3]);
    return true;
}
bool Convert(const Json& j, Color& out) {
    float v[4];
    if (!Floats(j, v, {"r", "g", "b", "a"})) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}
bool Convert(const Json& j, Rect& out) {
    float v[4];
    if (!Floats(j, v, {"x", "y", "width", "height"})) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

namespace {
bool ConvertKey(const Json& j, GradientColorKey& out) {
    if (j.is_array()) {
        float v[4];
        if (!Floats(j, v, {"r", "g", "b", "time"})) return false;
        // The four-number form has no alpha, so it is set to 1; [1, 0, 0, 0.5] is opaque red at
        // time 0.5.
        out = {Color(v[0], v[1], v[2], 1), v[3]};
        return true;
    }
    if (!j.is_object()) return false;
    auto c = j.find("color");
    auto t = j.find("time");
    // The colour goes through the Color conversion, so in this form it needs all four components.
    return c != j.end() && t != j.end() && Convert(*c, out.color) && Convert(*t, out.time);
}

// [a, t] or {"alpha": a, "time": t}.
bool ConvertKey(const Json& j, GradientAlphaKey& out) {
    float v[2];
    if (!Floats(j, v, {"alpha", "time"})) return false;
    out = {v[0], v[1]};
    return true;
}

// A missing or null list succeeds and leaves out as it came in, while an empty array clears it. A
// bad key stops the loop with out partly filled, so the caller must pass a copy.
template <typename Key>
bool ConvertKeys(const Json& data, const char* field, std::vector<Key>& out, bool& present) {
    auto it = data.find(field);
    present = it != data.end() && !it->is_null();
    if (!present) return true;
    if (!it->is_array()) return false;
    out.clear();
    for (const Json& k : *it) {
        Key key;
        if (!ConvertKey(k, key)) return false;
        out.push_back(key);
    }
    return true;
}
}  // namespace

bool Convert(const Json& j, Gradient& out) {
    if (!j.is_object()) return false;
    // Starts from copies of the current keys, so a list absent from the JSON keeps its old content
    // and a refusal leaves the gradient unchanged.
    std::vector<GradientColorKey> colors = out.colorKeys();
    std::vector<GradientAlphaKey> alphas = out.alphaKeys();
    bool hasColors = false, hasAlphas = false;
    if (!ConvertKeys(j, "m_ColorKeys", colors, hasColors) || !ConvertKeys(j, "m_AlphaKeys", alphas, hasAlphas)) return false;
    // A missing or null mode keeps the current one; any other name or number refuses the whole
    // gradient.
    GradientMode mode = out.mode();
    if (auto m = j.find("m_Mode"); m != j.end() && !m->is_null()) {
        if (m->is_string() && m->get_ref<const std::string&>() == "Blend") mode = GradientMode::Blend;
        else if (m->is_string() && m->get_ref<const std::string&>() == "Fixed") mode = GradientMode::Fixed;
        else if (m->is_number_integer() && (m->get<long long>() == 0 || m->get<long long>() == 1)) mode = static_cast<GradientMode>(m->get<long long>());
        else return false;
    }
    // Reached only once both lists and the mode have converted, so the gradient is not updated in
    // part.
    out.SetKeys(std::move(colors), std::move(alphas));
    out.set_mode(mode);
    return true;
}

// Read calls this only for a field that is present and not null but fails to convert; an absent
// field is not logged.
void ReportMismatch(const char* field, const Json& value) {
    Debug::LogFormat(LogType::Error, "serialized field {0} has an unusable value {1}; the default stays", field, value.dump());
}

}  // namespace engine::serialized
