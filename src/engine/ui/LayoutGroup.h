#pragma once
// Base of the layout groups: padding, child alignment, the rect children that take part,
// the totals per axis and the helpers that place a child.
#include <vector>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Where a block of `required` length starts inside the padded area of `available` length,
// by the child alignment; shared by the groups that lay out something other than children.
float LayoutAlignmentOnAxis(TextAnchor alignment, int axis);
float LayoutStartOffset(const RectOffset& padding, TextAnchor alignment, float available, int axis,
                        float requiredSpaceWithoutPadding);

// One axis of a vector without the out-of-line index operator (the layout steps read an axis
// of several vectors per child); other indices go through it, as before.
inline float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v[axis]; }
inline float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v[axis]; }
inline float AxisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v[axis]; }

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding() const { return m_Padding; }
    void set_padding(const RectOffset& v) { SetProperty(m_Padding, v); }
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void set_childAlignment(TextAnchor v) { SetProperty(m_ChildAlignment, v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int layoutPriority() const override { return 0; }

    const std::vector<RectTransform*>& rectChildren() const { return m_RectChildren; }
    const DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    const char* GetTypeName() const override { return "engine.ui.LayoutGroup"; }

protected:
    LayoutGroup() = default;

    float GetTotalMinSize(int axis) const { return AxisOf(m_TotalMinSize, axis); }
    float GetTotalPreferredSize(int axis) const { return AxisOf(m_TotalPreferredSize, axis); }
    float GetTotalFlexibleSize(int axis) const { return AxisOf(m_TotalFlexibleSize, axis); }
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos) { SetChildAlongAxisWithScale(rect, axis, pos, 1.0f); }
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
        SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
    }
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor);
    bool isRootLayoutGroup() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override { SetDirty(); }
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void SetDirty();

    template <typename T>
    void SetProperty(T& current, T value) {
        if (current == value) return;
        current = value;
        SetDirty();
    }

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    DrivenRectTransformTracker m_Tracker;
    std::vector<RectTransform*> m_RectChildren;

private:
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
};

}  // namespace engine::ui
