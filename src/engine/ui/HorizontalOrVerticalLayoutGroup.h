/*
 * Declares the settings and shared passes of the row and column layouts, along with the two
 * concrete groups. Each group forwards its four layout overrides to CalcAlongAxis or
 * SetChildrenAlongAxis and differs from the other just in the isVertical flag it passes. Axis 0 is
 * width and axis 1 is height in both groups, so the flag and the axis together tell whether
 * children are stacked or overlaid in that pass.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Lays children out in a row or a column: min, preferred and flexible sizes along the
// main axis, the largest child across it.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_Spacing; }
    void set_spacing(float v) { SetProperty(m_Spacing, v); }
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool v) { SetProperty(m_ChildForceExpandWidth, v); }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool v) { SetProperty(m_ChildForceExpandHeight, v); }
    bool childControlWidth() const { return m_ChildControlWidth; }
    void set_childControlWidth(bool v) { SetProperty(m_ChildControlWidth, v); }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void set_childControlHeight(bool v) { SetProperty(m_ChildControlHeight, v); }
    bool childScaleWidth() const { return m_ChildScaleWidth; }
    void set_childScaleWidth(bool v) { SetProperty(m_ChildScaleWidth, v); }
    bool childScaleHeight() const { return m_ChildScaleHeight; }
    void set_childScaleHeight(bool v) { SetProperty(m_ChildScaleHeight, v); }
    bool reverseArrangement() const { return m_ReverseArrangement; }
    void set_reverseArrangement(bool v) { SetProperty(m_ReverseArrangement, v); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    // Fills the three output sizes before any scale is applied; the callers multiply by localScale
    // themselves when the axis uses it.
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float m_Spacing = 0;
    // Gives each child a flexible size of at least 1 on that axis, so spare space is shared out
    // even among children that ask for none.
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    // When off, the child's sizeDelta is taken as its size and the group just positions it along
    // that axis.
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    // When on, the child's localScale counts towards the room it takes up, so a child of 100 at
    // scale 0.5 occupies 50.
    bool m_ChildScaleWidth = false;
    bool m_ChildScaleHeight = false;
    bool m_ReverseArrangement = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    // The base call must stay ahead of CalcAlongAxis, which walks m_RectChildren. The vertical
    // calculation doesn't repeat it and so depends on this one having run.
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    const char* GetTypeName() const override { return "engine.ui.HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    // Same order as in the horizontal group, but with the flag set axis 0 is the cross axis, so
    // the widest child determines the width.
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    const char* GetTypeName() const override { return "engine.ui.VerticalLayoutGroup"; }
};

}  // namespace engine::ui
