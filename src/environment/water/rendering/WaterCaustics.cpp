/*
 * Draws one large quad at the water level for each camera that qualifies. AddRenderPasses asks
 * PassFor for the ocean's pass and queues it; Execute then writes the light and the level to the
 * pass's material and records the draw. The quad is static and shared by the passes, while the
 * material is set on each pass and must be there before anything is drawn.
 */
#include "environment/water/rendering/WaterCaustics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderPipeline.h"
#include "environment/water/Ocean.h"

namespace WaterSystem::Rendering {

using engine::Quaternion;
using engine::Vector3;

engine::render::Mesh* WaterCausticsPass::GenerateCausticsMesh(float size, bool flat) {
    const float h = size / 2;
    auto* mesh = engine::Object::Create<engine::render::Mesh>("CausticsQuad");
    mesh->set_hideFlags(engine::HideFlags::HideAndDontSave);
    if (flat)
        mesh->set_vertices({{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}});
    else
        mesh->set_vertices({{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}});
    // In both layouts the two triangles wind the same way; the flat quad's edge cross products
    // point to +y, the upright one's to -z.
    mesh->SetTriangles({0, 2, 1, 2, 3, 1}, 0);
    return mesh;
}

WaterCausticsPass::WaterCausticsPass() {
    renderPassEvent = engine::render::RenderPassEvent::AfterRenderingOpaques;
    profilingName = k_RenderWaterCausticsTag;
}

void WaterCausticsPass::ReleaseShared() {
    if (s_Quad) engine::Object::DestroyImmediate(s_Quad.Get());
    // With the reference emptied, the next Execute builds a new quad.
    s_Quad = {};
}

void WaterCausticsPass::Execute(engine::render::RenderContext& context, const engine::render::CameraRenderData& data) {
    using engine::render::CameraType;
    engine::render::Camera* camera = data.camera;
    if (!camera || camera->cameraType() == CameraType::Preview) return;
    engine::render::Material* material = m_Material.Get();
    if (!material) return;
    if (camera->cameraType() != CameraType::Game && camera->cameraType() != CameraType::SceneView) return;
    Ocean* ocean = Ocean::Instance();
    if (!ocean) return;

    engine::Light* sun = engine::RenderSettings::SunOf(engine::SceneManager::GetActiveScene());
    // A scene without a sun gets a fixed slanted light, so the material always has a direction.
    const engine::Matrix4x4 light = sun ? sun->transform()->localToWorldMatrix()
                                        : engine::Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(-45, 45, 0), Vector3::one);
    material->SetMatrix("_MainLightDir", light);
    const float level = ocean->transform()->position().y;
    material->SetFloat("_WaterLevel", level);

    if (!s_Quad) s_Quad = GenerateCausticsMesh(kQuadSize, true);
    const Vector3 at = camera->transform()->position();
    // Centring on the camera keeps the quad's edges 500 units away: a camera at x = 120 gets a
    // quad from -380 to 620.
    const engine::Matrix4x4 matrix = engine::Matrix4x4::TRS(Vector3(at.x, level, at.z), Quaternion::identity, Vector3::one);
    engine::render::CommandList cmd(k_RenderWaterCausticsTag);
    cmd.BeginSample(k_RenderWaterCausticsTag);
    cmd.DrawMesh(s_Quad.Get(), matrix, material);
    cmd.EndSample(k_RenderWaterCausticsTag);
    context.ExecuteCommandList(cmd);
}

void WaterCaustics::AddRenderPasses(engine::render::ScriptableRenderer& renderer, const engine::render::CameraRenderData& data) {
    if (WaterCausticsPass* pass = PassFor(data.camera)) renderer.EnqueuePass(pass);
}

WaterCausticsPass* WaterCaustics::PassFor(const engine::render::Camera* camera) {
    Ocean* ocean = Ocean::Instance();
    if (!camera || !ocean || !ocean->enabled()) return nullptr;
    const engine::render::CameraData* data = camera->pipelineData();
    // A camera without pipeline data counts as one without a depth texture.
    if (!data || !data->requiresDepthTexture()) return nullptr;
    return ocean->causticsPass();
}

}  // namespace WaterSystem::Rendering
