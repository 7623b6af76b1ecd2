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
    mesh->SetTriangles({0, 2, 1, 2, 3, 1}, 0);
    return mesh;
}

void WaterCausticsPass::ReleaseShared() {
    if (s_Quad) engine::Object::DestroyImmediate(s_Quad.Get());
    s_Quad = {};
}

bool WaterCausticsPass::Execute(engine::render::Camera* camera) {
    using engine::render::CameraType;
    if (!camera || camera->cameraType() == CameraType::Preview) return false;
    engine::render::Material* material = m_Material.Get();
    if (!material) return false;
    if (camera->cameraType() != CameraType::Game && camera->cameraType() != CameraType::SceneView) return false;
    Ocean* ocean = Ocean::Instance();
    if (!ocean) return false;

    engine::Light* sun = engine::RenderSettings::SunOf(engine::SceneManager::GetActiveScene());
    const engine::Matrix4x4 light = sun ? sun->transform()->localToWorldMatrix()
                                        : engine::Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(-45, 45, 0), Vector3::one);
    material->SetMatrix("_MainLightDir", light);
    const float level = ocean->transform()->position().y;
    material->SetFloat("_WaterLevel", level);

    if (!s_Quad) s_Quad = GenerateCausticsMesh(kQuadSize, true);
    const Vector3 at = camera->transform()->position();
    const engine::Matrix4x4 matrix = engine::Matrix4x4::TRS(Vector3(at.x, level, at.z), Quaternion::identity, Vector3::one);
    return engine::render::Graphics::DrawMesh(s_Quad.Get(), matrix, material, ocean->gameObject()->layer(), camera, 0);
}

WaterCausticsPass* WaterCaustics::AddRenderPasses(const engine::render::Camera* camera) const {
    Ocean* ocean = Ocean::Instance();
    if (!camera || !ocean || !ocean->enabled()) return nullptr;
    const engine::render::CameraData* data = camera->pipelineData();
    if (!data || !data->requiresDepthTexture()) return nullptr;
    return ocean->causticsPass();
}

}  // namespace WaterSystem::Rendering
