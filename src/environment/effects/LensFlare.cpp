/*
 * Draws a row of textured quads along the ray of the light on the same game object. While enabled,
 * the component listens for the start of camera rendering and, for the main camera under a bright
 * enough light, queues its single pass. The pass checks where the camera looks, asks TryFindPoint
 * for a starting point on the edge of the view and places the quads from there. Callback, pass and
 * point search all fetch the light through light(), and all read the settings that Deserialize
 * fills.
 */
#include "environment/effects/LensFlare.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace CV {

using namespace engine;
using namespace engine::render;

namespace {

// The angle between two vectors in degrees; 0 when they are too short to have one.
float AngleBetween(const Vector3& a, const Vector3& b) {
    const double len = static_cast<double>(a.magnitude()) * b.magnitude();
    if (len < 1e-15) return 0;
    double d = Vector3::Dot(a, b) / len;
    // Rounding can push the cosine of parallel vectors just past 1, where acos yields NaN; a NaN
    // would slip through the angle tests in Execute, as its comparisons are false.
    d = d < -1 ? -1 : (d > 1 ? 1 : d);
    return static_cast<float>(std::acos(d) * 57.29577951308232);
}

Texture2D* White() { return engine::ui::Graphic::whiteTexture(); }

}  // namespace

LensFlare::RenderPass::RenderPass(LensFlare* flare) : m_Flare(flare) {
    renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
    profilingName = "LensFlare";
}

// One quad serves all flares and is built on first use, or again if the mesh was destroyed. Its
// corners run from -1 to 1, so a flare drawn at scale 1 is 2 units wide.
Mesh* LensFlare::RenderPass::s_Mesh() {
    static ObjRef<Mesh> mesh;
    [[maybe_unused]] static Mesh* s_Keep = nullptr;
    if (Mesh* m = mesh.Get()) return m;
    auto* m = Object::Create<Mesh>();
    s_Keep = m;  // shared for the process; the raw pointer keeps it reachable until exit
    m->set_name("LensFlareQuad");
    m->set_vertices({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    m->SetUVs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    m->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
    mesh = ObjRef<Mesh>(m);
    return m;
}

void LensFlare::RenderPass::Execute(RenderContext& context, const CameraRenderData& data) {
    LensFlare* f = m_Flare.Get();
    Light* light = f ? f->light() : nullptr;
    Camera* camera = data.camera;
    if (!light || !camera) return;
    const Vector3 forward = camera->transform()->forward();
    const Vector3 lightForward = light->transform()->forward();
    // Light travels along its forward, so the sun lies the opposite way. Despite its name
    // m_MinAngle is the largest angle allowed: at 30, a camera turned 40 degrees from the sun
    // draws nothing.
    if (AngleBetween(forward, -lightForward) > f->m_MinAngle) return;
    // Straight down is 0 and a level view 90, which still passes.
    if (AngleBetween(forward, Vector3::down) > 90) return;
    Vector3 point;
    if (!f->TryFindPoint(*camera, point)) return;
    CommandList cmd("LensFlare");
    MaterialPropertyBlock block;
    const int mainTex = Shader::PropertyToID("_MainTex");
    const Quaternion rotation = camera->transform()->rotation();
    for (std::size_t i = 0; i < f->m_Flares.size(); ++i) {
        const FlareData& flare = f->m_Flares[i];
        Texture2D* texture = flare.texture.Get();
        // The block is reused for every flare, so white has to be set explicitly or the previous
        // flare's texture would carry over.
        block.SetTexture(mainTex, texture ? texture : White());
        // The row runs the way the light travels, away from the sun. With m_Spacing 1, the third
        // flare with offset 0.5 sits 2.5 units from the point.
        const Vector3 position = point + lightForward * (f->m_Spacing * static_cast<float>(i) + flare.offset);
        const float s = f->m_Scale * flare.scale;
        cmd.DrawMesh(s_Mesh(), Matrix4x4::TRS(position, rotation, Vector3(s, s, s)), f->m_Material.Get(), 0, -1, &block);
    }
    context.ExecuteCommandList(cmd);
}

LensFlare::~LensFlare() {
    if (m_Subscribed)
        RenderPipeline::beginCameraRendering().Remove(
            Delegate<void(ScriptableRenderContext&, Camera*)>::Bind(this, &LensFlare::BeginCameraRendering));
}

Light* LensFlare::light() {
    // Looks again as long as no live light is held, so a light added later is still found.
    if (!m_Light && gameObject()) m_Light = ObjRef<Light>(gameObject()->GetComponent<Light>());
    return m_Light.Get();
}

bool LensFlare::TryFindPoint(const Camera& camera, Vector3& point) {
    point = Vector3::zero;
    Light* l = light();
    if (!l) return false;
    const Vector3 origin = camera.transform()->position();
    const float far = camera.farClipPlane();
    Vector3 corners[4];
    // The corners go round the view in order, so each neighbouring pair spans one side plane
    // through the camera position.
    const Vector3 vp[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        Ray r = camera.ViewportPointToRay(vp[i]);
        corners[i] = r.origin() + r.direction() * far;
    }
    const Plane planes[4] = {Plane(origin, corners[0], corners[1]), Plane(origin, corners[1], corners[2]),
                             Plane(origin, corners[2], corners[3]), Plane(origin, corners[3], corners[0])};
    // Starts ahead of the camera because all four planes meet at its position. A near plane of 0.3
    // and m_Clip 1 put the start 1.3 units ahead.
    const Vector3 start = origin + camera.transform()->forward() * (camera.nearClipPlane() + m_Clip);
    const Ray ray(start, -l->transform()->forward());
    // In a perspective view, a ray running straight ahead meets no side plane, which leaves the
    // zero point and a false result.
    for (const Plane& p : planes) {
        float enter = 0;
        if (p.Raycast(ray, enter)) {
            point = ray.GetPoint(enter);
            return true;
        }
    }
    return false;
}

void LensFlare::OnEnable() {
    // Keeps a repeated enable from adding the callback twice, which the single Remove in OnDisable
    // would not be sure to undo.
    if (m_Subscribed) return;
    RenderPipeline::beginCameraRendering().Add(Delegate<void(ScriptableRenderContext&, Camera*)>::Bind(this, &LensFlare::BeginCameraRendering));
    m_Subscribed = true;
}

void LensFlare::OnDisable() {
    if (!m_Subscribed) return;
    RenderPipeline::beginCameraRendering().Remove(Delegate<void(ScriptableRenderContext&, Camera*)>::Bind(this, &LensFlare::BeginCameraRendering));
    m_Subscribed = false;
}

void LensFlare::BeginCameraRendering(ScriptableRenderContext&, Camera* camera) {
    if (!camera || camera != Camera::main()) return;
    if (!m_RenderPass) m_RenderPass = std::make_shared<RenderPass>(this);
    Light* l = light();
    // Without a light there is no sun to flare.
    if (!l || l->intensity() < m_DayNightThreshold) return;
    ScriptableRenderer::EnqueueForCamera(*camera, m_RenderPass);
}

void LensFlare::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    engine::render::Material* material = nullptr;
    if (resolver.ReadAsset(data, "m_Material", material)) m_Material = material;
    // A missing or null list keeps the present flares, while an empty array clears them.
    if (auto flares = data.find("m_Flares"); flares != data.end() && !flares->is_null()) {
        if (!flares->is_array()) {
            engine::Debug::LogError("LensFlare.m_Flares: not an array; the flares are left as they were.");
        } else {
            m_Flares.clear();
            for (const nlohmann::json& entry : *flares) {
                FlareData flare;
                if (!entry.is_object()) {
                    engine::Debug::LogError("LensFlare.m_Flares: an entry is not an object; it reads as a plain flare.");
                } else {
                    engine::render::Texture2D* texture = nullptr;
                    if (resolver.ReadAsset(entry, "texture", texture)) flare.texture = texture;
                    engine::serialized::Read(entry, "scale", flare.scale);
                    engine::serialized::Read(entry, "offset", flare.offset);
                }
                // A bad entry is still added, with default values, because position in the list
                // sets the distance: if the second of three is bad, the third stays at 2 *
                // m_Spacing.
                m_Flares.push_back(flare);
            }
        }
    }
    engine::serialized::Read(data, "m_MinAngle", m_MinAngle);
    engine::serialized::Read(data, "m_Clip", m_Clip);
    engine::serialized::Read(data, "m_Scale", m_Scale);
    engine::serialized::Read(data, "m_Spacing", m_Spacing);
    engine::serialized::Read(data, "m_DayNightThreshold", m_DayNightThreshold);
}

}  // namespace CV
