#pragma once
// The scene time, 0 for day and 1 for night: drives the fog, the night environment colour and
// the character lighting. The scripts set it by reflection; nothing in the client does.
#include "engine/core/Event.h"
#include "engine/core/math/Math.h"

namespace VorelRP {

class SceneTime {
public:
    static float CurrentTime() { return s_CurrentTime; }
    // Clamped to 0..1, below 0.01 taken as 0; a value not finite is refused (logged). An
    // accepted change writes "g_SceneTime" and raises TimeChanged.
    static void set_CurrentTime(float value);
    static const engine::Vector4& time() { return s_Time; }
    static engine::Event<>& TimeChanged() { return s_TimeChanged; }

    // Back to time 0 (a new run of the application, in tests); handlers stay.
    static void Reset();

private:
    static inline float s_CurrentTime = 0;
    static inline engine::Vector4 s_Time{};
    static inline engine::Event<> s_TimeChanged;
};

}  // namespace VorelRP
