/*
 * Sorts the device into Low, Mid or High and fits the render scale to that tier. The first
 * GetPerformanceLevel call runs Decide, which chooses a rule by GPU vendor, and the result is
 * cached until OverridePerformanceLevel replaces it and notifies listeners. CommonRule, based on
 * processor count and memory, serves other vendors as well as Adreno and Apple names that do not
 * parse. After Initialize, AdaptRenderScale runs before each camera renders and reads the cached
 * tier, so an override shows from the next camera on.
 */
#include "render/performance/PerformanceSuggestion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <regex>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"

namespace CV::Performance {

using Level = PerformanceSuggestion::PerformanceLevel;

// ---- ArmGPUInfo

namespace {
// Empty until the first read and again after Reset, which makes the next accessor fetch the data
// from SystemInfo anew.
std::optional<engine::device::ArmGPUInfo>& ArmInfo() {
    static std::optional<engine::device::ArmGPUInfo> s_Info;
    return s_Info;
}
const engine::device::ArmGPUInfo& Arm() {
    auto& info = ArmInfo();
    if (!info) info = engine::device::SystemInfo::Get().armGpuInfo;
    return *info;
}

// Digits as an int; a run too long for one saturates instead of wrapping.
int ParseSaturating(const std::string& digits) {
    // Expects nothing but digits; an empty string gives 0. The limit is tested after every digit,
    // so value stays far below the range of long long however long the run is.
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

// Pixel sizes without an orientation; AdaptRenderScale decides which side is the width.
struct Target {
    int shortSide, longSide;
};
Target TargetOf(Level level) {
    switch (level) {
        case Level::Low: return {520, 924};
        case Level::Mid: return {720, 1280};
        default: return {1080, 1920};
    }
}
}  // namespace

// The two string accessors return references into the cached value, so they must not be held
// across a Reset.
const std::string& ArmGPUInfo::Name() { return Arm().name; }
const std::string& ArmGPUInfo::Architecture() { return Arm().architecture; }
int ArmGPUInfo::Model() { return Arm().model; }
int ArmGPUInfo::ShaderCoreCount() { return Arm().shaderCoreCount; }
int ArmGPUInfo::L2CacheCount() { return Arm().l2CacheCount; }
int ArmGPUInfo::L2CacheSize() { return Arm().l2CacheSize; }
int ArmGPUInfo::BusSize() { return Arm().busSize; }
int ArmGPUInfo::ExecutionEngineCount() { return Arm().executionEngineCount; }
int ArmGPUInfo::FP32FMACount() { return Arm().fp32FMACount; }
int ArmGPUInfo::FP16FMACount() { return Arm().fp16FMACount; }
int ArmGPUInfo::TexelCount() { return Arm().texelCount; }
int ArmGPUInfo::PixelCount() { return Arm().pixelCount; }
void ArmGPUInfo::Reset() { ArmInfo().reset(); }

// ---- PerformanceSuggestion

engine::ConcurrentEvent<PerformanceSuggestion::PerformanceLevel> PerformanceSuggestion::OnPerformanceLevelChanged;

// Unknown stands for "not decided yet". Every rule returns Low, Mid or High, so Decide runs once
// and its log output appears once. This path raises no event.
Level PerformanceSuggestion::GetPerformanceLevel() {
    if (s_CachedLevel == Level::Unknown) s_CachedLevel = Decide();
    return s_CachedLevel;
}

void PerformanceSuggestion::OverridePerformanceLevel(int level) {
    // Accepts Low (1) to High (3); 0 is ignored, so an override cannot bring back the undecided
    // state.
    if (level < 1 || level > 3) return;
    // Stored before the event is raised, because listeners ask GetPerformanceLevel for the tier.
    // The event fires even when the level is the same as before.
    s_CachedLevel = static_cast<Level>(level);
    OnPerformanceLevelChanged.Invoke(s_CachedLevel);
}

std::string PerformanceSuggestion::GetGPUName() {
    const auto& info = engine::device::SystemInfo::Get();
    // A Mali-G76 with 10 shader cores reads "Mali-G76 MP10"; for other vendors the name is
    // returned as it is.
    if (info.graphicsDeviceVendor == "ARM")
        return engine::Format("{0} MP{1}", info.graphicsDeviceName, ArmGPUInfo::ShaderCoreCount());
    return info.graphicsDeviceName;
}

void PerformanceSuggestion::LogDeviceReport() {
    using engine::Format;
    const auto& i = engine::device::SystemInfo::Get();
    std::string report;
    // Gathers the lines in one string, so the report goes out as a single log entry.
    auto line = [&report](const std::string& text) { report += text + "\n"; };
    line("DeviceModel: " + i.deviceModel);
    line("DeviceName: " + i.deviceName);
    line(Format("DeviceType: {0}", engine::device::DeviceTypeName(i.deviceType)));
    line(Format("GraphicsDeviceId: {0}", i.graphicsDeviceID));
    line("GraphicsDeviceName: " + i.graphicsDeviceName);
    line(Format("GraphicsDeviceType: {0}", engine::device::GraphicsDeviceTypeName(i.graphicsDeviceType)));
    line("GraphicsDeviceVendor: " + i.graphicsDeviceVendor);
    line(Format("GraphicsDeviceVendorID: {0}", i.graphicsDeviceVendorID));
    line("GraphicsDeviceVersion: " + i.graphicsDeviceVersion);
    line(Format("GraphicsMultiThreaded: {0}", i.graphicsMultiThreaded ? "True" : "False"));
    line(Format("GraphicsShaderLevel: {0}", i.graphicsShaderLevel));
    line(Format("GraphicsMemorySize: {0}", i.graphicsMemorySize));
    line(Format("SystemMemorySize: {0}", i.systemMemorySize));
    line(Format("ProcessorCount: {0}", i.processorCount));
    line(Format("ProcessorFrequency: {0}", i.processorFrequency));
    line("ProcessorType: " + i.processorType);
    engine::Debug::Log(report);
}

Level PerformanceSuggestion::Decide() {
    LogDeviceReport();
    const auto& info = engine::device::SystemInfo::Get();
    const std::string& vendor = info.graphicsDeviceVendor;
    const std::string& name = info.graphicsDeviceName;
    // Vendor names are compared exactly, including case; a different spelling ends in CommonRule.
    if (vendor == "Qualcomm") return AdrenoRule(name);
    if (vendor == "ARM") {
        const int cores = ArmGPUInfo::ShaderCoreCount();
        engine::Debug::Log(engine::Format("ShaderCoreCount: {0}", cores));
        return MaliRule(name, cores);
    }
    if (vendor == "Apple") return AppleRule(name);
    if (vendor == "PowerVR") return Level::Low;
    return CommonRule();
}

// Splits the model number into its first digit and the rest: 640 gives a = 6 and b = 40, which is
// High, 618 gives b = 18 and Mid, 610 gives b = 10 and Low.
Level PerformanceSuggestion::AdrenoRule(const std::string& name) {
    static const std::regex kPattern(R"(Adreno \(TM\) (\d)(\d+).*)");
    std::smatch m;
    if (!std::regex_search(name, m, kPattern)) return CommonRule();
    const int a = m[1].str()[0] - '0';
    const int b = ParseSaturating(m[2].str());
    switch (a) {
        case 6: return b > 19 ? Level::High : b >= 11 ? Level::Mid : Level::Low;
        case 5: return b > 30 ? Level::High : b >= 13 ? Level::Mid : Level::Low;
        // This series tops out at Mid, whatever the rest of the number.
        case 4: return b >= 19 ? Level::Mid : Level::Low;
        case 7:
        case 8:
        case 9: return Level::High;
        default: return Level::Low;
    }
}

// Reads the letters, the first digit and the remaining digits, so Mali-G76 gives G, 7 and 6, and
// Mali-G710 gives G, 7 and 10. The core count c decides only for some models. Unlike the Adreno
// and Apple rules, a name that does not match gives High here and not CommonRule.
Level PerformanceSuggestion::MaliRule(const std::string& name, int c) {
    static const std::regex kPattern(R"(Mali-([A-Za-z]+)(\d)(\d+).*)");
    std::smatch m;
    if (!std::regex_search(name, m, kPattern)) return Level::High;
    const std::string f = m[1].str();
    const int a = m[2].str()[0] - '0';
    const int b = ParseSaturating(m[3].str());
    if (f == "G") {
        if (a == 7) {
            if (b == 6) return c >= 10 ? Level::High : Level::Mid;
            // Mali-G72 needs 18 cores for High; 12 cores give Mid and 3 give Low.
            if (b == 2) return c > 17 ? Level::High : c >= 4 ? Level::Mid : Level::Low;
            if (b == 1) return c >= 8 ? Level::Mid : Level::Low;
            // 6, 2 and 1 are handled above, so this leaves 7 and up as High, 3 to 5 as Mid and 0
            // as Low.
            return b > 6 ? Level::High : b > 0 ? Level::Mid : Level::Low;
        }
        if (a == 5) {
            if (b == 7) return c >= 4 ? Level::High : Level::Mid;
            if (b == 2) return c > 5 ? Level::High : c >= 3 ? Level::Mid : Level::Low;
            return b > 7 ? Level::High : b > 1 ? Level::Mid : Level::Low;
        }
        if (a == 3) return b >= 6 ? Level::High : Level::Low;
        // First digits other than 7, 5 and 3 end here: G68 has b = 8 and G610 has b = 10, both
        // High.
        return b > 7 ? Level::High : b > 2 ? Level::Mid : Level::Low;
    }
    if (f == "T") return c >= 11 ? Level::Mid : Level::Low;
    return Level::High;
}

Level PerformanceSuggestion::AppleRule(const std::string& name) {
    static const std::regex kPattern(R"(Apple ([AM])(\d+).*)");
    std::smatch m;
    if (!std::regex_search(name, m, kPattern)) return CommonRule();
    if (m[1].str() == "M") return Level::High;
    // Compared as a number, since as text "9" would sort after "10": A9 is Mid, A10 and later are
    // High.
    return ParseSaturating(m[2].str()) >= 10 ? Level::High : Level::Mid;
}

Level PerformanceSuggestion::CommonRule() {
    const auto& info = engine::device::SystemInfo::Get();
    const int system = info.systemMemorySize;
    const int graphics = info.graphicsMemorySize;
    // Fewer than four processors means Low, however much memory there is.
    if (info.processorCount < 4) return Level::Low;
    if (graphics >= 2048) {
        if (system >= 5001) return Level::High;
        return system > 4000 ? Level::Mid : Level::Low;
    }
    // Below 2048 of graphics memory High is out of reach: 1536 with 6000 of system memory gives
    // Mid, 1024 gives Low.
    if (graphics <= 1024 || system <= 4000) return Level::Low;
    return Level::Mid;
}

void PerformanceSuggestion::Initialize() {
    // Guards against hooking the camera event twice, so repeated calls are harmless.
    if (s_Initialized) return;
    s_Initialized = true;
    engine::render::RenderPipeline::beginCameraRendering().Add(
        engine::Delegate<void(engine::render::ScriptableRenderContext&, engine::render::Camera*)>(&AdaptRenderScale));
}

void PerformanceSuggestion::AdaptRenderScale(engine::render::ScriptableRenderContext&, engine::render::Camera* camera) {
    using namespace engine::render;
    if (!camera || camera->cameraType() != CameraType::Game) return;
    RenderPipelineAsset* asset = RenderPipeline::asset();
    if (!asset) return;
    const int width = camera->pixelWidth(), height = camera->pixelHeight();
    // Both sizes are divisors below.
    if (width <= 0 || height <= 0) return;
    const Target target = TargetOf(GetPerformanceLevel());
    // A square view counts as landscape.
    const bool portrait = camera->aspect() < 1;
    // The larger of the two ratios wins, so neither side falls below its target. For Mid on a 2400
    // by 1080 screen the ratios are 0.533 and 0.667; the scale 0.667 renders about 1600 by 720.
    const float widthTarget = static_cast<float>(portrait ? target.shortSide : target.longSide);
    const float heightTarget = static_cast<float>(portrait ? target.longSide : target.shortSide);
    // Not clamped: a screen smaller than the targets renders above 1.
    asset->set_renderScale(std::max(widthTarget / static_cast<float>(width), heightTarget / static_cast<float>(height)));
}

}  // namespace CV::Performance
