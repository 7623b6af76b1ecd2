#pragma once
// Caustics: the moving light pattern on the sea floor, one large flat quad at the water level
// under every camera that renders a depth texture, drawn with the ocean's caustics material.
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFeatures.h"

namespace WaterSystem::Rendering {

class WaterCausticsPass : public engine::render::ScriptableRenderPass {
public:
    static constexpr const char* k_RenderWaterCausticsTag = "Render Water Caustics";
    static constexpr float kQuadSize = 1000;
    // The pass reads the camera's depth texture.
    static constexpr bool kRequiresDepthInput = true;

    // After opaque geometry, the pipeline's default point for passes.
    WaterCausticsPass();

    engine::render::Material* material() const { return m_Material.Get(); }
    void set_material(engine::render::Material* value) { m_Material = value; }

    // Vertices (+-h, 0, +-h) when flat, (+-h, +-h, 0) otherwise; triangles (0, 2, 1), (2, 3, 1).
    static engine::render::Mesh* GenerateCausticsMesh(float size, bool flat = true);
    // The quad shared by every pass, made on first use.
    static engine::render::Mesh* quad() { return s_Quad.Get(); }
    // Destroys the shared quad (teardown).
    static void ReleaseShared();

    // Sets the light matrix and water level on the material and records the quad for this
    // camera at the camera's x and z (no snapping) and the ocean's height. Preview cameras,
    // cameras that are neither game nor scene-view cameras, and a missing material draw nothing.
    void Execute(engine::render::RenderContext& context, const engine::render::CameraRenderData& data) override;

private:
    engine::ObjRef<engine::render::Material> m_Material;
    static inline engine::ObjRef<engine::render::Mesh> s_Quad;
};

// The renderer feature listed by the pipeline's settings: no settings, nothing to create.
class WaterCaustics : public engine::render::ScriptableRendererFeature {
public:
    static constexpr const char* kTypeName = "WaterSystem.Rendering.WaterCaustics";
    void Create() override {}
    // Queues the ocean's pass for the camera (see PassFor).
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer, const engine::render::CameraRenderData& data) override;
    // The ocean's pass for a camera that asks for a depth texture while an ocean instance
    // exists and is enabled; null otherwise.
    static WaterCausticsPass* PassFor(const engine::render::Camera* camera);
};

}  // namespace WaterSystem::Rendering
