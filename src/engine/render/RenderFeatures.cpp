/*
 * Records as JSON what a camera's render passes ask for, instead of drawing it. RenderCamera
 * gathers features and one-off passes, lets the features enqueue their own, sorts the queue by
 * event, then configures and executes each pass. While a pass executes, RenderContext appends its
 * command lists and renderer draws to the camera's newest PassRecord. Results, features and
 * one-off passes share the static Records behind R(), and PassesOf and PassesJson read the results
 * back.
 */
#include "engine/render/RenderFeatures.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {

// Holds the formats marked as unsupported, so with an empty list every format counts as supported.
std::vector<RenderTextureFormat>& Unsupported() {
    static std::vector<RenderTextureFormat> list;
    return list;
}

nlohmann::json ColorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A missing material becomes JSON null, so the key is still present in the command.
nlohmann::json MaterialName(Material* m) { return m ? nlohmann::json(m->name()) : nlohmann::json(); }

// byCamera holds the results of the frame numbered in frame. features are owned here, while extra
// holds one-off passes weakly, so a pass whose owner goes away before its camera renders is
// skipped.
struct Records {
    long long frame = -1;
    std::unordered_map<std::int64_t, std::vector<PassRecord>> byCamera;
    std::vector<std::shared_ptr<ScriptableRendererFeature>> features;
    std::unordered_map<std::int64_t, std::vector<std::weak_ptr<ScriptableRenderPass>>> extra;
};
Records& R() {
    static Records r;
    return r;
}

}  // namespace

bool SupportsRenderTextureFormat(RenderTextureFormat f) {
    const auto& u = Unsupported();
    return std::find(u.begin(), u.end(), f) == u.end();
}

void SetRenderTextureFormatSupported(RenderTextureFormat f, bool supported) {
    auto& u = Unsupported();
    // Removing the format first keeps it in the list at most once, so marking it unsupported twice
    // is undone by a single call with true.
    u.erase(std::remove(u.begin(), u.end(), f), u.end());
    if (!supported) u.push_back(f);
}

void CommandList::GetTemporaryRT(const std::string& name, RenderTextureDescriptor d, FilterMode filter) {
    // Sizes derived by integer division can reach zero: half of a width of 1 is 0, which is
    // recorded as 1. The descriptor is a copy, so the caller's stays as it was.
    d.width = std::max(1, d.width);
    d.height = std::max(1, d.height);
    d.msaaSamples = std::max(1, d.msaaSamples);
    m_Commands.push_back({{"op", "GetTemporaryRT"}, {"name", name}, {"width", d.width}, {"height", d.height},
                          {"format", RenderTextureFormatName(d.colorFormat)}, {"depth", d.depthBufferBits},
                          {"samples", d.msaaSamples}, {"sRGB", d.sRGB},
                          {"filter", filter == FilterMode::Point ? "Point" : filter == FilterMode::Bilinear ? "Bilinear" : "Trilinear"}});
}

void CommandList::ReleaseTemporaryRT(const std::string& name) { m_Commands.push_back({{"op", "ReleaseTemporaryRT"}, {"name", name}}); }

void CommandList::SetRenderTarget(const std::string& target, const std::string& load, const std::string& store) {
    m_Commands.push_back({{"op", "SetRenderTarget"}, {"target", target}, {"load", load}, {"store", store}});
}

void CommandList::ClearRenderTarget(bool depth, bool color, const Color& background) {
    m_Commands.push_back({{"op", "ClearRenderTarget"}, {"depth", depth}, {"color", color}, {"background", ColorJson(background)}});
}

void CommandList::Blit(const std::string& source, const std::string& dest, Material* material, int pass) {
    m_Commands.push_back({{"op", "Blit"}, {"source", source}, {"dest", dest}, {"material", MaterialName(material)}, {"pass", pass}});
}

void CommandList::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    nlohmann::json v = nlohmann::json::array(), p = nlohmann::json::array();
    // Both matrices are flattened row by row, element (r, c) landing at index r * 4 + c; the x
    // translation at (0, 3) is entry 3 and the y translation at (1, 3) is entry 7.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            v.push_back(view(r, c));
            p.push_back(projection(r, c));
        }
    m_Commands.push_back({{"op", "SetViewProjectionMatrices"}, {"view", v}, {"projection", p}});
}

void CommandList::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh, int pass,
                           const MaterialPropertyBlock* properties) {
    // Only position and scale are recorded, not rotation. Position is the fourth column, and scale
    // is the length of each of the first three, so a column (0, 2, 0) gives 2 and a mirrored axis
    // still gives a positive number.
    nlohmann::json pos = {matrix(0, 3), matrix(1, 3), matrix(2, 3)};
    nlohmann::json scale = {matrix.GetColumn(0).magnitude(), matrix.GetColumn(1).magnitude(), matrix.GetColumn(2).magnitude()};
    nlohmann::json cmd = {{"op", "DrawMesh"}, {"mesh", mesh ? nlohmann::json(mesh->name()) : nlohmann::json()},
                          {"material", MaterialName(material)}, {"subMesh", subMesh}, {"pass", pass}, {"position", pos}, {"scale", scale}};
    // The mainTexture key appears only when a property block was passed, and is null when the
    // block has no such texture, so a reader can tell the two cases apart.
    if (properties) {
        Texture* main = properties->GetTexture("_MainTex");
        cmd["mainTexture"] = main ? nlohmann::json(main->name()) : nlohmann::json();
    }
    m_Commands.push_back(std::move(cmd));
}

void CommandList::EnableShaderKeyword(const std::string& k) { m_Commands.push_back({{"op", "EnableKeyword"}, {"keyword", k}}); }
void CommandList::DisableShaderKeyword(const std::string& k) { m_Commands.push_back({{"op", "DisableKeyword"}, {"keyword", k}}); }
void CommandList::BeginSample(const std::string& n) { m_Commands.push_back({{"op", "BeginSample"}, {"name", n}}); }
void CommandList::EndSample(const std::string& n) { m_Commands.push_back({{"op", "EndSample"}, {"name", n}}); }

// Returns the shared quad, building it on the first call and again whenever the reference yields
// null. Corners run from -1 to 1 with uvs from 0 to 1, and the two triangles share the diagonal
// from vertex 0 to vertex 2.
Mesh* CommandList::fullscreenMesh() {
    static ObjRef<Mesh> shared;
    [[maybe_unused]] static Mesh* s_Keep = nullptr;
    if (Mesh* m = shared.Get()) return m;
    Mesh* m = Object::Create<Mesh>();
    s_Keep = m;  // shared for the process; the raw pointer keeps it reachable until exit
    m->set_name("FullscreenQuad");
    m->set_vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m->SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    shared = ObjRef<Mesh>(m);
    return m;
}

// Both ends of a range are inclusive and the two ranges meet at 2500 and 2501, so a queue from 0
// to 5000 falls in exactly one of them.
FilteringSettings FilteringSettings::For(RenderQueueType type, int layerMask) {
    FilteringSettings f;
    f.layerMask = layerMask;
    if (type == RenderQueueType::Opaque) {
        f.queueMin = 0;
        f.queueMax = 2500;
    } else {
        f.queueMin = 2501;
        f.queueMax = 5000;
    }
    return f;
}

const std::vector<std::string>& DefaultForwardPassTags() {
    static const std::vector<std::string> tags{"Forward", "DefaultUnlit"};
    return tags;
}

// Appends to the newest record, which is the running pass's own because RenderCamera pushes it
// before Execute. The list is then emptied, so the pass can refill and submit it again. Without a
// current pass or a record the list is left untouched.
void RenderContext::ExecuteCommandList(CommandList& list) {
    if (!m_Pass) return;
    auto& passes = R().byCamera[m_Camera->GetInstanceID()];
    if (passes.empty()) return;
    for (const auto& c : list.commands()) passes.back().commands.push_back(c);
    list.Clear();
}

// Lists the camera's draw entries that pass the layer, queue and pass tag tests, in draw list
// order, and records them as one command. Entries whose renderer or material is gone are skipped.
void RenderContext::DrawRenderers(const DrawingSettings& drawing, const FilteringSettings& filtering) {
    if (!m_Camera) return;
    const std::vector<std::string>& tags = drawing.passTags.empty() ? DefaultForwardPassTags() : drawing.passTags;
    nlohmann::json drawn = nlohmann::json::array();
    for (const DrawEntry& e : m_Camera->drawList()) {
        Renderer* r = e.renderer.Get();
        Material* m = e.material.Get();
        if (!r || !m) continue;
        // A mask of 5, binary 101, lets layers 0 and 2 through. The & 31 keeps the shift within
        // the width of the mask.
        if (((filtering.layerMask >> (e.layer & 31)) & 1) == 0) continue;
        Shader* shader = m->shader();
        // The material's queue wins unless it is negative, then the shader's; 2000 is the fallback
        // and lies in the opaque range.
        int queue = m->renderQueue() >= 0 ? m->renderQueue() : (shader ? shader->renderQueue() : 2000);
        if (queue < filtering.queueMin || queue > filtering.queueMax) continue;
        bool answers = false;
        // One matching tag is enough. A shader that lists no tags answers the default forward
        // tags; one that lists some must have the pass asked for; an entry without a shader
        // answers nothing.
        for (const std::string& tag : tags) {
            if (shader && shader->passTags().empty() ? (std::find(DefaultForwardPassTags().begin(), DefaultForwardPassTags().end(),
                                                                  tag) != DefaultForwardPassTags().end())
                                                     : (shader && shader->HasPass(tag)))
                answers = true;
        }
        if (!answers) continue;
        // An override material changes only the recorded name and pass. The queue and tag tests
        // above still used the entry's own material, and a pass of -1 means there is no override.
        drawn.push_back({{"path", r->gameObject()->name()},
                         {"material", drawing.overrideMaterial ? drawing.overrideMaterial->name() : m->name()},
                         {"pass", drawing.overrideMaterial ? drawing.overrideMaterialPass : -1}});
    }
    auto& passes = R().byCamera[m_Camera->GetInstanceID()];
    if (passes.empty()) return;
    passes.back().commands.push_back({{"op", "DrawRenderers"}, {"tags", tags}, {"renderers", std::move(drawn)}});
}

DrawObjectsPass::DrawObjectsPass(std::string name, int event, std::vector<std::string> tags, RenderQueueType queue, int layerMask)
    : m_Tags(std::move(tags)), m_Filter(FilteringSettings::For(queue, layerMask)) {
    profilingName = std::move(name);
    renderPassEvent = event;
}

void DrawObjectsPass::Execute(RenderContext& context, const CameraRenderData&) {
    CommandList cmd(profilingName);
    cmd.BeginSample(profilingName);
    // Submitted before DrawRenderers, which writes straight to the record. Held back until the
    // end, the BeginSample would land after the draw it is meant to enclose.
    context.ExecuteCommandList(cmd);
    context.DrawRenderers({m_Tags, overrideMaterial, overrideMaterialPassIndex}, m_Filter);
    cmd.EndSample(profilingName);
    context.ExecuteCommandList(cmd);
}

// Create runs once, before the feature can be asked for passes. The feature then takes part in
// each camera's render while it is active, until ClearFeatures or Reset.
void ScriptableRenderer::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    feature->Create();
    R().features.push_back(std::move(feature));
}

namespace {
// Built on first call, so types can be registered from static initializers in other source files
// whatever order those run in.
std::unordered_map<std::string, ScriptableRendererFeature::Factory>& FeatureTypes() {
    static std::unordered_map<std::string, ScriptableRendererFeature::Factory> s_Types;
    return s_Types;
}
}  // namespace

void ScriptableRendererFeature::Deserialize(const nlohmann::json& data) {
    serialized::Read(data, "m_Name", name);
    serialized::Read(data, "m_Active", isActive);
}

void ScriptableRendererFeature::RegisterType(const std::string& typeName, Factory factory) { FeatureTypes()[typeName] = factory; }

// Null for an unregistered name or a null factory; RendererData::Deserialize logs that and goes on
// with the next entry.
std::shared_ptr<ScriptableRendererFeature> ScriptableRendererFeature::CreateByType(const std::string& typeName) {
    auto it = FeatureTypes().find(typeName);
    return it == FeatureTypes().end() || !it->second ? nullptr : it->second();
}

RendererData::~RendererData() = default;

void RendererData::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    feature->Create();
    m_Features.push_back(std::move(feature));
}

void RendererData::Deserialize(const nlohmann::json& data) {
    ScriptableObject::Deserialize(data);
    auto list = data.find("m_RendererFeatures");
    // A missing or null list is accepted silently and means no features; a value of another kind
    // is logged.
    if (list == data.end() || list->is_null()) return;
    if (!list->is_array()) {
        Debug::LogFormat(LogType::Error, "RendererData {0}: \"m_RendererFeatures\" is not an array", name());
        return;
    }
    for (const nlohmann::json& entry : *list) {
        // Stays empty for an entry that is not an object, which then goes through the lookup like
        // any other name.
        std::string type;
        if (entry.is_object()) serialized::Read(entry, "$type", type);
        std::shared_ptr<ScriptableRendererFeature> feature = ScriptableRendererFeature::CreateByType(type);
        if (!feature) {
            Debug::LogFormat(LogType::Error, "RendererData {0}: \"{1}\" is not a known renderer feature; left out", name(), type);
            continue;
        }
        // Settings are read before Create, so that Create sees them. If either guarded call
        // reports failure, this feature alone is left out and the loop carries on.
        if (!Guarded([&] { feature->Deserialize(entry); })) continue;
        if (feature->name.empty()) feature->name = type;
        if (Guarded([&] { feature->Create(); })) m_Features.push_back(std::move(feature));
    }
}

void ScriptableRenderer::ClearFeatures() { R().features.clear(); }

const std::vector<std::shared_ptr<ScriptableRendererFeature>>& ScriptableRenderer::features() { return R().features; }

// The queue holds raw pointers, so a pass has to stay alive until RenderCamera returns; a feature
// usually keeps its passes as members.
void ScriptableRenderer::EnqueuePass(ScriptableRenderPass* pass) {
    if (pass) m_Queue.push_back(pass);
}

// The pass runs in this camera's next render only, and is dropped if EndFrame comes first. Queued
// twice, it runs twice.
void ScriptableRenderer::EnqueueForCamera(const Camera& camera, std::weak_ptr<ScriptableRenderPass> pass) {
    if (!pass.expired()) R().extra[camera.GetInstanceID()].push_back(std::move(pass));
}

void ScriptableRenderer::RenderCamera(Camera& camera) {
    Records& rec = R();
    // The first camera rendered in a new frame clears the records of every camera, so results of
    // different frames never mix.
    if (rec.frame != Time::frameCount()) {
        rec.byCamera.clear();
        rec.frame = Time::frameCount();
    }
    // This reference stays valid if other cameras are added to the map meanwhile, since
    // unordered_map does not move its elements when it grows.
    auto& passes = rec.byCamera[camera.GetInstanceID()];
    // A camera rendered twice in one frame keeps only the later result.
    passes.clear();
    // Kept alive while this camera renders; passes whose owners are gone are dropped.
    std::vector<std::shared_ptr<ScriptableRenderPass>> held;
    if (auto it = rec.extra.find(camera.GetInstanceID()); it != rec.extra.end()) {
        for (const auto& weak : it->second)
            if (auto pass = weak.lock()) held.push_back(std::move(pass));
        // Erased before a pass runs, so one queued during this render goes into a new entry for
        // the next.
        rec.extra.erase(it);
    }
    // Copies: a feature may be added while the passes run.
    auto features = rec.features;
    if (RenderPipelineAsset* asset = RenderPipeline::asset())
        if (RendererData* rd = asset->rendererData()) features.insert(features.end(), rd->rendererFeatures().begin(), rd->rendererFeatures().end());
    // The camera's list exists but is empty here, so PassesOf returns an empty list for it and not
    // null.
    if (features.empty() && held.empty()) return;

    CameraRenderData data;
    data.camera = &camera;
    data.isSceneView = camera.cameraType() == CameraType::SceneView;
    float scale = RenderPipeline::asset() ? RenderPipeline::asset()->renderScale() : 1.0f;
    // A width of 1920 at scale 0.5 gives 960. A width of 1 would truncate to 0, so at least one
    // pixel is kept.
    data.targetDescriptor.width = std::max(1, static_cast<int>(camera.pixelWidth() * scale));
    data.targetDescriptor.height = std::max(1, static_cast<int>(camera.pixelHeight() * scale));
    const CameraData* pd = camera.pipelineData();
    bool intermediate = scale != 1.0f || (pd && (pd->renderPostProcessing() || pd->requiresDepthTexture() || pd->requiresColorTexture()));

    ScriptableRenderer renderer;
    renderer.m_ColorTarget = intermediate ? kCameraColorTexture : kCameraTarget;
    for (const auto& pass : held) renderer.m_Queue.push_back(pass.get());
    // Features see this target in AddRenderPasses, but it is provisional: a queued pass that needs
    // the camera colour can still change it below.
    data.colorTarget = renderer.m_ColorTarget;
    for (const auto& f : features)
        if (f->isActive) f->AddRenderPasses(renderer, data);
    // A pass that reads the camera colour needs it in a texture of its own.
    for (const ScriptableRenderPass* pass : renderer.m_Queue)
        if (pass->m_NeedsColor) renderer.m_ColorTarget = kCameraColorTexture;
    data.colorTarget = renderer.m_ColorTarget;
    // Stability matters: passes with equal events keep their queue order, which is one-off passes
    // first, then registered features, then those of the pipeline asset's renderer data.
    std::stable_sort(renderer.m_Queue.begin(), renderer.m_Queue.end(),
                     [](const ScriptableRenderPass* a, const ScriptableRenderPass* b) { return a->renderPassEvent < b->renderPassEvent; });

    RenderContext context;
    context.m_Camera = &camera;
    for (ScriptableRenderPass* pass : renderer.m_Queue) {
        // Pass objects are reused between renders, so the target and clear flags of the last one
        // are wiped before Configure, which may set them again.
        pass->m_Target.clear();
        pass->m_ClearColor = pass->m_ClearDepth = false;
        pass->m_CameraColor = renderer.m_ColorTarget;
        CommandList setup(pass->profilingName);
        pass->Configure(setup, data.targetDescriptor);
        PassRecord record;
        record.name = pass->profilingName;
        record.event = pass->renderPassEvent;
        // A pass that chose no target in Configure draws into the camera's colour target.
        record.target = pass->m_Target.empty() ? renderer.m_ColorTarget : pass->m_Target;
        record.commands = setup.commands();
        // Follows the commands from Configure, so temporary textures requested there come before
        // the switch to the target.
        record.commands.push_back({{"op", "SetRenderTarget"}, {"target", record.target}, {"load", "Load"}, {"store", "Store"}});
        if (pass->m_ClearColor || pass->m_ClearDepth)
            record.commands.push_back({{"op", "ClearRenderTarget"}, {"depth", pass->m_ClearDepth}, {"color", pass->m_ClearColor},
                                       {"background", ColorJson(pass->m_Clear)}});
        // Has to come before Execute, because RenderContext appends to the last record in this
        // list.
        passes.push_back(std::move(record));
        context.m_Pass = pass;
        pass->Execute(context, data);
    }
    // Cleanup runs after every pass has executed, so a texture released here was available to
    // later passes. It gets a record of its own only if something was recorded.
    CommandList cleanup("Cleanup");
    for (ScriptableRenderPass* pass : renderer.m_Queue) pass->OnCameraCleanup(cleanup);
    if (!cleanup.commands().empty()) passes.push_back({"Cleanup", RenderPassEvent::AfterRendering, renderer.m_ColorTarget, cleanup.commands()});
}

// Drops the one-off passes of cameras that did not render this frame.
void ScriptableRenderer::EndFrame() { R().extra.clear(); }

// Answers for the current frame or the pipeline's last one, and gives null for older records or a
// camera without any. The pointer is good only until the records are cleared, by Reset or by the
// first camera of a new frame.
const std::vector<PassRecord>* ScriptableRenderer::PassesOf(const Camera& camera) {
    Records& rec = R();
    if (rec.frame != Time::frameCount() && rec.frame != RenderPipeline::lastFrame()) return nullptr;
    auto it = rec.byCamera.find(camera.GetInstanceID());
    return it == rec.byCamera.end() ? nullptr : &it->second;
}

nlohmann::json ScriptableRenderer::PassesJson(const Camera& camera) {
    nlohmann::json out = nlohmann::json::array();
    if (const auto* passes = PassesOf(camera))
        for (const PassRecord& p : *passes)
            out.push_back({{"name", p.name}, {"event", p.event}, {"target", p.target}, {"commands", p.commands}});
    return out;
}

// Also makes every texture format supported again. Registered feature types stay.
void ScriptableRenderer::Reset() {
    Records& rec = R();
    rec.byCamera.clear();
    rec.frame = -1;
    rec.features.clear();
    rec.extra.clear();
    Unsupported().clear();
}

}  // namespace engine::render
