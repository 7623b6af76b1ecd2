#pragma once
// The device's performance tier: decided once from the device facts, or set by the version
// service's suggestion. The per-vendor GPU rules are not here yet: until they are, every
// device is sorted by its processor count and memory sizes.
#include <string>

#include "engine/core/Event.h"

namespace CV::Performance {

class PerformanceSuggestion {
public:
    enum class PerformanceLevel : int { Unknown = 0, Low = 1, Mid = 2, High = 3 };

    // Never Unknown: decided on the first call and kept.
    static PerformanceLevel GetPerformanceLevel();
    // 1 to 3 become the tier and raise OnPerformanceLevelChanged (also when unchanged); any
    // other value is ignored.
    static void OverridePerformanceLevel(int level);
    // The graphics device's name; for vendor "ARM" followed by " MP" and the shader-core count.
    static std::string GetGPUName();
    static engine::ConcurrentEvent<PerformanceLevel> OnPerformanceLevelChanged;

    // Forgets the decided tier (tests, a new device).
    static void ResetCachedLevel() { s_CachedLevel = PerformanceLevel::Unknown; }

private:
    static PerformanceLevel Decide();
    static inline PerformanceLevel s_CachedLevel = PerformanceLevel::Unknown;
};

}  // namespace CV::Performance
