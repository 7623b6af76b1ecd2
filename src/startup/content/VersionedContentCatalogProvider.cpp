/*
 * Loads the versioned content catalog from the remote side, the local cache or the location's own
 * file, and caches what it fetched. Start picks the id by comparing hashes, LoadCatalog reads it
 * as JSON or out of a bundle, and OnCatalogLoaded writes the cache and completes the handle. A
 * first failed load is retried once from another choice of source where one exists; a second one
 * fails the operation. The provider keeps one operation per location until Release, and callbacks
 * hold operations weakly.
 */
#include "startup/content/VersionedContentCatalogProvider.h"

#include <openssl/evp.h>

#include <filesystem>
#include <stdexcept>

#include "engine/content/Assets.h"
#include "engine/content/Bundle.h"
#include "engine/content/BundleFileIo.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/RequestOptions.h"
#include "engine/content/TextDataProvider.h"
#include "engine/content/WebRequestQueue.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"
#include "engine/core/JsonText.h"

namespace Corvane::Addressable {

using namespace engine::content;
using engine::Debug;
using engine::Format;
using engine::LogType;

// Returns the MD5 digest of the text as 32 lower-case hex digits, high half of each byte first:
// the byte 0xA7 becomes "a7".
std::string Hash128Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

namespace {

// Replaces each ".hash" in the id, folder names included: "cache/catalog.hash" becomes
// "cache/catalog.json". Both endings have five characters, so the search goes on right behind the
// replacement.
std::string AsJson(const std::string& id) {
    std::string out = id;
    for (std::size_t at = out.find(".hash"); at != std::string::npos; at = out.find(".hash", at + 5)) out.replace(at, 5, ".json");
    return out;
}

std::string HashPathOf(const std::string& jsonPath) {
    std::string out = jsonPath;
    for (std::size_t at = out.find(".json"); at != std::string::npos; at = out.find(".json", at + 5)) out.replace(at, 5, ".hash");
    return out;
}

// Null when the object is missing or is not text; the caller then treats the hash as empty.
const TextAsset* AsText(const ContentObjectPtr& object) { return dynamic_cast<const TextAsset*>(object.get()); }

}  // namespace

void VersionedContentCatalogProvider::Provide(ProvideHandle handle) {
    // The key is the address of the location object, so providing the same object again reuses its
    // operation, including the m_Retried flag, which Start does not reset.
    auto& op = m_LocationToVersionedCatalogLoadOpMap[handle.Location().get()];
    if (!op) op = std::make_shared<VersionedInternalOp>();
    op->Start(std::move(handle), DisableCatalogUpdateOnStart, IsLocalCatalogInBundle);
}

void VersionedContentCatalogProvider::Release(const ResourceLocationPtr& location, const ContentObjectPtr& asset) {
    auto it = m_LocationToVersionedCatalogLoadOpMap.find(location.get());
    if (it != m_LocationToVersionedCatalogLoadOpMap.end()) {
        // The copy keeps the operation alive after the map entry is erased. Its data is cleaned
        // before the base class releases the asset.
        auto op = it->second;
        m_LocationToVersionedCatalogLoadOpMap.erase(it);
        op->Release();
    }
    ContentCatalogProvider::Release(location, asset);
}

std::string VersionedContentCatalogProvider::VersionedInternalOp::Transformed(const IResourceLocation& location) const {
    return m_ProviderInterface.IsValid() ? m_ProviderInterface.GetResourceManager().TransformInternalId(location) : location.InternalId();
}

void VersionedContentCatalogProvider::VersionedInternalOp::Start(ProvideHandle handle, bool disableCatalogUpdateOnStart,
                                                                 bool isLocalCatalogInBundle) {
    m_ProviderInterface = std::move(handle);
    m_DisableCatalogUpdateOnStart = disableCatalogUpdateOnStart;
    m_IsLocalCatalogInBundle = isLocalCatalogInBundle;
    std::weak_ptr<VersionedInternalOp> weak = shared_from_this();
    m_ProviderInterface.SetWaitForCompletionCallback([weak] {
        auto self = weak.lock();
        return !self || self->WaitForCompletionCallback();
    });
    // A retry comes through here as well; a cache path or remote hash left from the first pass
    // would make OnCatalogLoaded write the cache for the wrong source.
    m_LocalDataPath.clear();
    m_RemoteHashValue.clear();
    m_ContentCatalogData.reset();
    std::vector<ContentObjectPtr> dependencies = m_ProviderInterface.GetDependencies();
    const auto& location = *m_ProviderInterface.Location();
    std::string id = DetermineIdToLoad(location, dependencies, disableCatalogUpdateOnStart);
    bool fromBundle = m_IsLocalCatalogInBundle && CanLoadCatalogFromBundle(id, location);
    LoadCatalog(id, fromBundle);
}

// Chooses the source from two hash texts, dependency 0 being the remote one and dependency 1 the
// cached one. With "abc" on both sides the cached JSON is used; with "abc" remote and "xyz" cached
// the remote JSON is loaded and then cached. Without a usable remote hash the cached JSON is
// taken, and without either hash the location's own id.
std::string VersionedContentCatalogProvider::VersionedInternalOp::DetermineIdToLoad(const IResourceLocation& location,
                                                                                    const std::vector<ContentObjectPtr>& dependencies,
                                                                                    bool disableCatalogUpdateOnStart) {
    std::string id = Transformed(location);
    if (dependencies.size() != 2 || location.Dependencies().size() != 2) return id;
    const auto& remoteLocation = *location.Dependencies()[0];
    const auto& cacheLocation = *location.Dependencies()[1];
    const TextAsset* remote = AsText(dependencies[0]);
    const TextAsset* local = AsText(dependencies[1]);
    std::string remoteHash = remote ? remote->text() : std::string();
    m_LocalHashValue = local ? local->text() : std::string();
    if (!remoteHash.empty() && !disableCatalogUpdateOnStart) {
        // After a failed first attempt even equal hashes lead to the remote catalog, since the
        // cached copy may be what failed.
        if (remoteHash == m_LocalHashValue && !m_Retried) {
            id = AsJson(Transformed(cacheLocation));
        } else {
            id = AsJson(Transformed(remoteLocation));
            // Setting both fields is what tells OnCatalogLoaded to store the catalog and its hash.
            m_LocalDataPath = AsJson(Transformed(cacheLocation));
            m_RemoteHashValue = remoteHash;
        }
    } else if (!m_LocalHashValue.empty() && !m_Retried) {
        id = AsJson(Transformed(cacheLocation));
    } else {
        // No hash file describes this source, so the hash of the id text stands in as the local
        // hash. It changes with the id, not with the catalog's content.
        m_LocalHashValue = Hash128Hex(id);
    }
    return id;
}

bool VersionedContentCatalogProvider::VersionedInternalOp::CanLoadCatalogFromBundle(const std::string& id,
                                                                                   const IResourceLocation& location) const {
    // The id must also equal the location's own one: a cached or remote choice names a JSON file,
    // even when the catalog's own location is a bundle.
    return id.size() >= 7 && id.compare(id.size() - 7, 7, ".bundle") == 0 && id == Transformed(location);
}

void VersionedContentCatalogProvider::VersionedInternalOp::LoadCatalog(const std::string& id, bool fromBundle) {
    try {
        std::shared_ptr<const LocationData> options;
        int timeout = 0;
        if (auto o = m_ProviderInterface.Location()->DataAs<ProviderLoadRequestOptions>()) {
            // The options are copied, so the load's location does not share the object held by the
            // original location.
            auto copy = std::make_shared<ProviderLoadRequestOptions>(*o);
            timeout = copy->WebRequestTimeout;
            options = copy;
        }
        // Remembered so that OnCatalogLoaded can tell whether the cached copy was the one that
        // failed.
        m_LoadingId = id;
        std::weak_ptr<VersionedInternalOp> weak = shared_from_this();
        if (fromBundle) {
            m_BundledCatalog = std::make_shared<VersionedBundledCatalog>(id, timeout);
            // Set before the load begins, because a local bundle is opened synchronously and
            // reports its result within the call below.
            m_BundledCatalog->OnLoaded = [weak](std::shared_ptr<VersionedContentCatalogData> data) {
                auto self = weak.lock();
                if (!self) return;
                self->m_ContentCatalogData = data;
                self->OnCatalogLoaded(std::move(data));
            };
            m_BundledCatalog->LoadCatalogFromBundleAsync();
            return;
        }
        ResourceManager& rm = m_ProviderInterface.GetResourceManager();
        auto location = std::make_shared<ResourceLocationBase>(id, id, JsonAssetProvider::kProviderId, "catalog",
                                                               std::vector<ResourceLocationPtr>{}, options);
        m_ContentCatalogDataLoadOp =
            rm.ProvideResourceAfter(rm.FindProvider(JsonAssetProvider::kProviderId), location,
                                    ResourceType::Of<VersionedContentCatalogData>(), {}, false);
        // The callback owns its own copy of the handle, reads the result first and then releases
        // it; the shared pointer keeps the catalog itself.
        auto load = m_ContentCatalogDataLoadOp;
        load.InternalOp()->OnCompletedInternal([weak, load](AsyncOperationBase&) {
            auto data = load.Convert<std::shared_ptr<VersionedContentCatalogData>>().Result();
            load.Release();
            auto self = weak.lock();
            if (!self) return;
            // Cleared before OnCatalogLoaded, which may start a retry and store a new handle here;
            // clearing it afterwards would wipe that one.
            self->m_ContentCatalogDataLoadOp = {};
            self->m_ContentCatalogData = data;
            self->OnCatalogLoaded(std::move(data));
        });
    } catch (...) {
        // Exceptions while setting up the load, such as a rejected bundle path, become a failed
        // completion instead of leaving the caller.
        m_ProviderInterface.Complete(nullptr, false, std::current_exception());
    }
}

void VersionedContentCatalogProvider::VersionedInternalOp::Fail(const std::string& message, std::exception_ptr inner) {
    m_ProviderInterface.Complete(nullptr, false, MakeOperationException(message, std::move(inner)));
}

// With data, stores it in the cache if it came from the remote side, then completes the handle.
// Without data, retries once: the first failure sets m_Retried and calls Start again, the second
// ends in Fail.
void VersionedContentCatalogProvider::VersionedInternalOp::OnCatalogLoaded(std::shared_ptr<VersionedContentCatalogData> data) {
    const auto& location = *m_ProviderInterface.Location();
    if (data) {
        data->location = m_ProviderInterface.Location();
        data->localHash = m_LocalHashValue;
        if (!m_RemoteHashValue.empty() && !m_LocalDataPath.empty()) {
            try {
                std::string error;
                // JSON first, hash last: a crash between them leaves a cache that no hash points at.
                if (!WriteFileAtomically(m_LocalDataPath, std::string_view(data->ToJson().dump()), error)) throw std::runtime_error(error);
                if (!WriteFileAtomically(HashPathOf(m_LocalDataPath), std::string_view(m_RemoteHashValue), error))
                    throw std::runtime_error(error);
                // Raised to the remote hash only after both files are written; until then it keeps
                // the hash found at the start.
                data->localHash = m_RemoteHashValue;
            } catch (...) {
                // A catalog that loaded but could not be cached still fails the whole operation.
                Fail("Unable to load ContentCatalogData from location " + Transformed(*location.Dependencies()[0]) +
                         ". Failed to cache catalog to location " + m_LocalDataPath + ".",
                     std::current_exception());
                return;
            }
        }
        m_ProviderInterface.Complete(data, true);
        return;
    }
    std::string message = Format("Unable to load ContentCatalogData from location {0}", location.InternalId());
    if (m_Retried) {
        Fail(message + " on second attempt.");
        return;
    }
    // Must be set before Start, because DetermineIdToLoad uses it to avoid the cached copy.
    // Deleting the hash file alone would not do, as its text has already been loaded as a
    // dependency.
    m_Retried = true;
    if (location.Dependencies().size() == 2) {
        std::string cachePath = Transformed(*location.Dependencies()[1]);
        // The hash file is deleted only if the cached JSON was what failed; after a failed remote
        // load the cache stays. A file that is already gone is no error for remove.
        if (m_LoadingId == AsJson(cachePath)) {
            std::error_code ec;
            std::filesystem::remove(LocalPathOf(cachePath), ec);
            if (ec) {
                // The operation ends here, failed: nothing restarts it.
                Fail(message + ". Unable to delete cache data from location " + cachePath);
                return;
            }
        }
    }
    Debug::LogWarning(message + ". Attempting to retry...");
    // The handle is passed by value, so Start receives a copy before it overwrites the member.
    Start(m_ProviderInterface, m_DisableCatalogUpdateOnStart, m_IsLocalCatalogInBundle);
}

// Moves the load forward by one step and tells whether the handle is complete. A JSON load is
// stepped once and reports false even if that step finished it, so the result shows on a later
// call.
bool VersionedContentCatalogProvider::VersionedInternalOp::WaitForCompletionCallback() {
    if (m_ContentCatalogData) return true;
    if (m_BundledCatalog) {
        m_BundledCatalog->WaitForCompletion();
    } else if (m_ContentCatalogDataLoadOp.IsValid() && !m_ContentCatalogDataLoadOp.IsDone()) {
        StepOperation(*m_ContentCatalogDataLoadOp.InternalOp());
        return false;
    }
    // Runs completions the resource manager has put off, which may be what completes this handle.
    if (m_ProviderInterface.IsValid()) m_ProviderInterface.GetResourceManager().DeliverDeferred();
    return m_ProviderInterface.IsValid() && m_ProviderInterface.IsDone();
}

void VersionedContentCatalogProvider::VersionedInternalOp::Release() {
    // The completed handle was given this same object, so its holders see the catalog emptied as
    // well.
    if (m_ContentCatalogData) m_ContentCatalogData->CleanData();
    m_ContentCatalogData.reset();
    m_BundledCatalog.reset();
    m_ProviderInterface = ProvideHandle();
}

VersionedContentCatalogProvider::VersionedBundledCatalog::VersionedBundledCatalog(std::string bundlePath, int webRequestTimeout)
    : m_BundlePath(std::move(bundlePath)), m_WebRequestTimeout(webRequestTimeout) {
    // Both checks throw; LoadCatalog catches that and fails the handle. The ending needs at least
    // the seven characters of ".bundle".
    if (m_BundlePath.empty()) throw std::invalid_argument("Catalog bundle path is null. (Parameter 'bundlePath')");
    if (m_BundlePath.size() < 7 || m_BundlePath.compare(m_BundlePath.size() - 7, 7, ".bundle") != 0)
        throw std::invalid_argument("You must supply a valid bundle file path.");
}

VersionedContentCatalogProvider::VersionedBundledCatalog::~VersionedBundledCatalog() = default;

// Remote bundles pass through the web request queue and arrive later, while local ones are opened
// before the call returns. Both paths end in OnBundle, which reports through OnLoaded.
void VersionedContentCatalogProvider::VersionedBundledCatalog::LoadCatalogFromBundleAsync() {
    if (m_OpInProgress) {
        Debug::LogError("Operation in progress : A catalog is already being loaded. Please wait for the operation to complete.");
        return;
    }
    m_OpInProgress = true;
    if (IsRemoteUrl(m_BundlePath)) {
        auto request = engine::web::WebRequest::Get(m_BundlePath);
        // A timeout of 0 leaves the request's own default in place.
        if (m_WebRequestTimeout > 0) request->timeout = m_WebRequestTimeout;
        m_WebRequestQueueOperation = WebRequestQueue::QueueRequest(request);
        std::weak_ptr<VersionedBundledCatalog> weak = shared_from_this();
        // Handles the first of two stages: the queue starts the request, then the request
        // completes. A null operation means that it never started and counts as a missing bundle.
        auto started = [weak](const std::shared_ptr<engine::web::WebRequestAsyncOperation>& op) {
            auto self = weak.lock();
            if (!self) return;
            if (!op) {
                self->OnBundle(nullptr);
                return;
            }
            op->AddCompleted([weak](engine::web::WebRequestAsyncOperation& done) {
                auto me = weak.lock();
                if (!me) return;
                auto& r = *done.webRequest();
                std::shared_ptr<const Bundle> bundle;
                // Any other result leaves the bundle null, which OnBundle reports as a failed
                // load.
                if (r.result() == engine::web::Result::Success) {
                    auto data = r.downloadHandlerAs<engine::web::DownloadHandlerBuffer>()->data();
                    std::string error;
                    bundle = Bundle::FromMemory(std::vector<std::byte>(data.begin(), data.end()), me->m_BundlePath, error);
                }
                me->OnBundle(std::move(bundle));
            });
        };
        // An operation that has already started is handled directly; otherwise the queue calls the
        // same function when it starts.
        if (m_WebRequestQueueOperation->IsDone())
            started(m_WebRequestQueueOperation->Result());
        else
            m_WebRequestQueueOperation->OnComplete = started;
        return;
    }
    std::string error;
    OnBundle(Bundle::Open(LocalPathOf(m_BundlePath), error));
}

void VersionedContentCatalogProvider::VersionedBundledCatalog::OnBundle(std::shared_ptr<const Bundle> bundle) {
    m_CatalogAssetBundle = std::move(bundle);
    if (!m_CatalogAssetBundle) {
        Debug::LogError("Unable to load dependent bundle from location : " + m_BundlePath);
        m_OpInProgress = false;
        if (OnLoaded) OnLoaded(nullptr);
        return;
    }
    // Only the first text asset is tried. If it does not parse, the loop still ends there and
    // later text assets are not looked at.
    for (const auto& asset : m_CatalogAssetBundle->assets()) {
        if (asset.type != "text") continue;
        std::string parseError;
        auto json = engine::ParseJson(m_CatalogAssetBundle->Text(asset.name), parseError);
        if (json.is_discarded()) Debug::LogError("Catalog text of bundle " + m_BundlePath + " does not read: " + parseError);
        try {
            if (!json.is_discarded()) m_CatalogData = VersionedContentCatalogData::FromJson(json);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Catalog text of bundle ") + m_BundlePath + " does not read: " + e.what());
        }
        // Drops the bundle whose asset list this loop is walking, so the branch must return
        // without touching the asset again.
        Unload();
        // Cleared before OnLoaded, so the handler finds the load finished.
        m_OpInProgress = false;
        if (OnLoaded) OnLoaded(m_CatalogData);
        return;
    }
    Debug::LogError("No catalog text assets where found in bundle " + m_BundlePath);
    Unload();
    m_OpInProgress = false;
    if (OnLoaded) OnLoaded(nullptr);
}

bool VersionedContentCatalogProvider::VersionedBundledCatalog::WaitForCompletion() {
    if (m_WebRequestQueueOperation && !m_WebRequestQueueOperation->IsDone())
        WebRequestQueue::WaitForRequestToBeActive(m_WebRequestQueueOperation, 50);
    // Drains the main thread's queue once, giving a finished download the chance to reach
    // OnBundle. False means the load is still running and the caller has to ask again.
    if (m_OpInProgress) engine::MainThread::Drain();
    return !m_OpInProgress;
}

void VersionedContentCatalogProvider::VersionedBundledCatalog::Unload() { m_CatalogAssetBundle.reset(); }

}  // namespace Corvane::Addressable
