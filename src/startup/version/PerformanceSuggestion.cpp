#include "startup/version/PerformanceSuggestion.h"

#include <unistd.h>

#include <thread>

#include "engine/core/Format.h"

namespace CV::Performance {

engine::ConcurrentEvent<PerformanceSuggestion::PerformanceLevel> PerformanceSuggestion::OnPerformanceLevelChanged;

namespace {

int SystemMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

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
    if (s_Facts.graphicsDeviceVendor == "ARM")
        return engine::Format("{0} MP{1}", s_Facts.graphicsDeviceName, s_Facts.shaderCoreCount);
    return s_Facts.graphicsDeviceName;
}

PerformanceSuggestion::PerformanceLevel PerformanceSuggestion::Decide() {
    int processors = s_Facts.processorCount >= 0 ? s_Facts.processorCount : static_cast<int>(std::thread::hardware_concurrency());
    int system = s_Facts.systemMemorySize >= 0 ? s_Facts.systemMemorySize : SystemMemoryMegabytes();
    int graphics = s_Facts.graphicsMemorySize;
    if (processors < 4) return PerformanceLevel::Low;
    if (graphics >= 2048) {
        if (system >= 5001) return PerformanceLevel::High;
        return system > 4000 ? PerformanceLevel::Mid : PerformanceLevel::Low;
    }
    if (graphics <= 1024 || system <= 4000) return PerformanceLevel::Low;
    return PerformanceLevel::Mid;
}

}  // namespace CV::Performance
