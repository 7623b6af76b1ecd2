/*
 * Registers the world renderers, sorting components and mesh effects under their type names, after
 * the engine's own render types, and queues the billboard's start-up hook.
 */
#include "render/WorldRenderTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/StartupHooks.h"
#include "render/Billboard.h"
#include "engine/render/RenderTypes.h"
#include "render/LineAdvancedRenderer.h"
#include "render/Effect.h"
#include "render/MeshEffects.h"
#include "render/PlanarShadow.h"
#include "render/RendererOrder.h"
#include "render/SpriteAdvancedRenderer.h"
#include "render/TextMeshRenderer.h"

namespace CV {

namespace {

// The name comes from the type's own kTypeName, so the string that templates use is kept in one
// place, with the class.
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

}  // namespace

void RegisterWorldRenderTypes() {
    engine::render::RegisterRenderTypes();
    Component<SpriteAdvancedRenderer>();
    Component<LowSpriteAdvancedRenderer>();
    Component<LineAdvancedRenderer>();
    Component<RendererOrder>();
    Component<RendererOrderGroup>();
    Component<SpriteShadowController>();
    Component<PlanarShadow::PlanarShadow>();
    Component<Common::Billboard>();
    Component<CameraFacingBillboard>();
    Component<EffectEntity>();
    Component<Shadow>();
    Component<Outline>();
    Component<PixelsPerUnitModifier>();
    Component<TextMeshModifier>();
    Component<TextMeshRenderer>();
    // Only the function's address is passed; Init is left to run after the first scene has loaded.
    engine::StartupHooks::AfterFirstSceneLoad("Billboard.Init", &Common::Billboard::Init);
}

}  // namespace CV
