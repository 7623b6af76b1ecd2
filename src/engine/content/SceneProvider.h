#pragma once
// Reads scene assets out of a loaded bundle (the location's bundle dependency).
#include "engine/content/ResourceProvider.h"

namespace engine::content {

class SceneProvider final : public ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "engine.content.SceneProvider";
    SceneProvider() : ResourceProviderBase(kProviderId) {}
    void Provide(ProvideHandle handle) override;
};

}  // namespace engine::content
