#pragma once
// What the cloud cover needs of its double-buffered mask texture: zones stamped by an update
// material, and a reset to the initial content.
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace CV {

struct CloudMaskZone {
    engine::Vector3 center;
    engine::Vector3 size;
    float rotation = 0;
    int passIndex = 0;
    bool needSwap = true;
};

class CloudMask {
public:
    virtual ~CloudMask() = default;
    // Back to the initial content.
    virtual void Initialize() = 0;
    virtual void EnsureDoubleBufferConsistency() = 0;
    // The texture itself and its second buffer.
    virtual engine::render::Texture* texture() = 0;
    virtual engine::render::Texture* GetDoubleBufferRenderTexture() = 0;
    virtual engine::render::Material* material() = 0;
    virtual void ClearUpdateZones() = 0;
    virtual void SetUpdateZones(const std::vector<CloudMaskZone>& zones) = 0;
    virtual void Update(int count) = 0;
};

}  // namespace CV
