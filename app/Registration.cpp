#include "Registration.h"

#include "engine/core/Debug.h"
#include "engine/core/StartupHooks.h"

#include "engine/localization/LocalizationSettingsAsset.h"
#include "framework/FrameworkTypes.h"
#include "lua/LuaSystem.h"
#include "lua/helpers/Helpers_lua.h"
#include "lua/helpers/HostraExtension_lua.h"
#include "lua/debug/LuaDebugTool.h"
#include "lua/proto/ProtoModifier.h"
#include "net/handler/NetHandler.h"
#include "startup/pool/PooledInstanceTypes.h"
#include "startup/remote/RemoteLua.h"
#include "startup/loading/LoginPanelTypes.h"
#include "ui/InteractionTypes.h"
#include "ui/UiTypes.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/adapt/AspectFullFitterSettings.h"
#include "ui/adapt/ScreenAdapter.h"
#include "ui/view/UIManager.h"
#include "luabind/BindingTypes.h"
#include "luaui/LuaUiTypes.h"
#include "luaui/events/LuaEventHandlers.h"
#include "luaui/trigger/LuaEventTriggerTypes.h"
#include "luabind/helpers/TestBattleParams.h"
#include "engine/rig/RigTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/ui/UiLua.h"
#include "startup/localization/ByteFormatter.h"
#include "startup/loaders/SpriteAnimationLoader.h"
#include "startup/localization/CvLocalizeUtil.h"
#include "startup/localization/Localization_lua.h"
#include "startup/images/Images_lua.h"
#include "startup/scenes/Scenes_lua.h"
#include "startup/update/ApplicationUpdateRoad.h"
#include "startup/hotupdate/ContentUpdateRoad.h"
#include "startup/procedures/StartupProcedures.h"
#include "startup/version/VersionTxtKeys.h"
#include "startup/version/VersionTypes.h"
#include "net/services/ServiceSystems.h"
#include "net/services/ServicesTypes.h"
#include "worldmap/Worldmap_lua.h"
#include "render/WorldRenderTypes.h"
#include "startup/audio/CVAudioManager.h"
#include "startup/loaders/LoaderTypes.h"
#include "camera/Camera_lua.h"
#include "environment/EnvironmentTypes.h"
#include "environment/features/RenderFeatures.h"
#include "render/performance/PerformanceAdaptiveRenderer.h"
#include "render/performance/PerformanceSuggestion.h"
#include "render/character/CharacterPlayableController.h"
#include "ui/camera/PerformanceAdaptiveCullingMask.h"
#include "render/animation/AnimationHelpers.h"
#include "render/animation/FrameAnimations.h"
#include "render/skinning/SkinningTypes.h"
#include "widgets/WidgetTypes.h"
#include "widgets/rtl/RtlComponentTypes.h"

namespace app {

void RegisterAllTypes() {
    CV::RegisterFrameworkTypes();
    CV::Lua::RegisterLuaTypes();
    CV::RegisterNetLua();
    CV::RegisterProcedureTypes();
    CV::RegisterProceduresLua();
    CV::RegisterVersionTypes();
    CV::RegisterServicesTypes();
    CV::RegisterServiceSystems();
    Corvane::Addressable::RegisterPooledInstanceTypes();
    CV::ApplicationUpdateRoad::Install();
    CV::ContentUpdateRoad::Install();
    Corvane::Addressable::RegisterRemoteLua();
    engine::rig::RegisterRigTypes();
    engine::RegisterPhysicsTypes();
    engine::anim::RegisterAnimTypes();
    CV::RegisterLocalizeFormatter();
    CV::RegisterLocalizationLua();
    CV::RegisterScenesLua();
    CV::UISystem::RegisterUiTypes();
    CV::UISystem::RegisterUiLua();
    CV::UISystem::RegisterInteractionTypes();
    CV::RegisterLoginPanel();
    CV::Lua::RegisterBindingTypes();
    CV::Lua::RegisterBindingLua();
    CV::Lua::RegisterLuaUiTypes();
    CV::Lua::RegisterLuaUiLua();
    engine::ui::RegisterUiLua();  // after the scene types, so the widgets are behaviours
    CV::Lua::RegisterHelperTypes();
    CV::RegisterTestBattleParamsType();
    CV::Lua::RegisterHelpersLua();
    CV::RegisterProtoModifierType();
    CV::RegisterProtoModifierLua();
    CV::RegisterLuaDebugToolLua();
    CV::RegisterImageTypes();  // after the binding's scene types, so the helper is a behaviour
    Corvane::Addressable::RegisterLoaderTypes();  // after the scene types, so loaders are behaviours
    CV::RegisterAudioManagerTypes();
    engine::anim::RegisterAnimLua();  // after the scene types, so a director is a behaviour
    CV::UISystem::RegisterInteractionLua();  // after the scene types and the director
    engine::localization::LocalizationSettingsAsset::RegisterType();
    CV::RegisterWorldmapLua();
    CV::RegisterWorldmapTypes();  // after the scene types, so the map's components are behaviours
    CV::RegisterWorldRenderTypes();
    CV::RegisterWorldRenderLua();  // after the scene types, so the sorting components are behaviours
    CV::RegisterCameraTypes();
    CV::RegisterCameraLua();  // after the scene types, so the controller is a behaviour
    CV::Lua::RegisterLuaEventTriggerTypes();
    CV::Lua::RegisterLuaEventTriggerLua();  // after the widgets' and the input records' faces
    CV::UILuaEvents::RegisterUILuaEventTypes();
    CV::UILuaEvents::RegisterUILuaEventLua();
    VorelRP::RegisterEnvironmentTypes();
    VorelRP::RegisterEnvironmentLua();  // after the scene types, so the environment's components are behaviours
    VorelRP::RegisterRenderFeaturesLua();
    CV::Performance::RegisterPerformanceLua();
    CV::RegisterAnimationHelperTypes();
    CV::RegisterAnimationHelperLua();
    CV::Animations::RegisterFrameAnimationTypes();
    CV::Animations::RegisterFrameAnimationLua();
    CV::GPUSkinning::RegisterSkinningTypes();
    CV::SpriteAnimationLoader::RegisterType();
    Corvane::StateMachine::RegisterCharacterTypes();
    CV::Performance::PerformanceSuggestion::Initialize();
    CV::Performance::RegisterPerformanceTypes();
    CV::Performance::PerformanceAdaptiveCullingMask::RegisterType();
    CV::Widgets::RegisterWidgetTypes();
    CV::Widgets::RegisterWidgetLua();
    CV::Lua::RegisterHostraExtensionLua();  // last: its methods join the engine types' classes bound above
    RTLGlyxMesh::RegisterRtlComponentTypes();
}

void ApplyPlatformSettings() {
    if (!engine::localization::LocalizationSettingsAsset::Apply())
        engine::Debug::LogWarning("cvclient: the content has no LocalizationSettings; texts show their keys' not-found text");
}

void RunAfterSceneLoadHooks() {
    // What components and systems registered (the UI: its fitters' screen listener and shader).
    engine::StartupHooks::Reset();
    engine::StartupHooks::RunAfterFirstSceneLoad();
}

void RunTeardownHooks() {
    CV::UISystem::AspectFullFitter::Reset();
    CV::UISystem::ScreenAdapter::Reset();
    CV::UISystem::AspectFullFitterSettings::ResetInstance();
    CV::VersionTxtKeys::Clear();
    CV::VersionTxtKeys::ClearRandomTips();
    CV::CvLocalizeUtil::Reset();
    engine::localization::LocalizationSettings::Shutdown();
    VorelRP::ResetEnvironment();
}

}  // namespace app
