/*
 * Holds the state that links two phases: the layout pass writes m_ChildArray and m_RectChildCount,
 * and the render update reads them against m_ViewportRect. A derived class supplies
 * CalculateLayoutInputVertical and can record its results with SetChildRect and
 * SetLayoutInputForAxis. Rectangles may be written only after InitRectChildren has set the count,
 * which the base CalculateLayoutInputHorizontal does. The virtual update methods let a derived
 * class replace the lookup, the offset or the visibility test.
 */
#pragma once
// Core of the recycling list's layout: it takes part in the layout pass like a layout group
// but computes a rectangle per data index, and before the canvases render it shows the
// indexes whose rectangles overlap the viewport and releases the others.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Math.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "framework/utility/SetPropertyUtility.h"
#include "ui/wrap/ChildRect.h"
#include "ui/wrap/IUIWrapDataContent.h"
#include "ui/wrap/UIWrapFwd.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class UIWrapLayoutGroup : public engine::ui::UIBehaviour,
                          public engine::ui::ILayoutElement,
                          public engine::ui::ILayoutGroup,
                          public engine::ui::ICanvasElement {
public:
    using RectTransform = engine::ui::RectTransform;
    using RectOffset = engine::ui::RectOffset;
    using TextAnchor = engine::ui::TextAnchor;

    const RectOffset& padding() const { return m_Padding; }
    void set_padding(const RectOffset& value);
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void set_childAlignment(TextAnchor value);
    RectTransform* viewport() const { return m_Viewport.Get(); }
    void set_viewport(RectTransform* value);

    IUIWrapDataContent& dataContent() const;
    RectTransform* viewRect();

    void SetDirty();
    engine::Rect GetWorldRect(int index);
    engine::Vector2 CalculateItemOffset(int index, engine::Vector2 padding);
    void EnsureLayoutHasRebuilt();

    // Canvas element: the post-layout phase marks the layout as rebuilt.
    void Rebuild(engine::ui::CanvasUpdate executing) override;
    engine::Transform* canvasElementTransform() const override { return transform(); }
    // The interface method is const but hands out a mutable object, hence the cast.
    engine::Object* canvasElementOwner() const override { return const_cast<UIWrapLayoutGroup*>(this); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    // The size getters return what SetLayoutInputForAxis last stored: x for axis 0, y for axis 1.
    float minWidth() const override { return m_TotalMinSize.x; }
    float preferredWidth() const override { return m_TotalPreferredSize.x; }
    float flexibleWidth() const override { return m_TotalFlexibleSize.x; }
    float minHeight() const override { return m_TotalMinSize.y; }
    float preferredHeight() const override { return m_TotalPreferredSize.y; }
    float flexibleHeight() const override { return m_TotalFlexibleSize.y; }
    int layoutPriority() const override { return 0; }

    // The per-frame visibility update, run before the canvases render.
    virtual void OnWillRenderCanvases();
    virtual bool GetItemRect(int index, engine::Rect& rect);
    virtual engine::Vector2 CalculateOffset(int index, engine::Vector2 padding);
    virtual bool CheckUpdateItemData(engine::Rect viewportRect, bool force);

    // Can be longer than rectChildCount(); entries past that count are left over from a longer
    // list.
    const std::vector<ChildRect>& childArray() const { return m_ChildArray; }
    int rectChildCount() const { return m_RectChildCount; }
    engine::Rect viewportRect() const { return m_ViewportRect; }
    bool hasRebuiltLayout() const { return m_HasRebuiltLayout; }
    const engine::ui::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    const char* GetTypeName() const override { return "CV.UIWrapLayoutGroup"; }

protected:
    UIWrapLayoutGroup() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override { SetDirty(); }

    virtual void InitRectChildren();

    float GetTotalMinSize(int axis) const { return m_TotalMinSize[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_TotalPreferredSize[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_TotalFlexibleSize[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildRect(int index, int axis, float pos, float size, bool sizeDrive) {
        SetChildRectIn(OwnRect(), index, axis, pos, size, sizeDrive);
    }
    // The same with the own rectangle read once per pass.
    void SetChildRectIn(const engine::Rect& own, int index, int axis, float pos, float size, bool sizeDrive) {
        // An index past the current count is ignored, even where the array still has an old entry
        // for it.
        if (index < 0 || index >= m_RectChildCount) return;
        ChildRect& child = m_ChildArray[static_cast<std::size_t>(index)];
        using P = engine::ui::DrivenTransformProperties;
        if (axis == 0) {
            child.rect.set_x(own.xMin() + pos);
            child.rect.set_width(size);
            // Flags are added to those already there, because the axes are written in separate
            // calls and the second must not drop what the first recorded.
            child.properties = child.properties | P::Anchors | P::AnchoredPositionX | (sizeDrive ? P::SizeDeltaX : P::None);
        } else {
            // pos is measured down from the top edge while local y points up: with own yMax 0, pos
            // 30 and size 20 the rectangle spans -50 to -30.
            child.rect.set_y(own.yMax() - pos - size);
            child.rect.set_height(size);
            child.properties = child.properties | P::Anchors | P::AnchoredPositionY | (sizeDrive ? P::SizeDeltaY : P::None);
        }
    }
    // SetChildAlongAxis on both axes with one rect update: insets from the left and top edges.
    void PlaceItem(RectTransform* item, float x, float width, float y, float height, engine::ui::DrivenTransformProperties properties);
    // Handles one axis per call, with pos as the inset from the left or top edge; a null item is
    // ignored.
    void SetChildAlongAxis(RectTransform* item, int axis, float pos, float size, engine::ui::DrivenTransformProperties properties);
    // The stretch of content the viewport covers along axis, from the leading edge minus offset.
    void GetContentOffset(int axis, float offset, float& start, float& end) const;
    engine::Rect GetViewRect();
    engine::Rect OwnRect() const;

    template <typename T>
    void SetProperty(T& current, const T& value);

    static UIWrapDataContentHandler s_DataContent;

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    engine::ObjRef<RectTransform> m_Viewport;
    // The fallback view found by viewRect(), used while m_Viewport is empty. It may be null, so
    // m_ViewRectCached tells whether the search was done.
    engine::ObjRef<RectTransform> m_ViewRect;
    bool m_ViewRectCached = false;
    // Refreshed at the start of each layout pass and left empty when no enabled content sits on
    // the object.
    engine::ObjRef<UIWrapDataContent<>> m_DataContent;
    std::vector<ChildRect> m_ChildArray;
    // Stays false until the first InitRectChildren, and CheckUpdateItemData does nothing until
    // then.
    bool m_HasChildArray = false;
    int m_RectChildCount = 0;
    // The viewport in local space as of the last update; an exact comparison with the new one
    // detects scrolling.
    engine::Rect m_ViewportRect;
    bool m_PerformingUpdateItems = false;
    // Set together with m_HasRebuiltLayout in Rebuild but cleared elsewhere: the next render
    // update consumes this one, while the other lasts until SetDirty registers a new rebuild or
    // the group is disabled.
    bool m_IsLayoutDirty = false;
    bool m_HasRebuiltLayout = false;
    engine::ui::DrivenRectTransformTracker m_Tracker;
    engine::Vector2 m_TotalMinSize;
    engine::Vector2 m_TotalPreferredSize;
    engine::Vector2 m_TotalFlexibleSize;
    // Scratch space for GetViewRect, overwritten on each call.
    std::array<engine::Vector3, 4> m_Corners{};

private:
    engine::Routine DelayedSetDirty(engine::ObjRef<UIWrapLayoutGroup> self);
    void RegisterForRebuild();
    engine::Delegate<void()> m_WillRender;
};

template <typename T>
void UIWrapLayoutGroup::SetProperty(T& current, const T& value) {
    // A layout is requested only if SetStruct reports a change, so setting an equal value costs no
    // rebuild.
    if (SetPropertyUtility::SetStruct(current, value)) SetDirty();
}

}  // namespace CV
