#include "startup/version/PerformanceSuggestion.h"

#include "engine/core/Format.h"
#include "engine/device/SystemInfo.h"

namespace CV::Performance {

engine::ConcurrentEvent<PerformanceSuggestion::PerformanceLevel> PerformanceSuggestion::OnPerformanceLevelChanged;

PerformanceSuggestion::PerformanceLevel PerformanceSuggestion::GetPerformanceLevel() {
    if (s_CachedLevel == PerformanceLevel::Unknown) s_CachedLevel = Decide();
    return s_CachedLevel;
}

void PerformanceSuggestion::OverridePerformanceLevel(int level) {
    if (level < 1 || level > 3) return;
    s_CachedLevel = static_cast<PerformanceLevel>(level);
    OnPerformanceLevelChanged.Invoke(s_CachedLevel);
}

std::string PerformanceSuggestion::GetGPUName() {
    const auto& info = engine::device::SystemInfo::Get();
    if (info.graphicsDeviceVendor == "ARM")
        return engine::Format("{0} MP{1}", info.graphicsDeviceName, info.armGpuInfo.shaderCoreCount);
    return info.graphicsDeviceName;
}

PerformanceSuggestion::PerformanceLevel PerformanceSuggestion::Decide() {
    const auto& info = engine::device::SystemInfo::Get();
    int processors = info.processorCount;
    int system = info.systemMemorySize;
    int graphics = info.graphicsMemorySize;
    if (processors < 4) return PerformanceLevel::Low;
    if (graphics >= 2048) {
        if (system >= 5001) return PerformanceLevel::High;
        return system > 4000 ? PerformanceLevel::Mid : PerformanceLevel::Low;
    }
    if (graphics <= 1024 || system <= 4000) return PerformanceLevel::Low;
    return PerformanceLevel::Mid;
}

}  // namespace CV::Performance
