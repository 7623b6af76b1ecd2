/*
 * Advances the clocks once per frame, then hands out fixed steps until they catch up with scaled
 * time.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::max(0.0, unscaledDelta);
    s_Realtime += unscaledDelta;
    s_UnscaledDeltaTime = unscaledDelta;
    s_UnscaledTime += unscaledDelta;
    // The cap applies before the scale: 0.5 s at scale 2 gives 1/3 * 2, about 0.667.
    s_DeltaTime = std::min(unscaledDelta, s_MaximumDeltaTime) * s_TimeScale;
    s_Time += s_DeltaTime;
    ++s_FrameCount;
}

bool Time::NextFixedStep() {
    // The tolerance keeps rounding from delaying a due step.
    if (s_FixedTime + s_FixedDeltaTime > s_Time + 1e-9) {
        s_InFixedStep = false;
        return false;
    }
    s_FixedTime += s_FixedDeltaTime;
    s_InFixedStep = true;
    return true;
}

void Time::Reset() {
    s_Time = s_DeltaTime = s_UnscaledTime = s_UnscaledDeltaTime = s_Realtime = s_FixedTime = 0;
    s_TimeScale = 1;
    s_FixedDeltaTime = 0.02;
    s_MaximumDeltaTime = 1.0 / 3.0;
    s_FrameCount = 0;
    s_InFixedStep = false;
}

}  // namespace engine
