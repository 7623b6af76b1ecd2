#include "environment/effects/Blink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace VorelRP {

using namespace engine;
using namespace engine::render;

namespace {
using Handler = Delegate<void(ScriptableRenderContext&, Camera*)>;
}

BlinkPass::BlinkPass(Material* material, Material* blur) : m_Material(material), m_BlurMaterial(blur) {
    renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
    profilingName = "Blink";
}

void BlinkPass::Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) {
    RenderTextureDescriptor d = cameraTarget;
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    cmd.GetTemporaryRT(m_ColorHandle, d, FilterMode::Point);
    cmd.GetTemporaryRT(m_BlurHandle, d, FilterMode::Point);
}

void BlinkPass::Execute(RenderContext& context, const CameraRenderData& data) {
    m_Source = data.colorTarget;
    if (m_Source == kCameraTarget || !data.camera) return;  // straight to the screen: nothing to read
    CommandList cmd("Blink");
    cmd.BeginSample("Blink");
    cmd.SetViewProjectionMatrices(Matrix4x4::identity, Matrix4x4::identity);
    struct Step {
        const std::string& source;
        const std::string& target;
        Material* material;
        Vector4 offset;
    } steps[] = {{m_Source, m_ColorHandle, m_BlurMaterial, {m_Blur, 0, 0, 0}},
                 {m_ColorHandle, m_BlurHandle, m_BlurMaterial, {0, m_Blur, 0, 0}},
                 {m_BlurHandle, m_Source, m_Material, {}}};
    for (const Step& s : steps) {
        nlohmann::json set = {{"op", "SetGlobalTexture"}, {"name", "_SourceTex"}, {"value", s.source}};
        cmd.Append(set);
        if (s.material == m_BlurMaterial) cmd.Append({{"op", "SetGlobalVector"}, {"name", "_Blur_Offset"}, {"value", {s.offset.x, s.offset.y, 0, 0}}});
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
    if (m_Subscribed) RenderPipeline::beginCameraRendering().Remove(Handler::Bind(this, &Blink::BeginCameraRendering));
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
    if (!m_Shader) m_Shader = Shader::Find(kBlinkShader);
    if (!m_BlurShader) m_BlurShader = Shader::Find(kBlurShader);
    if (!m_Material && m_Shader) m_Material = ObjRef<Material>(Object::Create<Material>(m_Shader));
    if (!m_BlurMaterial && m_BlurShader) m_BlurMaterial = ObjRef<Material>(Object::Create<Material>(m_BlurShader));
    if (!m_Material || !m_BlurMaterial) return;
    if (!m_BlinkPass) m_BlinkPass = std::make_unique<BlinkPass>(m_Material.Get(), m_BlurMaterial.Get());
    m_Material->SetVector("_Blink_Params1", Vector4(color.r, color.g, color.b, smoothness * 5));
    m_Material->SetVector("_Blink_Params2", Vector4(center.x, center.y, horizontalScale, verticalScale));
    m_BlinkPass->UpdateBlur(blur);
    ScriptableRenderer::EnqueueForCamera(*camera, m_BlinkPass.get());
}

}  // namespace VorelRP
