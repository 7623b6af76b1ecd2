#pragma once
// An input axis of the rig: a value driven by a provider's axis (or a named platform axis),
// with a speed mode, range, wrap, invert, acceleration and deceleration; and its recentering.
#include <cstdint>
#include <string>

namespace engine::rig {

// Something that reports axis values by index (a camera's own input reader, a script).
class IInputAxisProvider {
public:
    virtual ~IInputAxisProvider() = default;
    virtual float GetAxisValue(int axis) = 0;
};

// Exponential approach: the share of x to apply over dt so that 1 % is left after t.
struct Damper {
    static constexpr float kNegligibleResidual = 4.6051702f;  // -ln(0.01)
    static float Damp(float x, float t, float dt);
};

struct AxisState {
    enum class SpeedMode { MaxSpeed = 0, InputValueGain = 1 };

    float Value = 0;
    SpeedMode m_SpeedMode = SpeedMode::MaxSpeed;
    float m_MaxSpeed = 300;  // degrees per second, or the gain in InputValueGain mode
    float m_AccelTime = 0.1f;
    float m_DecelTime = 0.1f;
    std::string m_InputAxisName;
    float m_InputAxisValue = 0;
    bool m_InvertInput = false;
    float m_MinValue = -180;
    float m_MaxValue = 180;
    bool m_Wrap = true;

    AxisState() = default;
    AxisState(float minValue, float maxValue, bool wrap, float maxSpeed, float accelTime, float decelTime,
              std::string name, bool invert, SpeedMode mode = SpeedMode::MaxSpeed);

    // Where the input comes from; a provider wins over the named axis.
    void SetInputAxisProvider(int axis, IInputAxisProvider* provider) {
        m_InputAxisIndex = axis;
        m_InputAxisProvider = provider;
    }
    IInputAxisProvider* inputAxisProvider() const { return m_InputAxisProvider; }
    int inputAxisIndex() const { return m_InputAxisIndex; }

    // One step; at most once per frame. True when the input moved the axis.
    bool Update(float deltaTime);
    // Input and speed to zero.
    void Reset();
    float currentSpeed() const { return m_CurrentSpeed; }
    // The value brought into the range: wrapped into [min, max) or clamped.
    float ClampValue(float v) const;
    // Settings from scene data made usable: speed and times not negative, the range not
    // inverted, the value inside it.
    void Validate();

    struct Recentering {
        bool m_enabled = false;
        float m_WaitTime = 1;
        float m_RecenteringTime = 2;

        Recentering() = default;
        Recentering(bool enabled, float waitTime, float recenteringTime)
            : m_enabled(enabled), m_WaitTime(waitTime), m_RecenteringTime(recenteringTime) {}

        // Counts as input now and stops the glide.
        void CancelRecentering();
        // Moves the axis toward the goal by one step (rig clock: scaled time).
        void DoRecentering(AxisState& axis, float deltaTime, float recenterTarget);
        void RecenterNow() { m_LastAxisInputTime = -1e30f; }
        float velocity() const { return m_RecenteringVelocity; }
        // Wait and recentering times not negative.
        void Validate();

    private:
        float m_LastAxisInputTime = 0;
        float m_RecenteringVelocity = 0;
    };

private:
    float m_CurrentSpeed = 0;
    std::int64_t m_LastUpdateFrame = -1;
    int m_InputAxisIndex = 0;
    IInputAxisProvider* m_InputAxisProvider = nullptr;
};

}  // namespace engine::rig
