// The scripts' face of the world-following UI and the tutorial guide. Draggable has no face
// of its own: its Lua events hand the item and the pointer record over as bare objects.
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventData.h"
#include "ui/InteractionTypes.h"
#include "ui/drag/Draggable.h"
#include "ui/follow/UIFollow.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/GuideTimelinePlayHelper.h"

namespace CV::UISystem {

namespace {

using engine::lua::Env;

template <typename C>
void AsBehaviour(Env& env, C&& cls) {
    if (env.Types().Of<engine::Behaviour>()) cls.template Base<engine::Behaviour>();
}

// Types other areas may bind in full; only their records, when nobody did.
void BindHandedTypes(Env& env) {
    if (!env.Types().Of<engine::render::Camera>()) AsBehaviour(env, env.Class<engine::render::Camera>("engine.render.Camera"));
    if (!env.Types().Of<engine::ui::PointerEventData>()) env.Class<engine::ui::PointerEventData>("engine.ui.PointerEventData");
    if (!env.Types().Of<Draggable>()) AsBehaviour(env, env.Class<Draggable>("CV.UISystem.Draggable"));
}

void BindFollow(Env& env) {
    env.Enum<UIFollowMode>("CV.UISystem.UIFollowMode").Value("Transform", UIFollowMode::Transform).Value("Position", UIFollowMode::Position);
    auto follow = env.Class<UIFollow>("CV.UISystem.UIFollow");
    AsBehaviour(env, follow);
    follow.Method("SetPositionWithFloat", &UIFollow::SetPositionWithFloat)
        .Property("Distance", &UIFollow::Distance)
        .Property("Mode", &UIFollow::Mode, &UIFollow::set_Mode)
        .Property("Target", [](const UIFollow& f) { return f.Target(); },
                  [](UIFollow& f, engine::Transform* target) { f.set_Target(target); })
        .Property("Position", &UIFollow::Position, [](UIFollow& f, const engine::Vector3& p) { f.set_Position(p); })
        .Property("Camera", [](UIFollow& f) { return f.Camera(); },
                  [](UIFollow& f, engine::render::Camera* camera) { f.set_Camera(camera); })
        .Property("Interval", &UIFollow::Interval, &UIFollow::set_Interval)
        .Property("ScaleByDistance", &UIFollow::ScaleByDistance, &UIFollow::set_ScaleByDistance)
        .Property("ScaleWithTarget", &UIFollow::ScaleWithTarget, &UIFollow::set_ScaleWithTarget)
        .Property("Scale", &UIFollow::Scale, &UIFollow::set_Scale)
        .Property("Offset", &UIFollow::Offset, [](UIFollow& f, const engine::Vector2& o) { f.set_Offset(o); })
        .Property("SortingOrder", &UIFollow::SortingOrder, &UIFollow::set_SortingOrder)
        .Property("RectTransform", [](UIFollow& f) -> engine::Transform* { return f.RectTransform(); });
}

void BindGuide(Env& env) {
    using engine::anim::PlayableDirector;
    using Helper = CV::GuideTimelinePlayHelper;
    env.Class<Helper>("CV.GuideTimelinePlayHelper")
        .Function("CacheAllBindings", [](PlayableDirector* d) { Helper::CacheAllBindings(d); })
        .Function("SetTrackObject", [](PlayableDirector* d, const std::string& name, engine::GameObject* go) {
            Helper::SetTrackObject(d, name, go);
        })
        .Function("GetTrackObject", [](PlayableDirector* d, const std::string& name) { return Helper::GetTrackObject(d, name); })
        .Function("IsLoop", [](PlayableDirector* d) { return Helper::IsLoop(d); })
        .Function("PauseDirector", [](PlayableDirector* d) { Helper::PauseDirector(d); })
        .Function("ResumeDirector", [](PlayableDirector* d) { Helper::ResumeDirector(d); })
        .Function("OpenQTE", [](const std::string& name, PlayableDirector* d) { Helper::OpenQTE(name, d); });

    auto mask = env.Class<CV::GuideMask>("CV.GuideMask");
    AsBehaviour(env, mask);
    mask.Method("SetCenter", [](CV::GuideMask& m, const engine::Vector2& p) { m.SetCenter(p); })
        .Method("SetPos", [](CV::GuideMask& m, const engine::Vector3& p) { m.SetPos(p); })
        .Method("SetFollow", &CV::GuideMask::SetFollow)
        .Method("SetRect", &CV::GuideMask::SetRect)
        .Method("Tween", &CV::GuideMask::Tween)
        .Method("FollowArrow", &CV::GuideMask::FollowArrow);
}

void Bind(Env& env) {
    BindHandedTypes(env);
    BindFollow(env);
    BindGuide(env);
}

}  // namespace

void RegisterInteractionLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV::UISystem
