// The scripts' face of the renderer sorting components.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/RendererOrder.h"
#include "render/WorldRenderTypes.h"

namespace CV {

namespace {

void Bind(engine::lua::Env& env) {
    auto order = env.Class<RendererOrder>("CV.RendererOrder");
    // Seen as a behaviour when the scene types are bound first.
    if (env.Types().Of<engine::Behaviour>()) order.Base<engine::Behaviour>();
    order.Property("Renderer", [](RendererOrder& o) -> engine::Component* { return o.Renderer(); })
        .Property("SortingLayerID", &RendererOrder::SortingLayerID, &RendererOrder::set_SortingLayerID)
        .Property("SortingOrder", &RendererOrder::SortingOrder, &RendererOrder::set_SortingOrder)
        .Property("SortingAddOrder", &RendererOrder::SortingAddOrder, &RendererOrder::set_SortingAddOrder)
        .Method("SetRendererOrder", &RendererOrder::SetRendererOrder);

    auto group = env.Class<RendererOrderGroup>("CV.RendererOrderGroup");
    if (env.Types().Of<engine::Behaviour>()) group.Base<engine::Behaviour>();
    group.Property("SortingOrder", &RendererOrderGroup::SortingOrder, &RendererOrderGroup::set_SortingOrder)
        .Property("SortingLayerID", &RendererOrderGroup::SortingLayerID, &RendererOrderGroup::set_SortingLayerID);
}

}  // namespace

void RegisterWorldRenderLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV
