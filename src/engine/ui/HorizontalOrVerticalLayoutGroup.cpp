/*
 * Computes and applies the layout that rows and columns share. GetChildSizes yields one child's
 * minimum, preferred and flexible size, CalcAlongAxis combines these into totals for the group,
 * and SetChildrenAlongAxis uses the totals to divide the group's actual size among the children.
 * Along the stacking direction sizes add up; across it the largest child decides. Both passes read
 * the child sizes afresh, so the totals must have been calculated with the same children and
 * settings before the children are placed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        // A child whose size isn't controlled reports its sizeDelta as both minimum and preferred,
        // so interpolating between the two can't change its slot.
        min = AxisOf(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetLayoutSizes(child, axis, min, preferred, flexible);
    }
    // Forced expansion guarantees a share of the spare space without lowering a larger weight: 0
    // becomes 1, and 3 stays 3.
    if (childForceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // True across the stacking direction, which is axis 1 for a row and axis 0 for a column. The
    // other two combinations take the summing branch.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : m_RectChildren) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = AxisOf(child->localScale(), axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // The padding belongs inside the comparison because the total already starts with it:
            // padding 10 and children of 50 and 30 give 60.
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one gap per child, one too many: padding 10, children of 50, 30 and 20 and
    // spacing 5 reach 125, and taking off 5 leaves 120. An empty group added no gap, hence the
    // check.
    if (!alongOtherAxis && !m_RectChildren.empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = AxisOf(rectTransform()->rect().size(), axis);
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int count = static_cast<int>(m_RectChildren.size());
    // Reversal affects the order of placement; m_RectChildren itself stays unchanged.
    auto childAt = [&](int k) { return m_RectChildren[static_cast<std::size_t>(m_ReverseArrangement ? count - 1 - k : k)]; };

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
        for (int k = 0; k < count; ++k) {
            RectTransform* child = childAt(k);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scaleFactor = useScale ? AxisOf(child->localScale(), axis) : 1.0f;
            // An inflexible child stops at its preferred size, a flexible one may fill the inner
            // size. With inner size 180, minimum 20 and preferred 100, the result is 100 or 180.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float startOffset = GetStartOffset(axis, required * scaleFactor);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, startOffset, required, scaleFactor);
            } else {
                // The child keeps its own size and is aligned within the slot: a slot of 180, a
                // child of 100 and alignment 0.5 shift it by 40.
                const float offsetInCell = (required - AxisOf(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scaleFactor);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    float itemFlexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            // No child can take up the surplus, so the whole block is aligned instead. The
            // preferred total includes the padding, which is taken off to leave the content size.
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            // Surplus per unit of flexible size: 60 spare over a total of 3 gives 20, so a child
            // with weight 2 grows by 40.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    // How far the children get from minimum to preferred: size 150 between totals of 100 and 200
    // gives 0.5, so a child with 20 and 60 gets 40. Below the minimum total it stays 0 and the
    // children overflow. Equal totals are skipped, as they would divide by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int k = 0; k < count; ++k) {
        RectTransform* child = childAt(k);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scaleFactor = useScale ? AxisOf(child->localScale(), axis) : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scaleFactor);
        } else {
            const float offsetInCell = (childSize - AxisOf(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scaleFactor);
        }
        // The next child starts after the scaled size, since that is the room this one takes up;
        // scaleFactor is 1 when scale is ignored.
        pos += childSize * scaleFactor + m_Spacing;
    }
}

}  // namespace engine::ui
