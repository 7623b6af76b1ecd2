/*
 * Holds the frame clocks as static state, kept in double and mostly read as float. A frame starts
 * with BeginFrame, then NextFixedStep is called until it returns false; at time 0.05 with a step
 * of 0.02 it grants two steps and leaves 0.01 for later. Scaled time follows the time scale and
 * the delta cap, while the unscaled and realtime clocks ignore both.
 */
#pragma once
#include <cstdint>

namespace engine {

// Frame clock. The player advances it; everything else reads it.
class Time {
public:
    static float time() { return static_cast<float>(s_Time); }
    static double timeAsDouble() { return s_Time; }
    // Inside a fixed step this reports the step length, so the same movement code works in both
    // kinds of update.
    static float deltaTime() { return static_cast<float>(s_InFixedStep ? s_FixedDeltaTime : s_DeltaTime); }
    static float unscaledTime() { return static_cast<float>(s_UnscaledTime); }
    static double unscaledTimeAsDouble() { return s_UnscaledTime; }
    static float unscaledDeltaTime() { return static_cast<float>(s_UnscaledDeltaTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s_Realtime); }
    static double realtimeSinceStartupAsDouble() { return s_Realtime; }
    static float timeScale() { return static_cast<float>(s_TimeScale); }
    static void set_timeScale(float value) { s_TimeScale = value < 0 ? 0 : value; }
    static float fixedDeltaTime() { return static_cast<float>(s_FixedDeltaTime); }
    // The floor keeps the step positive; with a zero step, NextFixedStep would never catch up and
    // its loop would not end.
    static void set_fixedDeltaTime(float value) { s_FixedDeltaTime = value > 0.0001f ? value : 0.0001f; }
    static float fixedTime() { return static_cast<float>(s_FixedTime); }
    static float maximumDeltaTime() { return static_cast<float>(s_MaximumDeltaTime); }
    static void set_maximumDeltaTime(float value) { s_MaximumDeltaTime = value; }
    static std::int64_t frameCount() { return s_FrameCount; }
    static bool inFixedTimeStep() { return s_InFixedStep; }

    // Player only.
    static void BeginFrame(double unscaledDelta);
    static bool NextFixedStep();
    static void EndFixedSteps() { s_InFixedStep = false; }
    static void Reset();

private:
    static inline double s_Time = 0, s_DeltaTime = 0, s_UnscaledTime = 0, s_UnscaledDeltaTime = 0;
    static inline double s_Realtime = 0, s_TimeScale = 1, s_FixedDeltaTime = 0.02, s_FixedTime = 0;
    static inline double s_MaximumDeltaTime = 1.0 / 3.0;
    static inline std::int64_t s_FrameCount = 0;
    static inline bool s_InFixedStep = false;
};

}  // namespace engine
