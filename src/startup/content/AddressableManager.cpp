/*
 * Turns application and content versions into paths, location ids and the provider set-up of the
 * content system. InitializeAsync installs the id transform and the hooks before it starts that
 * system; when versioned catalog data arrives, a hook hands its versions to InitCatalogCustomData,
 * and TransformInternalId then puts them in place of the placeholders. The state is static, and an
 * empty version string means not known yet: the getters work one out and keep it, so a value read
 * before the catalog arrives can differ from one read after.
 */
#include "startup/content/AddressableManager.h"

#include "engine/assets/PlayerPrefs.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogProvider.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/utility/VersionUtility.h"
#include "startup/content/AssetBundlePriorityProvider.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/content/BundledAssetPriorityProvider.h"
#include "startup/content/VersionedContentCatalogProvider.h"
#include "startup/remote/RemoteBundleProviders.h"

namespace Corvane::Addressable {

using namespace engine::content;
using engine::Debug;
using engine::Format;
using engine::LogType;

namespace {

// Walks past index dots, then cuts up to the next one. A missing or empty component gives "0":
// with index 2, "1.4" runs out of dots, and with index 1, "1..3" yields an empty piece.
std::string Part(const std::string& version, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = version.find('.', start);
        if (start == std::string::npos) return "0";
        ++start;
    }
    std::string part = version.substr(start, version.find('.', start) - start);
    return part.empty() ? "0" : part;
}

// A catalog's versions replace placeholders in paths and addresses: only a plain dotted
// version is taken; anything else counts as not declared.
std::string CheckedCatalogVersion(const char* field, const std::string& version) {
    // An empty field passes without an error, since a catalog may leave its version out.
    if (version.empty() || CV::VersionUtility::IsStrictVersion(version)) return version;
    Debug::LogFormat(LogType::Error, "catalog field {0} is not a dotted version; it is ignored", field);
    return {};
}

// Completes at once with a null catalog: the version step after initialisation.
class DefaultVersionInitAyncOp final : public AsyncOperationBase {
public:
    std::string DebugName() const override { return "DefaultVersionInitAyncOp"; }

protected:
    // The result is a typed null pointer with success set, so the operation that waits on it
    // succeeds without a catalog object.
    void Execute() override { Complete(std::any(ContentObjectPtr{}), true, std::string()); }
};

}  // namespace

std::string AddressableManager::Version() {
    if (!m_Version.empty()) return m_Version;
    const std::string& app = engine::Application::version();
    // Keeps major and minor and sets the third component to 0: application version "2.5.7" gives
    // "2.5.0".
    m_Version = Format("{0}.{1}.0", Part(app, 0), Part(app, 1));
    return m_Version;
}

std::string AddressableManager::ResVersion() {
    if (!m_ResVersion.empty()) return m_ResVersion;
    m_ResVersion = engine::PlayerPrefs::GetString(kResVersionCacheKey, "");
    if (m_ResVersion.empty()) m_ResVersion = Format("{0}.0", Version());
    return m_ResVersion;
}

std::string AddressableManager::CachePath() {
    // Every platform other than Android shares the Linux folder name.
    std::string platform = engine::Application::platform() == engine::RuntimePlatform::Android ? "Android" : "StandaloneLinux64";
    return engine::Application::persistentDataPath().string() + "/content/" + platform;
}

std::string AddressableManager::ReplaceVersionFlag(const std::string& flag, const std::string& src, const std::string& dest) {
    // An empty flag would match at every position without moving the search on, so the loop would
    // never end.
    if (flag.empty()) return src;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = src.find(flag); at != std::string::npos; at = src.find(flag, from)) {
        out.append(src, from, at - from);
        out += dest;
        // The search goes on behind the match in src, so inserted text is not scanned again. With
        // "a/app_ver_flag/b" and "1.2.0", the match is at 2, the search resumes at 14 and the
        // result is "a/1.2.0/b".
        from = at + flag.size();
    }
    out.append(src, from, std::string::npos);
    return out;
}

std::string AddressableManager::TransformInternalId(const IResourceLocation& location) {
    std::string id = location.InternalId();
    if (id.find(kResVersionFlag) != std::string::npos)
        id = ReplaceVersionFlag(kResVersionFlag, id, !CheckResVersion.empty() ? CheckResVersion : ResVersion());
    if (id.find(kAppVersionFlag) != std::string::npos) id = ReplaceVersionFlag(kAppVersionFlag, id, Version());
    return id;
}

void AddressableManager::InitCatalogCustomData(const std::string& appVersion, const std::string& resVersion, bool useRemote) {
    // Assigning an empty result also drops the value worked out earlier, so the next Version()
    // call derives it from the application version again.
    m_Version = CheckedCatalogVersion("m_PlayerVersion", appVersion);
    m_ResVersion = CheckedCatalogVersion("m_ResVersion", resVersion);
    UseRemoteAsset = useRemote;
    // ResVersion() falls back to the stored preference when the catalog declares none, and to
    // Version() after that, so both members must be set before this call.
    Debug::Log(Format("get app version {0}, res version {1}, use remote asset: {2}", Version(), ResVersion(), UseRemoteAsset));
    std::string cachedApp = engine::PlayerPrefs::GetString(kAppVersionCacheKey, "");
    Debug::Log("get cached app version " + cachedApp + ", current app version " + Version());
    if (cachedApp.empty() || cachedApp != Version()) engine::PlayerPrefs::SetString(kAppVersionCacheKey, Version());
    std::string cachedRes = engine::PlayerPrefs::GetString(kResVersionCacheKey, "");
    Debug::Log("get cached res version " + cachedRes + ", current res version " + ResVersion());
    // Written only on a difference. This stored value is what ResVersion() starts from in a later
    // run until a catalog declares its own.
    if (cachedRes.empty() || cachedRes != ResVersion()) engine::PlayerPrefs::SetString(kResVersionCacheKey, ResVersion());
}

bool AddressableManager::HasStringKeyAsset(const std::string& key) {
    for (const auto& locator : Content::ResourceLocators()) {
        std::vector<ResourceLocationPtr> found;
        // One locator that knows the key is enough; the locations found are dropped.
        if (locator->Locate(key, {}, found)) return true;
    }
    return false;
}

std::filesystem::path AddressableManager::GetRemoteAssetBundleLocalPath(const std::string& fileName) {
    // Checked before the join, because joining an absolute path would replace the folder and ".."
    // parts would lead out of it. Callers must handle the empty path.
    if (!IsPlainFileName(fileName)) {
        Debug::LogFormat(LogType::Error, "Refused bundle file name '{0}': not a plain file name.", fileName);
        return {};
    }
    // Filled here when InitializeAsync has not run yet or Reset has cleared it.
    if (m_RemoteAssetBundleLocalPath.empty()) m_RemoteAssetBundleLocalPath = engine::Application::persistentDataPath() / kRemoteAssetBundleFolder;
    return m_RemoteAssetBundleLocalPath / fileName;
}

std::filesystem::path AddressableManager::GetRemoteAssetBundleLocalPath(const IResourceLocation& location) {
    // Uses the transform installed in the resource manager, so a custom one given to
    // InitializeAsync also decides the local file name.
    std::string id = Content::GetResourceManager().TransformInternalId(location);
    return GetRemoteAssetBundleLocalPath(std::string(FileNamePart(id)));
}

std::string AddressableManager::GetRemoteAssetBundleUrlPrefix(const std::string& remoteUrl, const std::string& appVersion) {
    // Only the application placeholder is replaced; a content version placeholder stays in the
    // result.
    return ReplaceVersionFlag(kAppVersionFlag, remoteUrl, appVersion);
}

void AddressableManager::InstallContentHooks() {
    RegisterPriorityOptionReaders();
    RegisterRemoteOptionReaders();
    Content::Hooks hooks;
    hooks.registerProviders = [](ResourceManager& rm, const RuntimeSettings& settings) {
        // Each provider is looked up first, so running the hook again does not register a second
        // one.
        if (!rm.FindProvider<VersionedContentCatalogProvider>()) rm.AddProvider(std::make_shared<VersionedContentCatalogProvider>(rm));
        if (!rm.FindProvider(AssetBundlePriorityProvider::kProviderId)) rm.AddProvider(std::make_shared<AssetBundlePriorityProvider>());
        if (!rm.FindProvider(BundledAssetPriorityProvider::kProviderId)) rm.AddProvider(std::make_shared<BundledAssetPriorityProvider>());
        RegisterRemoteBundleProviders(rm);
        // The flags belong to the versioned provider, found by its exact class.
        for (const auto& p : rm.ResourceProviders()) {
            // The cast alone would also accept derived classes; the typeid test leaves those out,
            // and a null v ends the condition before it is dereferenced.
            if (auto* v = dynamic_cast<VersionedContentCatalogProvider*>(p.get()); v && typeid(*v) == typeid(VersionedContentCatalogProvider)) {
                v->DisableCatalogUpdateOnStart = settings.disableCatalogUpdateOnStart;
                v->IsLocalCatalogInBundle = settings.isLocalCatalogInBundle;
            }
        }
    };
    hooks.catalogProvider = [](ResourceManager& rm) -> IResourceProvider* { return rm.FindProvider<VersionedContentCatalogProvider>(); };
    hooks.catalogType = ResourceType::Of<VersionedContentCatalogData>();
    hooks.onCatalogDataLoaded = [](ContentCatalogData& data) {
        // Catalog data of another type leaves the versions and UseRemoteAsset as they are.
        if (auto* v = dynamic_cast<VersionedContentCatalogData*>(&data)) InitCatalogCustomData(v->PlayerVersion(), v->ResVersion(), v->UseRemoteAsset());
    };
    Content::SetHooks(std::move(hooks));
}

AddressableManager::Handle AddressableManager::InitializeAsync(bool autoReleaseHandle) {
    return InitializeAsync(&AddressableManager::TransformInternalId, autoReleaseHandle);
}

AddressableManager::Handle AddressableManager::InitializeAsync(ResourceManager::InternalIdTransformFunc transform, bool autoReleaseHandle) {
    m_RemoteAssetBundleLocalPath = engine::Application::persistentDataPath() / kRemoteAssetBundleFolder;
    ResourceManager& rm = Content::GetResourceManager();
    // An empty transform falls back to the default, so placeholders are still replaced.
    rm.InternalIdTransform = transform ? std::move(transform) : ResourceManager::InternalIdTransformFunc(&AddressableManager::TransformInternalId);
    rm.MaxUnlistedDownloadBytes = BuiltinConfig::Instance()->MaxDownloadBytes();
    // Must come before Content::InitializeAsync, which needs the providers and the catalog hook in
    // place.
    InstallContentHooks();
    auto init = Content::InitializeAsync(false);
    // A failed initialisation fails the chain: its status and error reach the caller.
    auto chain = rm.CreateChainOperation(
        init, [](const AsyncOperationHandle<>&) { return Content::GetResourceManager().StartOperation(std::make_shared<DefaultVersionInitAyncOp>()); },
        true);
    chain.InternalOp()->OnCompletedInternal([chain, autoReleaseHandle](AsyncOperationBase&) {
        Debug::Log(Format("complete - get app version {0}, res version {1}, use remote asset: {2}", Version(), ResVersion(), UseRemoteAsset));
        // The release is deferred so that the chain is not released from within its own completion
        // callback. The lambda holds a copy of the handle for that later call.
        if (autoReleaseHandle) Content::GetResourceManager().Defer([chain] { chain.Release(); });
    });
    // On success the typed result is still null, because the last step completes with a null
    // catalog. Callers should go by the status.
    return chain.Convert<std::shared_ptr<VersionedContentCatalogData>>();
}

// Clears memory only: the stored preferences remain, so ResVersion() can return the saved version
// again afterwards.
void AddressableManager::Reset() {
    CheckResVersion.clear();
    IsReview = true;
    UseRemoteAsset = false;
    m_Version.clear();
    m_ResVersion.clear();
    m_RemoteAssetBundleLocalPath.clear();
    ms_RemoteAssets.clear();
}

}  // namespace Corvane::Addressable
