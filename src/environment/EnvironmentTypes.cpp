/*
 * Enters the environment's classes in the engine's type tables under their kTypeName and clears
 * the environment's static state on request. Registration goes through three small templates for
 * components, assets and timeline classes, while renderer features go straight to a table of their
 * own. The two public functions are separate steps: ResetEnvironment itself takes back no
 * registration.
 */
#include "environment/EnvironmentTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/StartupHooks.h"
#include "engine/render/RenderTypes.h"
#include "environment/clouds/CloudManager.h"
#include "environment/effects/Blink.h"
#include "environment/effects/LensFlare.h"
#include "environment/effects/TimeScale.h"
#include "environment/effects/VolumeModifier.h"
#include "environment/features/RenderFeatures.h"
#include "environment/fogofwar/FogManager.h"
#include "environment/lighting/CharacterCustomLightingScene.h"
#include "environment/lighting/DayNightSystem.h"
#include "environment/lighting/FogEx.h"
#include "environment/lighting/LightingTween.h"
#include "environment/lighting/NightEnvConfig.h"
#include "environment/lighting/SceneConfig.h"
#include "environment/lighting/SceneTime.h"
#include "environment/lighting/WeatherSystem.h"
#include "environment/pipeline/RenderPipelineModifier.h"
#include "environment/water/DepthGenerator.h"
#include "environment/water/Ocean.h"
#include "environment/water/OceanSceneSettings.h"
#include "environment/water/WaterSettings.h"
#include "environment/water/physics/BuoyantObject.h"
#include "environment/water/physics/GerstnerWavesJobs.h"
#include "environment/water/rendering/WaterCaustics.h"
#include "environment/whale/WhaleStateController.h"

namespace VorelRP {

namespace {
// T brings its own name, so a class without kTypeName fails to compile here instead of being
// registered under a wrong name.
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

// A name that is already known is left as it is, so registering again does not replace the earlier
// entry.
template <typename T>
void Asset() {
    if (!engine::AssetTypes::IsKnown(T::kTypeName)) engine::AssetTypes::Register<T, engine::ScriptableObject>();
}

// The caller names the base because tracks and clips derive from different engine classes:
// BlinkTrack goes in with TrackAsset, BlinkClip with PlayableAsset.
template <typename T, typename Base>
void Timeline() {
    if (!engine::AssetTypes::IsKnown(T::kTypeName)) engine::AssetTypes::Register<T, Base>();
}
}  // namespace

void RegisterEnvironmentTypes() {
    engine::render::RegisterRenderTypes();
    Component<SceneConfigManager>();
    Component<FogEx>();
    Component<NightEnvConfig>();
    Component<CharacterCustomLightingScene>();
    Component<DayNightSystem>();
    Component<WeatherSystem>();
    Component<LightingTween>();
    Component<WaterSystem::Ocean>();
    Component<WaterSystem::DepthGenerator>();
    Component<WaterSystem::OceanSceneSettings>();
    Component<WaterSystem::Physics::BuoyantObject>();
    Component<CV::FogManager>();
    Component<CV::CloudManager>();
    Component<WhaleStateController>();
    Component<Corvane::RenderPipeline::RenderPipelineModifier>();
    Component<CV::LensFlare>();
    Component<Blink>();
    Component<Corvane::Volume::VolumeModifier>();
    Asset<WaterSystem::WaterResources>();
    // Renderer features are entered through ScriptableRendererFeature with the name passed
    // explicitly; neither the component table nor the asset table is used for them.
    engine::render::ScriptableRendererFeature::RegisterType<HotDistort>(HotDistort::kTypeName);
    engine::render::ScriptableRendererFeature::RegisterType<ScreenSpaceOutline>(ScreenSpaceOutline::kTypeName);
    engine::render::ScriptableRendererFeature::RegisterType<WaterSystem::Rendering::WaterCaustics>(WaterSystem::Rendering::WaterCaustics::kTypeName);
    Timeline<BlinkTrack, engine::anim::TrackAsset>();
    Timeline<BlinkClip, engine::anim::PlayableAsset>();
    Timeline<TimeScaleTrack, engine::anim::TrackAsset>();
    Timeline<TimeScaleClip, engine::anim::PlayableAsset>();
    Asset<WaterSystem::WaterSettings>();
    // Only the function addresses are handed over here; the work waits until the first scene has
    // loaded, so registration itself needs no scene.
    engine::StartupHooks::AfterFirstSceneLoad("CharacterCustomLightingScene.TimeHook", &CharacterCustomLightingScene::InstallTimeHook);
    engine::StartupHooks::AfterFirstSceneLoad("RenderPipelineModifier.Init", &Corvane::RenderPipeline::RenderPipelineModifier::Init);
}

// Every call goes through a class or the shared list, not through a component, so this works with
// no environment object in a scene.
void ResetEnvironment() {
    SceneTime::Reset();
    DayNightSystem::Reset();
    WeatherSystem::Reset();
    SceneConfigList::instance().Clear();
    Corvane::RenderPipeline::RenderPipelineModifier::Reset();
    // The water classes hold some data per class instead of per component; destroying an ocean is
    // therefore not what drops it, these calls are.
    WaterSystem::Ocean::ReleaseDefaultSettings();
    WaterSystem::Physics::GerstnerWavesJobs::Reset();
    WaterSystem::Rendering::WaterCausticsPass::ReleaseShared();
}

}  // namespace VorelRP
