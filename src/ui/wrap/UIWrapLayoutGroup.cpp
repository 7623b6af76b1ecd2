/*
 * Drives the list from a layout request to placed items. SetDirty registers the group, the layout
 * pass sizes m_ChildArray, and Rebuild raises m_IsLayoutDirty once that pass is over. Before
 * rendering, OnWillRenderCanvases measures the viewport in the group's local space and, if it
 * moved or the layout is dirty, has CheckUpdateItemData release the indexes outside it and place
 * the rest. GetWorldRect and CalculateItemOffset answer from the same rectangles, after forcing a
 * rebuild when one is due.
 */
#include "ui/wrap/UIWrapLayoutGroup.h"

#include <limits>
#include <optional>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Guard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/utility/ListPool.h"
#include "ui/common/ScopeExit.h"
#include "ui/wrap/UIWrapDataContent.h"
#include "ui/wrap/UIWrapItem.h"

namespace CV {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::ui::CanvasUpdate;
using engine::ui::CanvasUpdateRegistry;
using engine::ui::DrivenTransformProperties;
using engine::ui::LayoutRebuilder;
using engine::ui::RectTransform;

UIWrapDataContentHandler UIWrapLayoutGroup::s_DataContent;

namespace {

// Exact, so a sub-unit scroll still counts as a move.
bool SameRect(const Rect& a, const Rect& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Touching edges do not overlap.
bool Overlaps(const Rect& view, const Rect& item) {
    return item.xMax() > view.xMin() && item.xMin() < view.xMax() && item.yMax() > view.yMin() && item.yMin() < view.yMax();
}

}  // namespace

void UIWrapLayoutGroup::set_padding(const RectOffset& value) { SetProperty(m_Padding, value); }
void UIWrapLayoutGroup::set_childAlignment(TextAnchor value) { SetProperty(m_ChildAlignment, value); }

void UIWrapLayoutGroup::set_viewport(RectTransform* value) {
    if (m_Viewport.Get() == value) return;
    m_Viewport = engine::ObjRef<RectTransform>(value);
    SetDirty();
}

// Without a live content the static handler answers, so callers use the reference with no null
// test.
IUIWrapDataContent& UIWrapLayoutGroup::dataContent() const {
    if (UIWrapDataContent<>* content = m_DataContent.Get()) return *content;
    return s_DataContent;
}

RectTransform* UIWrapLayoutGroup::viewRect() {
    // The flag, not the pointer, records that the fallback was looked up: first the parent, then
    // the own rect. An assigned viewport still wins, as it is read on each call.
    if (!m_ViewRectCached) {
        m_ViewRectCached = true;
        RectTransform* cached = m_Viewport.Get();
        if (!cached) cached = engine::ui::InterfaceCast<RectTransform>(transform()->parent());
        if (!cached) cached = rectTransform();
        m_ViewRect = engine::ObjRef<RectTransform>(cached);
    }
    if (RectTransform* v = m_Viewport.Get()) return v;
    return m_ViewRect.Get();
}

Rect UIWrapLayoutGroup::OwnRect() const { return rectTransform()->rect(); }

void UIWrapLayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
    // The bound delegate is kept so that OnDisable removes the same one.
    m_WillRender = engine::Delegate<void()>::Bind(this, &UIWrapLayoutGroup::OnWillRenderCanvases);
    engine::ui::Canvas::willRenderCanvases.Add(m_WillRender);
}

void UIWrapLayoutGroup::OnDisable() {
    m_Tracker.Clear();
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    m_HasRebuiltLayout = false;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    engine::ui::Canvas::willRenderCanvases.Remove(m_WillRender);
    UIBehaviour::OnDisable();
}

void UIWrapLayoutGroup::OnRectTransformDimensionsChange() {
    UIBehaviour::OnRectTransformDimensionsChange();
    engine::Transform* parent = transform()->parent();
    // A parent that is a layout group sizes this rect in its own pass, so only a group without
    // such a parent asks for a new layout here.
    bool root = !parent;
    if (parent) {
        root = true;
        for (engine::Component* c : parent->gameObject()->components())
            if (engine::ui::InterfaceCast<engine::ui::ILayoutGroup>(c)) root = false;
    }
    if (root) SetDirty();
}

void UIWrapLayoutGroup::RegisterForRebuild() {
    // Both registrations are needed: the first brings the Rebuild call at PostLayout, the second
    // has the layout inputs computed again.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// The group is held by reference and looked up again after the wait, since it may have been
// destroyed in the meantime.
engine::Routine UIWrapLayoutGroup::DelayedSetDirty(engine::ObjRef<UIWrapLayoutGroup> self) {
    co_await engine::NextFrame{};
    if (UIWrapLayoutGroup* group = self.Get()) group->RegisterForRebuild();
}

void UIWrapLayoutGroup::SetDirty() {
    if (!IsActive()) return;
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
        // A request from inside the layout pass waits for the next frame.
        StartCoroutine(DelayedSetDirty(engine::ObjRef<UIWrapLayoutGroup>(this)));
        return;
    }
    RegisterForRebuild();
    // Until Rebuild sets this again, EnsureLayoutHasRebuilt forces a canvas update before
    // rectangles are read.
    m_HasRebuiltLayout = false;
}

void UIWrapLayoutGroup::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PostLayout) return;
    // Rectangles can change while the viewport stands still, so this flag makes the next render
    // update run anyway.
    m_IsLayoutDirty = true;
    m_HasRebuiltLayout = true;
}

void UIWrapLayoutGroup::EnsureLayoutHasRebuilt() {
    // Inside a layout pass nothing is forced, as that would re-enter the pass; callers then read
    // the rectangles as they stand.
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) engine::ui::Canvas::ForceUpdateCanvases();
}

Rect UIWrapLayoutGroup::GetWorldRect(int index) {
    EnsureLayoutHasRebuilt();
    Rect local;
    // An index without a rectangle yields Rect::zero.
    if (!GetItemRect(index, local)) return Rect::zero;
    const engine::Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 min = m.MultiplyPoint3x4(Vector3(local.xMin(), local.yMin(), 0.0f));
    const Vector3 max = m.MultiplyPoint3x4(Vector3(local.xMax(), local.yMax(), 0.0f));
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Vector2 UIWrapLayoutGroup::CalculateItemOffset(int index, Vector2 padding) {
    EnsureLayoutHasRebuilt();
    // This tests the current data length, while CalculateOffset tests the count of the last layout
    // pass; the two differ when data changed in between.
    if (index < 0 || index >= dataContent().Length()) return Vector2::zero;
    return CalculateOffset(index, padding);
}

void UIWrapLayoutGroup::CalculateLayoutInputHorizontal() {
    // The content is looked up anew in each layout pass, so one that was disabled drops out here.
    // This has to precede InitRectChildren, which takes its length from dataContent().
    m_DataContent.Reset();
    if (auto* content = GetComponent<UIWrapDataContent<>>(); content && content->isActiveAndEnabled())
        m_DataContent = engine::ObjRef<UIWrapDataContent<>>(content);
    InitRectChildren();
    m_Tracker.Clear();
}

void UIWrapLayoutGroup::InitRectChildren() {
    const int length = dataContent().Length();
    const auto needed = static_cast<std::size_t>(length > 0 ? length : 0);
    // The array only grows. After a drop from 50 entries to 20 it still holds 50, and
    // m_RectChildCount is what marks the first 20 as valid.
    if (m_ChildArray.size() < needed) m_ChildArray.resize(needed);
    m_HasChildArray = true;
    m_RectChildCount = static_cast<int>(needed);
}

void UIWrapLayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_TotalMinSize[axis] = totalMin;
    m_TotalPreferredSize[axis] = totalPreferred;
    m_TotalFlexibleSize[axis] = totalFlexible;
}

float UIWrapLayoutGroup::GetAlignmentOnAxis(int axis) const { return engine::ui::LayoutAlignmentOnAxis(m_ChildAlignment, axis); }

float UIWrapLayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return engine::ui::LayoutStartOffset(m_Padding, m_ChildAlignment, OwnRect().size()[axis], axis, requiredSpaceWithoutPadding);
}

void UIWrapLayoutGroup::SetChildAlongAxis(RectTransform* item, int axis, float pos, float size, DrivenTransformProperties properties) {
    if (!item) return;
    // Items are placed on every update; record them once, or the tracker grows while scrolling.
    if ((item->drivenProperties() & properties) != properties || item->drivenByObject() != this)
        m_Tracker.Add(this, item, properties);
    item->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void UIWrapLayoutGroup::PlaceItem(RectTransform* item, float x, float width, float y, float height, DrivenTransformProperties properties) {
    if (!item) return;
    if ((item->drivenProperties() & properties) != properties || item->drivenByObject() != this)
        m_Tracker.Add(this, item, properties);
    // Insets become an anchored position from the top left corner, where y points up. With x 10, y
    // 20, size 100 by 40 and a centred pivot the result is (60, -40).
    const Vector2 pivot = item->pivot();
    const Vector2 anchor(0, 1);
    item->SetLayout(anchor, anchor, {x + width * pivot.x, -y - height * (1.0f - pivot.y)}, {width, height}, pivot);
}

void UIWrapLayoutGroup::GetContentOffset(int axis, float offset, float& start, float& end) const {
    // Distances run from the top or left edge. With own yMax 0, a viewport from -500 to -200 and
    // offset 10, start is 190 and end is 490.
    const Rect own = OwnRect();
    float a = 0;
    float length = 0;
    if (axis == 1) {
        a = own.yMax() - m_ViewportRect.yMax();
        length = m_ViewportRect.height();
    } else {
        a = m_ViewportRect.xMin() - own.xMin();
        length = m_ViewportRect.width();
    }
    start = a - offset;
    end = a - offset + length;
}

Rect UIWrapLayoutGroup::GetViewRect() {
    RectTransform* view = viewRect();
    if (!view) return Rect::zero;
    view->GetWorldCorners(*reinterpret_cast<Vector3(*)[4]>(m_Corners.data()));
    // The corners are brought into the group's local space, the space of the child rectangles.
    // Taking the extremes of all four keeps min below max even when the view is rotated or
    // mirrored relative to the group.
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    constexpr float kMax = std::numeric_limits<float>::max();
    float xMin = kMax, yMin = kMax, xMax = -kMax, yMax = -kMax;
    for (const Vector3& corner : m_Corners) {
        const Vector3 p = toLocal.MultiplyPoint3x4(corner);
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void UIWrapLayoutGroup::OnWillRenderCanvases() {
    // The ForceUpdateCanvases call below can raise this callback again; the flag makes the nested
    // call return.
    if (m_PerformingUpdateItems) return;
    m_PerformingUpdateItems = true;
    // A hook that throws leaves the group ready for the next frame.
    ScopeExit clearFlag([this] { m_PerformingUpdateItems = false; });
    const Rect r = GetViewRect();
    // An idle frame ends here, before the content is touched.
    if (SameRect(r, m_ViewportRect) && !m_IsLayoutDirty) return;
    m_ViewportRect = r;
    // Released and taken again within the update, an item's canvas group need not change.
    std::optional<UIWrapItem<>::DeferGroupChanges> deferGroups(std::in_place);
    IUIWrapDataContent& content = dataContent();
    // Each BeforeUpdateItems gets one AfterUpdateItems. If the update throws, closeBracket makes
    // the call, guarded because a second exception during unwinding would end the program. On the
    // normal path bracketOpen is cleared first, so the call is not repeated.
    content.BeforeUpdateItems();
    bool bracketOpen = true;
    ScopeExit closeBracket([&] {
        if (bracketOpen) engine::Guarded([&] { content.AfterUpdateItems(); });
    });
    const bool force = m_IsLayoutDirty;
    // Cleared before the update, so a rebuild that happens during it sets the flag again and is
    // handled on the next run.
    m_IsLayoutDirty = false;
    const bool changed = CheckUpdateItemData(r, force);
    // The postponed group switches are applied now, so the forced canvas update sees the items in
    // their final state.
    deferGroups.reset();
    if (changed && !CanvasUpdateRegistry::IsRebuildingGraphics() && !CanvasUpdateRegistry::IsRebuildingLayout())
        engine::ui::Canvas::ForceUpdateCanvases();
    bracketOpen = false;
    content.AfterUpdateItems();
}

bool UIWrapLayoutGroup::GetItemRect(int index, Rect& rect) {
    if (index < 0 || index >= m_RectChildCount) {
        rect = Rect::zero;
        return false;
    }
    rect = m_ChildArray[static_cast<std::size_t>(index)].rect;
    return true;
}

Vector2 UIWrapLayoutGroup::CalculateOffset(int index, Vector2 padding) {
    if (index < 0 || index >= m_RectChildCount) return Vector2::zero;
    const Rect v = m_ViewportRect;
    const Rect c = m_ChildArray[static_cast<std::size_t>(index)].rect;
    const Rect l = OwnRect();
    // e is the move that brings the item's low edge to the viewport's, q the same for the high
    // edge. A viewport of 0 to 100 and an item of 120 to 150 give e = -120 and q = -50, so the
    // content moves by -50. An item that sticks out on both sides gets the shorter move. The
    // limits stop the move where the content's edge meets the viewport's.
    auto along = [](float e, float q, float lowLimit, float highLimit) {
        if (e > 0 && q < 0) return e > -q ? std::max(q, highLimit) : std::min(e, lowLimit);
        if (e > 0) return std::min(e, lowLimit);
        if (q < 0) return std::max(q, highLimit);
        return 0.0f;
    };
    const float x = along(padding.x + (v.xMin() - c.xMin()), (v.xMax() - c.xMax()) - padding.x, v.xMin() - l.xMin(), v.xMax() - l.xMax());
    const float y = along(padding.y + (v.yMin() - c.yMin()), (v.yMax() - c.yMax()) - padding.y, v.yMin() - l.yMin(), v.yMax() - l.yMax());
    return {x, y};
}

bool UIWrapLayoutGroup::CheckUpdateItemData(Rect viewportRect, bool force) {
    // Before the first layout pass there are no rectangles to test.
    if (!m_HasChildArray) return false;
    IUIWrapDataContent& content = dataContent();
    std::vector<int>& visible = ListPool<int>::Get();
    ScopeExit release([&] { ListPool<int>::Release(visible); });
    // Data that shrank since the last layout pass: its indexes are gone.
    const int count = std::min(m_RectChildCount, content.Length());
    // Releases all come before the first Show, so an item let go here can be taken again for an
    // index shown below. Release is called for each index outside the view, whether or not it has
    // an item.
    for (int i = 0; i < count; ++i) {
        if (Overlaps(viewportRect, m_ChildArray[static_cast<std::size_t>(i)].rect))
            visible.push_back(i);
        else
            content.Release(i);
    }
    const Rect own = OwnRect();
    bool result = false;
    for (int index : visible) {
        RectTransform* item = content.Show(index, force);
        // An index for which Show gives no item is skipped and does not count as a change.
        if (!item) continue;
        result = true;
        const ChildRect& child = m_ChildArray[static_cast<std::size_t>(index)];
        // PlaceItem wants insets from the top left: with own yMax 0, a child whose yMax is -80
        // gets a top inset of 80.
        PlaceItem(item, child.rect.xMin() - own.xMin(), child.rect.width(), own.yMax() - child.rect.yMax(), child.rect.height(),
                  child.properties);
    }
    return result;
}

void UIWrapLayoutGroup::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    if (auto it = data.find("m_Padding"); it != data.end() && it->is_object()) {
        // Starting from the current padding keeps the sides the data leaves out, and one
        // set_padding call means at most one layout request.
        RectOffset p = m_Padding;
        Read(*it, "m_Left", p.left);
        Read(*it, "m_Right", p.right);
        Read(*it, "m_Top", p.top);
        Read(*it, "m_Bottom", p.bottom);
        set_padding(p);
    }
    int alignment = 0;
    if (Read(data, "m_ChildAlignment", alignment)) {
        // The range is checked before the cast, so an unknown number never becomes a TextAnchor.
        if (alignment >= 0 && alignment <= 8)
            set_childAlignment(static_cast<TextAnchor>(alignment));
        else
            engine::Debug::LogFormat(engine::LogType::Error, "{0}: m_ChildAlignment {1} is not an alignment; kept.", GetTypeName(), alignment);
    }
    engine::ObjRef<RectTransform> viewport;
    if (resolver.Read(data, "m_Viewport", viewport)) set_viewport(viewport.Get());
}

}  // namespace CV
