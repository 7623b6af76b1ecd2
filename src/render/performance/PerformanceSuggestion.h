#pragma once
// The device's performance tier: decided once from the GPU's vendor and model name (for Mali
// GPUs also their shader-core count), falling back to processor count and memory sizes, or set
// by the version service's suggestion. The tier also picks the resolution game cameras render
// at.
#include <string>

#include "engine/core/Event.h"

namespace engine::render {
class Camera;
class ScriptableRenderContext;
}  // namespace engine::render

namespace CV::Performance {

// The Mali details of an ARM GPU, read once on first use from the device facts (which stand in
// for the Java side's "com.brontavel.zel.ArmGPUInfo.getInfo").
class ArmGPUInfo {
public:
    static const std::string& Name();
    static const std::string& Architecture();
    static int Model();
    static int ShaderCoreCount();
    static int L2CacheCount();
    static int L2CacheSize();
    static int BusSize();
    static int ExecutionEngineCount();
    static int FP32FMACount();
    static int FP16FMACount();
    static int TexelCount();
    static int PixelCount();
    // Forgets what was read (tests, a new device).
    static void Reset();
};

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

    // Subscribes the render-scale adaptation to every camera's begin-rendering (once).
    static void Initialize();
    // The adaptation itself: a game camera sets the pipeline's render scale from the tier's
    // target size. A camera of zero pixel size is skipped.
    static void AdaptRenderScale(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);

    // The rules, for a vendor and device name (the Mali rule also takes the core count).
    static PerformanceLevel AdrenoRule(const std::string& name);
    static PerformanceLevel MaliRule(const std::string& name, int shaderCoreCount);
    static PerformanceLevel AppleRule(const std::string& name);
    static PerformanceLevel CommonRule();

    // Forgets the decided tier (tests, a new device).
    static void ResetCachedLevel() { s_CachedLevel = PerformanceLevel::Unknown; }

private:
    static PerformanceLevel Decide();
    static void LogDeviceReport();
    static inline PerformanceLevel s_CachedLevel = PerformanceLevel::Unknown;
    static inline bool s_Initialized = false;
};

// The scripts' face of the tier (level, override, GPU name and the change event).
void RegisterPerformanceLua();

}  // namespace CV::Performance
