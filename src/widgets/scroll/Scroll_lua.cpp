// The scroll components' faces to the scripts.
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "widgets/scroll/LoopSnapToCenter.h"
#include "widgets/scroll/NestedScroll.h"
#include "widgets/scroll/PageSwiper.h"
#include "widgets/scroll/ScrollLuaEvents.h"
#include "widgets/scroll/ScrollTypes.h"
#include "widgets/scroll/ScrollViewExtra.h"

namespace CV::Widgets {

namespace {

using engine::lua::Env;
using engine::ui::PointerEventData;
using engine::ui::ScrollRect;

// Scripts add a routing component to an object with New(gameObject).
template <typename T, typename B>
void Creatable(B& builder) {
    // Bound as a plain function, since there is no instance yet to call it on. A nil object gives
    // nil back.
    builder.Function("New", [](engine::GameObject* go) { return go ? go->AddComponent<T>() : nullptr; });
}

// Lets scripts pass on a drag they received elsewhere. The lambdas also accept handlers that T
// inherits, where a member pointer would have the type of the base class.
template <typename T, typename B>
void DragHandlers(B& builder) {
    builder.Method("OnBeginDrag", [](T& t, PointerEventData& e) { t.OnBeginDrag(e); })
        .Method("OnDrag", [](T& t, PointerEventData& e) { t.OnDrag(e); })
        .Method("OnEndDrag", [](T& t, PointerEventData& e) { t.OnEndDrag(e); });
}

// T must have a parentScrollRect reference and a threshold field. Scripts see the view itself,
// while the component stores a reference that may turn out empty later.
template <typename T, typename B>
void ParentAndThreshold(B& builder) {
    builder.Property("parentScrollRect", [](const T& t) { return t.parentScrollRect.Get(); },
                     [](T& t, ScrollRect* view) { t.parentScrollRect = engine::ObjRef<ScrollRect>(view); })
        .Field("threshold", &T::threshold);
}

// Each type is bound only if the environment does not know it yet, so an earlier binding stays as
// it is. UIBehaviour comes before ScrollRect, which names it as its base.
void BindValues(Env& env) {
    if (!env.Types().Of<engine::ui::UIBehaviour>())
        env.Class<engine::ui::UIBehaviour>("engine.ui.UIBehaviour").Base<engine::Behaviour>();
    if (!env.Types().Of<engine::ui::RectOffset>())
        env.Value<engine::ui::RectOffset>("engine.ui.RectOffset")
            .Field("left", &engine::ui::RectOffset::left)
            .Field("right", &engine::ui::RectOffset::right)
            .Field("top", &engine::ui::RectOffset::top)
            .Field("bottom", &engine::ui::RectOffset::bottom);
    // Scripts can evaluate a curve and ask for its number of keys, but not edit it through this
    // binding.
    if (!env.Types().Of<engine::AnimationCurve>())
        env.Value<engine::AnimationCurve>("engine.AnimationCurve")
            .Method("Evaluate", [](const engine::AnimationCurve& c, float t) { return c.Evaluate(t); })
            .Property("length", [](const engine::AnimationCurve& c) { return static_cast<int>(c.keys().size()); });
    // A small face with the normalized position alone; the scroll views bound further down inherit
    // it.
    if (!env.Types().Of<ScrollRect>())
        env.Class<ScrollRect>("engine.ui.ScrollRect")
            .Base<engine::ui::UIBehaviour>()
            .Property("normalizedPosition", [](ScrollRect& s) { return s.normalizedPosition(); },
                      [](ScrollRect& s, const engine::Vector2& v) { s.set_normalizedPosition(v); });
}

// Relies on BindValues for the base types and for the value types that some properties return.
void BindCarouselAndPager(Env& env) {
    using UIExtension::LoopSnapToCenter;
    auto loop = env.Class<LoopSnapToCenter>(LoopSnapToCenter::kTypeName);
    loop.Base<engine::ui::UIBehaviour>()
        .Method("InitItems", &LoopSnapToCenter::InitItems)
        .Method("MoveToItem", &LoopSnapToCenter::MoveToItem)
        .Method("MoveToNextGrid", &LoopSnapToCenter::MoveToNextGrid)
        .Method("OnBeginDragFunc", [](LoopSnapToCenter& l, engine::ui::BaseEventData& e) { l.OnBeginDragFunc(e); })
        .Method("OnEndDragFunc", [](LoopSnapToCenter& l, engine::ui::BaseEventData& e) { l.OnEndDragFunc(e); })
        .Property("Content", &LoopSnapToCenter::Content)
        .Property("Horizontal", &LoopSnapToCenter::Horizontal)
        .Property("Padding", [](const LoopSnapToCenter& l) { return l.Padding(); })
        .Property("CellSize", &LoopSnapToCenter::CellSize)
        .Property("Spacing", &LoopSnapToCenter::Spacing)
        .Property("Curve", [](const LoopSnapToCenter& l) { return l.Curve(); })
        .Property("CurIdx", &LoopSnapToCenter::CurIdx)
        .Event("OnSelectItem", &LoopSnapToCenter::OnSelectItem);
    // These take pointer events, next to the two Func methods above, which accept the more general
    // base event.
    DragHandlers<LoopSnapToCenter>(loop);

    using UIExtension::PageSwiper;
    // The page number has no property here; scripts learn of it through OnPageChg. The four fields
    // are written directly, so a change takes effect when the pager next reads them.
    auto pager = env.Class<PageSwiper>(PageSwiper::kTypeName);
    pager.Base<ScrollRect>()
        .Method("InitPage", &PageSwiper::InitPage)
        .Method("MoveToTargetPage", &PageSwiper::MoveToTargetPage)
        .Event("OnPageChg", &PageSwiper::OnPageChg)
        .Field("percentThreshold", &PageSwiper::percentThreshold)
        .Field("easing", &PageSwiper::easing)
        .Field("pageWidth", &PageSwiper::pageWidth)
        .Field("totalPages", &PageSwiper::totalPages);
    DragHandlers<PageSwiper>(pager);

    using Extra = ScrollViewExtra::ScrollViewExtra;
    // Both events have setters, so a script can put its own event object in place of the built-in
    // one. Listeners on the replaced event are not carried over.
    auto extra = env.Class<Extra>(Extra::kTypeName);
    extra.Base<engine::ui::UIBehaviour>()
        .Property("MoveEnd", &Extra::MoveEnd, [](Extra& x, std::shared_ptr<Extra::MoveEndEvent> e) { x.set_MoveEnd(std::move(e)); })
        .Property("onMoveToCenter", &Extra::onMoveToCenter,
                  [](Extra& x, std::shared_ptr<Extra::MoveToCenterEvent> e) { x.set_onMoveToCenter(std::move(e)); })
        .Method("onClickItem", &Extra::onClickItem)
        .Method("startSnap", &Extra::startSnap)
        .Method("ResetData", &Extra::ResetData);
    // Of the three, the drag start cancels a snap and the drag end arms one; the middle handler
    // does nothing in this component.
    DragHandlers<Extra>(extra);
}

// Binds the components that direct drags between scroll views. Every class here gets New, so
// scripts can add it to an object at run time. The blocks let each builder reuse the name c.
void BindRouting(Env& env) {
    {
        auto c = env.Class<ChildScrollRect>(ChildScrollRect::kTypeName);
        c.Base<engine::ui::UIBehaviour>();
        DragHandlers<ChildScrollRect>(c);
        ParentAndThreshold<ChildScrollRect>(c);
        Creatable<ChildScrollRect>(c);
    }
    {
        // Bound as a ScrollRect, so scripts also reach its normalized position; ChildScrollRect
        // above is a plain UI behaviour that only refers to a view.
        auto c = env.Class<ChildScrollRect2>(ChildScrollRect2::kTypeName);
        c.Base<ScrollRect>();
        DragHandlers<ChildScrollRect2>(c);
        ParentAndThreshold<ChildScrollRect2>(c);
        Creatable<ChildScrollRect2>(c);
    }
    {
        auto c = env.Class<ScrollDrag>(ScrollDrag::kTypeName);
        c.Base<engine::ui::UIBehaviour>();
        DragHandlers<ScrollDrag>(c);
        // The two views are separate references, and a script can set either one without the
        // other.
        c.Property("vertical_Scrollrect", [](const ScrollDrag& s) { return s.vertical_Scrollrect.Get(); },
                   [](ScrollDrag& s, ScrollRect* v) { s.vertical_Scrollrect = engine::ObjRef<ScrollRect>(v); })
            .Property("horizontal_Scrollrect", [](const ScrollDrag& s) { return s.horizontal_Scrollrect.Get(); },
                      [](ScrollDrag& s, ScrollRect* v) { s.horizontal_Scrollrect = engine::ObjRef<ScrollRect>(v); })
            .Field("TimeOffset", &ScrollDrag::TimeOffset);
        Creatable<ScrollDrag>(c);
    }
    {
        auto c = env.Class<ScrollRectWithAngle>(ScrollRectWithAngle::kTypeName);
        c.Base<ScrollRect>();
        DragHandlers<ScrollRectWithAngle>(c);
        // Takes a game object and not a scroll view, unlike the references of the classes above.
        c.Property("SecondTarget", &ScrollRectWithAngle::SecondTarget,
                   [](ScrollRectWithAngle& s, engine::GameObject* go) { s.set_SecondTarget(go); });
        Creatable<ScrollRectWithAngle>(c);
    }
    {
        // Has no drag handlers to offer. Its scroll view can be read but not replaced, and
        // SetDirty is the one call scripts can make on it.
        auto c = env.Class<FitDisableDrag>(FitDisableDrag::kTypeName);
        c.Base<engine::ui::UIBehaviour>()
            .Property("scrollRect", [](FitDisableDrag& f) { return f.scrollRect(); })
            .Method("SetDirty", &FitDisableDrag::SetDirty);
        Creatable<FitDisableDrag>(c);
    }
}

// A relay's stored event, read and written (nil clears it).
template <typename H, typename B>
void IntEventProperty(B& builder, const char* name, const std::shared_ptr<UILuaEvents::IntEvent>& (H::*get)() const,
                      void (H::*set)(std::shared_ptr<UILuaEvents::IntEvent>)) {
    // The member pointers are captured by value because the builder keeps these lambdas after this
    // function has returned; references to the parameters would dangle.
    builder.Property(name, [get](const H& h) { return (h.*get)(); },
                     [set](H& h, std::shared_ptr<UILuaEvents::IntEvent> e) { (h.*set)(std::move(e)); });
}

// Exposes the relays, so a script can reach the source component and swap the event it listens to.
void BindRelays(Env& env) {
    using namespace CV::UILuaEvents;
    {
        auto c = env.Class<LoopSnapToCenterLuaEventHandler>(LoopSnapToCenterLuaEventHandler::kTypeName);
        // Read-only: the relay finds its source by itself, and scripts only ask for it.
        c.Base<engine::ui::UIBehaviour>().Property("LoopSnapToCenter",
                                                   [](LoopSnapToCenterLuaEventHandler& h) { return h.LoopSnapToCenter(); });
        IntEventProperty(c, "OnSelect", &LoopSnapToCenterLuaEventHandler::OnSelect, &LoopSnapToCenterLuaEventHandler::set_OnSelect);
    }
    {
        auto c = env.Class<LuaPageSwiperEventHandler>(LuaPageSwiperEventHandler::kTypeName);
        c.Base<engine::ui::UIBehaviour>().Property("PageSwiper", [](LuaPageSwiperEventHandler& h) { return h.PageSwiper(); });
        // The event carries the page as the pager counts it, from 1.
        IntEventProperty(c, "OnPageChg", &LuaPageSwiperEventHandler::OnPageChg, &LuaPageSwiperEventHandler::set_OnPageChg);
    }
}

// The order matters: scene types first, then the shared UI types, then the classes that name those
// as their base.
void BindScroll(Env& env) {
    engine::lua::BindScene(env);
    BindValues(env);
    BindCarouselAndPager(env);
    BindRouting(env);
    BindRelays(env);
}

}  // namespace

// Hands over the function instead of calling it, because binding needs a script environment and
// there is none at this point.
void RegisterScrollLua() { engine::lua::Binders::Add(&BindScroll); }

}  // namespace CV::Widgets
