/*
 * Builds and queues the passes of two renderer features and keeps the global shader level. The
 * distortion feature draws tagged objects into a small mask, then copies the camera colour and
 * draws it back through a material; the outline feature redraws chosen layers with an override
 * material, in one or two passes. Create turns the settings into materials and passes, so loaded
 * values count only if Deserialize ran before it. AddRenderPasses then queues the passes per
 * camera and does nothing before Create. The distortion switch, the behaviour list and the level
 * are static state that Reset puts back.
 */
#include "environment/features/RenderFeatures.h"

#include "engine/assets/Serialized.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace VorelRP {

using namespace engine::render;

bool HotDistort::m_Enable = true;

namespace {

// Without a shader the result is null, and Create carries on with an empty material reference.
Material* MakeMaterial(Shader* shader) { return shader ? engine::Object::Create<Material>(shader) : nullptr; }

// Empties the reference after destroying the material, so a second call finds null and does
// nothing.
void DestroyMaterial(engine::ObjRef<Material>& m) {
    if (Material* mat = m.Get()) engine::Object::DestroyImmediate(mat);
    m = {};
}

}  // namespace

HotDistortDrawObjectPass::HotDistortDrawObjectPass() {
    // One step behind the transparents, while the blend pass sits one step ahead of
    // post-processing, so the mask is drawn before it is needed.
    renderPassEvent = RenderPassEvent::AfterRenderingTransparents + 1;
    profilingName = m_ProfilingSampler;
    m_R8Support = SupportsRenderTextureFormat(RenderTextureFormat::R8);
}

void HotDistortDrawObjectPass::Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) {
    RenderTextureDescriptor d;
    // At least one pixel: a target under 4 pixels wide would otherwise be empty.
    d.width = std::max(1, cameraTarget.width / 4);
    // Integer division drops the remainder: a 1920 by 1083 target gives a 480 by 270 mask.
    d.height = std::max(1, cameraTarget.height / 4);
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    // Where R8 can't be rendered to, four channels are used; the constructor asked once.
    d.colorFormat = m_R8Support ? RenderTextureFormat::R8 : RenderTextureFormat::ARGB32;
    cmd.GetTemporaryRT(m_HotDistortRenderTarget, d, engine::render::FilterMode::Bilinear);
    ConfigureTarget(m_HotDistortRenderTarget);
    // Pixels that no tagged object covers stay at zero in the mask.
    ConfigureClear(true, true, engine::Color(0, 0, 0, 0));
}

void HotDistortDrawObjectPass::Execute(RenderContext& context, const CameraRenderData&) {
    CommandList cmd(m_ProfilingSampler);
    cmd.BeginSample(m_ProfilingSampler);
    // The draw goes through the context and not through cmd, so the opening sample has to be
    // submitted first to enclose it.
    context.ExecuteCommandList(cmd);
    context.DrawRenderers({m_ShaderTagIds, nullptr, 0}, m_Filter);
    cmd.EndSample(m_ProfilingSampler);
    context.ExecuteCommandList(cmd);
}

HotDistortBlendPass::HotDistortBlendPass(Material* blend) : m_BlendMaterial(blend) {
    renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing - 1;
    profilingName = m_ProfilerTag;
    ConfigureInput(true);
}

void HotDistortBlendPass::Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) {
    // The copy keeps the camera's size and format, without depth or multisampling, since it only
    // holds colour.
    RenderTextureDescriptor d = cameraTarget;
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    cmd.GetTemporaryRT(m_HotDistortColorSource, d, engine::render::FilterMode::Point);
    // Reading the colour moved the camera to its intermediate texture after the pass was queued.
    source = cameraColorTarget();
    ConfigureTarget(source);
}

void HotDistortBlendPass::Execute(RenderContext& context, const CameraRenderData&) {
    CommandList cmd(m_ProfilerTag);
    cmd.BeginSample(m_ProfilerTag);
    // A texture can't be read and written in the same blit, so the colour is copied out first and
    // drawn back from the copy with material pass 0.
    cmd.Blit(source, m_HotDistortColorSource);
    cmd.Blit(m_HotDistortColorSource, source, m_BlendMaterial, 0);
    cmd.EndSample(m_ProfilerTag);
    context.ExecuteCommandList(cmd);
}

void HotDistortBlendPass::OnCameraCleanup(CommandList& cmd) { cmd.DisableShaderKeyword("_BLEND_WITH_DEPTHTEX"); }

HotDistort::~HotDistort() { DestroyMaterial(m_BlendMaterial); }

void HotDistort::Create() {
    m_HotDistortDrawObjectPass = std::make_unique<HotDistortDrawObjectPass>();
    // A shader that is already assigned wins over the lookup by name.
    if (!m_BlendShader) m_BlendShader = Shader::Find(m_ShaderName);
    // Create can run again; the material made by the previous run is destroyed here before the
    // reference is overwritten.
    DestroyMaterial(m_BlendMaterial);
    m_BlendMaterial = engine::ObjRef<Material>(MakeMaterial(m_BlendShader));
    m_HotDistortBlendPass = std::make_unique<HotDistortBlendPass>(m_BlendMaterial.Get());
}

void HotDistort::AddRenderPasses(ScriptableRenderer& renderer, const CameraRenderData&) {
    if (!m_Enable || !m_HotDistortDrawObjectPass) return;
    // The renderer gets plain pointers and the feature keeps ownership, so Create must not replace
    // the passes while queued ones still have to run.
    renderer.EnqueuePass(m_HotDistortDrawObjectPass.get());
    m_HotDistortBlendPass->source = renderer.cameraColorTarget();
    // The pass keeps a plain pointer, so it is taken afresh from the reference at each queueing.
    m_HotDistortBlendPass->m_BlendMaterial = m_BlendMaterial.Get();
    renderer.EnqueuePass(m_HotDistortBlendPass.get());
}

ScreenSpaceOutline::~ScreenSpaceOutline() { DestroyMaterial(m_OutlineMaterial); }

void ScreenSpaceOutline::Create() {
    if (!m_OutlineShader) m_OutlineShader = Shader::Find(m_ShaderName);
    DestroyMaterial(m_OutlineMaterial);
    m_OutlineMaterial = engine::ObjRef<Material>(MakeMaterial(m_OutlineShader));
    Settings& s = settings;
    // The corrections are written back to the settings. An inner width of 0.06 lifts an outer
    // width of 0.04 to 0.06.
    s.OuterWidth = std::max(s.InnerWidth, s.OuterWidth);
    // Far ends up at least 1 beyond near, which keeps the divisor below from reaching zero: near 5
    // and far 3 become 5 and 6.
    s.FarDistance = std::max(s.FarDistance, s.NearDistance + 1);
    s.OutlineColor.a = s.FarAlpha;
    if (Material* m = m_OutlineMaterial.Get()) {
        // The shader gets the distance range as a reciprocal and a start: the defaults 20 and 5
        // give 1/15 and 5.
        m->SetVector("_OutlineParam0", engine::Vector4(s.InnerWidth, s.OuterWidth, 1.0f / (s.FarDistance - s.NearDistance), s.NearDistance));
        m->SetVector("_OutlineParam1", engine::Vector4(s.FarWidth, 0, 0, 0));
        m->SetColor("_OutlineColor", s.OutlineColor);
    }
    m_OutlinePassInner = std::make_unique<DrawObjectsPass>(m_PassTagInner, m_InnerEvent, std::vector<std::string>{}, s.RenderQueueType, s.LayerMask);
    // Both passes share one material and differ in the shader pass they use: 0 for the inner
    // outline, 1 for the outer.
    m_OutlinePassInner->overrideMaterial = m_OutlineMaterial.Get();
    m_OutlinePassInner->overrideMaterialPassIndex = 0;
    m_OutlinePassOuter = std::make_unique<DrawObjectsPass>(m_PassTagOuter, m_OuterEvent, std::vector<std::string>{}, s.RenderQueueType, s.LayerMask);
    m_OutlinePassOuter->overrideMaterial = m_OutlineMaterial.Get();
    m_OutlinePassOuter->overrideMaterialPassIndex = 1;
}

void ScreenSpaceOutline::AddRenderPasses(ScriptableRenderer& renderer, const CameraRenderData& data) {
    if (!m_OutlinePassInner || !data.camera) return;
    engine::GameObject* go = data.camera->gameObject();
    // Scene views are let through whatever their tag; other cameras need an object tagged
    // MainCamera.
    if (!data.isSceneView && !(go && go->CompareTag("MainCamera"))) return;
    // The events are copied at each queueing, so a change to the fields works without another
    // Create.
    m_OutlinePassInner->renderPassEvent = m_InnerEvent;
    m_OutlinePassOuter->renderPassEvent = m_OuterEvent;
    renderer.EnqueuePass(m_OutlinePassInner.get());
    if (settings.OuterOutline) renderer.EnqueuePass(m_OutlinePassOuter.get());
}

RenderFeatureManager& RenderFeatureManager::instance() {
    static RenderFeatureManager manager;  // created once, thread-safe
    return manager;
}

void RenderFeatureManager::Add(IRenderFeatureBehaviour* b) {
    if (!b) return;
    if (std::find(rendererFeatureBehaviours.begin(), rendererFeatureBehaviours.end(), b) == rendererFeatureBehaviours.end())
        rendererFeatureBehaviours.push_back(b);
}

void RenderFeatureManager::Remove(IRenderFeatureBehaviour* b) {
    auto it = std::find(rendererFeatureBehaviours.begin(), rendererFeatureBehaviours.end(), b);
    if (it != rendererFeatureBehaviours.end()) rendererFeatureBehaviours.erase(it);
}

namespace {
ShaderLevel::Level& Stored() {
    static ShaderLevel::Level level = ShaderLevel::Level::High;
    return level;
}
void Apply() {
    int v = static_cast<int>(Stored());
    // Low, Medium and High give 300, 400 and 500. A level may be cast from any integer, and one
    // outside 0 to 2 leaves the maximum as it was.
    if (v >= 0 && v <= 2) Shader::set_globalMaximumLOD(300 + 100 * v);
}
}  // namespace

ShaderLevel::Level ShaderLevel::CurrentLevel() {
    Apply();
    return Stored();
}

void ShaderLevel::set_CurrentLevel(Level level) {
    if (level == Stored()) return;
    // Stored and applied before the event fires, so a listener that reads CurrentLevel sees the
    // new value.
    Stored() = level;
    Apply();
    LevelChanged().Invoke();
}

engine::Event<>& ShaderLevel::LevelChanged() {
    static engine::Event<> e;
    return e;
}

// Writes the stored level directly, so no listener is told; the maximum level of detail follows at
// the next read of CurrentLevel.
void ShaderLevel::Reset() {
    Stored() = Level::High;
    LevelChanged().Clear();
    HotDistort::m_Enable = true;
    RenderFeatureManager::instance().rendererFeatureBehaviours.clear();
}

void ScreenSpaceOutline::Deserialize(const nlohmann::json& data) {
    ScriptableRendererFeature::Deserialize(data);
    auto it = data.find("settings");
    if (it == data.end() || !it->is_object()) return;
    const nlohmann::json& j = *it;
    namespace ser = engine::serialized;
    std::string queue;
    int queueNumber = 0;
    // The queue may be given as a name or as the number 0 or 1. An unknown name is reported,
    // another number is passed over, and both keep the current setting.
    if (j.contains("RenderQueueType") && j["RenderQueueType"].is_string()) {
        ser::Read(j, "RenderQueueType", queue);
        if (queue == "Opaque") settings.RenderQueueType = engine::render::RenderQueueType::Opaque;
        else if (queue == "Transparent") settings.RenderQueueType = engine::render::RenderQueueType::Transparent;
        else ser::ReportMismatch("RenderQueueType", j["RenderQueueType"]);
    } else if (ser::Read(j, "RenderQueueType", queueNumber) && (queueNumber == 0 || queueNumber == 1)) {
        settings.RenderQueueType = static_cast<engine::render::RenderQueueType>(queueNumber);
    }
    ser::Read(j, "LayerMask", settings.LayerMask);
    ser::Read(j, "OutlineColor", settings.OutlineColor);
    ser::Read(j, "InnerWidth", settings.InnerWidth);
    ser::Read(j, "OuterWidth", settings.OuterWidth);
    ser::Read(j, "FarDistance", settings.FarDistance);
    ser::Read(j, "NearDistance", settings.NearDistance);
    ser::Read(j, "FarWidth", settings.FarWidth);
    ser::Read(j, "FarAlpha", settings.FarAlpha);
    ser::Read(j, "OuterOutline", settings.OuterOutline);
}

}  // namespace VorelRP
