/*
 * Swaps the render-pipeline asset of the current quality level for the one the active scene's
 * modifier lists, and remembers the level's own asset. Enabling or disabling a modifier, or
 * changing the active scene, selects a modifier again, and each selection ends in
 * CheckQualityAsset, which replaces or restores. The list of enabled modifiers, the current one
 * and the remembered assets are static, shared by all instances. Init must run once for scene
 * changes to be noticed.
 */
#include "environment/pipeline/RenderPipelineModifier.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"

namespace Corvane::RenderPipeline {

namespace {
using engine::render::QualitySettings;
using engine::render::RenderPipelineAsset;

// A fixed key lets Init remove the hook it added before, so calling it again still leaves one
// hook.
const engine::DelegateKey kSceneHookKey = engine::DelegateKey::Unique();

void OnActiveSceneChanged(engine::Scene*, engine::Scene* next) { RenderPipelineModifier::ActivateScene(next); }
}  // namespace

void RenderPipelineModifier::Init() {
    engine::Delegate<void(engine::Scene*, engine::Scene*)> hook(&OnActiveSceneChanged, kSceneHookKey);
    engine::SceneManager::activeSceneChanged().Remove(hook);
    engine::SceneManager::activeSceneChanged().Add(hook);
}

// Enable order decides between several modifiers of one scene. The check runs even when none is
// found, because that is the case in which replaced assets are put back.
void RenderPipelineModifier::ActivateScene(engine::Scene* scene) {
    s_Current = engine::ObjRef<RenderPipelineModifier>();
    for (const auto& m : s_AllModifiers)
        if (RenderPipelineModifier* modifier = m.Get(); modifier && modifier->gameObject()->scene() == scene) {
            s_Current = modifier;
            break;
        }
    CheckQualityAsset();
}

void RenderPipelineModifier::CheckQualityAsset() {
    RenderPipelineModifier* current = s_Current.Get();
    if (!current) {
        // No scene asks for a change: every level that was replaced gets its own asset back.
        for (std::size_t i = 0; i < s_CachedAssets.size(); ++i) {
            Cached& cached = s_CachedAssets[i];
            if (!cached.held) continue;
            QualitySettings::SetRenderPipelineAssetAt(static_cast<int>(i), cached.asset.Get());
            cached = Cached{};
        }
        return;
    }
    const auto& list = current->assets;
    if (list.empty()) return;
    const int level = QualitySettings::GetQualityLevel();
    if (level < 0 || level >= static_cast<int>(list.size())) return;
    RenderPipelineAsset* wanted = list[static_cast<std::size_t>(level)].Get();
    if (!wanted) return;
    RenderPipelineAsset* inUse = QualitySettings::GetRenderPipelineAssetAt(level);
    // Leaves before anything is remembered, so a level that already uses the wanted asset gets no
    // entry.
    if (wanted == inUse) return;
    // Grows the list up to this level: level 2 on an empty list makes three entries, with 0 and 1
    // not held. It must come before the reference below, which a resize could invalidate.
    if (s_CachedAssets.size() <= static_cast<std::size_t>(level)) s_CachedAssets.resize(static_cast<std::size_t>(level) + 1);
    // The level's own asset is remembered once: a second modifier scene must not take the
    // first one's asset for the original.
    Cached& cached = s_CachedAssets[static_cast<std::size_t>(level)];
    // The separate flag lets a null original be remembered and restored like any other.
    if (!cached.held) cached = Cached{true, engine::ObjRef<RenderPipelineAsset>(inUse)};
    QualitySettings::SetRenderPipelineAssetAt(level, wanted);
}

bool RenderPipelineModifier::HasCachedAsset(int level) {
    return level >= 0 && level < static_cast<int>(s_CachedAssets.size()) && s_CachedAssets[static_cast<std::size_t>(level)].held;
}

RenderPipelineAsset* RenderPipelineModifier::CachedAsset(int level) {
    return HasCachedAsset(level) ? s_CachedAssets[static_cast<std::size_t>(level)].asset.Get() : nullptr;
}

// Forgets the originals without restoring them; the quality levels keep the assets they have now.
void RenderPipelineModifier::Reset() {
    s_AllModifiers.clear();
    s_Current = engine::ObjRef<RenderPipelineModifier>();
    s_CachedAssets.clear();
}

void RenderPipelineModifier::OnEnable() {
    s_AllModifiers.emplace_back(this);
    ActivateScene(engine::SceneManager::GetActiveScene());
}

void RenderPipelineModifier::OnDisable() {
    // Must come before ActivateScene, which would otherwise find this modifier in the list and
    // select it again.
    std::erase_if(s_AllModifiers, [this](const auto& m) { return m.Get() == this || !m; });
    if (s_Current.Get() == this) s_Current = engine::ObjRef<RenderPipelineModifier>();
    ActivateScene(engine::SceneManager::GetActiveScene());
}

// The check works on the current modifier, which need not be the one that runs it.
void RenderPipelineModifier::Update() {
    // Only the first modifier checks, so a quality change takes effect within a frame.
    if (!s_AllModifiers.empty() && s_AllModifiers.front().Get() == this) CheckQualityAsset();
}

void RenderPipelineModifier::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    // Paths of pipeline assets by level; null or "" leaves a level alone.
    auto it = data.find("assets");
    if (it == data.end() || !it->is_array()) return;
    assets.clear();
    for (const auto& entry : *it) {
        const std::string path = entry.is_string() ? entry.get<std::string>() : std::string();
        RenderPipelineAsset* asset = path.empty() ? nullptr : engine::Resources::Load<RenderPipelineAsset>(path);
        if (!path.empty() && !asset)
            engine::Debug::LogFormat(engine::LogType::Error, "RenderPipelineModifier: the pipeline asset {0} does not load.", path);
        // A null entry is added too, since the position is the quality level: with null first and
        // a path second, the asset belongs to level 1. A path that fails to load thus leaves its
        // level alone.
        assets.emplace_back(asset);
    }
}

}  // namespace Corvane::RenderPipeline
