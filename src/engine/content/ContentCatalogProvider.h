#pragma once
// Loads a content catalog: the location's own id, as JSON, onto the requested catalog type.
// The two flags come from the runtime settings; subclasses decide between cached and remote
// catalogs.
#include "engine/content/ContentCatalogData.h"
#include "engine/content/ResourceProvider.h"

namespace engine::content {

class ContentCatalogProvider : public ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "engine.content.ContentCatalogProvider";
    ContentCatalogProvider() : ResourceProviderBase(kProviderId) {}
    explicit ContentCatalogProvider(std::string id) : ResourceProviderBase(std::move(id)) {}

    bool DisableCatalogUpdateOnStart = false;
    bool IsLocalCatalogInBundle = false;

    void Provide(ProvideHandle handle) override;
};

}  // namespace engine::content
