// The device tier's vendor rules and the render scale it gives game cameras.
#include <gtest/gtest.h>

#include "engine/device/SystemInfo.h"
#include "render/WorldRenderSupport.h"
#include "render/performance/PerformanceSuggestion.h"

namespace world_render_test {
namespace {

using CV::Performance::ArmGPUInfo;
using CV::Performance::PerformanceSuggestion;
using Level = PerformanceSuggestion::PerformanceLevel;
using engine::device::SystemInfo;

// Installs a described device as the current one. The defaults of 8 processors, 2048 graphics
// memory and 8000 system memory reach High under the common rule, so a test names just the values
// it wants to differ.
void SetGpu(const std::string& vendor, const std::string& name, int cores = 0, int processors = 8, int graphics = 2048,
            int system = 8000) {
    SystemInfo info;
    info.graphicsDeviceVendor = vendor;
    info.graphicsDeviceName = name;
    info.armGpuInfo.shaderCoreCount = cores;
    info.processorCount = processors;
    info.graphicsMemorySize = graphics;
    info.systemMemorySize = system;
    SystemInfo::Set(info);
    // Both classes keep static state between calls. Without these resets a table loop could go on
    // getting the answer worked out for the previous device.
    ArmGPUInfo::Reset();
    PerformanceSuggestion::ResetCachedLevel();
}

// Needs no scene, so it uses the plain gtest fixture. Each test leaves a made-up device in static
// state, and TearDown removes it so that later tests don't inherit it.
class PerformanceTierTest : public ::testing::Test {
protected:
    void TearDown() override {
        SystemInfo::Reset();
        ArmGPUInfo::Reset();
        PerformanceSuggestion::ResetCachedLevel();
    }
};

// Each row pairs a vendor, a GPU name and a core count with the expected tier. For some Mali names
// the core count decides: a G76 is High with 10 cores and Mid with 4. The two Adreno names with
// overlong numbers still sort differently, Low and High, so the leading digit must keep its effect
// when the number is too large to hold.
TEST_F(PerformanceTierTest, VendorRulesSortDevices) {
    struct Case {
        const char* vendor;
        const char* name;
        int cores;
        Level level;
    };
    const Case cases[] = {
        {"Qualcomm", "Adreno (TM) 640", 0, Level::High},
        {"Qualcomm", "Adreno (TM) 618", 0, Level::Mid},
        {"Qualcomm", "Adreno (TM) 610", 0, Level::Low},
        {"Qualcomm", "Adreno (TM) 506", 0, Level::Low},
        {"Qualcomm", "Adreno (TM) 730", 0, Level::High},
        {"Qualcomm", "Adreno (TM) 420", 0, Level::Mid},
        {"Qualcomm", "Adreno (TM) 399999999999999999999", 0, Level::Low},  // digits saturate
        {"Qualcomm", "Adreno (TM) 699999999999999999999", 0, Level::High},
        {"Qualcomm", "Snapdragon GPU", 0, Level::High},  // common rule: 8 cores, 2048, 8000
        {"ARM", "Mali-G76", 10, Level::High},
        {"ARM", "Mali-G76", 4, Level::Mid},
        {"ARM", "Mali-G72", 18, Level::High},
        {"ARM", "Mali-G72", 12, Level::Mid},
        {"ARM", "Mali-G72", 2, Level::Low},
        {"ARM", "Mali-G52", 2, Level::Low},
        {"ARM", "Mali-G57", 3, Level::Mid},
        {"ARM", "Mali-G610", 6, Level::High},
        {"ARM", "Mali-G51", 4, Level::Low},
        {"ARM", "Mali-T880", 12, Level::Mid},
        {"ARM", "Mali-400", 2, Level::High},
        {"Apple", "Apple A12 GPU", 0, Level::High},
        {"Apple", "Apple A9 GPU", 0, Level::Mid},
        {"Apple", "Apple M1", 0, Level::High},
        {"PowerVR", "PowerVR Rogue GE8320", 0, Level::Low},
    };
    for (const Case& c : cases) {
        // The trace includes the core count because names such as Mali-G76 appear in several rows.
        SCOPED_TRACE(std::string(c.name) + " cores " + std::to_string(c.cores));
        SetGpu(c.vendor, c.name, c.cores);
        EXPECT_EQ(PerformanceSuggestion::GetPerformanceLevel(), c.level);
    }
}

// The vendor has no rule of its own here, so the common rule decides. High needs system memory
// above 5000: 5000 gives Mid and 5001 gives High. A single low value is enough for Low, as with 3
// processors beside 16000 of memory, or 1024 of graphics memory beside 8 processors.
TEST_F(PerformanceTierTest, CommonRuleByProcessorsAndMemory) {
    struct Case {
        int processors, graphics, system;
        Level level;
    };
    const Case cases[] = {
        {8, 2048, 5000, Level::Mid}, {8, 2048, 5001, Level::High}, {8, 2048, 4000, Level::Low},
        {3, 8192, 16000, Level::Low}, {8, 1024, 8000, Level::Low},  {8, 1500, 4500, Level::Mid},
    };
    for (const Case& c : cases) {
        SetGpu("NVIDIA", "GeForce", 0, c.processors, c.graphics, c.system);
        EXPECT_EQ(PerformanceSuggestion::GetPerformanceLevel(), c.level) << c.processors << " " << c.graphics << " " << c.system;
    }
}

TEST_F(PerformanceTierTest, GpuNameAddsMaliCoresAndTheReportIsLogged) {
    testing_support::LogCapture log;
    SetGpu("ARM", "Mali-G76", 10);
    EXPECT_EQ(PerformanceSuggestion::GetGPUName(), "Mali-G76 MP10");
    // The result is dropped on purpose. SetGpu cleared the cached level, so this call has to work
    // it out again, and doing so writes the report that the capture reads.
    PerformanceSuggestion::GetPerformanceLevel();
    EXPECT_TRUE(log.Contains("GraphicsDeviceVendor: ARM\n"));
    EXPECT_TRUE(log.Contains("ShaderCoreCount: 10"));
    SetGpu("Qualcomm", "Adreno (TM) 640");
    EXPECT_EQ(PerformanceSuggestion::GetGPUName(), "Adreno (TM) 640");
}

// The first two calls both count, although the second repeats the current level. Values 0 and 4
// are refused: they raise nothing and leave the level at Mid, giving a total of 2.
TEST_F(PerformanceTierTest, OverrideRaisesForEveryTakenLevelOnly) {
    SetGpu("PowerVR", "PowerVR");
    int raised = 0;
    // The handler needs a name because Remove takes the same object that Add was given. It
    // captures a local by reference, so it must be removed before the test returns.
    engine::ConcurrentEvent<Level>::Handler counter([&raised](Level) { ++raised; });
    PerformanceSuggestion::OnPerformanceLevelChanged.Add(counter);
    PerformanceSuggestion::OverridePerformanceLevel(2);
    PerformanceSuggestion::OverridePerformanceLevel(2);
    PerformanceSuggestion::OverridePerformanceLevel(0);
    PerformanceSuggestion::OverridePerformanceLevel(4);
    PerformanceSuggestion::OnPerformanceLevelChanged.Remove(counter);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(PerformanceSuggestion::GetPerformanceLevel(), Level::Mid);
}

// The pipeline asset's render scale outlives a test, so the destructor puts it back to 1 and drops
// the overridden level.
class RenderScaleTest : public WorldFixture {
protected:
    ~RenderScaleTest() override {
        RenderPipeline::asset()->set_renderScale(1);
        PerformanceSuggestion::ResetCachedLevel();
    }
    // Runs the adaptation once by hand for the fixture's camera and returns the resulting scale.
    // The scale is set to 1 beforehand, so a skipped camera reads as 1 and not as the previous
    // call's value.
    float ScaleAt(int level, int width, int height, CameraType type = CameraType::Game) {
        Screen::SetResolution(width, height);
        PerformanceSuggestion::OverridePerformanceLevel(level);
        RenderPipeline::asset()->set_renderScale(1);
        camera->set_cameraType(type);
        ScriptableRenderContext context;
        PerformanceSuggestion::AdaptRenderScale(context, camera);
        return RenderPipeline::asset()->renderScale();
    }
};

// The expected figures fit a target per tier divided by the screen's shorter side: 720 / 1080 =
// 0.6667 for tier 2 in both orientations, 520 / 1080 for tier 1, and 1080 / 540 = 2 for tier 3 on
// the small screen.
TEST_F(RenderScaleTest, TierTargetsOverPixelSizeUnclamped) {
    EXPECT_NEAR(ScaleAt(2, 2400, 1080), 0.6667f, 1e-4f);
    EXPECT_NEAR(ScaleAt(2, 1080, 2400), 0.6667f, 1e-4f);
    EXPECT_NEAR(ScaleAt(3, 1080, 1920), 1.0f, 1e-6f);
    EXPECT_NEAR(ScaleAt(1, 1080, 1920), 520.0f / 1080, 1e-5f);
    EXPECT_NEAR(ScaleAt(3, 540, 960), 2.0f, 1e-6f) << "a small screen renders above 1";
    EXPECT_EQ(ScaleAt(1, 2400, 1080, CameraType::SceneView), 1.0f) << "only game cameras";
    // This comes last because the empty rect stays on the camera and would make later calls skip
    // it too.
    camera->set_rect(Rect(0, 0, 0, 0));
    EXPECT_EQ(ScaleAt(1, 2400, 1080), 1.0f) << "a camera of zero pixel size is skipped";
}

// The adaptation is not called directly here: the scale has to change while Step() renders the
// camera. The second Initialize() checks that a repeated call still leaves the right scale of 720
// / 1080.
TEST_F(RenderScaleTest, InitializedAdaptationRunsAtEachCamera) {
    PerformanceSuggestion::Initialize();
    PerformanceSuggestion::Initialize();
    Screen::SetResolution(2400, 1080);
    PerformanceSuggestion::OverridePerformanceLevel(2);
    RenderPipeline::EnsureInstalled();
    Step();
    EXPECT_NEAR(RenderPipeline::asset()->renderScale(), 0.6667f, 1e-4f);
}

}  // namespace
}  // namespace world_render_test
