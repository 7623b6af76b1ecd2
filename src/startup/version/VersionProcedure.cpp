#include "startup/version/VersionProcedure.h"

#include <memory>

#include "engine/assets/PlayerPrefs.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/GameManager.h"
#include "framework/events/MessengerEvents.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/loading/ILoginPanel.h"
#include "render/performance/PerformanceSuggestion.h"
#include "startup/version/UpdateRoads.h"
#include "startup/version/VersionDialogs.h"
#include "startup/version/VersionReplyReader.h"
#include "startup/version/VersionTxtKeys.h"
#include "startup/version/VersionWebRequest.h"
#include "startup/version/WebRequestResult.h"

namespace CV {

namespace {

using Corvane::Addressable::AddressableManager;
using engine::web::Result;
using PauseHandler = engine::ConcurrentEvent<bool>::Handler;

void SendRequestEnd(const std::string& url, Result result, int code, const std::string& message) {
    MessengerEvent<VersionRequestEndCallback>::Broadcast(MessengerType::ON_VERSION_REQUEST_END, url,
                                                         engine::web::ToWebRequestResult(result), code, message);
}

std::string Capped(const std::string& text, std::size_t limit) {
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

// Holds the pause subscription and the text cache for as long as the check runs, also when
// the routine is destroyed before it ends.
class CheckScope {
public:
    explicit CheckScope(PauseHandler handler) : m_Handler(std::move(handler)) { GameManager::onApplicationPause.Add(m_Handler); }
    ~CheckScope() { End(); }
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;
    void End() {
        if (!m_Active) return;
        m_Active = false;
        VersionTxtKeys::Clear();
        GameManager::onApplicationPause.Remove(m_Handler);
    }

private:
    PauseHandler m_Handler;
    bool m_Active = true;
};

}  // namespace

void VersionProcedure::Deserialize(const nlohmann::json& data) {
    ProcedureBase::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_DownloadPath", m_DownloadPath);
    Read(data, "m_RetryTimes", m_RetryTimes);
    Read(data, "m_Timeout", m_Timeout);
    Read(data, "m_AllowHttpAddresses", m_AllowHttpAddresses);
}

engine::Routine VersionProcedure::Execute(GameManager&) {
    if (!AddressableManager::UseRemoteAsset) co_return;
    VersionTxtKeys::InitLocalizationTxt();
    BeginCheck();
    CheckScope scope(PauseHandler::Bind(this, &VersionProcedure::OnApplicationPause));
    UpdateBottomBar(VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::VERSION_CHECK_NOTE), 0.0f);
    co_await engine::NextFrame{};

    co_await RequestLatestVersion(Corvane::Addressable::BuiltinConfig::Instance()->m_UpdateUrl);
    Performance::PerformanceSuggestion::OverridePerformanceLevel(m_LatestVersionInfo.quality);
    co_await RunUpdateRoad();

    scope.End();
    InvokeUpdateEnd(true);
}

void VersionProcedure::BeginCheck() {
    m_UpdateType = 0;
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_RESOURCES_UPDATE_START);
    m_VersionCheckStarted = true;
}

engine::Routine VersionProcedure::RunUpdateRoad() {
    if (IsAppUpdate()) {
        auto road = UpdateRoads::Application();
        co_await road->UpdateApplication(*this);
    } else if (IsResUpdate()) {
        auto road = UpdateRoads::Content();
        co_await road->UpdateContent(*this, ContentUpdateMode::HotUpdate);
    } else {
        const std::string cached = engine::PlayerPrefs::GetString(kLoadingHotfixKey, "");
        engine::Debug::Log("get cache loading hotfix version " + cached);
        if (cached != AddressableManager::Version()) {
            auto road = UpdateRoads::Content();
            co_await road->UpdateContent(*this, ContentUpdateMode::CompleteDownload);
        }
    }
}

engine::Routine VersionProcedure::RequestLatestVersion(std::string endpoint) {
    if (endpoint.empty()) engine::Debug::LogError("the build's settings name no update endpoint; the version check cannot succeed");
    const std::string url = VersionRequestText::Build(endpoint);
    while (true) {
        MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_VERSION_REQUEST_START);
        auto request = std::make_unique<VersionWebRequest>(url, m_RetryTimes, m_Timeout);
        VersionWebRequest* pending = request.get();
        engine::WaitUntil untilDone([pending] { return pending->Process(); });
        co_await untilDone;
        const VersionWebRequest::Outcome outcome = request->outcome();
        request.reset();

        if (outcome.result == Result::Success) {
            VersionRequestInfo reply = VersionReplyReader::Read(outcome.body, m_AllowHttpAddresses);
            if (reply.code == VersionRequestInfo::kUnreadable)
                engine::Debug::LogFormat(engine::LogType::Error, "Request Version got {0}, receive: {1}", reply.msg,
                                         Capped(outcome.body, kMaxLoggedBody));
            if (reply.code == VersionRequestInfo::kAccepted) {
                AcceptReply(reply.data);
                SendRequestEnd(url, outcome.result, VersionRequestInfo::kAccepted, outcome.body);
                co_return;
            }
            SendRequestEnd(url, outcome.result, reply.code, reply.msg);
            co_await VersionDialogs::ShowHttpErrorDialog(reply.code, reply.msg);
            continue;
        }
        SendRequestEnd(url, outcome.result, static_cast<int>(outcome.responseCode), outcome.error);
        if (outcome.result == Result::ConnectionError) {
            co_await VersionDialogs::ShowNetworkErrorDialog();
        } else {
            co_await VersionDialogs::ShowHttpErrorDialog(outcome.responseCode, outcome.error);
        }
    }
}

void VersionProcedure::AcceptReply(const VersionInfo& info) {
    m_LatestVersionInfo = info;
    engine::Debug::Log(info.ToString());
    // The reply's addresses are one set: scripts never see half of one reply.
    if (VersionReplyReader::IsValidPort(info.server_port)) {
        IPAddress = info.ip;
        Server = GameServer{info.server_url, info.server_port, info.server_notice};
    } else {
        engine::Debug::LogFormat(engine::LogType::Warning,
                                 "version reply: server_port {0} is outside 1 to 65535; the reply's addresses are not taken",
                                 info.server_port);
        IPAddress.clear();
        Server = GameServer::Default;
    }
}

bool VersionProcedure::IsAppUpdate() {
    bool update = VersionUtility::IsAppUpdate(m_LatestVersionInfo.app_ver, engine::Application::version());
    if (update) m_UpdateType = 1;
    return update;
}

bool VersionProcedure::IsResUpdate() {
    bool update = VersionUtility::IsResUpdate(m_LatestVersionInfo.res_ver, AddressableManager::ResVersion());
    if (update) m_UpdateType = 2;
    return update;
}

void VersionProcedure::InvokeUpdateEnd(bool result) {
    if (!m_VersionCheckStarted) return;
    m_VersionCheckStarted = false;
    auto info = std::make_shared<const VersionInfo>(m_LatestVersionInfo);
    MessengerEvent<ResourcesUpdateEndCallback>::Broadcast(MessengerType::ON_RESOURCES_UPDATE_END, result, m_UpdateType, info);
}

void VersionProcedure::OnApplicationPause(bool paused) {
    if (!paused) m_WaitForAppAwake = false;
}

void VersionProcedure::UpdateBottomBar(const std::string& text, float progress) {
    UpdateMessage(text);
    UpdateProgress(progress);
}

void VersionProcedure::UpdateMessage(const std::string& text) { ILoginPanel::ShowTips(text); }

void VersionProcedure::UpdateProgress(float progress) { ILoginPanel::ShowProgress(progress); }

void VersionProcedure::ResetServerAddress() {
    IPAddress.clear();
    Server = GameServer::Default;
}

}  // namespace CV
