/*
 * Declares two renderer features with their passes, and the static state that switches them and
 * sets the shader quality. A feature owns its material and passes and lends plain pointers to the
 * renderer, so it has to outlive the rendering it queued them for. Create comes before
 * AddRenderPasses, which otherwise queues nothing. Outline settings belong to one feature
 * instance, whereas the distortion switch and the shader level are shared by the whole process.
 */
#pragma once
// The pipeline's own features: heat distortion through a quarter-size mask, screen-space
// outlines for chosen layers, a registry of switchable feature behaviours and the global
// shader quality level.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/RenderFeatures.h"

namespace VorelRP {

using engine::render::CameraRenderData;
using engine::render::CommandList;
using engine::render::RenderContext;
using engine::render::RenderTextureDescriptor;

// Draws objects by shader tag into a temporary target of its own, leaving the camera's colour
// untouched.
class HotDistortDrawObjectPass : public engine::render::ScriptableRenderPass {
public:
    HotDistortDrawObjectPass();
    void Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) override;
    void Execute(RenderContext& context, const CameraRenderData& data) override;

    std::vector<std::string> m_ShaderTagIds{"HotDistort"};
    engine::render::FilteringSettings m_Filter = engine::render::FilteringSettings::All();
    std::string m_HotDistortRenderTarget = "_HotDistortRenderTarget";
    bool m_R8Support = false;
    std::string m_ProfilingSampler = "DrawHotDistortObjects";
};

// Works on the camera colour in place by way of a temporary copy. HotDistort sets source and the
// material before each queueing.
class HotDistortBlendPass : public engine::render::ScriptableRenderPass {
public:
    explicit HotDistortBlendPass(engine::render::Material* blend);
    void Configure(CommandList& cmd, const RenderTextureDescriptor& cameraTarget) override;
    void Execute(RenderContext& context, const CameraRenderData& data) override;
    void OnCameraCleanup(CommandList& cmd) override;

    // Configure fetches this name again, and that later value is the one Execute blits from and
    // to.
    std::string source;
    std::string m_HotDistortColorSource = "_HotDistortColorSource";
    std::string m_ProfilerTag = "DrawHotDistortObjects";
    // Borrowed: HotDistort creates and destroys the material.
    engine::render::Material* m_BlendMaterial = nullptr;
};

class HotDistort : public engine::render::ScriptableRendererFeature {
public:
    static constexpr const char* kTypeName = "VorelRP.HotDistort";
    static constexpr const char* m_ShaderName = "Vorel/RenderFeature/BlendHotDistort";
    // Shared by all instances and tested when passes are queued, so a change takes hold at the
    // next queueing without rebuilding.
    static bool m_Enable;
    static void SetToggle(bool toggle) { m_Enable = toggle; }

    ~HotDistort() override;
    void Create() override;
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer, const CameraRenderData& data) override;

    // Not destroyed by the feature, which frees only the material made from it.
    engine::render::Shader* m_BlendShader = nullptr;
    engine::ObjRef<engine::render::Material> m_BlendMaterial;
    std::unique_ptr<HotDistortDrawObjectPass> m_HotDistortDrawObjectPass;
    std::unique_ptr<HotDistortBlendPass> m_HotDistortBlendPass;
};

class ScreenSpaceOutline : public engine::render::ScriptableRendererFeature {
public:
    static constexpr const char* kTypeName = "VorelRP.ScreenSpaceOutline";
    // Create corrects these in place and copies them to the material and passes, so later changes
    // need another Create. OuterOutline is the exception: it is read at each queueing.
    struct Settings {
        engine::render::RenderQueueType RenderQueueType = engine::render::RenderQueueType::Opaque;
        int LayerMask = 0;
        engine::Color OutlineColor{0, 0, 0, 1};
        float InnerWidth = 0.02f;
        float OuterWidth = 0.04f;
        float FarDistance = 20;
        float NearDistance = 5;
        float FarWidth = 0.5f;
        // Create puts this in the alpha of OutlineColor, so the default alpha of 1 becomes 0.5.
        float FarAlpha = 0.5f;
        bool OuterOutline = false;
    };
    static constexpr const char* m_ShaderName = "Vorel/RenderFeature/Outline";

    ~ScreenSpaceOutline() override;
    void Create() override;
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer, const CameraRenderData& data) override;
    // "settings": {"RenderQueueType": "Opaque" or "Transparent", "LayerMask", "OutlineColor", ...}
    void Deserialize(const nlohmann::json& data) override;

    Settings settings;
    engine::render::Shader* m_OutlineShader = nullptr;
    engine::ObjRef<engine::render::Material> m_OutlineMaterial;
    std::unique_ptr<engine::render::DrawObjectsPass> m_OutlinePassInner;
    std::unique_ptr<engine::render::DrawObjectsPass> m_OutlinePassOuter;
    std::string m_PassTagInner = "OutlineInner";
    std::string m_PassTagOuter = "OutlineOuter";
    int m_InnerEvent = engine::render::RenderPassEvent::AfterRenderingSkybox;
    int m_OuterEvent = engine::render::RenderPassEvent::AfterRenderingSkybox;
};

// Implementers are registered by plain pointer and switched through SetActive.
class IRenderFeatureBehaviour {
public:
    virtual ~IRenderFeatureBehaviour() = default;
    virtual void SetActive(bool toggle) = 0;
};

class RenderFeatureManager {
public:
    static RenderFeatureManager& instance();
    // Appends when not yet present.
    void Add(IRenderFeatureBehaviour* behaviour);
    // Removes when present.
    void Remove(IRenderFeatureBehaviour* behaviour);
    // Not owned: a behaviour has to be removed before it is destroyed, or its pointer stays
    // behind. Entries keep the order in which they were added.
    std::vector<IRenderFeatureBehaviour*> rendererFeatureBehaviours;
};

class ShaderLevel {
public:
    // The numbers feed the level of detail formula and its range check, so they can't be changed
    // on their own.
    enum class Level { Low = 0, Medium = 1, High = 2 };
    // Reading applies the level's maximum level of detail.
    static Level CurrentLevel();
    // A different value is stored, applied and announced; the same value does nothing.
    static void set_CurrentLevel(Level level);
    static void SetLevel(Level level) { set_CurrentLevel(level); }
    static engine::Event<>& LevelChanged();
    static void Reset();
};

}  // namespace VorelRP

namespace VorelRP {
// Registers the scripts' face of the features (HotDistort.SetToggle, ShaderLevel).
void RegisterRenderFeaturesLua();
}  // namespace VorelRP
