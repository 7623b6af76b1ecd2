// The UI framework's face to the scripts: the view stack's facade, views and panels, the
// root's click blocker and the full-screen fitter's state.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "ui/UiTypes.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/line/UILineRenderer.h"
#include "ui/view/UICanvasLayer.h"
#include "ui/view/UIManager.h"
#include "ui/view/UIPanel.h"
#include "ui/view/UIRoot.h"
#include "ui/view/UIView.h"

namespace CV::UISystem {

namespace {

using engine::lua::Env;

std::string NameOf(const engine::Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string(); }

// The live view list of a layer type: every call reads the layer's list as it is then, so a
// script holding it sees views opened and closed later. Positions are 1-based.
struct UIViewList {
    UICanvasType type;
    const std::vector<engine::ObjRef<UIView>>& Views() const {
        const auto* list = UIManager::GetAllViews(type);
        if (!list) throw std::runtime_error("No layer of type " + CanvasTypeName(type));
        return *list;
    }
    int Count() const { return static_cast<int>(Views().size()); }
    UIView* Get(int position) const {
        const auto& views = Views();
        if (position < 1 || position > static_cast<int>(views.size())) return nullptr;
        return views[static_cast<std::size_t>(position - 1)].Get();
    }
    bool Contains(const UIView* view) const {
        for (const auto& ref : Views())
            if (view && ref.Get() == view) return true;
        return false;
    }
};

// Nil for a type without layer.
std::shared_ptr<UIViewList> AllViews(UICanvasType type) {
    if (!UIManager::GetAllViews(type)) return nullptr;
    return std::make_shared<UIViewList>(UIViewList{type});
}

void BindEnums(Env& env) {
    env.Enum<UICanvasType>("CV.UISystem.UICanvasType")
        .Value("Follow", UICanvasType::Follow)
        .Value("Auto", UICanvasType::Auto)
        .Value("Fixed", UICanvasType::Fixed)
        .Value("GM", UICanvasType::GM);
    env.Enum<UIMaskType>("CV.UISystem.UIMaskType")
        .Value("None", UIMaskType::None)
        .Value("Default", UIMaskType::Default)
        .Value("Transparency", UIMaskType::Transparency)
        .Value("Blur", UIMaskType::Blur);
}

void BindViews(Env& env) {
    env.Class<UIView>("CV.UISystem.UIView")
        .Property("name", [](const UIView& v) { return NameOf(v); })
        .Property("IsVisible", &UIView::IsVisible)
        .Property("CanvasType", [](const UIView& v) { return v.CanvasType(); })
        .Property("m_AutoClose", &UIView::autoClose, &UIView::set_autoClose)
        .Method("Show", [](UIView& v, bool withoutAnim) { v.Show(withoutAnim); })
        .Method("Hide", [](UIView& v, bool withoutAnim) { v.Hide(withoutAnim); })
        .Method("Destroy", [](UIView& v) { v.Destroy(); })
        .Event("OnVisibleChanged", &UIView::m_OnVisibleChanged);

    env.Class<UIPanel>("CV.UISystem.UIPanel")
        .Base<UIView>()
        .Property("SortingOrder", [](UIPanel& p) { return p.SortingOrder(); }, [](UIPanel& p, int order) { p.set_SortingOrder(order); })
        .Property("IsSkipAnim", &UIPanel::IsSkipAnim, &UIPanel::set_IsSkipAnim)
        .Property("m_Order", [](const UIPanel& p) { return p.m_Order; })
        .Property("m_Transparent", [](const UIPanel& p) { return p.m_Transparent; })
        .Method("Release", [](UIPanel& p) { p.Release(); })
        .Event("OnMaskClick", &UIPanel::m_OnMaskClick);

    env.Class<UICanvasLayer>("CV.UISystem.UICanvasLayer")
        .Property("CanvasType", &UICanvasLayer::CanvasType)
        .Property("BaseOrder", &UICanvasLayer::BaseOrder, &UICanvasLayer::set_BaseOrder)
        .Property("CurrentOrder", &UICanvasLayer::CurrentOrder);

    env.Class<UIRoot>("CV.UISystem.UIRoot")
        .Method("BlockClick", [](UIRoot& r, bool isBlock) { r.BlockClick(isBlock); })
        .Method("SetVisualBlock", [](UIRoot& r, bool isBlock) { r.SetVisualBlock(isBlock); })
        .Method("GetCanvasLayer", [](UIRoot& r, UICanvasType type) { return r.GetCanvasLayer(type); });
}

void BindManager(Env& env) {
    env.Class<UIViewList>("CV.UISystem.UIViewList")
        .Property("Count", &UIViewList::Count)
        .Method("Get", &UIViewList::Get)
        .Method("Contains", &UIViewList::Contains)
        .Meta("__len", [](const UIViewList& list) { return list.Count(); });
    env.Class<UIManager>("CV.UISystem.UIManager")
        .StaticProperty("root", [] { return UIManager::root(); })
        .Function("FindView", [](const std::string& name) { return UIManager::FindView(name); })
        .StaticProperty("loadImageHelper", [] { return UIManager::loadImageHelper(); })
        .Function("GetAllViews", &AllViews)
        .Function("StoreAllViews", &UIManager::StoreAllViews)
        .Function("RestoreAllViews", &UIManager::RestoreAllViews)
        .Function("ShowAllViews", &UIManager::ShowAllViews)
        .Function("HideAllViews", &UIManager::HideAllViews)
        .Function("SetInteractable", &UIManager::SetInteractable)
        .Function("DestroyAllViews", &UIManager::DestroyAllViews)
        .Function("HideAllLayer", &UIManager::HideAllLayer)
        .Function("ShowAllLayer", &UIManager::ShowAllLayer)
        .Function("HideCanvasLayer", &UIManager::HideCanvasLayer)
        .Function("SetCanvasLayerHide", &UIManager::SetCanvasLayerHide)
        .Function("SetCanvasLayerShow", &UIManager::SetCanvasLayerShow)
        .Function("SetVisualBlock", &UIManager::SetVisualBlock)
        .Function("IsMaskOpened", &UIManager::IsMaskOpened);
}

void BindFitters(Env& env) {
    env.Class<AspectFullFitter>("CV.UISystem.AspectFullFitter")
        .StaticProperty("IsFull", [] { return AspectFullFitter::IsFull(); })
        .Method("IsComponentValidOnObject", [](const AspectFullFitter& f) { return f.IsComponentValidOnObject(); })
        .Method("SetLayoutHorizontal", [](AspectFullFitter& f) { f.SetLayoutHorizontal(); })
        .Method("SetLayoutVertical", [](AspectFullFitter& f) { f.SetLayoutVertical(); })
        .Event("StateChangeEvent", &AspectFullFitter::m_StateChangeEvent);
}

void BindLine(Env& env) {
    env.Enum<JoinType>("CV.UISystem.JoinType")
        .Value("None", JoinType::None)
        .Value("Bevel", JoinType::Bevel)
        .Value("Miter", JoinType::Miter);
    env.Enum<BezierType>("CV.UISystem.BezierType")
        .Value("None", BezierType::None)
        .Value("Quick", BezierType::Quick)
        .Value("Basic", BezierType::Basic)
        .Value("Improved", BezierType::Improved)
        .Value("Catenary", BezierType::Catenary);
    env.Enum<ResolutionMode>("CV.UISystem.ResolutionMode")
        .Value("None", ResolutionMode::None)
        .Value("PerSegment", ResolutionMode::PerSegment)
        .Value("PerLine", ResolutionMode::PerLine);
    env.Enum<SegmentType>("CV.UISystem.SegmentType")
        .Value("Start", SegmentType::Start)
        .Value("Middle", SegmentType::Middle)
        .Value("End", SegmentType::End)
        .Value("Full", SegmentType::Full);
    env.Class<UILineRenderer>("CV.UISystem.UILineRenderer")
        .Property("color", [](const UILineRenderer& l) { return l.color(); },
                  [](UILineRenderer& l, const engine::Color& c) { l.set_color(c); })
        .Property("raycastTarget", [](const UILineRenderer& l) { return l.raycastTarget(); },
                  [](UILineRenderer& l, bool v) { l.set_raycastTarget(v); })
        .Property("sprite", [](const UILineRenderer& l) { return l.sprite(); },
                  [](UILineRenderer& l, engine::render::Sprite* s) { l.set_sprite(s); })
        .Property("Points", [](const UILineRenderer& l) { return l.Points(); },
                  [](UILineRenderer& l, const std::vector<engine::Vector2>& p) { l.set_Points(p); })
        .Property("LineThickness", &UILineRenderer::LineThickness, &UILineRenderer::set_LineThickness)
        .Property("LineCaps", &UILineRenderer::LineCaps, &UILineRenderer::set_LineCaps)
        .Property("RelativeSize", &UILineRenderer::RelativeSize, &UILineRenderer::set_RelativeSize)
        .Property("LineList", &UILineRenderer::LineList, &UILineRenderer::set_LineList)
        .Field("lineThickness", &UILineRenderer::lineThickness)
        .Field("LineJoins", &UILineRenderer::LineJoins)
        .Field("BezierMode", &UILineRenderer::BezierMode)
        .Method("GetSegmentPointCount", [](const UILineRenderer& l) { return l.GetSegmentPointCount(); })
        .Method("GetPosition", [](const UILineRenderer& l, int index, int segment) { return l.GetPosition(index, segment); });
}

void BindUi(Env& env) {
    BindEnums(env);
    BindViews(env);
    BindManager(env);
    BindFitters(env);
    BindLine(env);
}

}  // namespace

void RegisterUiLua() {
    engine::lua::Binders::Add(&BindUi);
    RegisterMixLoopLua();
}

}  // namespace CV::UISystem
