/*
 * Draws a full-screen blur and blink over each camera's colour, driven by a component or by
 * timeline clips. While enabled, Blink listens for the start of camera rendering, makes its
 * materials and pass on first need, copies its fields into them and queues the pass. The pass then
 * takes its temporaries in Configure, draws in Execute and gives them back in OnCameraCleanup. The
 * component's public fields are the meeting point: Deserialize fills them, the mixer overwrites
 * them on each processed frame, and the camera callback reads them.
 */
#include "environment/effects/Blink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"

namespace VorelRP {

using namespace engine;
using namespace engine::render;

namespace {
using Handler = Delegate<void(ScriptableRenderContext&, Camera*)>;
}

BlinkPass::BlinkPass(Material* material, Material* blur) : m_Material(material), m_BlurMaterial(blur) {
    // Queued ahead of post-processing, so those effects work on the picture with the blink already
    // in it.
    renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
    profilingName = "Blink";
}

void BlinkPass::Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) {
    // The temporaries match the camera target in size but carry colour only: the full-screen draws
    // need no depth, and one sample per pixel lets the next step read them as ordinary textures.
    RenderTextureDescriptor d = cameraTarget;
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    cmd.GetTemporaryRT(m_ColorHandle, d, FilterMode::Point);
    cmd.GetTemporaryRT(m_BlurHandle, d, FilterMode::Point);
}

void BlinkPass::Execute(RenderContext& context, const CameraRenderData& data) {
    // Kept in a member because the steps below hold references to the names, not copies.
    m_Source = data.colorTarget;
    if (m_Source == kCameraTarget || !data.camera) return;  // straight to the screen: nothing to read
    Material* blink = m_Material.Get();
    Material* blur = m_BlurMaterial.Get();
    // Either material may have been destroyed between queuing and execution.
    if (!blink || !blur) return;
    CommandList cmd("Blink");
    cmd.BeginSample("Blink");
    // The full-screen mesh must not move with the camera. The camera's own matrices are put back
    // after the loop for whatever draws next.
    cmd.SetViewProjectionMatrices(Matrix4x4::identity, Matrix4x4::identity);
    // Each step reads what the one before wrote, since a target cannot be read while it is drawn
    // to. With m_Blur 2 the first blurs by (2, 0) into m_ColorHandle, the second by (0, 2) into
    // m_BlurHandle, and the third draws that through the blink material back onto the camera
    // colour.
    struct Step {
        const std::string& source;
        const std::string& target;
        Material* material;
        Vector4 offset;
    } steps[] = {{m_Source, m_ColorHandle, blur, {m_Blur, 0, 0, 0}},
                 {m_ColorHandle, m_BlurHandle, blur, {0, m_Blur, 0, 0}},
                 {m_BlurHandle, m_Source, blink, {}}};
    for (const Step& s : steps) {
        nlohmann::json set = {{"op", "SetGlobalTexture"}, {"name", "_SourceTex"}, {"value", s.source}};
        cmd.Append(set);
        // Recorded in the command list rather than set on the material: both blur draws share one
        // material, and a value set there would be the last one for both.
        if (s.material == blur) cmd.Append({{"op", "SetGlobalVector"}, {"name", "_Blur_Offset"}, {"value", {s.offset.x, s.offset.y, 0, 0}}});
        // DontCare drops the target's old content, so every step has to cover the whole target.
        cmd.SetRenderTarget(s.target, "DontCare", "Store");
        cmd.DrawMesh(CommandList::fullscreenMesh(), Matrix4x4::identity, s.material, 0, 0);
    }
    cmd.SetViewProjectionMatrices(data.camera->worldToCameraMatrix(), data.camera->projectionMatrix());
    cmd.EndSample("Blink");
    context.ExecuteCommandList(cmd);
}

void BlinkPass::OnCameraCleanup(CommandList& cmd) {
    cmd.ReleaseTemporaryRT(m_ColorHandle);
    cmd.ReleaseTemporaryRT(m_BlurHandle);
}

Blink::~Blink() {
    // Bind makes a fresh delegate, so removal relies on it comparing equal to the one added in
    // OnEnable. Without it the event would call a destroyed component.
    if (m_Subscribed) RenderPipeline::beginCameraRendering().Remove(Handler::Bind(this, &Blink::BeginCameraRendering));
    // The component created both materials and so destroys them; a pass still queued finds its
    // handles empty and draws nothing.
    for (auto* m : {&m_Material, &m_BlurMaterial})
        if (Material* mat = m->Get()) Object::DestroyImmediate(mat);
}

void Blink::OnEnable() {
    if (m_Subscribed) return;
    RenderPipeline::beginCameraRendering().Add(Handler::Bind(this, &Blink::BeginCameraRendering));
    m_Subscribed = true;
}

void Blink::OnDisable() {
    if (!m_Subscribed) return;
    RenderPipeline::beginCameraRendering().Remove(Handler::Bind(this, &Blink::BeginCameraRendering));
    m_Subscribed = false;
}

void Blink::BeginCameraRendering(ScriptableRenderContext&, Camera* camera) {
    if (!camera || camera->cameraType() == CameraType::Preview) return;
    // Shaders named in the data win over the built-in names. One that is not found leaves its
    // material unset, and the lookup is tried again at the next camera.
    if (!m_Shader) m_Shader = Shader::Find(kBlinkShader);
    if (!m_BlurShader) m_BlurShader = Shader::Find(kBlurShader);
    if (!m_Material && m_Shader) m_Material = ObjRef<Material>(Object::Create<Material>(m_Shader));
    if (!m_BlurMaterial && m_BlurShader) m_BlurMaterial = ObjRef<Material>(Object::Create<Material>(m_BlurShader));
    if (!m_Material || !m_BlurMaterial) return;
    if (!m_BlinkPass) m_BlinkPass = std::make_shared<BlinkPass>(m_Material.Get(), m_BlurMaterial.Get());
    // Smoothness is scaled on its way to the shader: the default 0.2 arrives as 1 in the fourth
    // component.
    m_Material->SetVector("_Blink_Params1", Vector4(color.r, color.g, color.b, smoothness * 5));
    m_Material->SetVector("_Blink_Params2", Vector4(center.x, center.y, horizontalScale, verticalScale));
    m_BlinkPass->UpdateBlur(blur);
    ScriptableRenderer::EnqueueForCamera(*camera, m_BlinkPass);
}

}  // namespace VorelRP

namespace VorelRP {

namespace {

bool Same(float a, float b) { return engine::Mathf::Approximately(a, b); }
bool Same(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The limit applies to the squared distance, so colours count as equal when they lie less than
    // about 0.00001 apart.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
bool Same(const engine::Vector2& a, const engine::Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }

// Finds outside changes without a flag, even on the first frame: assigned and fallback both start
// at zero, so a component value of 1 differs and is adopted, while a value of 0 matches a fallback
// that is already right.
template <typename T>
void Adopt(const T& current, const T& assigned, T& fallback) {
    if (!Same(current, assigned)) fallback = current;
}

}  // namespace

void BlinkMixerBehaviour::ProcessFrame(engine::anim::Playable playable, const engine::anim::FrameData&, engine::Object* playerData) {
    auto* blink = dynamic_cast<Blink*>(playerData);
    if (!blink) return;
    // Must run before the fields are written below, or an outside change would be lost.
    Adopt(blink->color, m_AssignedColor, m_DefaultColor);
    Adopt(blink->center, m_AssignedCenter, m_DefaultCenter);
    Adopt(blink->horizontalScale, m_AssignedHorizontalScale, m_DefaultHorizontalScale);
    Adopt(blink->verticalScale, m_AssignedVerticalScale, m_DefaultVerticalScale);
    Adopt(blink->smoothness, m_AssignedSmoothness, m_DefaultSmoothness);
    Adopt(blink->blur, m_AssignedBlur, m_DefaultBlur);

    engine::Color color(0, 0, 0, 0);
    engine::Vector2 center(0, 0);
    float h = 0, v = 0, smooth = 0, blur = 0, total = 0;
    for (int i = 0; i < playable.GetInputCount(); ++i) {
        auto* b = playable.GetInput(i).GetBehaviour<BlinkBehaviour>();
        if (!b) continue;
        const float w = playable.GetInputWeight(i);
        total += w;
        color = color + b->color * w;
        center = center + b->center * w;
        h += w * b->horizontalScale;
        v += w * b->verticalScale;
        smooth += w * b->smoothness;
        blur += w * b->blur;
    }
    // The share no clip claims goes to the defaults. One clip of blur 4 at weight 0.25 over a
    // default of 2 gives 1 + 0.75 * 2 = 2.5.
    const float rest = 1 - total;
    // The assigned copy takes exactly what the component gets, so the next frame's comparison does
    // not mistake the mixer's own write for an outside change.
    m_AssignedColor = blink->color = color + m_DefaultColor * rest;
    m_AssignedCenter = blink->center = center + m_DefaultCenter * rest;
    m_AssignedHorizontalScale = blink->horizontalScale = h + rest * m_DefaultHorizontalScale;
    m_AssignedVerticalScale = blink->verticalScale = v + rest * m_DefaultVerticalScale;
    m_AssignedSmoothness = blink->smoothness = smooth + rest * m_DefaultSmoothness;
    m_AssignedBlur = blink->blur = blur + rest * m_DefaultBlur;
}

namespace {
// Touches out only when a shader is found. A field that cannot be read passes quietly, while an
// unknown name is logged.
void ReadShader(const nlohmann::json& data, const char* field, Shader*& out) {
    std::string name;
    if (!engine::serialized::Read(data, field, name)) return;
    Shader* shader = Shader::Find(name);
    if (!shader) {
        engine::Debug::LogFormat(engine::LogType::Error, "Blink.{0}: no shader named {1}.", field, name);
        return;
    }
    out = shader;
}
}  // namespace

void Blink::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::content::ReadEnabled(*this, data);
    engine::serialized::Read(data, "color", color);
    engine::serialized::Read(data, "center", center);
    engine::serialized::Read(data, "horizontalScale", horizontalScale);
    engine::serialized::Read(data, "verticalScale", verticalScale);
    engine::serialized::Read(data, "smoothness", smoothness);
    engine::serialized::Read(data, "blur", blur);
    // Names count only if read before the first camera callback makes the materials, which are not
    // rebuilt when a shader changes.
    ReadShader(data, "m_Shader", m_Shader);
    ReadShader(data, "m_BlurShader", m_BlurShader);
}

void BlinkClip::Deserialize(const nlohmann::json& data) {
    PlayableAsset::Deserialize(data);
    auto t = data.find("template");
    // Without a template object the clip keeps its constructor's opaque black.
    if (t == data.end() || !t->is_object()) return;
    BlinkBehaviour& b = templateBehaviour;
    engine::serialized::Read(*t, "color", b.color);
    engine::serialized::Read(*t, "center", b.center);
    engine::serialized::Read(*t, "horizontalScale", b.horizontalScale);
    engine::serialized::Read(*t, "verticalScale", b.verticalScale);
    engine::serialized::Read(*t, "smoothness", b.smoothness);
    engine::serialized::Read(*t, "blur", b.blur);
}

}  // namespace VorelRP
