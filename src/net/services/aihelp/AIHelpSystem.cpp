/*
 * Connects the support chat SDK to the game. The startup object copies its settings into a system,
 * which sets up the SDK and hands unread-message counts to one registered callback. SDK callbacks
 * write into a small shared state under a lock, and OnUpdate takes the count from there and runs
 * the callback. Initialize is a separate step from OnStart, and counts begin to flow once the SDK
 * reports that it is ready. OnDestroyed closes the shared state, so later SDK callbacks return
 * early.
 */
#include "net/services/aihelp/AIHelpSystem.h"

#include <mutex>

#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/sdk/SupportChatSdk.h"
#include "framework/GameManager.h"
#include "startup/loading/GameLoginPanel.h"

namespace Quorv::AIHelp {

struct AIHelpSystem::Shared {
    // Atomic because isInitialized reads it without taking the lock.
    std::atomic<bool> initialized{false};
    // The count and its pending mark move as one unit.
    std::mutex lock;
    // Set under the lock in OnDestroyed; both SDK callbacks test it before they go on.
    bool closed = false;
    bool messagePending = false;
    int messageCount = 0;
};

AIHelpSystem::AIHelpSystem() : m_Shared(std::make_shared<Shared>()) {}

void AIHelpSystem::OnStart() {
    AIHelpManager::set_aiHelpSystem(this);
    // The login panel opens the chat only once the facade reports it initialised.
    CV::GameLoginPanel::SetSupportChatOpener([](const std::string& entranceId) {
        // Captures nothing from the system, so the opener does not depend on this object's
        // lifetime. The SDK is looked up again at each call.
        if (auto sdk = engine::sdk::SupportChatSdk::Instance()) sdk->ShowConversation(entranceId);
    });
    // With no app id, as on a platform that has none, the SDK's logging setting is left untouched.
    if (m_AppId.empty()) return;
    auto* manager = CV::GameManager::Instance();
    bool debug = manager && manager->debug();
    if (auto sdk = engine::sdk::SupportChatSdk::Instance()) sdk->EnableLogging(debug && m_EnableLog);
}

void AIHelpSystem::Initialize() {
    auto sdk = engine::sdk::SupportChatSdk::Instance();
    if (!sdk) return;
    std::weak_ptr<Shared> weakShared = m_Shared;
    std::weak_ptr<engine::sdk::SupportChatSdk> weakSdk = sdk;
    // Registered before Init, so an initialisation that finishes quickly still finds its handler.
    // The SDK is captured weakly because a strong pointer held in its own callback would keep it
    // alive.
    sdk->SetOnInitializedCallback([weakShared, weakSdk] {
        auto shared = weakShared.lock();
        if (!shared) return;
        {
            // The lock is released before polling starts: the count handler takes the same
            // non-recursive mutex and would deadlock if it were called at once.
            std::lock_guard lock(shared->lock);
            if (shared->closed) return;
        }
        shared->initialized.store(true);
        auto owner = weakSdk.lock();
        if (!owner) return;
        owner->StartUnreadMessageCountPolling([weakShared](int count) {
            auto state = weakShared.lock();
            if (!state) return;
            std::lock_guard lock(state->lock);
            if (state->closed) return;
            // A newer count overwrites one not yet taken. If 3 and then 5 arrive between two
            // updates, the callback runs once, with 5.
            state->messageCount = count;
            state->messagePending = true;
        });
    });
    const auto& locale = engine::localization::LocalizationSettings::SelectedLocale();
    sdk->Init(m_AppKey, m_AppDomain, m_AppId, locale.Identifier().Code());
}

bool AIHelpSystem::isInitialized() const { return m_Shared->initialized.load(); }

void AIHelpSystem::StartUnreadMessageCountPolling(CountCallback callback) { m_MessageCallback = std::move(callback); }

void AIHelpSystem::OnUpdate() {
    // Returns before the pending mark is touched, so a count that came before the callback was set
    // is delivered on the first update after it.
    if (!m_MessageCallback) return;
    int count = 0;
    {
        std::lock_guard lock(m_Shared->lock);
        if (!m_Shared->messagePending) return;
        m_Shared->messagePending = false;
        count = m_Shared->messageCount;
    }
    // Held by value: the callback may replace itself.
    auto callback = m_MessageCallback;
    callback(count);
}

void AIHelpSystem::OnDestroyed() {
    {
        std::lock_guard lock(m_Shared->lock);
        // Closed before the facade is released; taking the lock waits for a count handler that is
        // still writing.
        m_Shared->closed = true;
    }
    AIHelpManager::Release(this);
}

std::string AIHelpStartup::appId() const {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android: return m_AndroidAppId;
        case engine::RuntimePlatform::IPhonePlayer: return m_iOSAppId;
        case engine::RuntimePlatform::WebGLPlayer: return m_WebAppId;
        default: return {};
    }
}

void AIHelpStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_AndroidAppId", m_AndroidAppId);
    Read(data, "m_iOSAppId", m_iOSAppId);
    Read(data, "m_WebAppId", m_WebAppId);
    Read(data, "m_AppKey", m_AppKey);
    Read(data, "m_AppDomain", m_AppDomain);
    Read(data, "m_EnableLog", m_EnableLog);
}

CV::SystemBase* AIHelpStartup::CreateSystem(CV::GameManager&) {
    auto* system = CV::SystemBase::Create<AIHelpSystem>();
    // The id is resolved here for the running platform, so the system holds a single id. These
    // fields must be filled before OnStart, which reads m_AppId and m_EnableLog.
    system->m_AppId = appId();
    system->m_AppKey = m_AppKey;
    system->m_AppDomain = m_AppDomain;
    system->m_EnableLog = m_EnableLog;
    return system;
}

}  // namespace Quorv::AIHelp
