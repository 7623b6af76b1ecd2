// The device facts a test sets are what the version request and the performance tier read.
#include <gtest/gtest.h>

#include "engine/device/SystemInfo.h"
#include "startup/version/DeviceInfo.h"
#include "render/performance/PerformanceSuggestion.h"

namespace CV {
namespace {

using engine::device::SystemInfo;
using Performance::PerformanceSuggestion;
using Level = PerformanceSuggestion::PerformanceLevel;

class DeviceFactsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SystemInfo::Reset();
        PerformanceSuggestion::ResetCachedLevel();
        Performance::ArmGPUInfo::Reset();
    }
};

TEST_F(DeviceFactsTest, SetRecordReachesDeviceNameGpuNameAndTier) {
    struct Case {
        const char* vendor;
        int cores, processors, graphicsMemory, systemMemory;
        const char* gpuName;
        Level level;
    };
    const Case cases[] = {
        {"ARM", 12, 8, 2048, 6000, "Mali-G72 MP12", Level::Mid},
        {"Qualcomm", 0, 8, 2048, 5000, "Mali-G72", Level::Mid},
        {"ARM", 4, 3, 4096, 9000, "Mali-G72 MP4", Level::Mid},
        {"Other", 0, 8, 1500, 4500, "Mali-G72", Level::Mid},
        {"Other", 0, 8, 1024, 8000, "Mali-G72", Level::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gpuName);
        SystemInfo info;
        info.deviceName = "Tester's phone";
        info.graphicsDeviceName = "Mali-G72";
        info.graphicsDeviceVendor = c.vendor;
        info.armGpuInfo.shaderCoreCount = c.cores;
        info.processorCount = c.processors;
        info.graphicsMemorySize = c.graphicsMemory;
        info.systemMemorySize = c.systemMemory;
        SystemInfo::Set(info);
        PerformanceSuggestion::ResetCachedLevel();
        Performance::ArmGPUInfo::Reset();
        EXPECT_EQ(DeviceInfo::deviceName(), "Tester's phone");
        EXPECT_EQ(PerformanceSuggestion::GetGPUName(), c.gpuName);
        EXPECT_EQ(PerformanceSuggestion::GetPerformanceLevel(), c.level);
    }
}

TEST_F(DeviceFactsTest, HostRecordDescribesThisMachine) {
    const SystemInfo& host = SystemInfo::Get();
    EXPECT_GE(host.processorCount, 1);
    EXPECT_GT(host.systemMemorySize, 0);
    EXPECT_FALSE(host.engineVersion.empty());
    EXPECT_EQ(host.armGpuInfo.shaderCoreCount, 0) << "no Mali details off an ARM GPU";
}

}  // namespace
}  // namespace CV
