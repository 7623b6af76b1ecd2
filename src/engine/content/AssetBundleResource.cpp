/*
 * Loads one asset bundle from a local file, the bundle cache or the web, and then serves the
 * assets in it. Start keeps the handle and BeginOperation resolves the path and queues StartLoad,
 * which picks StartLocal or StartWeb. Web results arrive in OnWebRequestCompleted, which
 * completes, goes back to BeginOperation for another attempt, or fails. CompleteSuccess and
 * CompleteFailure share m_Completed, so the handle is completed once. Unload sets m_Unloaded,
 * after which a queued start or a late web result does nothing.
 */
#include "engine/content/AssetBundleResource.h"

#include <algorithm>

#include <chrono>
#include <thread>

#include "engine/content/Assets.h"
#include "engine/content/BundleCache.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/WebRequestQueue.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/DownloadHandlerFile.h"
#include "engine/web/WebRequest.h"

namespace engine::content {

namespace {

// A request queued in the WebRequestQueue: finishes when the web request completed (or
// could not start).
class QueuedWebRequest final : public AsyncRequest {
public:
    explicit QueuedWebRequest(std::shared_ptr<web::WebRequest> request) : m_Request(std::move(request)) {}
    // Reports 1 once done even if the transfer failed, since the outcome is read from the web
    // request and not from here.
    float progress() const override { return isDone() ? 1.0f : m_Request->downloadProgress(); }
    // Separate from the constructor because shared_from_this needs an owning shared_ptr to exist
    // already.
    void Begin() {
        auto self = std::static_pointer_cast<QueuedWebRequest>(shared_from_this());
        m_Queued = WebRequestQueue::QueueRequest(m_Request);
        // This object holds m_Queued, which may hold this callback; a strong reference here would
        // keep both alive in a cycle.
        auto started = [weak = std::weak_ptr<QueuedWebRequest>(self)](const std::shared_ptr<web::WebRequestAsyncOperation>& op) {
            auto me = weak.lock();
            if (!me) return;
            // No operation means the request could not start. Finishing anyway lets the owner look
            // at the request's result instead of waiting for good.
            if (!op) {
                me->Finish();
                return;
            }
            op->AddCompleted([weak](web::WebRequestAsyncOperation&) {
                if (auto r = weak.lock()) r->Finish();
            });
        };
        // The queue may have dealt with the request already, so that case is handled directly and
        // not left to a callback set afterwards.
        if (m_Queued->IsDone())
            started(m_Queued->Result());
        else
            m_Queued->OnComplete = started;
    }

private:
    std::shared_ptr<web::WebRequest> m_Request;
    std::shared_ptr<WebRequestQueueOperation> m_Queued;
};

}  // namespace

void AssetBundleResource::Start(ProvideHandle handle) {
    m_Handle = std::move(handle);
    m_Manager = &m_Handle.GetResourceManager();
    // The request keeps this resource alive until it completes or is released.
    m_Handle.SetInFlight(shared_from_this());
    m_Location = m_Handle.Location();
    m_Options = m_Location->DataAs<AssetBundleRequestOptions>();
    m_Retries = 0;
    m_AssetBundle.reset();
    m_RequestOperation.reset();
    m_WebRequest.reset();
    // -1 marks the size as not worked out yet; BytesToDownload fills it in on first use.
    m_BytesToDownload = -1;
    // The callbacks hold the resource weakly so that they do not keep it alive. Once it is gone
    // they report finished values, so a caller that polls or waits is not held up.
    std::weak_ptr<AssetBundleResource> weak = shared_from_this();
    m_Handle.SetProgressCallback([weak] {
        auto self = weak.lock();
        return self ? self->PercentComplete() : 1.0f;
    });
    m_Handle.SetDownloadProgressCallback([weak] {
        auto self = weak.lock();
        return self ? self->GetDownloadStatus() : DownloadStatus{0, 0, true};
    });
    m_Handle.SetWaitForCompletionCallback([weak] {
        auto self = weak.lock();
        return !self || self->WaitForCompletion();
    });
    // Comes last because it can fail at once for a location without options, and that moves
    // m_Handle away.
    BeginOperation();
}

// Without options there is nothing to load with, and path is filled only for the error message.
// Otherwise a remote URL goes to the web, a local path becomes a file URL when web requests are
// asked for, and anything else is Local.
AssetBundleResource::LoadType AssetBundleResource::GetLoadInfo(std::string& path) const {
    if (!m_Options) {
        path = m_Location ? m_Location->InternalId() : std::string();
        return LoadType::None;
    }
    path = m_Manager->TransformInternalId(*m_Location);
    if (IsRemoteUrl(path)) return LoadType::Web;
    if (m_Options->UseUnityWebRequestForLocalBundles) {
        path = FileUrlOf(LocalPathOf(path));
        return LoadType::Web;
    }
    return LoadType::Local;
}

// Runs once for each attempt, so it clears only what belongs to one attempt. m_Retries and
// m_RetriedFromCache are left alone, or the retry limits would never be reached.
void AssetBundleResource::BeginOperation() {
    m_DownloadedBytes = 0;
    m_IsLoadingFromCache = false;
    std::string path;
    LoadType type = GetLoadInfo(path);
    m_TransformedInternalId = path;
    if (type == LoadType::None) {
        CompleteFailure(Format("Invalid path in {0}: '{1}'.", ProviderName(), path));
        return;
    }
    // A strong reference, so the resource is still there when the queued start runs.
    auto self = shared_from_this();
    QueueStart([self, type] { return self->StartLoad(type); });
}

std::shared_ptr<AsyncRequest> AssetBundleResource::StartLoad(LoadType type) {
    // The start may come up after Unload; a finished request ends it without opening anything.
    if (m_Unloaded) return MakeDoneRequest();
    // Web requests speak only http(s): a file URL (a local bundle asked for by web request)
    // opens the file itself.
    if (type == LoadType::Local || IsFileUrl(m_TransformedInternalId)) return StartLocal();
    return StartWeb();
}

void AssetBundleResource::SetRequest(std::shared_ptr<AsyncRequest> request) { m_RequestOperation = std::move(request); }

std::shared_ptr<const Bundle> AssetBundleResource::OpenChecked(const std::filesystem::path& path, bool checkCrc,
                                                               std::string& error) const {
    auto bundle = Bundle::Open(path, error);
    if (!bundle) return nullptr;
    // A Crc of 0 in the options means there is nothing to compare with.
    if (checkCrc && m_Options && m_Options->Crc != 0 && bundle->crc() != m_Options->Crc) {
        error = Format("CRC Mismatch. Provided {0}, calculated {1} from data of {2}", m_Options->Crc, bundle->crc(), path.string());
        return nullptr;
    }
    return bundle;
}

// Opens the file on the spot, so the handle is already completed when the finished request is
// returned.
std::shared_ptr<AsyncRequest> AssetBundleResource::StartLocal() {
    std::string error;
    auto bundle = OpenChecked(LocalPathOf(m_TransformedInternalId), true, error);
    if (bundle)
        CompleteSuccess(std::move(bundle));
    else
        CompleteFailure(Format("Invalid path in {0}: '{1}'.", ProviderName(), m_TransformedInternalId), MakeOperationException(error));
    return MakeDoneRequest();
}

std::shared_ptr<AsyncRequest> AssetBundleResource::StartWeb() {
    // A flag left set by an earlier attempt would make OnWebRequestCompleted ignore this attempt's
    // result.
    m_WebRequestCompletedCallbackCalled = false;
    m_WebIsDone = false;
    m_CacheEntry.clear();
    // With a valid hash the download goes to a file in the cache; without one it stays in memory
    // and m_CacheEntry stays empty, which is how the completion tells the two apart.
    bool hashed = m_Options && BundleCache::IsValidHash(m_Options->Hash);
    std::shared_ptr<web::DownloadHandler> handler;
    if (hashed) {
        auto entry = BundleCache::EntryPath(m_Options->BundleName, m_Options->Hash);
        if (!entry) {
            CompleteFailure(Format("Invalid path in {0}: '{1}'.", ProviderName(), m_TransformedInternalId),
                            MakeOperationException("bundle name '" + m_Options->BundleName + "' is not a plain file name"));
            return MakeDoneRequest();
        }
        m_CacheEntry = entry->string();
        if (BundleCache::IsCached(m_Options->BundleName, m_Options->Hash)) {
            // The cached version serves without a transfer.
            m_IsLoadingFromCache = true;
            std::string error;
            // A cached file has its CRC compared only when the options ask for it.
            auto bundle = OpenChecked(*entry, m_Options->UseCrcForCachedBundle, error);
            if (bundle) {
                CompleteSuccess(std::move(bundle));
            } else {
                // A broken cached file takes the same path as a failed download, with m_LastError
                // set and no web request. OnWebRequestCompleted then clears the entry and starts
                // again.
                m_WebIsDone = true;
                m_LastError = error;
                OnWebRequestCompleted();
            }
            return MakeDoneRequest();
        }
        auto file = std::make_shared<web::DownloadHandlerFile>(*entry);
        // The listed size caps what reaches the disk; without one the manager's cap does.
        file->SetMaxBytes(m_Options->BundleSize > 0 ? m_Options->BundleSize : m_Manager->MaxUnlistedDownloadBytes);
        handler = std::move(file);
    } else {
        handler = std::make_shared<web::DownloadHandlerBuffer>();
    }
    m_WebRequest = web::WebRequest::Get(m_TransformedInternalId, handler);
    // With no positive limit the request keeps its own setting.
    if (m_Options && m_Options->RedirectLimit > 0) m_WebRequest->redirectLimit = m_Options->RedirectLimit;
    // Runs after the settings above and before sending, so the override has the last word on them.
    if (m_Manager->WebRequestOverride) m_Manager->WebRequestOverride(*m_WebRequest);
    m_TimeoutTimer = 0;
    m_TimeoutOverFrames = 0;
    m_LastDownloadedByteCount = 0;
    auto request = SendWebRequest(m_WebRequest);
    // Added before the completion callback is attached, because that callback removes the receiver
    // again. The manager gets a plain pointer, so each way out has to remove it.
    if (m_Options && m_Options->Timeout > 0) m_Manager->AddUpdateReceiver(this);
    std::weak_ptr<AssetBundleResource> weak = shared_from_this();
    auto web = m_WebRequest;
    request->AddCompleted([weak, web](AsyncRequest&) {
        auto self = weak.lock();
        // A late completion of an earlier attempt must not count for the current one. Holding the
        // old request in the lambda also keeps its address from being reused, so comparing
        // pointers is enough.
        if (!self || self->m_WebRequest != web) return;
        self->m_WebIsDone = true;
        self->m_LastError.clear();
        self->OnWebRequestCompleted();
    });
    return request;
}

std::shared_ptr<AsyncRequest> AssetBundleResource::SendWebRequest(const std::shared_ptr<web::WebRequest>& request) {
    auto queued = std::make_shared<QueuedWebRequest>(request);
    queued->Begin();
    return queued;
}

void AssetBundleResource::Update(float unscaledDeltaTime) {
    if (!m_WebRequest || m_WebRequest->isDone() || !m_Options || m_Options->Timeout <= 0) return;
    std::uint64_t bytes = m_WebRequest->downloadedBytes();
    // Any change in the byte count restarts the time-out, so it measures silence and not the
    // length of the whole download.
    if (bytes != m_LastDownloadedByteCount) {
        m_TimeoutTimer = 0;
        m_TimeoutOverFrames = 0;
        m_LastDownloadedByteCount = bytes;
        return;
    }
    m_TimeoutTimer += unscaledDeltaTime;
    // The counters are not cleared after the abort, so HasTimedOut still holds when the completion
    // asks for the reason.
    if (HasTimedOut()) m_WebRequest->Abort();
    ++m_TimeoutOverFrames;
}

// Needs both the seconds and a number of frames without new bytes. One very long frame adds its
// full time to the timer but only 1 to the frame count, so a stall of the program does not by
// itself end a download.
bool AssetBundleResource::HasTimedOut() const {
    return m_Options && m_Options->Timeout > 0 && m_TimeoutTimer >= static_cast<float>(m_Options->Timeout) &&
           m_TimeoutOverFrames > kTimeoutFrames;
}

// Without a web request the result came from a cached file, so the text says "Cache" with a code
// of 0.
std::string AssetBundleResource::DescribeWebResult(const std::string& error) const {
    long code = m_WebRequest ? m_WebRequest->responseCode() : 0;
    return Format("{0} : {1}\nResponseCode : {2}, Method : GET\nurl : {3}", m_WebRequest ? web::ResultName(m_WebRequest->result()) : "Cache",
                  error, code, m_TransformedInternalId);
}

bool AssetBundleResource::ShouldRetry() const {
    if (!m_WebRequest) return true;  // a broken cached or downloaded file
    // Asked before the switch, so a time-out is retried whatever error the aborted transfer
    // reports.
    if (HasTimedOut()) return true;
    switch (m_WebRequest->transferError()) {
        case web::TransferError::Connect:
        case web::TransferError::Send:
        case web::TransferError::Receive:
        case web::TransferError::Timeout:
        case web::TransferError::NameResolution:
            return true;
        case web::TransferError::HttpStatus:
            // Server errors, 408 and 429 may pass with time, so 503 is tried again, while 404
            // fails at once.
            return m_WebRequest->responseCode() >= 500 || m_WebRequest->responseCode() == 408 || m_WebRequest->responseCode() == 429;
        case web::TransferError::None:
            return true;  // transfer fine, bytes bad (CRC)
        default:
            return false;
    }
}

// Decides the end of an attempt. The order matters: first try to open what arrived, then replace a
// broken cached copy, then spend a counted retry, and only then fail.
void AssetBundleResource::OnWebRequestCompleted() {
    if (m_WebRequestCompletedCallbackCalled || m_Unloaded) return;
    m_WebRequestCompletedCallbackCalled = true;
    m_Manager->RemoveUpdateReceiver(this);

    std::string error = m_LastError;
    // m_LastError is already filled when a cached file failed to open; there is no transfer to
    // look at then.
    if (error.empty() && m_WebRequest) {
        if (HasTimedOut()) {
            error = "Request timeout";
        } else if (m_WebRequest->result() != web::Result::Success) {
            error = m_WebRequest->error().empty() ? std::string(web::ResultName(m_WebRequest->result())) : m_WebRequest->error();
        } else {
            std::shared_ptr<const Bundle> bundle;
            if (!m_CacheEntry.empty()) {
                bundle = OpenChecked(m_CacheEntry, true, error);
                // Left in place, the bad file would be found by IsCached and served to the next
                // attempt.
                if (!bundle) BundleCache::ClearCachedVersion(m_Options->BundleName, m_Options->Hash);
            } else if (auto* buffer = m_WebRequest->downloadHandlerAs<web::DownloadHandlerBuffer>()) {
                auto data = buffer->data();
                bundle = Bundle::FromMemory(std::vector<std::byte>(data.begin(), data.end()), m_TransformedInternalId, error);
                if (bundle && m_Options && m_Options->Crc != 0 && bundle->crc() != m_Options->Crc) {
                    error = Format("CRC Mismatch. Provided {0}, calculated {1} from data of {2}", m_Options->Crc, bundle->crc(),
                                   m_TransformedInternalId);
                    bundle.reset();
                }
            }
            if (bundle) {
                // Noted before the request is let go, since GetDownloadStatus falls back on this
                // number afterwards.
                m_DownloadedBytes = static_cast<std::int64_t>(m_WebRequest->downloadedBytes());
                CompleteSuccess(std::move(bundle));
                // Older versions go only after the new one has opened, so a failed update does not
                // remove them.
                if (m_Options && BundleCache::IsValidHash(m_Options->Hash) && m_Options->ClearOtherCachedVersionsWhenLoaded)
                    BundleCache::ClearOtherCachedVersions(m_Options->BundleName, m_Options->Hash);
                m_WebRequest.reset();
                return;
            }
        }
    }
    // Built before m_WebRequest is reset, because the text takes the result and response code from
    // it.
    std::string result = DescribeWebResult(error);
    bool hashed = m_Options && BundleCache::IsValidHash(m_Options->Hash);
    if (hashed && m_IsLoadingFromCache) {
        BundleCache::ClearCachedVersion(m_Options->BundleName, m_Options->Hash);
        // Replacing a broken cached copy is granted once and does not count against RetryCount, so
        // it happens even when that is 0.
        if (m_Retries == 0 && !m_RetriedFromCache) {
            m_RetriedFromCache = true;
            Debug::LogFormat(LogType::Log,
                             "Web request failed to load from cache. The cached AssetBundle will be cleared from the cache and "
                             "re-downloaded. Retrying...\n{0}",
                             result);
            m_WebRequest.reset();
            BeginOperation();
            return;
        }
    }
    // A RetryCount of 2 allows two more attempts, logged as 0/2 and 1/2, and so three transfers at
    // most.
    if (m_Options && m_Retries < m_Options->RetryCount && ShouldRetry()) {
        Debug::LogFormat(LogType::Log, "Web request failed, retrying ({0}/{1})...\n{2}", m_Retries, m_Options->RetryCount, result);
        ++m_Retries;
        m_WebRequest.reset();
        BeginOperation();
        return;
    }
    m_WebRequest.reset();
    CompleteFailure(ProviderName() + " Unable to load asset bundle from : " + m_TransformedInternalId, MakeOperationException(result));
}

void AssetBundleResource::CompleteSuccess(std::shared_ptr<const Bundle> bundle) {
    // Set before the handle completes, so code run by the completion can load assets straight
    // away.
    m_AssetBundle = std::move(bundle);
    if (m_Completed) return;
    m_Completed = true;
    // The member is emptied before Complete is called, so anything that calls back into this
    // resource finds it finished and without a handle.
    ProvideHandle handle = std::move(m_Handle);
    m_Handle = ProvideHandle();
    // The operation holds this resource as its result; the resource lets go of the operation.
    handle.Complete(shared_from_this(), true);
}

// Completes with a null result, which is why Release can be handed a null asset later.
void AssetBundleResource::CompleteFailure(const std::string& message, std::exception_ptr inner) {
    if (m_Completed) return;
    m_Completed = true;
    ProvideHandle handle = std::move(m_Handle);
    m_Handle = ProvideHandle();
    m_Manager->RemoveUpdateReceiver(this);
    handle.Complete(nullptr, false, MakeOperationException(message, std::move(inner)));
}

std::shared_ptr<const Bundle> AssetBundleResource::GetAssetBundle() { return m_AssetBundle; }

ContentObjectPtr AssetBundleResource::LoadAsset(std::string_view name, std::string& error) {
    if (!m_AssetBundle) {
        error = "bundle is not loaded";
        return nullptr;
    }
    std::string key(name);
    // Asking again for the same name gives the same object. Failures are not stored, so they are
    // tried again.
    if (auto it = m_LoadedAssets.find(key); it != m_LoadedAssets.end()) return it->second;
    const BundleAsset* entry = m_AssetBundle->Find(name);
    if (!entry) {
        error = "bundle " + m_AssetBundle->name() + " has no asset " + key;
        return nullptr;
    }
    // Catches loops between entries: if A needs B and B needs A, m_Reading holds A and B when A is
    // asked for again, and the call fails instead of recursing without end.
    if (std::find(m_Reading.begin(), m_Reading.end(), key) != m_Reading.end()) {
        error = "asset " + key + " of bundle " + m_AssetBundle->name() + " needs itself";
        return nullptr;
    }
    // Kept alive for the read: a reader may load another entry (an atlas its texture).
    auto bundle = m_AssetBundle;
    m_Reading.push_back(key);
    // Nested loads come back through LoadAsset, so they share the loaded objects and the loop
    // check.
    auto object = ReadAsset(*entry, bundle->View(*entry), error,
                            [this](std::string_view other, std::string& e) { return LoadAsset(other, e); });
    m_Reading.pop_back();
    if (object) m_LoadedAssets.emplace(std::move(key), object);
    return object;
}

float AssetBundleResource::PercentComplete() const {
    if (m_Completed) return 1.0f;
    // 0 until the queued start has supplied a request.
    return m_RequestOperation ? m_RequestOperation->progress() : 0.0f;
}

std::int64_t AssetBundleResource::BytesToDownload() {
    if (m_BytesToDownload == -1)
        m_BytesToDownload = m_Options && m_Location ? m_Options->ComputeSize(*m_Location, m_Manager) : 0;
    return m_BytesToDownload;
}

DownloadStatus AssetBundleResource::GetDownloadStatus() const {
    if (!m_Options) return {0, 0, m_Completed};
    // The size is worked out on first use and stored, which this const method could not do
    // otherwise.
    auto* self = const_cast<AssetBundleResource*>(this);
    DownloadStatus status{self->BytesToDownload(), m_DownloadedBytes, m_Completed};
    // While a request without an error exists, its live count is used; after that the number noted
    // on completion is.
    if (status.TotalBytes > 0 && m_WebRequest && m_WebRequest->error().empty())
        status.DownloadedBytes = static_cast<std::int64_t>(m_WebRequest->downloadedBytes());
    // A bundle that came from the cache or a local file transferred nothing. With a total of 100
    // it reports 100 of 100 on completion, so progress does not end at 0.
    if (m_Completed && status.TotalBytes > 0 && status.DownloadedBytes == 0) status.DownloadedBytes = status.TotalBytes;
    return status;
}

// False means not finished yet, and the caller is expected to call again.
bool AssetBundleResource::WaitForCompletion() {
    if (m_Completed) return true;
    if (!m_RequestOperation) {
        // Without a request the start is still queued, so it is waited for first. It may complete
        // the resource by itself, hence the second look at m_Completed.
        WaitForQueuedStart();
        if (!m_RequestOperation) return m_Completed;
    }
    if (m_WebRequest && !m_WebIsDone) {
        // One bounded slice; the caller's wait owns the deadline.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (!m_WebIsDone && m_WebRequest && std::chrono::steady_clock::now() < until) {
            // This loop blocks the calling thread, so queued main-thread work has to be run here
            // for the completion to arrive. That work may also drop m_WebRequest for a retry,
            // which ends the loop.
            MainThread::Drain();
            if (!m_WebIsDone) std::this_thread::sleep_for(std::chrono::milliseconds(k_WaitForWebRequestMainThreadSleep));
        }
    }
    return m_Completed;
}

void AssetBundleResource::Unload() {
    // Set before the abort, so a completion that it sets off is ignored and does not start a
    // retry.
    m_Unloaded = true;
    m_LoadedAssets.clear();
    m_AssetBundle.reset();
    if (m_WebRequest && !m_WebRequest->isDone()) m_WebRequest->Abort();
    m_WebRequest.reset();
    m_RequestOperation.reset();
    // The manager is null if Start never ran.
    if (m_Manager) m_Manager->RemoveUpdateReceiver(this);
}

// The pointer from MakeResource is not kept here; Start hands the resource to the handle as in
// flight, and that keeps it alive.
void AssetBundleProvider::Provide(ProvideHandle handle) { MakeResource()->Start(std::move(handle)); }

void AssetBundleProvider::Release(const ResourceLocationPtr& location, const ContentObjectPtr& asset) {
    if (!asset) {
        Debug::LogFormat(LogType::Warning,
                         "Releasing null asset bundle from location {0}.  This is an indication that the bundle failed to load.",
                         location ? location->InternalId() : std::string("null"));
        return;
    }
    // An asset of another type is left alone.
    if (auto* resource = dynamic_cast<AssetBundleResource*>(asset.get())) resource->Unload();
}

}  // namespace engine::content
