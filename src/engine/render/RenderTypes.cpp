#include "engine/render/RenderTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/content/ComponentTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace engine::render {

namespace {
using content::CloneMap;
using content::ComponentTypes;

void CopyCamera(const Camera& s, Camera& t, const CloneMap&) {
    t.set_enabled(s.enabled());
    t.set_cullingMask(s.cullingMask());
    t.set_depth(s.depth());
    t.set_cameraType(s.cameraType());
    t.set_orthographic(s.orthographic());
    t.set_orthographicSize(s.orthographicSize());
    t.set_fieldOfView(s.fieldOfView());
    t.set_nearClipPlane(s.nearClipPlane());
    t.set_farClipPlane(s.farClipPlane());
    t.set_rect(s.rect());
    t.set_clearFlags(s.clearFlags());
    t.set_backgroundColor(s.backgroundColor());
}

void CopyRenderer(const Renderer& s, Renderer& t) {
    t.set_enabled(s.enabled());
    t.set_sharedMaterials(s.sharedMaterials());
    t.set_sortingLayerID(s.sortingLayerID());
    t.set_sortingOrder(s.sortingOrder());
    t.set_shadowCastingMode(s.shadowCastingMode());
    t.set_receiveShadows(s.receiveShadows());
}
}  // namespace

void RegisterCameraTypeAs(const std::string& name) { ComponentTypes::Register<Camera>(name, nullptr, &CopyCamera); }

void RegisterRenderTypes() {
    RegisterCameraTypeAs(Camera::kTypeName);
    RegisterCameraTypeAs("engine.Camera");  // the rig's earlier camera
    ComponentTypes::Register<CameraData>(CameraData::kTypeName);
    ComponentTypes::Register<MeshFilter>(MeshFilter::kTypeName, nullptr,
                                         [](const MeshFilter& s, MeshFilter& t, const CloneMap&) { t.set_sharedMesh(s.sharedMesh()); });
    ComponentTypes::Register<MeshRenderer>(MeshRenderer::kTypeName, nullptr,
                                           [](const MeshRenderer& s, MeshRenderer& t, const CloneMap&) { CopyRenderer(s, t); });
    ComponentTypes::Register<SkinnedMeshRenderer>(SkinnedMeshRenderer::kTypeName);
    ComponentTypes::Register<SpriteRenderer>(SpriteRenderer::kTypeName, nullptr, [](const SpriteRenderer& s, SpriteRenderer& t, const CloneMap&) {
        CopyRenderer(s, t);
        t.set_drawMode(s.drawMode());
        t.set_sprite(s.sprite());
        t.set_size(s.size());
        t.set_color(s.color());
        t.set_flipX(s.flipX());
        t.set_flipY(s.flipY());
    });
    ComponentTypes::Register<LineRenderer>(LineRenderer::kTypeName);
    ComponentTypes::Register<ParticleSystem>(ParticleSystem::kTypeName);
    ComponentTypes::Register<SortingGroup>(SortingGroup::kTypeName);
    if (!AssetTypes::IsKnown(SortingLayerSettings::kTypeName)) AssetTypes::Register<SortingLayerSettings, ScriptableObject>();
    if (!AssetTypes::IsKnown(RenderPipelineAsset::kTypeName)) AssetTypes::Register<RenderPipelineAsset, ScriptableObject>();
}

}  // namespace engine::render
