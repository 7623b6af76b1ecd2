/*
 * Loads a catalog by handing the work to the JSON provider through a second, internal load, then
 * completes the original request from that load's callback. The callback owns the inner handle and
 * releases it on success and failure alike.
 */
#include "engine/content/ContentCatalogProvider.h"

#include "engine/content/ResourceManager.h"
#include "engine/content/TextDataProvider.h"

namespace engine::content {

void ContentCatalogProvider::Provide(ProvideHandle handle) {
    // A requested type that cannot be built from JSON falls back to the plain catalog class.
    ResourceType type = handle.Type().fromJson ? handle.Type() : ResourceType::Of<ContentCatalogData>();
    ResourceManager& rm = handle.GetResourceManager();
    std::string id = rm.TransformInternalId(*handle.Location());
    auto location = std::make_shared<ResourceLocationBase>(id, id, JsonAssetProvider::kProviderId, "catalog",
                                                           std::vector<ResourceLocationPtr>{}, handle.Location()->Data());
    auto load = rm.ProvideResourceAfter(rm.FindProvider(JsonAssetProvider::kProviderId), location, type, {}, false);
    load.InternalOp()->OnCompletedInternal([handle, load](AsyncOperationBase& op) {
        // The result and the error are taken before the release; the shared pointer then keeps the
        // catalog alive without the inner handle.
        auto data = load.Convert<std::shared_ptr<ContentCatalogData>>().Result();
        auto error = op.OperationException();
        load.Release();
        if (!data) {
            handle.Complete(nullptr, false, MakeOperationException("Unable to load ContentCatalogData from location " +
                                                                   handle.Location()->InternalId(), error));
            return;
        }
        data->location = handle.Location();
        handle.Complete(data, true);
    });
}

}  // namespace engine::content
