/*
 * Holds the scene time between 0 and 1, uploads it and then notifies the listeners.
 */
#include "environment/lighting/SceneTime.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/render/Shader.h"

namespace VorelRP {

void SceneTime::set_CurrentTime(float value) {
    if (!std::isfinite(value)) {
        engine::Debug::LogError("SceneTime.CurrentTime: the time is not a finite number; it stays as it was.");
        return;
    }
    value = engine::Mathf::Clamp01(value);
    // 0.005 becomes exactly 0, while 0.01 stays.
    if (value < 0.01f) value = 0;
    if (std::fabs(value - s_CurrentTime) <= std::numeric_limits<float>::epsilon()) return;
    // Stored before the listeners run, because they read the time back.
    s_CurrentTime = value;
    s_Time.x = value;
    engine::render::Shader::SetGlobalVector("g_SceneTime", s_Time);
    s_TimeChanged.InvokeGuarded();
}

void SceneTime::Reset() {
    s_CurrentTime = 0;
    s_Time = {};
}

}  // namespace VorelRP
