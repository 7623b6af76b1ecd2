/*
 * Routes the start of a bundle load, and an optional preload of the bundle's assets, through
 * AssetRequestQueue. The queue runs a start function by priority, and its request is then handed
 * to the resource, which goes on as the base class does. Queued callbacks hold weak references, so
 * a waiting entry does not keep a resource alive.
 */
#include "startup/content/AssetBundlePriorityProvider.h"

#include "engine/web/WebRequest.h"

namespace Corvane::Addressable {

using namespace engine::content;

int AssetBundlePriorityResource::Priority() const {
    auto options = std::dynamic_pointer_cast<const AssetBundlePriorityRequestOptions>(Options());
    // Options of another type, or none, count as priority 0.
    return options ? options->Priority() : 0;
}

void AssetBundlePriorityResource::QueueStart(std::function<std::shared_ptr<AsyncRequest>()> start) {
    std::weak_ptr<AssetBundleResource> weak = shared_from_this();
    m_RequestQueueOperation = AssetRequestQueue::QueueRequest(std::move(start), Priority());
    auto take = [weak](const std::shared_ptr<AsyncRequest>& request) {
        auto me = std::static_pointer_cast<AssetBundlePriorityResource>(weak.lock());
        if (!me) return;
        // A start that gave no request is replaced by a finished one, so the resource always
        // receives a request.
        me->SetRequest(request ? request : MakeDoneRequest());
    };
    // The queue may have run the start inside QueueRequest, in which case the result is taken
    // directly.
    if (m_RequestQueueOperation->IsDone())
        take(m_RequestQueueOperation->Result);
    else
        m_RequestQueueOperation->OnComplete(take);
}

std::shared_ptr<AsyncRequest> AssetBundlePriorityResource::SendWebRequest(const std::shared_ptr<engine::web::WebRequest>& request) {
    return WatchWebOperation(request->SendWebRequest());
}

void AssetBundlePriorityResource::WaitForQueuedStart() {
    if (m_RequestQueueOperation && !m_RequestQueueOperation->IsDone())
        AssetRequestQueue::WaitForRequestToBeActive(m_RequestQueueOperation, k_WaitForWebRequestMainThreadSleep);
}

std::shared_ptr<AssetRequestQueueOperation> AssetBundlePriorityResource::GetAssetPreloadRequest(int priority) {
    if (m_PreloadCompleted || !GetAssetBundle()) return nullptr;
    if (!Options() || Options()->LoadMode != AssetLoadMode::AllPackedAssetsAndDependencies) return nullptr;
    // Queued once: later calls get the same operation, and their priority has no effect.
    if (!m_PreloadQueueRequest) {
        std::weak_ptr<AssetBundleResource> weak = shared_from_this();
        m_PreloadQueueRequest = AssetRequestQueue::QueueRequest(
            [weak]() -> std::shared_ptr<AsyncRequest> {
                auto me = std::static_pointer_cast<AssetBundlePriorityResource>(weak.lock());
                if (me) {
                    if (auto bundle = me->GetAssetBundle()) {
                        std::string error;
                        // The assets load inside the start function, which is why it returns a
                        // finished request. A failed asset does not stop the loop, and its error
                        // text is not passed on.
                        for (const auto& asset : bundle->assets()) me->LoadAsset(asset.name, error);
                    }
                    // Set even if the bundle has gone by now; later calls then return null.
                    me->m_PreloadCompleted = true;
                }
                return MakeDoneRequest();
            },
            priority);
    }
    return m_PreloadQueueRequest;
}

}  // namespace Corvane::Addressable
