/*
 * Registers the render module's components and asset types by name, so that templates can name
 * them and clones can be filled. A registration may carry a reader, which moves JSON values into a
 * component, and a copier, which moves a source component's values into its clone. Both work
 * mostly through setters, so that effects tied to a setter take place. RegisterRenderTypes is the
 * entry point, and the helpers above it are what it hands over.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Volume.h"

ENGINE_ENUM_NAMES(engine::LightType, {"Spot", 0}, {"Directional", 1}, {"Point", 2});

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

using Json = nlohmann::json;

// Each value starts as the light's current one and is set only when Read reports success;
// otherwise the light keeps what it had.
void ReadLight(Light& l, const Json& j) {
    bool enabled = l.enabled();
    if (serialized::Read(j, "m_Enabled", enabled)) l.set_enabled(enabled);
    LightType type = l.type();
    if (serialized::Read(j, "m_Type", type)) l.set_type(type);
    Color color = l.color();
    if (serialized::Read(j, "m_Color", color)) l.set_color(color);
    float intensity = l.intensity();
    if (serialized::Read(j, "m_Intensity", intensity)) l.set_intensity(intensity);
}

void ReadRenderSettings(RenderSettings& r, const Json& j, const content::TemplateResolver& resolver) {
    ObjRef<Light> sun;
    // The sun is written as a reference to another object, such as {"$ref": 3}, so the resolver
    // reads it instead of serialized::Read.
    if (resolver.Read(j, "m_Sun", sun)) r.set_sun(sun.Get());
    Color ambient = r.ambient();
    if (serialized::Read(j, "m_AmbientLight", ambient)) r.set_ambient(ambient);
    bool fog = r.fogEnabled();
    if (serialized::Read(j, "m_Fog", fog)) r.set_fogEnabled(fog);
}

// Shared by the mesh and sprite copiers. The clone's slots point at the same material objects as
// the source's, but the list of owned copies is not carried over, so material() on the clone makes
// a copy of its own.
void CopyRenderer(const Renderer& s, Renderer& t) {
    t.set_enabled(s.enabled());
    t.set_sharedMaterials(s.sharedMaterials());
    t.set_sortingLayerID(s.sortingLayerID());
    t.set_sortingOrder(s.sortingOrder());
    t.set_shadowCastingMode(s.shadowCastingMode());
    t.set_receiveShadows(s.receiveShadows());
}
}  // namespace

void ReadVolume(Volume& v, const Json& j) {
    content::ReadEnabled(v, j);
    float weight = v.weight();
    if (serialized::Read(j, "weight", weight)) v.set_weight(weight);
    serialized::Read(j, "isGlobal", v.isGlobal);
    serialized::Read(j, "priority", v.priority);
    serialized::Read(j, "profile", v.profile);
}

// Whatever the name, the class and the copier are the same, so content written with either name
// loads the same kind of camera.
void RegisterCameraTypeAs(const std::string& name) { ComponentTypes::Register<Camera>(name, nullptr, &CopyCamera); }

void RegisterRenderTypes() {
    RegisterCameraTypeAs(Camera::kTypeName);
    RegisterCameraTypeAs("engine.Camera");  // the rig's earlier camera
    ComponentTypes::Register<CameraData>(CameraData::kTypeName);
    // set_sharedMesh also refreshes the mesh renderers already bound to the target filter, which
    // storing the mesh alone would not do.
    ComponentTypes::Register<MeshFilter>(MeshFilter::kTypeName, nullptr,
                                         [](const MeshFilter& s, MeshFilter& t, const CloneMap&) { t.set_sharedMesh(s.sharedMesh()); });
    ComponentTypes::Register<MeshRenderer>(MeshRenderer::kTypeName, nullptr,
                                           [](const MeshRenderer& s, MeshRenderer& t, const CloneMap&) { CopyRenderer(s, t); });
    ComponentTypes::Register<SkinnedMeshRenderer>(SkinnedMeshRenderer::kTypeName);
    ComponentTypes::Register<SpriteRenderer>(SpriteRenderer::kTypeName, nullptr, [](const SpriteRenderer& s, SpriteRenderer& t, const CloneMap&) {
        CopyRenderer(s, t);
        // The order matters: in Simple mode set_sprite overwrites the size with the sprite's own,
        // so the mode goes before the sprite and the size after it. A source showing a 1 x 1
        // sprite at size 3 x 2 thus gives a clone of size 3 x 2.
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
    ComponentTypes::Register<Light>(
        Light::kTypeName, [](Light& l, const Json& j, const content::TemplateResolver&) { ReadLight(l, j); },
        [](const Light& s, Light& t, const CloneMap&) {
            t.set_type(s.type());
            t.set_enabled(s.enabled());
            t.set_color(s.color());
            t.set_intensity(s.intensity());
        });
    ComponentTypes::Register<RenderSettings>(RenderSettings::kTypeName, &ReadRenderSettings,
                                             [](const RenderSettings& s, RenderSettings& t, const CloneMap& map) {
                                                 // The sun may be a light that is cloned along with
                                                 // the settings; going through the map lets the clone
                                                 // refer to that copy instead of the source's light.
                                                 t.set_sun(map.Map(ObjRef<Light>(s.sun())).Get());
                                                 t.set_ambient(s.ambient());
                                                 t.set_fogEnabled(s.fogEnabled());
                                             });
    ComponentTypes::Register<Volume>(
        Volume::kTypeName, [](Volume& v, const Json& j, const content::TemplateResolver&) { ReadVolume(v, j); },
        [](const Volume& s, Volume& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.set_weight(s.weight());
            t.isGlobal = s.isGlobal;
            t.priority = s.priority;
            t.profile = s.profile;
        });
    // These checks let the function run again without registering an asset type twice; the
    // component registrations above are repeated on each call.
    if (!AssetTypes::IsKnown(QualitySettingsAsset::kTypeName)) AssetTypes::Register<QualitySettingsAsset, ScriptableObject>();
    if (!AssetTypes::IsKnown(MeshAsset::kTypeName)) AssetTypes::Register<MeshAsset, ScriptableObject>();
    if (!AssetTypes::IsKnown(SortingLayerSettings::kTypeName)) AssetTypes::Register<SortingLayerSettings, ScriptableObject>();
    if (!AssetTypes::IsKnown(RenderPipelineAsset::kTypeName)) AssetTypes::Register<RenderPipelineAsset, ScriptableObject>();
    if (!AssetTypes::IsKnown(RendererData::kTypeName)) AssetTypes::Register<RendererData, ScriptableObject>();
}

}  // namespace engine::render
