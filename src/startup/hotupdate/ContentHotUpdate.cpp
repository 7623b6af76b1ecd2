/*
 * Runs a content update as nested coroutines: CheckResUpdate finds changed catalogs,
 * CheckCatalogUpdate loads them, DownloadAssets repeats DownloadPass until one finishes, and
 * ReloadContent switches to the new version. Two flags link these levels. m_RevertVersion is set
 * before the catalogs load and cleared by the reload; if it is still set, RevertVersion brings
 * back the catalogs of the running version. m_BreakLoop ends the outer loop. The version being
 * installed is held in AddressableManager::CheckResVersion, which must stay set until
 * ReloadContent has read it.
 */
#include "startup/hotupdate/ContentHotUpdate.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

#include "engine/assets/PlayerPrefs.h"
#include "engine/content/Content.h"
#include "engine/content/RequestOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/events/MessengerEvents.h"
#include "net/services/BuglyManager.h"
#include "startup/content/AddressableManager.h"
#include "startup/hotupdate/CatalogUpdates.h"
#include "startup/hotupdate/HotUpdateText.h"
#include "startup/localization/CvLocalizeUtil.h"
#include "startup/pool/PooledInstanceProviderBehaviour.h"
#include "startup/remote/AssetBundleHotfixProvider.h"
#include "startup/version/VersionDialogs.h"
#include "startup/version/VersionProcedure.h"

namespace CV {

namespace {

using Corvane::Addressable::AddressableManager;
using engine::content::AsyncOperationStatus;
using engine::content::Content;
using engine::content::ResourceLocationPtr;

// Splits at the last slash of either kind: "a/b\\c.bundle" gives "c.bundle". An id without a slash
// comes back whole, and one ending in a slash gives an empty string.
std::string LastSegment(const std::string& id) {
    auto slash = id.find_last_of("/\\");
    return slash == std::string::npos ? id : id.substr(slash + 1);
}

// Locations without bundle request options count as 0, as do negative sizes, so DownloadPass
// leaves them out and they cannot lower the total.
std::int64_t BytesToDownload(const ResourceLocationPtr& location) {
    auto options = location->DataAs<engine::content::AssetBundleRequestOptions>();
    if (!options) return 0;
    return std::max<std::int64_t>(0, options->ComputeSize(*location, &Content::GetResourceManager()));
}

void SavePrefs() {
    engine::PlayerPrefs::Save();
}

// The version being installed is addressed only while a pass runs, also when the routine is
// destroyed halfway.
class CheckResVersionScope {
public:
    explicit CheckResVersionScope(const std::string& version) { AddressableManager::CheckResVersion = version; }
    // Calling End early and again from here is harmless: it just clears the string once more.
    ~CheckResVersionScope() { End(); }
    CheckResVersionScope(const CheckResVersionScope&) = delete;
    CheckResVersionScope& operator=(const CheckResVersionScope&) = delete;
    void End() { AddressableManager::CheckResVersion.clear(); }
};

// A key no catalog knows would download nothing and pass as success: it fails instead.
engine::content::AsyncOperationHandle<> StartDownload(const std::string& key) {
    std::vector<ResourceLocationPtr> found;
    if (!Content::Locate(key, {}, found))
        return Content::GetResourceManager().CreateFailedOperation(std::any{}, "No bundle location for key " + key + ".");
    return Content::DownloadDependenciesAsync(key, false);
}

}  // namespace

// A negative retry count becomes 0, which means one attempt per bundle in a pass and no restart.
ContentHotUpdate::ContentHotUpdate(std::string resVersion, int retryTimes)
    : m_ResVersion(std::move(resVersion)), m_RetryTimes(retryTimes < 0 ? 0 : retryTimes) {}

ContentHotUpdate::~ContentHotUpdate() { ClearDownloadOps(); }

engine::Routine ContentHotUpdate::CheckResUpdate() {
    const std::string v = m_ResVersion;
    // An empty version or the one already running ends the routine before any event is broadcast.
    if (v.empty() || v == AddressableManager::ResVersion()) co_return;
    engine::Debug::Log("CheckResUpdate Loop In");
    while (true) {
        InvokeDownloadStart();
        // Has to be set before check.Start, because the hash loads are addressed through this
        // version.
        CheckResVersionScope installing(v);
        // Reset for each round. It becomes true when the check fails or finds nothing, or when
        // ReloadContent completes; a failed catalog update leaves it false, so the loop asks and
        // tries again.
        m_BreakLoop = false;

        CatalogUpdateCheck check;
        check.Start();
        // The lambda refers to a local of this coroutine, which stays alive in its frame while the
        // routine is suspended.
        engine::WaitUntil checked([&check] { return check.IsDone(); });
        co_await checked;
        const std::vector<std::string> ids = check.Result();
        if (check.Succeeded() && !ids.empty()) {
            co_await CheckCatalogUpdate(ids);
        } else {
            // No catalog has been replaced at this point, so there is nothing to revert and the
            // routine ends instead of offering another try.
            m_BreakLoop = true;
            if (!check.Succeeded())
                engine::Debug::LogError("Catalog check failed: " + engine::content::ExceptionMessage(check.OperationException()));
            InvokeDownloadEnd(check.Status(), check.Succeeded() ? "Catalog check found no catalog to update." : "Catalog check failed.",
                              check.OperationException());
        }
        check.Release();
        // Must come before RevertVersion: with the version still set, the revert would compare
        // against the content being installed instead of the running one.
        installing.End();

        co_await RevertVersion();
        if (m_BreakLoop) {
            engine::Debug::Log("CheckResUpdate Loop Out");
            co_return;
        }
        co_await VersionDialogs::ShowDownloadErrorDialog();
    }
}

engine::Routine ContentHotUpdate::CheckCatalogUpdate(std::vector<std::string> ids) {
    // Set before the loads start, since each finished load adds its locator at once. Even a partly
    // failed update then gets reverted.
    m_RevertVersion = true;
    // The catalogs are about to describe content that is not complete on the device yet: the
    // next start must finish the download even if this one is interrupted.
    engine::PlayerPrefs::DeleteKey(VersionProcedure::kLoadingHotfixKey);
    SavePrefs();
    CatalogUpdate update;
    update.Start(ids);
    engine::WaitUntil updated([&update] { return update.IsDone(); });
    co_await updated;
    // An update with one failed catalog downloads nothing, even if others loaded. It reports the
    // failure and leaves the revert to CheckResUpdate.
    if (update.Succeeded()) {
        co_await DownloadAssets();
    } else {
        engine::Debug::LogError("Catalog update failed: " + engine::content::ExceptionMessage(update.OperationException()));
        InvokeDownloadEnd(update.Status(), "Catalog update failed.", update.OperationException());
    }
    update.Release();
}

// Goes from the locations found under the hot-fix key to their dependencies and keeps those served
// by the given provider. Assets sharing a bundle yield it once, because the cache key is
// remembered: two assets that both depend on bundle X give one entry.
std::vector<ResourceLocationPtr> ContentHotUpdate::HotfixBundleLocations(const std::string& providerId) {
    std::vector<ResourceLocationPtr> bundles;
    if (providerId.empty()) {
        engine::Debug::LogWarning("no hot-fix bundle provider is registered; no \"hotfix\" bundle is downloaded");
        return bundles;
    }
    auto lookup = Content::LoadResourceLocationsAsync(AddressableManager::kHotfixKey);
    std::set<std::string> seen;
    for (const auto& location : lookup.Result()) {
        if (!location) continue;
        for (const auto& dependency : location->Dependencies())
            if (dependency && dependency->ProviderId() == providerId && seen.insert(dependency->CacheKey()).second)
                bundles.push_back(dependency);
    }
    lookup.Release();
    return bundles;
}

// The bundle list is built once, after the new catalogs are in place, and reused for each pass. A
// failed pass leads to the error dialog and then another pass, so this routine returns only after
// a finished one.
engine::Routine ContentHotUpdate::DownloadAssets() {
    const std::string providerId = GetHotfixAssetBundleProviderId();
    const std::vector<ResourceLocationPtr> bundles = HotfixBundleLocations(providerId);
    engine::Debug::Log("CheckCatalogUpdate Loop In");
    bool finished = false;
    while (true) {
        co_await DownloadPass(bundles, providerId, finished);
        if (finished) break;
        co_await VersionDialogs::ShowDownloadErrorDialog();
    }
    engine::Debug::Log("CheckCatalogUpdate Loop Out");
}

// The parameters are references into the frame of DownloadAssets, which awaits this routine and so
// keeps them alive. `finished` stays untouched on failure, which is what makes the caller repeat
// the pass.
engine::Routine ContentHotUpdate::DownloadPass(const std::vector<ResourceLocationPtr>& bundles, const std::string& providerId,
                                               bool& finished) {
    std::vector<ResourceLocationPtr> kept;
    std::int64_t total = 0;
    for (const auto& location : bundles) {
        // Sizes are computed anew in each pass, so a retry takes on just the bundles that still
        // report bytes to load. Sizes of 5, 0 and 7 keep two bundles and a total of 12.
        const std::int64_t size = BytesToDownload(location);
        if (size <= 0) continue;
        kept.push_back(location);
        total += size;
    }
    if (total <= 0) {
        // Nothing is missing: the download for this application version is complete.
        engine::PlayerPrefs::SetString(VersionProcedure::kLoadingHotfixKey, AddressableManager::Version());
        SavePrefs();
        co_await ReloadContent();
        InvokeDownloadEnd(AsyncOperationStatus::Succeeded, "Nothing to download from " + providerId + ", download size 0.", nullptr);
        finished = true;
        co_return;
    }
    const double megabytes = HotUpdateText::SizeInMegabytes(total);
    // The dialog needs both conditions: a connection other than the local network, and a size
    // strictly above the limit. It is awaited before any download starts.
    if (engine::Application::internetReachability() != engine::NetworkReachability::ReachableViaLocalAreaNetwork &&
        megabytes > kWifiTipsMegabytes)
        co_await VersionDialogs::ShowWifiTipsDialog(static_cast<float>(megabytes), true);

    // The retry budget belongs to one pass, so a pass started from the error dialog gets the full
    // number again.
    m_DownloadTryCount = 0;
    ClearDownloadOps();
    StartDownloads(kept);
    // This condition also does work: each poll refreshes the bar, and CheckDownloadCompleted may
    // restart failed downloads. The progress comes first, so the bar is also updated on the poll
    // that ends the wait.
    engine::WaitUntil downloaded([this, total, megabytes] {
        UpdateDownloadProgress(HotUpdateText::Progress(GetDownloadedByteSize(), total), megabytes);
        return CheckDownloadCompleted();
    });
    co_await downloaded;

    if (IsDownloadOpSucceeded()) {
        ClearDownloadOps();
        engine::Debug::Log("write cache loading hotfix version " + AddressableManager::Version());
        engine::PlayerPrefs::SetString(VersionProcedure::kLoadingHotfixKey, AddressableManager::Version());
        SavePrefs();
        co_await ReloadContent();
        InvokeDownloadEnd(AsyncOperationStatus::Succeeded, "Content update succeeded.", nullptr);
        finished = true;
        co_return;
    }
    // The message and the log read the operations and their keys, so both must come before
    // ClearDownloadOps empties them.
    const std::string message = GatherDownloadOpExceptionString();
    LogRefusedBundles();
    ClearDownloadOps();
    InvokeDownloadEnd(AsyncOperationStatus::Failed, message, nullptr);
}

// Fills the operations and their keys in step: index i of one belongs to index i of the other, and
// the retries and error texts rely on it.
void ContentHotUpdate::StartDownloads(const std::vector<ResourceLocationPtr>& kept) {
    if (m_DownloadOps.capacity() < kept.size()) {
        m_DownloadOps.reserve(kept.size());
        m_DownloadOpKeys.reserve(kept.size());
    }
    for (const auto& location : kept) {
        // The bundle is requested by the last part of its internal id, so that part must be a key
        // the catalogs know; otherwise StartDownload returns a failed operation.
        std::string key = LastSegment(location->InternalId());
        m_DownloadOps.push_back(StartDownload(key));
        m_DownloadOpKeys.push_back(std::move(key));
    }
}

// Switches the running version in a fixed order: listeners are told, localization is cleared, the
// instance pool is flushed a frame later, and the catalog data is set up for the new version after
// one more frame. If the running version already equals the one being installed, nothing is done
// and the flags stay as they are.
engine::Routine ContentHotUpdate::ReloadContent() {
    if (AddressableManager::ResVersion() == AddressableManager::CheckResVersion) co_return;
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_ASSETS_RELOADED);
    CvLocalizeUtil::ClearLocalization();
    co_await engine::NextFrame{};
    Corvane::Addressable::PooledInstanceProviderBehaviour::Flush();
    co_await engine::NextFrame{};
    // Without a version being installed (finishing an interrupted download) the version stays.
    const std::string resVersion =
        AddressableManager::CheckResVersion.empty() ? AddressableManager::ResVersion() : AddressableManager::CheckResVersion;
    AddressableManager::InitCatalogCustomData(AddressableManager::Version(), resVersion, AddressableManager::UseRemoteAsset);
    SavePrefs();
    // The new catalogs now belong to the running version, so they must not be reverted, and the
    // outer loop may end.
    m_RevertVersion = false;
    m_BreakLoop = true;
    Bugly::BuglyManager::SetUserData(Bugly::BuglyManager::RESOURCE_VERSION, AddressableManager::ResVersion());
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_LOAD_AUDIO_MANAGER);
}

// Runs after each round of CheckResUpdate. Without a pending revert it just waits a frame.
// Otherwise it checks and reloads catalogs until they match the running version, asking through a
// dialog after each failed try, so it does not return with the wrong catalogs in place.
engine::Routine ContentHotUpdate::RevertVersion() {
    if (!m_RevertVersion) {
        co_await engine::NextFrame{};
        co_return;
    }
    engine::Debug::Log("RevertVersion Loop In");
    while (true) {
        bool reverted = false;
        CatalogUpdateCheck check;
        check.Start();
        engine::WaitUntil checked([&check] { return check.IsDone(); });
        co_await checked;
        if (check.Succeeded()) {
            const std::vector<std::string> ids = check.Result();
            if (ids.empty()) {
                // Equal hashes mean the cached catalogs already fit, so no load is needed.
                reverted = true;
            } else {
                CatalogUpdate update;
                update.Start(ids);
                engine::WaitUntil updated([&update] { return update.IsDone(); });
                co_await updated;
                reverted = update.Succeeded();
                update.Release();
            }
        } else {
            engine::Debug::LogError("Catalog check of the revert failed: " + engine::content::ExceptionMessage(check.OperationException()));
            co_await engine::NextFrame{};
        }
        check.Release();
        if (reverted) {
            m_RevertVersion = false;
            engine::Debug::Log("RevertVersion Loop Out");
            co_return;
        }
        co_await VersionDialogs::ShowUpdateCheckErrorDialog();
    }
}

// Matches the exact class, so a provider derived from it is not found. An empty id means none is
// registered, which HotfixBundleLocations handles.
std::string ContentHotUpdate::GetHotfixAssetBundleProviderId() {
    for (const auto& provider : Content::GetResourceManager().ResourceProviders()) {
        const auto& p = *provider;
        if (typeid(p) == typeid(Corvane::Addressable::AssetBundleHotfixProvider)) return provider->ProviderId();
    }
    return {};
}

// Adds up the current operations, so a restarted download counts with its new operation. Negative
// counts are taken as 0 and cannot pull the sum down.
std::int64_t ContentHotUpdate::GetDownloadedByteSize() const {
    std::int64_t bytes = 0;
    for (const auto& op : m_DownloadOps) bytes += std::max<std::int64_t>(0, op.GetDownloadStatus().DownloadedBytes);
    return bytes;
}

bool ContentHotUpdate::IsCurrentDownloadOpCompleted() const {
    for (const auto& op : m_DownloadOps)
        if (!op.IsDone()) return false;
    return true;
}

// Tests for failure only, so a running operation passes too. The answer means success only once
// IsCurrentDownloadOpCompleted is true.
bool ContentHotUpdate::IsDownloadOpSucceeded() const {
    for (const auto& op : m_DownloadOps)
        if (op.Status() == AsyncOperationStatus::Failed) return false;
    return true;
}

// Waits until all operations have ended, then restarts the failed ones together as one try. With
// m_RetryTimes 2 and a bundle that keeps failing, the count goes from 0 to 1 to 2, and the third
// failure returns true: three attempts in all. True means the pass is over, not that it succeeded.
bool ContentHotUpdate::CheckDownloadCompleted() {
    if (!IsCurrentDownloadOpCompleted()) return false;
    if (m_DownloadTryCount >= m_RetryTimes || IsDownloadOpSucceeded()) return true;
    for (std::size_t i = 0; i < m_DownloadOps.size(); ++i) {
        if (m_DownloadOps[i].Status() != AsyncOperationStatus::Failed) continue;
        // The old handle is given back before its slot is overwritten. The key at the same index
        // stays, so the pairing holds.
        m_DownloadOps[i].Release();
        m_DownloadOps[i] = StartDownload(m_DownloadOpKeys[i]);
    }
    ++m_DownloadTryCount;
    return false;
}

// Entries follow each other without a separator, each starting with "file:". The result is empty
// when nothing failed.
std::string ContentHotUpdate::GatherDownloadOpExceptionString() const {
    std::string text;
    for (std::size_t i = 0; i < m_DownloadOps.size(); ++i) {
        if (m_DownloadOps[i].Status() != AsyncOperationStatus::Failed) continue;
        text += "file:" + m_DownloadOpKeys[i] + ":" + HotUpdateText::Utf8Prefix(m_DownloadOps[i].ErrorMessage(), kMaxErrorChars);
    }
    return text;
}

// The event carries each bundle's outermost error; the log tells the cause (a CRC mismatch,
// a missing file, a time-out).
void ContentHotUpdate::LogRefusedBundles() const {
    for (std::size_t i = 0; i < m_DownloadOps.size(); ++i) {
        if (m_DownloadOps[i].Status() != AsyncOperationStatus::Failed) continue;
        engine::Debug::LogError("bundle download " + m_DownloadOpKeys[i] + " failed: " +
                                engine::content::ExceptionChain(m_DownloadOps[i].OperationException()));
    }
}

// Handles are released before the vector drops them, and the keys go with them to keep both lists
// the same length. With no operations this does nothing, so it can be called at any point.
void ContentHotUpdate::ClearDownloadOps() {
    for (auto& op : m_DownloadOps) op.Release();
    m_DownloadOps.clear();
    m_DownloadOpKeys.clear();
}

void ContentHotUpdate::UpdateDownloadProgress(float progress, double totalMegabytes) {
    // A NaN would pass through std::clamp unchanged, so non-finite values are turned into 0 first.
    // That makes an infinite progress show as 0, while 1.2 shows as 1.
    const float clamped = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    VersionProcedure::UpdateBottomBar(HotUpdateText::ProgressLine(clamped, totalMegabytes), clamped);
}

void ContentHotUpdate::InvokeDownloadStart() { MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_UPDATE_DOWNLOAD_START); }

// Listeners get the status and message before the log line is written. The exception may be null,
// also for a failed pass, where the message carries the errors.
void ContentHotUpdate::InvokeDownloadEnd(AsyncOperationStatus status, const std::string& message, std::exception_ptr exception) {
    MessengerEvent<UpdateDownloadEndCallback>::Broadcast(MessengerType::ON_UPDATE_DOWNLOAD_END, status, message, exception);
    engine::Debug::Log(message);
}

}  // namespace CV
