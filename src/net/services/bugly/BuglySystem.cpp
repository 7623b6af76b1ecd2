/*
 * Connects the crash report SDK to the game and supplies the device details that go with a report.
 * OnStart copies those details into an immutable snapshot and installs a handler that turns it
 * into a key-value map when the SDK asks. The remaining calls forward user, scene and key-value
 * data to the SDK, and do nothing when there is none.
 */
#include "net/services/bugly/BuglySystem.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/device/SystemInfo.h"
#include "engine/sdk/CrashReportSdk.h"
#include "framework/utility/PlatformUtility.h"

namespace CV::Bugly {

namespace {
// What a capture may read from any thread: copied on the main thread at start.
struct ExtrasSnapshot {
    // Width and height as text, for example "1920x1080".
    std::string screen;
    std::string deviceUId;
    engine::device::SystemInfo facts;
};

// Works from its argument alone and asks the engine for no live screen or device state, which lets
// the handler call it off the main thread. Numeric facts are written as decimal text, so a memory
// size of 8192 becomes "8192".
std::map<std::string, std::string> BuildExtras(const ExtrasSnapshot& s) {
    return {
        {"ScreenSolution", s.screen},
        {"deviceModel", s.facts.deviceModel},
        {"deviceName", s.facts.deviceName},
        {"deviceType", engine::device::DeviceTypeName(s.facts.deviceType)},
        {"deviceUId", s.deviceUId},
        {"gDId", std::to_string(s.facts.graphicsDeviceID)},
        {"gDName", s.facts.graphicsDeviceName},
        {"gDVdr", s.facts.graphicsDeviceVendor},
        {"gDVer", s.facts.graphicsDeviceVersion},
        {"gDVdrID", std::to_string(s.facts.graphicsDeviceVendorID)},
        {"systemMemorySize", std::to_string(s.facts.systemMemorySize)},
        {"graphicsMemorySize", std::to_string(s.facts.graphicsMemorySize)},
        {"engineVersion", s.facts.engineVersion},
    };
}

// Reads live screen and device state, so it belongs on the main thread.
ExtrasSnapshot TakeSnapshot() {
    return {engine::Format("{0}x{1}", engine::Screen::width(), engine::Screen::height()),
            SystemIdentifier::deviceUniqueIdentifier(), engine::device::SystemInfo::Get()};
}
}  // namespace

// Takes a new snapshot on each call, unlike the crash handler. If the game starts at 1920x1080 and
// is resized to 1280x720, this gives the new size while the handler still gives the old one.
BuglySystem::Extras BuglySystem::ReadExtras() { return BuildExtras(TakeSnapshot()); }

void BuglySystem::OnStart() {
    // Set before the SDK check, so the facade has a system even where there is no SDK; the methods
    // below cope with that.
    BuglyManager::set_buglySystem(this);
    auto sdk = engine::sdk::CrashReportSdk::Instance();
    if (!sdk) return;
    sdk->EnableExceptionHandler();
    // The device id stands in as the user id until SetUserId passes another.
    sdk->SetUserId(SystemIdentifier::deviceUniqueIdentifier());
    // Shared and const: copies of the handler use the same snapshot, and threads can read it
    // together without a lock.
    auto snapshot = std::make_shared<const ExtrasSnapshot>(TakeSnapshot());
    // The SDK keeps the handler past this system: it owns its snapshot and a weak SDK.
    std::weak_ptr<engine::sdk::CrashReportSdk> weakSdk = sdk;
    sdk->SetLogCallbackExtrasHandler([snapshot, weakSdk] {
        // If the SDK is gone the log line is skipped, but the extras are still returned.
        if (auto owner = weakSdk.lock()) owner->PrintLog(engine::sdk::CrashLogSeverity::Log, "extra data");
        return BuildExtras(*snapshot);
    });
}

void BuglySystem::OnDestroyed() { BuglyManager::Release(this); }

bool BuglySystem::isInitialized() const {
    // Asks the SDK each time and keeps no flag of its own; false when there is no SDK.
    auto sdk = engine::sdk::CrashReportSdk::Instance();
    return sdk && sdk->IsInitialized();
}

void BuglySystem::SetUserId(const std::string& userId) {
    if (auto sdk = engine::sdk::CrashReportSdk::Instance()) sdk->SetUserId(userId);
}

void BuglySystem::SetScene(int sceneId) {
    if (auto sdk = engine::sdk::CrashReportSdk::Instance()) sdk->SetScene(sceneId);
}

void BuglySystem::SetUserData(const std::string& key, const std::string& value) {
    if (auto sdk = engine::sdk::CrashReportSdk::Instance()) sdk->AddSceneData(key, value);
}

void BuglyStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_AndroidAppId", m_AndroidAppId);
    Read(data, "m_iOSAppId", m_iOSAppId);
}

SystemBase* BuglyStartup::CreateSystem(GameManager&) {
    auto* system = SystemBase::Create<BuglySystem>();
    system->m_AndroidAppId = m_AndroidAppId;
    system->m_iOSAppId = m_iOSAppId;
    return system;
}

}  // namespace CV::Bugly
