#pragma once
// A look value as a pair of a day and a night value, lerped by the time (clamped to 0..1).
// Older assets store the pair as "m_Min" and "m_Max"; they load into day and night.
#include <nlohmann/json.hpp>

#include "engine/assets/Serialized.h"
#include "engine/core/math/Math.h"

namespace WaterSystem {

template <typename T>
class DayNightCurve {
public:
    DayNightCurve() = default;
    DayNightCurve(const T& day, const T& night) : m_Day(day), m_Night(night) {}
    virtual ~DayNightCurve() = default;

    const T& day() const { return m_Day; }
    void set_day(const T& v) { m_Day = v; }
    const T& night() const { return m_Night; }
    void set_night(const T& v) { m_Night = v; }

    virtual T Evaluate(float time) const = 0;

    // {"m_Day": d, "m_Night": n} (or "m_Min" / "m_Max"), or one value for both.
    bool Read(const nlohmann::json& j) {
        using engine::serialized::Convert;
        if (j.is_object()) {
            bool any = false;
            T v{};
            if ((j.contains("m_Day") && Convert(j["m_Day"], v)) || (j.contains("m_Min") && Convert(j["m_Min"], v))) m_Day = v, any = true;
            if ((j.contains("m_Night") && Convert(j["m_Night"], v)) || (j.contains("m_Max") && Convert(j["m_Max"], v)))
                m_Night = v, any = true;
            return any;
        }
        T v{};
        if (!Convert(j, v)) return false;
        m_Day = m_Night = v;
        return true;
    }

    T m_Day{};
    T m_Night{};
};

class DayNightCurveFloat : public DayNightCurve<float> {
public:
    DayNightCurveFloat(float day, float night) : DayNightCurve(day, night) {}
    DayNightCurveFloat(float value = 0) : DayNightCurve(value, value) {}  // NOLINT: a plain value makes a pair
    float Evaluate(float time) const override { return m_Day + (m_Night - m_Day) * engine::Mathf::Clamp01(time); }
};

class DayNightCurveColor : public DayNightCurve<engine::Color> {
public:
    DayNightCurveColor(const engine::Color& day, const engine::Color& night) : DayNightCurve(day, night) {}
    DayNightCurveColor(const engine::Color& value = {}) : DayNightCurve(value, value) {}  // NOLINT
    engine::Color Evaluate(float time) const override { return engine::Color::Lerp(m_Day, m_Night, time); }
};

class DayNightCurveVector2 : public DayNightCurve<engine::Vector2> {
public:
    DayNightCurveVector2(const engine::Vector2& day, const engine::Vector2& night) : DayNightCurve(day, night) {}
    DayNightCurveVector2(const engine::Vector2& value = {}) : DayNightCurve(value, value) {}  // NOLINT
    engine::Vector2 Evaluate(float time) const override { return engine::Vector2::Lerp(m_Day, m_Night, time); }
};

// Reads data[field] into a curve; a field that is not a curve is logged and leaves it alone.
template <typename C>
bool ReadCurve(const nlohmann::json& data, const char* field, C& curve) {
    auto it = data.find(field);
    if (it == data.end() || it->is_null()) return false;
    if (curve.Read(*it)) return true;
    engine::serialized::ReportMismatch(field, *it);
    return false;
}

}  // namespace WaterSystem
