/*
 * Turns input into a damped value kept within a range, and lets that value glide back to a goal.
 * Update reads the input, moves the speed toward it and then the value; ClampValue ends both this
 * step and the glide. Update never calls CancelRecentering, so its caller must do that on input to
 * restart the wait.
 */
#include "engine/rig/AxisState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/input/Input.h"

namespace engine::rig {

// A t near zero applies all of x at once, even when no time has passed, because that test comes
// first. With t = 0.1 and dt = 0.1, about 99 % of x is returned.
float Damper::Damp(float x, float t, float dt) {
    if (t < 0.0001f || std::fabs(x) < 0.0001f) return x;
    if (dt < 0.0001f) return 0;
    return x * (1.0f - std::exp(-kNegligibleResidual * dt / t));
}

AxisState::AxisState(float minValue, float maxValue, bool wrap, float maxSpeed, float accelTime, float decelTime,
                     std::string name, bool invert, SpeedMode mode)
    : m_SpeedMode(mode),
      m_MaxSpeed(maxSpeed),
      m_AccelTime(accelTime),
      m_DecelTime(decelTime),
      m_InputAxisName(std::move(name)),
      m_InvertInput(invert),
      m_MinValue(minValue),
      m_MaxValue(maxValue),
      m_Wrap(wrap) {}

// When wrapping, the maximum itself is outside the range: in -180 to 180, 190 becomes -170 and 180
// becomes -180. An empty or infinite span cannot be wrapped and is clamped instead.
float AxisState::ClampValue(float v) const {
    const float range = m_MaxValue - m_MinValue;
    if (m_Wrap && range > 0.0001f && std::isfinite(range)) {
        if (v < m_MinValue || v >= m_MaxValue) v = m_MinValue + Mathf::Repeat(v - m_MinValue, range);
        return v;
    }
    return Mathf::Clamp(v, m_MinValue, m_MaxValue);
}

void AxisState::Validate() {
    m_MaxSpeed = std::max(0.0f, m_MaxSpeed);
    m_AccelTime = std::max(0.0f, m_AccelTime);
    m_DecelTime = std::max(0.0f, m_DecelTime);
    m_MaxValue = std::max(m_MinValue, m_MaxValue);
    Value = ClampValue(Value);
}

void AxisState::Recentering::Validate() {
    m_WaitTime = std::max(0.0f, m_WaitTime);
    m_RecenteringTime = std::max(0.0f, m_RecenteringTime);
}

void AxisState::Reset() {
    m_InputAxisValue = 0;
    m_CurrentSpeed = 0;
}

bool AxisState::Update(float deltaTime) {
    const std::int64_t frame = Time::frameCount();
    if (frame == m_LastUpdateFrame) return false;
    m_LastUpdateFrame = frame;

    // With neither source, m_InputAxisValue keeps what was last written to it, so code can set it
    // directly.
    if (m_InputAxisProvider) m_InputAxisValue = m_InputAxisProvider->GetAxisValue(m_InputAxisIndex);
    else if (!m_InputAxisName.empty()) m_InputAxisValue = Input::GetAxis(m_InputAxisName);
    float input = m_InvertInput ? -m_InputAxisValue : m_InputAxisValue;
    // MaxSpeed: the input is a share of the top speed per second; InputValueGain: a change per step.
    const float change = m_SpeedMode == SpeedMode::MaxSpeed ? input * m_MaxSpeed * deltaTime : input * m_MaxSpeed;

    if (m_AccelTime == 0 && m_DecelTime == 0) {
        m_CurrentSpeed = 0;
        Value += change;
    } else if (deltaTime >= 0.0001f) {
        const float targetSpeed = change / deltaTime;
        float damp = std::fabs(targetSpeed) >= std::fabs(m_CurrentSpeed) ? m_AccelTime : m_DecelTime;
        if (!m_Wrap) {
            // Ease into the end of the range it is heading for; an unbounded range (its span
            // overflows to infinity) always eases.
            const float range = m_MaxValue - m_MinValue;
            const float toEnd = targetSpeed > 0 ? m_MaxValue - Value : Value - m_MinValue;
            if (toEnd < 0.1f * range) damp = m_DecelTime;
        }
        m_CurrentSpeed += Damper::Damp(targetSpeed - m_CurrentSpeed, damp, deltaTime);
        Value += m_CurrentSpeed * deltaTime;
    }
    // A step without time changes neither speed nor value.
    Value = ClampValue(Value);
    // Reports the change asked for, not the motion: true while pushing against a clamped end,
    // false while coasting to a stop.
    return std::fabs(change) > 0.0001f;
}

void AxisState::Recentering::CancelRecentering() {
    m_LastAxisInputTime = Time::time();
    m_RecenteringVelocity = 0;
}

void AxisState::Recentering::DoRecentering(AxisState& axis, float deltaTime, float recenterTarget) {
    // A negative deltaTime gets past the disabled check and snaps to the goal, though the wait
    // below still holds it back.
    if (!m_enabled && deltaTime >= 0) return;
    const float goal = axis.ClampValue(recenterTarget);
    if (Time::time() - m_LastAxisInputTime < m_WaitTime) return;
    const float v = axis.Value;
    if (m_RecenteringTime < 0.001f || deltaTime < 0) {
        axis.Value = goal;
        m_RecenteringVelocity = 0;
        return;
    }
    float target = goal;
    const float range = axis.m_MaxValue - axis.m_MinValue;
    if (axis.m_Wrap && std::isfinite(range) && range > 0.0001f) {
        // The shorter way round.
        float delta = goal - v;
        if (delta > range * 0.5f) delta -= range;
        else if (delta < -range * 0.5f) delta += range;
        // From 170 to -170 in a range of -180 to 180, delta is -340 and becomes 20; the target 190
        // lies outside the range, and ClampValue wraps the result.
        target = v + delta;
    }
    axis.Value = axis.ClampValue(Mathf::SmoothDamp(v, target, m_RecenteringVelocity, m_RecenteringTime, 9999, deltaTime));
}

}  // namespace engine::rig
