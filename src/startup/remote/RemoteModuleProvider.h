#pragma once
// The remote content of a module label: the bundles a content catalog lists under the label
// whose ids hold "/remote/", downloaded ahead into "remoteabs".
#include <cstdint>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"
#include "startup/remote/RemoteBaseProvider.h"

namespace Corvane::Addressable {

class RemoteModuleProvider : public RemoteBaseProvider {
public:
    using RemoteBaseProvider::RemoteBaseProvider;

    void CheckDownloadSizeAsync(Callback callback) override;
    void DownloadAssetAsync(Callback callback) override;
    void ClearDownload() override;

private:
    void OnSizeCompleted(const engine::content::AsyncOperationHandle<std::int64_t>& handle);
    void OnLocationsCompleted(const engine::content::AsyncOperationHandle<std::vector<engine::content::ResourceLocationPtr>>& handle);
    void QueueBundle(const engine::content::ResourceLocationPtr& bundle);
    // Kept from the start of a query until its completion step ran.
    static bool IsRunning(const engine::content::AsyncOperationHandle<>& handle) { return handle.IsValid(); }

    engine::content::AsyncOperationHandle<std::int64_t> m_SizeHandle;
    engine::content::AsyncOperationHandle<std::vector<engine::content::ResourceLocationPtr>> m_LocationHandle;
};

}  // namespace Corvane::Addressable
