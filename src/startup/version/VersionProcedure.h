#pragma once
// The start-up step that asks the version service for the current application and content
// versions, publishes the game server's address, applies the suggested performance tier and
// hands over to the application or content update when one is due. It runs only while remote
// content is in use, and goes on only with an accepted reply: every failure becomes a dialog
// whose retry starts a new attempt.
#include <string>

#include "framework/Startup.h"
#include "framework/utility/VersionUtility.h"
#include "startup/version/VersionInfo.h"
#include "startup/version/VersionRequestText.h"

namespace CV {

class VersionProcedure : public ProcedureBase {
public:
    ENGINE_TYPE_NAME("CV.VersionProcedure")
    using VersionInfo = CV::VersionInfo;
    using VersionRequestInfo = CV::VersionRequestInfo;
    using GameServer = CV::GameServer;

    static constexpr int kByteToMil = 1048576;
    static constexpr const char* kLoadingHotfixKey = "loading_hotfix_version";
    static constexpr const char* kRequestUrlFormat = VersionRequestText::kRequestUrlFormat;
    static constexpr int kAndroidPackageInstallerMinLevel = 23;
    static constexpr int kAndroidNLevel = 24;
    // Enough of a refused or unreadable body for the log.
    static constexpr std::size_t kMaxLoggedBody = 2048;

    // Settings of the procedure asset.
    std::string m_DownloadPath = "Download";
    int m_RetryTimes = 3;
    int m_Timeout = 5;
    // Addresses in the reply must be https; this also lets http through (internal test servers).
    bool m_AllowHttpAddresses = false;

    void Deserialize(const nlohmann::json& data) override;
    engine::Routine Execute(GameManager& manager) override;

    // The addresses of the last accepted reply; empty defaults before one.
    static inline std::string IPAddress;
    static inline GameServer Server = GameServer::Default;
    static constexpr int (*s_StringToInt)(std::string_view) = &VersionUtility::TryParse;

    // The loading panel's status line and bar.
    static void UpdateBottomBar(const std::string& text, float progress);
    static void UpdateMessage(const std::string& text);
    static void UpdateProgress(float progress);

    // Sends "ON_RESOURCES_UPDATE_END" once per started check; the update roads call it.
    void InvokeUpdateEnd(bool result);

    // What the update roads read and set.
    const VersionInfo& latestVersionInfo() const { return m_LatestVersionInfo; }
    int updateType() const { return m_UpdateType; }
    bool versionCheckStarted() const { return m_VersionCheckStarted; }
    bool waitForAppAwake() const { return m_WaitForAppAwake; }
    void set_waitForAppAwake(bool value) { m_WaitForAppAwake = value; }
    // Sends of one request, tries of one download: at least one whatever the setting says.
    int retryTimes() const { return m_RetryTimes < 1 ? 1 : m_RetryTimes; }

    // The update rules against the running versions; a rule that holds sets m_UpdateType.
    bool IsAppUpdate();
    bool IsResUpdate();
    // Ends only with an accepted reply, kept in latestVersionInfo.
    engine::Routine RequestLatestVersion(std::string endpoint);
    // A resume (paused false) clears waitForAppAwake.
    void OnApplicationPause(bool paused);

    // Back to the empty defaults (tests, a new process state).
    static void ResetServerAddress();

private:
    void BeginCheck();
    void AcceptReply(const VersionInfo& info);
    engine::Routine RunUpdateRoad();

    VersionInfo m_LatestVersionInfo;
    bool m_WaitForAppAwake = false;
    bool m_VersionCheckStarted = false;
    int m_UpdateType = 0;
};

}  // namespace CV
