#pragma once
// One recorded draw of a camera's draw list: a renderer's sub-mesh or a draw request.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class Renderer;
class SortingGroup;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };

struct DrawEntry {
    enum class Kind { Renderer, DrawMesh, DrawMeshInstanced };
    Kind kind = Kind::Renderer;
    ObjRef<Renderer> renderer;  // null for requests
    ObjRef<Mesh> mesh;
    int subMesh = 0;
    ObjRef<Material> material;
    Matrix4x4 matrix = Matrix4x4::identity;
    PropertyBlockSnapshot block;
    int layer = 0;  // the object layer the draw was culled by
    int sortingLayerID = 0;
    int sortingOrder = 0;
    ObjRef<SortingGroup> group;  // the sorting group its renderer sorts under, or null
    int groupLayerID = 0;
    int groupOrder = 0;
    ShadowCastingMode castShadows = ShadowCastingMode::On;
    bool receiveShadows = true;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    int instanceCount = 1;
    std::shared_ptr<const std::vector<Matrix4x4>> instances;  // the matrices of an instanced draw

    // Drawing order: the group's (or the renderer's own) layer place and order, then the
    // group, then the place and order inside the group, then the order of recording.
    struct SortKey {
        int outerLayer = 0, outerOrder = 0;
        std::uint32_t group = 0;
        int innerLayer = 0, innerOrder = 0;
        std::uint32_t sequence = 0;
        friend bool operator<(const SortKey& a, const SortKey& b) {
            if (a.outerLayer != b.outerLayer) return a.outerLayer < b.outerLayer;
            if (a.outerOrder != b.outerOrder) return a.outerOrder < b.outerOrder;
            if (a.group != b.group) return a.group < b.group;
            if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
            if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
            return a.sequence < b.sequence;
        }
    };
    SortKey sortKey;
};

}  // namespace engine::render
