#pragma once
// A bundle being provided: loaded from a local file or over HTTP (through the bundle cache
// when the location gives a hash), checked against the catalog's CRC, with retries and a
// time-out counted in seconds and frames without progress. Subclasses change how the load
// is queued and the texts of its messages.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/content/AsyncRequest.h"
#include "engine/content/Bundle.h"
#include "engine/content/ContentObject.h"
#include "engine/content/RequestOptions.h"
#include "engine/content/ResourceManager.h"
#include "engine/content/ResourceProvider.h"

namespace engine::web {
class WebRequest;
}

namespace engine::content {

class IAssetBundleResource {
public:
    virtual ~IAssetBundleResource() = default;
    virtual std::shared_ptr<const Bundle> GetAssetBundle() = 0;
    // The bundle's asset as an object (read once and kept while the bundle is loaded); null
    // with error when the bundle lacks it or its bytes do not read.
    virtual ContentObjectPtr LoadAsset(std::string_view name, std::string& error) = 0;
};

class AssetBundleResource : public ContentObject,
                            public IAssetBundleResource,
                            public IUpdateReceiver,
                            public std::enable_shared_from_this<AssetBundleResource> {
public:
    static constexpr const char* kTypeName = "engine.content.AssetBundleResource";
    static constexpr int kTimeoutFrames = 5;  // more stalled frames than this are needed to time out
    static constexpr int k_WaitForWebRequestMainThreadSleep = 1;
    enum class LoadType { None = 0, Local = 1, Web = 2 };

    const char* TypeName() const override { return kTypeName; }

    void Start(ProvideHandle handle);
    std::shared_ptr<const Bundle> GetAssetBundle() override;
    ContentObjectPtr LoadAsset(std::string_view name, std::string& error) override;
    float PercentComplete() const;
    DownloadStatus GetDownloadStatus() const;
    std::int64_t BytesToDownload();
    bool HasTimedOut() const;
    void Update(float unscaledDeltaTime) override;
    // One bounded step of a blocking wait; true once the provide request completed.
    bool WaitForCompletion();
    void Unload();

    bool IsLoadingFromCache() const { return m_IsLoadingFromCache; }
    int Retries() const { return m_Retries; }
    const std::string& TransformedInternalId() const { return m_TransformedInternalId; }
    const std::shared_ptr<const AssetBundleRequestOptions>& Options() const { return m_Options; }
    bool IsCompleted() const { return m_Completed; }

protected:
    // Where the bundle comes from and the path or URL to load.
    virtual LoadType GetLoadInfo(std::string& path) const;
    // Starts (now or later) the load that `start` begins; the standard form starts at once.
    virtual void QueueStart(std::function<std::shared_ptr<AsyncRequest>()> start) { SetRequest(start()); }
    // Sends a web request; the standard form goes through the WebRequestQueue.
    virtual std::shared_ptr<AsyncRequest> SendWebRequest(const std::shared_ptr<web::WebRequest>& request);
    // A blocking wait found the load not started yet: start it now if possible.
    virtual void WaitForQueuedStart() {}
    virtual std::string ProviderName() const { return "AssetBundleProvider"; }

    void BeginOperation();
    void SetRequest(std::shared_ptr<AsyncRequest> request);
    bool HasRequest() const { return m_RequestOperation != nullptr; }
    const ProvideHandle& provideHandle() const { return m_Handle; }
    ResourceManager* resourceManager() const { return m_Manager; }
    std::shared_ptr<AsyncRequest> StartLoad(LoadType type);

private:
    std::shared_ptr<AsyncRequest> StartLocal();
    std::shared_ptr<AsyncRequest> StartWeb();
    void OnWebRequestCompleted();
    void CompleteSuccess(std::shared_ptr<const Bundle> bundle);
    void CompleteFailure(const std::string& message, std::exception_ptr inner = nullptr);
    std::string DescribeWebResult(const std::string& error) const;
    bool ShouldRetry() const;
    std::shared_ptr<const Bundle> OpenChecked(const std::filesystem::path& path, bool checkCrc, std::string& error) const;

    ProvideHandle m_Handle;
    ResourceManager* m_Manager = nullptr;
    ResourceLocationPtr m_Location;
    std::shared_ptr<const AssetBundleRequestOptions> m_Options;
    std::shared_ptr<const Bundle> m_AssetBundle;
    std::unordered_map<std::string, ContentObjectPtr> m_LoadedAssets;
    std::vector<std::string> m_Reading;  // entries being read (an entry that needs itself fails)
    std::shared_ptr<AsyncRequest> m_RequestOperation;
    std::shared_ptr<web::WebRequest> m_WebRequest;
    std::string m_TransformedInternalId;
    std::string m_CacheEntry;
    std::int64_t m_BytesToDownload = -1;
    std::int64_t m_DownloadedBytes = 0;
    std::uint64_t m_LastDownloadedByteCount = 0;
    float m_TimeoutTimer = 0;
    int m_TimeoutOverFrames = 0;
    int m_Retries = 0;
    bool m_IsLoadingFromCache = false;
    bool m_WebRequestCompletedCallbackCalled = false;
    bool m_Completed = false;
    bool m_Unloaded = false;
    bool m_WebIsDone = false;
    bool m_RetriedFromCache = false;
    std::string m_LastError;
};

class AssetBundleProvider : public ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "engine.content.AssetBundleProvider";
    AssetBundleProvider() : ResourceProviderBase(kProviderId) {}
    explicit AssetBundleProvider(std::string id) : ResourceProviderBase(std::move(id)) {}

    void Provide(ProvideHandle handle) override;
    void Release(const ResourceLocationPtr& location, const ContentObjectPtr& asset) override;

protected:
    virtual std::shared_ptr<AssetBundleResource> MakeResource() { return std::make_shared<AssetBundleResource>(); }
};

}  // namespace engine::content
