/*
 * Loads one asset out of a bundle that was provided as a dependency, in up to two queued stages.
 * Start finds the bundle, BeginAssetLoad waits for the bundle's preload if there is one, and
 * LoadAsset queues the load itself. The queued callback does the whole load and completes the
 * provide handle before it returns. Callbacks hold the operation weakly, so a late one does
 * nothing once the operation is gone.
 */
#include "startup/content/BundledAssetPriorityProvider.h"

#include "engine/content/BundleFormat.h"
#include "engine/content/BundledAssetProvider.h"
#include "engine/content/ResourceManager.h"
#include "startup/content/AssetBundlePriorityProvider.h"
#include "startup/content/AssetBundlePriorityRequestOptions.h"

namespace Corvane::Addressable {

using namespace engine::content;

void BundledAssetPriorityProvider::Provide(ProvideHandle handle) { std::make_shared<InternalOp>()->Start(std::move(handle)); }

void BundledAssetPriorityProvider::InternalOp::Start(ProvideHandle handle) {
    m_ProvideHandle = std::move(handle);
    // The pointer made in Provide ends with that call and the callbacks below are weak, so this
    // hands over the reference that can keep the operation alive while it waits.
    m_ProvideHandle.SetInFlight(shared_from_this());
    if (auto options = m_ProvideHandle.Location()->DataAs<BundledAssetPriorityRequestOptions>()) m_Priority = options->Priority();
    std::weak_ptr<InternalOp> weak = shared_from_this();
    // An operation that no longer exists counts as finished, so a waiting caller is not held up by
    // it.
    m_ProvideHandle.SetWaitForCompletionCallback([weak] {
        auto self = weak.lock();
        return !self || self->WaitForCompletionHandler();
    });
    subObjectName = std::string(ParseBundleAssetKey(m_ProvideHandle.Location()->InternalId()).subName);
    // Besides returning the resource, this fills m_AssetBundle, which both later stages read.
    IAssetBundleResource* resource = FindBundleResource(m_ProvideHandle.GetDependencies(), &m_AssetBundle);
    if (!resource) {
        m_ProvideHandle.Complete(nullptr, false, "Unable to load dependent bundle from location " + m_ProvideHandle.Location()->InternalId());
        return;
    }
    BeginAssetLoad();
}

int BundledAssetPriorityProvider::InternalOp::Priority() const { return m_Priority; }

void BundledAssetPriorityProvider::InternalOp::BeginAssetLoad() {
    // Another kind of bundle resource, or one without a preload request, goes straight to
    // LoadAsset.
    if (auto* priority = dynamic_cast<AssetBundlePriorityResource*>(m_AssetBundle.get())) {
        m_PreloadQueueRequest = priority->GetAssetPreloadRequest(Priority());
        if (m_PreloadQueueRequest) {
            // The asset loads once the preload has started and finished.
            std::weak_ptr<InternalOp> weak = shared_from_this();
            auto afterStart = [weak](const std::shared_ptr<AsyncRequest>& request) {
                auto self = weak.lock();
                if (!self) return;
                // A preload that failed to start does not fail the asset; it is then loaded
                // directly.
                if (!request) {
                    self->LoadAsset();
                    return;
                }
                request->AddCompleted([weak](AsyncRequest&) {
                    if (auto me = weak.lock()) me->LoadAsset();
                });
            };
            // Handlers run once, when the operation starts, so one added after that would not be
            // called. A started preload is therefore handled here directly.
            if (m_PreloadQueueRequest->IsDone())
                afterStart(m_PreloadQueueRequest->Result);
            else
                m_PreloadQueueRequest->OnComplete(std::move(afterStart));
            return;
        }
    }
    LoadAsset();
}

void BundledAssetPriorityProvider::InternalOp::LoadAsset() {
    std::weak_ptr<InternalOp> weak = shared_from_this();
    // With a free slot the callback runs inside QueueRequest, so the handle can be complete before
    // m_RequestQueueOperation is assigned.
    m_RequestQueueOperation = AssetRequestQueue::QueueRequest(
        [weak]() -> std::shared_ptr<AsyncRequest> {
            auto self = weak.lock();
            // The handle may have been completed while the load waited in the queue; completing it
            // again is avoided, and a request is still returned for the queue to track.
            if (!self || self->m_ProvideHandle.IsDone()) return MakeDoneRequest();
            auto* resource = dynamic_cast<IAssetBundleResource*>(self->m_AssetBundle.get());
            const auto& location = *self->m_ProvideHandle.Location();
            // Checked again at start time, since the bundle may have been unloaded while the load
            // was waiting.
            if (!resource || !resource->GetAssetBundle()) {
                self->m_ProvideHandle.Complete(nullptr, false, "Unable to load dependent bundle from location " + location.InternalId());
                return MakeDoneRequest();
            }
            std::string error;
            self->m_Result = LoadBundledAsset(*resource, self->m_ProvideHandle.GetResourceManager().TransformInternalId(location),
                                              self->m_ProvideHandle.Type(), error);
            if (self->m_Result)
                self->m_ProvideHandle.Complete(self->m_Result, true);
            else
                self->m_ProvideHandle.Complete(nullptr, false, MakeOperationException(UnableToLoadAssetMessage(self->m_ProvideHandle.Type(), location),
                                                                                      error.empty() ? nullptr : MakeOperationException(error)));
            return MakeDoneRequest();
        },
        Priority());
}

// Waits in the order of the stages, since the asset load is queued only after the preload has
// finished. The waits cover the start of an operation, not its end, so false means that the handle
// is not complete yet.
bool BundledAssetPriorityProvider::InternalOp::WaitForCompletionHandler() {
    if (m_Result || m_ProvideHandle.IsDone()) return true;
    if (m_PreloadQueueRequest && !m_PreloadQueueRequest->IsDone())
        AssetRequestQueue::WaitForRequestToBeActive(m_PreloadQueueRequest, 1);
    // Still null while the preload is running: LoadAsset has not been reached.
    if (!m_RequestQueueOperation) return m_ProvideHandle.IsDone();
    if (!m_RequestQueueOperation->IsDone()) AssetRequestQueue::WaitForRequestToBeActive(m_RequestQueueOperation, 1);
    return m_ProvideHandle.IsDone();
}

}  // namespace Corvane::Addressable
