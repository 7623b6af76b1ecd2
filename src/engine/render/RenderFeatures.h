#pragma once
// Render features and passes: the pipeline asks each feature of the renderer to queue passes
// for every camera; the passes set up their targets, then record command lists. Nothing is
// drawn; each camera keeps the record of its passes and what they drew.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEntry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine::render {

// What the recording device can render to (every format but the ones turned off for tests).
bool SupportsRenderTextureFormat(RenderTextureFormat f);
void SetRenderTextureFormatSupported(RenderTextureFormat f, bool supported);



// Pass events: where a pass runs in a camera's frame.
namespace RenderPassEvent {
constexpr int BeforeRendering = 0;
constexpr int AfterRenderingOpaques = 300;
constexpr int AfterRenderingSkybox = 400;
constexpr int AfterRenderingTransparents = 500;
constexpr int BeforeRenderingPostProcessing = 550;
constexpr int AfterRendering = 1000;
}  // namespace RenderPassEvent

// The back buffer, and the camera's intermediate colour texture.
inline constexpr const char* kCameraTarget = "CameraTarget";
inline constexpr const char* kCameraColorTexture = "_CameraColorTexture";

// A recorded list of rendering commands; each command is {"op", ...}.
class CommandList {
public:
    explicit CommandList(std::string name = {}) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }

    // A target shaders see under its name for the camera; sizes below 1 become 1.
    void GetTemporaryRT(const std::string& name, RenderTextureDescriptor desc, FilterMode filter = FilterMode::Point);
    void ReleaseTemporaryRT(const std::string& name);
    void SetRenderTarget(const std::string& target, const std::string& load = "Load", const std::string& store = "Store");
    void ClearRenderTarget(bool depth, bool color, const Color& background);
    // Draws source into dest through the material's pass (none: a plain copy).
    void Blit(const std::string& source, const std::string& dest, Material* material = nullptr, int pass = -1);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    // pass -1 draws every pass of the material.
    void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh = 0, int pass = -1,
                  const MaterialPropertyBlock* properties = nullptr);
    void EnableShaderKeyword(const std::string& keyword);
    void DisableShaderKeyword(const std::string& keyword);
    void BeginSample(const std::string& name);
    void EndSample(const std::string& name);
    void Clear() { m_Commands.clear(); }

    const std::vector<nlohmann::json>& commands() const { return m_Commands; }
    void Append(nlohmann::json command) { m_Commands.push_back(std::move(command)); }

    // A quad covering the screen, shared.
    static Mesh* fullscreenMesh();

private:
    std::string m_Name;
    std::vector<nlohmann::json> m_Commands;
};

enum class RenderQueueType { Opaque = 0, Transparent = 1 };

struct DrawingSettings {
    std::vector<std::string> passTags;  // empty: the default forward passes
    Material* overrideMaterial = nullptr;
    int overrideMaterialPass = 0;
};

struct FilteringSettings {
    int queueMin = 0;  // inclusive
    int queueMax = 5000;
    int layerMask = -1;
    static FilteringSettings All() { return {}; }
    static FilteringSettings For(RenderQueueType type, int layerMask);
};

// The default forward pass tags, answered by a shader that declares no tags.
const std::vector<std::string>& DefaultForwardPassTags();

class ScriptableRenderPass;

// What a pass executes against: the camera being rendered and its draw list.
class RenderContext {
public:
    Camera* camera() const { return m_Camera; }
    // Runs the command list now (it stays in the pass's record).
    void ExecuteCommandList(CommandList& list);
    // Draws the camera's visible renderers that pass the filter with a shader answering one
    // of the tags (or with the override material), recorded as a "DrawRenderers" command.
    void DrawRenderers(const DrawingSettings& drawing, const FilteringSettings& filtering);

private:
    friend class ScriptableRenderer;
    Camera* m_Camera = nullptr;
    ScriptableRenderPass* m_Pass = nullptr;
};

struct CameraRenderData {
    Camera* camera = nullptr;
    RenderTextureDescriptor targetDescriptor;  // the colour target's size and format
    bool isSceneView = false;
    std::string colorTarget = kCameraTarget;  // the camera colour this frame
};

class ScriptableRenderer;

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    int renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    std::string profilingName;

    // Set-up before the camera's passes run: temporary targets, the pass's target and clear.
    virtual void Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) {
        (void)cmd;
        (void)cameraTarget;
    }
    virtual void Execute(RenderContext& context, const CameraRenderData& data) = 0;
    virtual void OnCameraCleanup(CommandList& cmd) { (void)cmd; }

    void ConfigureTarget(std::string color) { m_Target = std::move(color); }
    void ConfigureClear(bool clearColor, bool clearDepth, const Color& color) {
        m_ClearColor = clearColor;
        m_ClearDepth = clearDepth;
        m_Clear = color;
    }
    // A pass that reads the camera colour makes the camera render to an intermediate texture.
    void ConfigureInput(bool colorInput) { m_NeedsColor = colorInput; }

    const std::string& target() const { return m_Target; }
    bool needsColorInput() const { return m_NeedsColor; }
    // The camera colour of the camera being rendered (set before Configure).
    const std::string& cameraColorTarget() const { return m_CameraColor; }

private:
    friend class ScriptableRenderer;
    std::string m_Target;  // empty: the camera's colour target
    bool m_ClearColor = false, m_ClearDepth = false;
    Color m_Clear{0, 0, 0, 0};
    bool m_NeedsColor = false;
    std::string m_CameraColor = kCameraTarget;
};

// A pass that draws objects by tags, queue kind and layers, optionally with an override material.
class DrawObjectsPass : public ScriptableRenderPass {
public:
    DrawObjectsPass(std::string name, int event, std::vector<std::string> tags, RenderQueueType queue, int layerMask);
    Material* overrideMaterial = nullptr;
    int overrideMaterialPassIndex = 0;
    void Execute(RenderContext& context, const CameraRenderData& data) override;

private:
    std::vector<std::string> m_Tags;
    FilteringSettings m_Filter;
};

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer, const CameraRenderData& data) = 0;
    // Its settings from the renderer data: "m_Name", "m_Active", then the feature's own.
    virtual void Deserialize(const nlohmann::json& data);
    bool isActive = true;
    std::string name;

    // Feature classes the renderer data may name in "$type".
    using Factory = std::shared_ptr<ScriptableRendererFeature> (*)();
    static void RegisterType(const std::string& typeName, Factory factory);
    template <typename T>
    static void RegisterType(const std::string& typeName) {
        RegisterType(typeName, [] { return std::shared_ptr<ScriptableRendererFeature>(std::make_shared<T>()); });
    }
    // Null for a name never registered.
    static std::shared_ptr<ScriptableRendererFeature> CreateByType(const std::string& typeName);
};

// A renderer's data asset: the features it runs for every camera, each created once when read.
//   {"$type": "engine.render.RendererData",
//    "m_RendererFeatures": [{"$type": "my.Feature", "m_Name": "Glow", "m_Active": true, ...}]}
class RendererData : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.render.RendererData")
    ~RendererData() override;
    const std::vector<std::shared_ptr<ScriptableRendererFeature>>& rendererFeatures() const { return m_Features; }
    void AddFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    void Deserialize(const nlohmann::json& data) override;

private:
    std::vector<std::shared_ptr<ScriptableRendererFeature>> m_Features;
};

// One camera's passes of a frame: name, event, the commands recorded and the clear.
struct PassRecord {
    std::string name;
    int event = 0;
    std::string target;
    std::vector<nlohmann::json> commands;
};

class ScriptableRenderer {
public:
    // Features added in code, created when added; the pipeline runs them, then those of the
    // pipeline asset's renderer data, for every camera.
    static void AddFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    static void ClearFeatures();
    static const std::vector<std::shared_ptr<ScriptableRendererFeature>>& features();

    void EnqueuePass(ScriptableRenderPass* pass);
    // Queues a pass on a camera's renderer for this frame (from its begin-rendering handler).
    // Held weakly: a pass whose owner is destroyed before the camera renders is skipped.
    static void EnqueueForCamera(const Camera& camera, std::weak_ptr<ScriptableRenderPass> pass);
    // The camera colour: the back buffer unless the camera needs an intermediate texture.
    const std::string& cameraColorTarget() const { return m_ColorTarget; }

    // Runs the features and passes for one camera (the pipeline calls this per camera).
    static void RenderCamera(Camera& camera);
    // Drops passes queued for cameras that did not render.
    static void EndFrame();
    // The pass records of a camera in the last frame it rendered.
    static const std::vector<PassRecord>* PassesOf(const Camera& camera);
    static nlohmann::json PassesJson(const Camera& camera);
    static void Reset();

private:
    std::vector<ScriptableRenderPass*> m_Queue;
    std::string m_ColorTarget = kCameraTarget;
};

}  // namespace engine::render
