#pragma once
// Text and JSON loads from a file (a path or a file URL) or over HTTP.
#include <functional>
#include <string>

#include "engine/content/ResourceProvider.h"

namespace engine::content {

// Loads the location's transformed id as text and calls done(text, ok, error) (now for
// files, later for web requests). The location's ProviderLoadRequestOptions give the time-out.
void LoadTextOfLocation(const ProvideHandle& handle, std::function<void(std::string text, bool ok, std::string error)> done);

class TextDataProvider : public ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "engine.content.TextDataProvider";
    TextDataProvider() : ResourceProviderBase(kProviderId) {}
    void Provide(ProvideHandle handle) override;
};

// Maps JSON text onto the requested type (its FromJson).
class JsonAssetProvider : public ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "engine.content.JsonAssetProvider";
    JsonAssetProvider() : ResourceProviderBase(kProviderId) {}
    void Provide(ProvideHandle handle) override;
};

}  // namespace engine::content
