/*
 * Starts the attribution SDK with the developer key from the serialized settings and ties it to
 * the analytics identity. The startup object reads the key and copies it into the system, whose
 * OnStart does all the SDK work in one pass.
 */
#include "net/services/appsflyer/AppsFlyerSystem.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "framework/GameManager.h"

namespace Quorv::AppsFlyerSDK {

void AppsFlyerSystem::OnStart() {
    auto sdk = engine::sdk::AttributionSdk::Instance();
    // Without an SDK the whole start is skipped, and nothing here tries again later.
    if (!sdk) return;
    auto* manager = CV::GameManager::Instance();
    sdk->SetIsDebug(manager && manager->debug());
    // Ties the install to the analytics identity, which the analytics system set up earlier.
    auto analytics = engine::sdk::AnalyticsSdk::Instance();
    // Falls back to an empty id when there is no analytics SDK; the start still goes ahead with
    // it.
    std::string distinctId = analytics ? analytics->GetDistinctId() : std::string();
    // The identity is set before StartSDK, so it is already in place when the SDK begins to
    // report.
    sdk->SetAdditionalData({{"ta_distinct_id", distinctId}});
    sdk->SetCustomerUserId(distinctId);
    sdk->InitSDK(m_DevKey, engine::Application::identifier());
    sdk->StartSDK();
}

void AppsFlyerStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    engine::serialized::Read(data, "m_DevKey", m_DevKey);
}

CV::SystemBase* AppsFlyerStartup::CreateSystem(CV::GameManager&) {
    auto* system = CV::SystemBase::Create<AppsFlyerSystem>();
    system->m_DevKey = m_DevKey;
    return system;
}

}  // namespace Quorv::AppsFlyerSDK
