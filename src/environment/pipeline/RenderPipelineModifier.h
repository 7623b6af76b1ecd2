#pragma once
// Lets a scene use its own render-pipeline asset per quality level while it is the active
// scene, and puts every replaced asset back when no active scene asks for a change.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderPipeline.h"

namespace Corvane::RenderPipeline {

class RenderPipelineModifier : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("Corvane.RenderPipeline.RenderPipelineModifier")
    // By quality level; an empty entry leaves that level alone.
    std::vector<engine::ObjRef<engine::render::RenderPipelineAsset>> assets;

    static RenderPipelineModifier* Current() { return s_Current.Get(); }
    static void set_Current(RenderPipelineModifier* modifier) { s_Current = modifier; }
    // Once at application start: scene changes pick the active scene's modifier.
    static void Init();
    // Picks the modifier of the scene (the first enabled one of it) and checks the asset.
    static void ActivateScene(engine::Scene* scene);
    static void CheckQualityAsset();

    // Whether the level's original asset is remembered, and which it was.
    static bool HasCachedAsset(int level);
    static engine::render::RenderPipelineAsset* CachedAsset(int level);
    // Forgets the modifiers' statics (tests).
    static void Reset();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Cached {
        bool held = false;
        engine::ObjRef<engine::render::RenderPipelineAsset> asset;
    };
    static inline std::vector<engine::ObjRef<RenderPipelineModifier>> s_AllModifiers;
    static inline engine::ObjRef<RenderPipelineModifier> s_Current;
    static inline std::vector<Cached> s_CachedAssets;
};

}  // namespace Corvane::RenderPipeline
