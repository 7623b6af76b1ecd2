/*
 * Fills the process-wide slots for the service SDKs, the game activity and the credential store
 * with recording objects, and empties them again. Code that uses a service fetches it from its
 * slot, so installing has to come before the first use, and after removal the slots hold null.
 */
#include "net/services/ServiceStandIns.h"

#include "engine/core/Application.h"
#include "engine/device/CredentialStore.h"
#include "engine/device/GameActivity.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/CrashReportSdk.h"
#include "engine/sdk/FirebaseSdk.h"
#include "engine/sdk/SupportChatSdk.h"
#include "framework/utility/PlatformUtility.h"

namespace CV {

void InstallServiceStandIns() {
    engine::sdk::CrashReportSdk::SetInstance(std::make_shared<engine::sdk::RecordingCrashReportSdk>());
    auto analytics = std::make_shared<engine::sdk::RecordingAnalyticsSdk>();
    // Set before the object goes into its slot, so whoever fetches the SDK finds the device id
    // already in place.
    analytics->deviceId = SystemIdentifier::deviceUniqueIdentifier();
    engine::sdk::AnalyticsSdk::SetInstance(analytics);
    // Dependencies available and a fresh random token.
    engine::sdk::FirebaseSdk::SetInstance(std::make_shared<engine::sdk::RecordingFirebaseSdk>());
    engine::sdk::AttributionSdk::SetInstance(std::make_shared<engine::sdk::RecordingAttributionSdk>());
    engine::sdk::SupportChatSdk::SetInstance(std::make_shared<engine::sdk::RecordingSupportChatSdk>());
    // Permission granted when asked; Google and Facebook sign-ins cancelled.
    auto activity = std::make_shared<engine::device::RecordingGameActivity>();
    activity->permissionAnswer = engine::device::RecordingGameActivity::PermissionAnswer::Granted;
    activity->logInAnswer = engine::device::RecordingGameActivity::LogInAnswer::Cancel;
    engine::device::GameActivity::SetCurrent(activity);
    // Beside the preference store, outside the persistent folder that an overlay install may wipe.
    engine::device::CredentialStore::SetCurrent(
        std::make_shared<engine::device::FileCredentialStore>(engine::Application::prefsPath().parent_path()));
}

// Clears each slot that InstallServiceStandIns fills, so a slot added there needs its line here
// too. This drops only the slot's own reference: an object that someone else still shares lives on
// until they let go.
void RemoveServiceStandIns() {
    engine::sdk::CrashReportSdk::SetInstance(nullptr);
    engine::sdk::AnalyticsSdk::SetInstance(nullptr);
    engine::sdk::FirebaseSdk::SetInstance(nullptr);
    engine::sdk::AttributionSdk::SetInstance(nullptr);
    engine::sdk::SupportChatSdk::SetInstance(nullptr);
    engine::device::GameActivity::SetCurrent(nullptr);
    engine::device::CredentialStore::SetCurrent(nullptr);
}

}  // namespace CV
