#pragma once
// The content hot update of the version check: points the content at the offered content
// version, updates the catalogs, downloads every "hotfix" bundle that is not on the device yet
// (each by its own dependency download, re-issued on failure), and switches the client to the
// new content without a restart. A failed catalog update is rolled back to the local content
// version before the user is offered a retry. One object runs one update; it lives as long as
// its routines run.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"
#include "engine/core/Routine.h"

namespace CV {

class ContentHotUpdate {
public:
    // `resVersion`: the offered content version; `retryTimes`: re-issues of failed bundle
    // downloads in one download pass (negative counts as 0).
    ContentHotUpdate(std::string resVersion, int retryTimes);
    ~ContentHotUpdate();
    ContentHotUpdate(const ContentHotUpdate&) = delete;
    ContentHotUpdate& operator=(const ContentHotUpdate&) = delete;

    // The whole content update for the offered version.
    engine::Routine CheckResUpdate();
    // Updates those catalogs, then DownloadAssets.
    engine::Routine CheckCatalogUpdate(std::vector<std::string> ids);
    // Downloads the label "hotfix" until it is complete, then ReloadContent.
    engine::Routine DownloadAssets();
    // Switches the client to the content version being installed.
    engine::Routine ReloadContent();
    // Brings the catalogs back to the local content version after a failed update.
    engine::Routine RevertVersion();

    // The id of the first registered provider whose class is exactly the hot-fix bundle provider.
    static std::string GetHotfixAssetBundleProviderId();
    std::int64_t GetDownloadedByteSize() const;
    bool IsCurrentDownloadOpCompleted() const;
    bool IsDownloadOpSucceeded() const;
    // All done, and either all succeeded or the re-issues are used up; else re-issues the failed ones.
    bool CheckDownloadCompleted();
    std::string GatherDownloadOpExceptionString() const;
    void LogRefusedBundles() const;
    void ClearDownloadOps();
    static void UpdateDownloadProgress(float progress, double totalMegabytes);
    static void InvokeDownloadStart();
    static void InvokeDownloadEnd(engine::content::AsyncOperationStatus status, const std::string& message,
                                  std::exception_ptr exception);

    // Characters of an error message kept per failed bundle.
    static constexpr std::size_t kMaxErrorChars = 100;
    static constexpr double kWifiTipsMegabytes = 10.0;

    bool revertVersion() const { return m_RevertVersion; }
    bool breakLoop() const { return m_BreakLoop; }
    int downloadTryCount() const { return m_DownloadTryCount; }
    const std::vector<std::string>& downloadOpKeys() const { return m_DownloadOpKeys; }

private:
    std::vector<engine::content::ResourceLocationPtr> HotfixBundleLocations(const std::string& providerId);
    engine::Routine DownloadPass(const std::vector<engine::content::ResourceLocationPtr>& bundles,
                                 const std::string& providerId, bool& finished);
    void StartDownloads(const std::vector<engine::content::ResourceLocationPtr>& kept);

    std::string m_ResVersion;
    int m_RetryTimes = 0;
    bool m_RevertVersion = false;
    bool m_BreakLoop = false;
    int m_DownloadTryCount = 0;
    std::vector<engine::content::AsyncOperationHandle<>> m_DownloadOps;
    std::vector<std::string> m_DownloadOpKeys;
};

}  // namespace CV
