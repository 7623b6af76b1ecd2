#include <gtest/gtest.h>

#include "engine/sdk/CrashReportSdk.h"
#include "net/services/bugly/BuglySystem.h"
#include "engine/device/SystemInfo.h"
#include "framework/utility/PlatformUtility.h"
#include "support/TestPlayer.h"

namespace {

using CV::Bugly::BuglyManager;
using CV::Bugly::BuglySystem;

struct BuglyTest : ::testing::Test {
    testing_support::TestPlayer player;
    std::shared_ptr<engine::sdk::RecordingCrashReportSdk> sdk = std::make_shared<engine::sdk::RecordingCrashReportSdk>();
    BuglyTest() { engine::sdk::CrashReportSdk::SetInstance(sdk); }
    ~BuglyTest() override {
        BuglyManager::set_buglySystem(nullptr);
        engine::sdk::CrashReportSdk::SetInstance(nullptr);
    }
    static BuglySystem* Start() {
        auto* system = CV::SystemBase::Create<BuglySystem>();
        system->OnStart();
        return system;
    }
};

// Each step sets the facade and says what the facade holds and which systems are disposed.
TEST_F(BuglyTest, FacadeSwitchesStoreFirstAndDisposeOnce) {
    auto* a = CV::SystemBase::Create<BuglySystem>();
    auto* b = CV::SystemBase::Create<BuglySystem>();
    struct Step {
        const char* what;
        BuglySystem* set;  // nullptr: dispose `a` instead of setting
        BuglySystem* expected;
        bool aDisposed, bDisposed;
    };
    const Step steps[] = {
        {"none -> A", a, a, false, false},
        {"A -> A", a, a, false, false},
        {"A -> B", b, b, true, false},
        {"dispose A after B", nullptr, b, true, false},
    };
    for (const auto& step : steps) {
        if (step.set) BuglyManager::set_buglySystem(step.set);
        else a->Dispose();
        EXPECT_EQ(BuglyManager::buglySystem(), step.expected) << step.what;
        EXPECT_EQ(a->disposed(), step.aDisposed) << step.what;
        EXPECT_EQ(b->disposed(), step.bDisposed) << step.what;
    }
    b->Dispose();
    EXPECT_EQ(BuglyManager::buglySystem(), nullptr);
}

TEST_F(BuglyTest, StartRegistersThenSetsUpTheSdkInOrder) {
    EXPECT_FALSE(BuglyManager::IsInitialized());
    BuglyManager::SetUserData("k", "v");  // no system: nothing reaches the SDK
    EXPECT_TRUE(sdk->record.Calls().empty());

    auto* system = Start();
    EXPECT_EQ(BuglyManager::buglySystem(), system);
    auto calls = sdk->record.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "EnableExceptionHandler");
    EXPECT_EQ(calls[1], (engine::sdk::SdkCall{"SetUserId", {CV::SystemIdentifier::deviceUniqueIdentifier()}}));
    EXPECT_EQ(calls[2].name, "SetLogCallbackExtrasHandler");

    EXPECT_TRUE(BuglyManager::IsInitialized());
    sdk->initialized = false;
    EXPECT_FALSE(BuglyManager::IsInitialized());
    sdk->record.Clear();
    BuglyManager::SetScene(7);
    BuglyManager::SetUserData(BuglyManager::RESOURCE_VERSION, "1.2.3");
    EXPECT_EQ(sdk->record.Calls(), (std::vector<engine::sdk::SdkCall>{{"SetScene", {"7"}},
                                                                      {"AddSceneData", {"resversion", "1.2.3"}}}));
    system->Dispose();
    EXPECT_EQ(BuglyManager::buglySystem(), nullptr);
    sdk->record.Clear();
    BuglyManager::SetUserId("late");
    EXPECT_TRUE(sdk->record.Calls().empty());
}

TEST_F(BuglyTest, ExtrasAreBuiltOnTheCaptureThreadFromStartFacts) {
    engine::Screen::SetResolution(720, 1280);
    engine::device::SystemInfo info;
    info.deviceModel = "Pixel";
    info.deviceName = "phone";
    info.deviceType = engine::device::DeviceType::Handheld;
    info.graphicsDeviceID = 5;
    info.graphicsDeviceName = "Adreno";
    info.graphicsDeviceVendor = "Qualcomm";
    info.graphicsDeviceVersion = "OpenGL ES 3.2";
    info.graphicsDeviceVendorID = 81;
    info.systemMemorySize = 3800;
    info.graphicsMemorySize = 1024;
    info.engineVersion = "6000.0.1";
    engine::device::SystemInfo::Set(info);
    auto* system = Start();
    engine::Screen::SetResolution(1080, 1920);  // later changes on the main thread are not read
    engine::device::SystemInfo::Set({});
    sdk->record.Clear();
    auto extras = sdk->Capture();
    EXPECT_EQ(sdk->record.Calls(), (std::vector<engine::sdk::SdkCall>{{"PrintLog", {"0", "extra data"}}}));
    const std::map<std::string, std::string> expected = {
        {"ScreenSolution", "720x1280"}, {"deviceModel", "Pixel"}, {"deviceName", "phone"},
        {"deviceType", "Handheld"}, {"deviceUId", CV::SystemIdentifier::deviceUniqueIdentifier()},
        {"gDId", "5"}, {"gDName", "Adreno"}, {"gDVdr", "Qualcomm"}, {"gDVer", "OpenGL ES 3.2"}, {"gDVdrID", "81"},
        {"systemMemorySize", "3800"}, {"graphicsMemorySize", "1024"}, {"engineVersion", "6000.0.1"}};
    EXPECT_EQ(extras, expected);
    system->Dispose();
    engine::device::SystemInfo::Reset();
}

}  // namespace
