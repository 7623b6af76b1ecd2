/*
 * Makes the tint, hit-test and line-crossing components known in two ways: by type name for
 * templates, and as classes and values for Lua. RegisterColorAndHitTypes registers at once, while
 * RegisterColorAndHitLua only queues Bind, which does its work when it is handed an Env. Bind then
 * sets up the scene types before the two groups of widget classes that build on them. The template
 * list is the longer one: elements, filters and empty meshes get no Lua class here.
 */
#include "widgets/ColorAndHitTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/lua/SceneBindings.h"
#include "widgets/color/CanvasColorGroup.h"
#include "widgets/intersect/LineIntersect.h"
#include "widgets/raycast/PixelRaycastFilter.h"
#include "widgets/sprite/TPSpriteModify.h"

namespace CV::Widgets {

namespace {

using engine::lua::Env;

void BindColorGroups(Env& env) {
    using engine::render::Material;
    // SpriteRendererColorGroup hands out materials, so Material needs a Lua type. The check keeps
    // this bare one from being laid over a binding made elsewhere.
    if (!env.Types().Of<Material>()) env.Class<Material>("engine.render.Material").Base<engine::Object>();
    env.Class<CanvasColorGroup>("CanvasColorGroup")
        .Base<engine::Behaviour>()
        .Property("isGrey", &CanvasColorGroup::isGrey, &CanvasColorGroup::set_isGrey)
        .Property("color", &CanvasColorGroup::color, &CanvasColorGroup::set_color)
        .Method("SetDirty", &CanvasColorGroup::SetDirty)
        .Method("AddExcludeRenderer", &CanvasColorGroup::AddExcludeRenderer)
        .Method("ContainsExcludeRenderer", [](const CanvasColorGroup& g, engine::ui::Graphic* r) { return g.ContainsExcludeRenderer(r); })
        .Method("ResetExcludeRenderers", &CanvasColorGroup::ResetExcludeRenderers)
        .Method("DOAlpha", &CanvasColorGroup::DOAlpha)
        .Method("ForceUpdate", &CanvasColorGroup::ForceUpdate)
        .Method("ClearCache", &CanvasColorGroup::ClearCache);
    // The script name OnEnable leads to HandleEnable, so a script call rescans the sprites and
    // repaints them without changing the enabled flag.
    env.Class<SpriteRendererColorGroup>("SpriteRendererColorGroup")
        .Base<engine::Behaviour>()
        .Property("isGrey", &SpriteRendererColorGroup::isGrey, &SpriteRendererColorGroup::set_isGrey)
        .Property("color", &SpriteRendererColorGroup::color, &SpriteRendererColorGroup::set_color)
        .Property("normalMaterial", &SpriteRendererColorGroup::normalMaterial, &SpriteRendererColorGroup::set_normalMaterial)
        .Property("greyMaterial", &SpriteRendererColorGroup::greyMaterial, &SpriteRendererColorGroup::set_greyMaterial)
        .Method("OnEnable", &SpriteRendererColorGroup::HandleEnable)
        .Method("OnDisable", &SpriteRendererColorGroup::HandleDisable);
}

void BindCrossings(Env& env) {
    engine::lua::BindMath(env);
    // Unlike the classes below, RectInfo is a plain value with no engine base, and the constructor
    // lets scripts make one themselves.
    env.Value<RectInfo>("RectInfo")
        .Constructor([] { return RectInfo(); })
        .Field("state", &RectInfo::state)
        .Field("rect", &RectInfo::rect)
        .Field("pos", &RectInfo::pos);
    env.Class<LineIntersectWithFixedRect>("CV.LineIntersectWithFixedRect")
        .Base<engine::Behaviour>()
        .Method("GetLineIntersectRect", &LineIntersectWithFixedRect::GetLineIntersectRect);
    env.Class<LineAndRootChildrenIntersect>("CV.LineAndRootChildrenIntersect")
        .Base<engine::Behaviour>()
        .Method("GetLineIntersectRect", &LineAndRootChildrenIntersect::GetLineIntersectRect);
}

void Bind(Env& env) {
    // Scene types come first because the classes below name engine::Behaviour as their base.
    // BindWidgets opens with the same call, so neither binder depends on the other having run.
    engine::lua::BindScene(env);
    BindColorGroups(env);
    BindCrossings(env);
}

template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

}  // namespace

void RegisterColorAndHitTypes() {
    Component<CanvasColorGroup>();
    Component<CanvasColorElement>();
    Component<CanvasColorInfo>();
    Component<SpriteRendererColorGroup>();
    Component<ImagePixelRaycastFilter>();
    Component<RawImagePixelRaycastFilter>();
    Component<ImageEmptyMesh>();
    Component<RawImageEmptyMesh>();
    Component<SkeletonGraphicEmptyMesh>();
    Component<TPSpriteModify>();
    Component<LineIntersectWithFixedRect>();
    Component<LineAndRootChildrenIntersect>();
}

void RegisterColorAndHitLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV::Widgets
