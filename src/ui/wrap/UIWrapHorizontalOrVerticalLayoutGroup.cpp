/*
 * Lays out a recycling list along one main axis, in one of two modes chosen by m_Optimize. In
 * per-item mode, CalcAlongAxis fetches sizes into m_Sizes and stores the totals, and
 * SetChildrenAlongAxis then reads both to place the item rects; visibility, item rects and scroll
 * offsets are left to the base class. In fixed-size mode no per-item sizes are fetched: index
 * ranges, rects and offsets are computed from the pitch m_Size + m_Spacing and a start inset. That
 * inset comes from the stored preferred total, so the input step has to run before the fixed-size
 * queries.
 */
#include "ui/wrap/UIWrapHorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/utility/ListPool.h"
#include "ui/common/ScopeExit.h"

namespace CV {

using engine::Mathf;
using engine::Rect;
using engine::Vector2;
using engine::ui::DrivenTransformProperties;
using engine::ui::RectTransform;

namespace {

float PaddingAlong(const engine::ui::RectOffset& padding, int axis) {
    return static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

}  // namespace

// Fixed-size mode skips the base setup, as its rects are computed from the index on demand.
void UIWrapHorizontalOrVerticalLayoutGroup::InitRectChildren() {
    if (!m_Optimize) UIWrapLayoutGroup::InitRectChildren();
}

// Leaves exactly count entries in each of the three arrays for this axis. With child control on,
// the content supplies minimum, preferred and flexible sizes in one call; otherwise an item's own
// size serves as both minimum and preferred, so it can neither shrink nor grow towards a
// preference.
void UIWrapHorizontalOrVerticalLayoutGroup::FillSizes(int axis, int count) {
    AxisSizes& sizes = m_Sizes[axis];
    const auto n = static_cast<std::size_t>(count);
    sizes.min.resize(n);
    sizes.preferred.resize(n);
    sizes.flexible.resize(n);
    IUIWrapDataContent& content = dataContent();
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    if (control) {
        content.GetSizesRange(axis, count, sizes.min.data(), sizes.preferred.data(), sizes.flexible.data());
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            sizes.min[i] = sizes.preferred[i] = content.GetSize(static_cast<int>(i), axis);
            sizes.flexible[i] = 0;
        }
    }
    // Force expand raises the flexible weight to at least 1, so each item takes a share of spare
    // space; larger weights are kept.
    if (expand)
        for (float& f : sizes.flexible) f = std::max(f, 1.0f);
}

void UIWrapHorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float p = PaddingAlong(m_Padding, axis);
    const bool main = axis == (isVertical ? 1 : 0);
    const int length = dataContent().Length();
    if (m_Optimize) {
        // One spacing is counted per item, the last included: 10 items of 100 with spacing 5 and
        // padding 20 give 20 + 10 * 105 = 1070. Across the list, the rect's current size is
        // reported, but never less than the padding.
        const float preferred = main ? p + static_cast<float>(length) * (m_Spacing + std::max(m_Size, 0.001f))
                                     : std::max(p, OwnRect().size()[axis]);
        SetLayoutInputForAxis(p, std::max(p, preferred), 0, axis);
        return;
    }
    FillSizes(axis, length);
    const AxisSizes& sizes = m_Sizes[axis];
    float totalMin = p, totalPreferred = p, totalFlexible = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
        const float m = sizes.min[i], pr = sizes.preferred[i], f = sizes.flexible[i];
        // Along the main axis sizes add up; across it the largest item decides.
        if (main) {
            totalMin += m + m_Spacing;
            totalPreferred += pr + m_Spacing;
            totalFlexible += f;
        } else {
            totalMin = std::max(totalMin, m + p);
            totalPreferred = std::max(totalPreferred, pr + p);
            totalFlexible = std::max(totalFlexible, f);
        }
    }
    // Each item added a spacing, but n items have only n - 1 gaps. An empty list added none, so
    // nothing is taken off.
    if (main && length > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // The preferred total is kept at or above the minimum, which the interpolation in
    // SetChildrenAlongAxis relies on.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void UIWrapHorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    // Fixed-size items are placed when they are shown, in LinearCheckUpdateItemData.
    if (m_Optimize) return;
    const engine::Rect own = OwnRect();
    const float size = own.size()[axis];
    const float alignment = GetAlignmentOnAxis(axis);
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const float p = PaddingAlong(m_Padding, axis);
    IUIWrapDataContent& content = dataContent();
    const int count = std::min(m_RectChildCount, content.Length());
    // The sizes of this pass's input step, unless the data changed in between.
    if (m_Sizes[axis].min.size() < static_cast<std::size_t>(count)) FillSizes(axis, count);
    const AxisSizes& sizes = m_Sizes[axis];
    auto place = [&](int i, float pos, float childSize) {
        if (control) {
            SetChildRectIn(own, i, axis, pos, childSize, true);
        } else {
            // An uncontrolled item keeps its own size and is aligned inside its slot: an item of
            // 100 in a slot of 150 at alignment 0.5 moves by 25.
            const float l = sizes.preferred[static_cast<std::size_t>(i)];
            SetChildRectIn(own, i, axis, pos + alignment * (childSize - l), l, false);
        }
    };
    if (axis == (isVertical ? 1 : 0)) {
        const float totalMin = GetTotalMinSize(axis);
        const float totalPreferred = GetTotalPreferredSize(axis);
        const float totalFlexible = GetTotalFlexibleSize(axis);
        float pos = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
        // Alignment matters only when space is left over and no item can absorb it; otherwise the
        // items start at the leading padding.
        if (totalFlexible == 0 && size > totalPreferred) pos = GetStartOffset(axis, totalPreferred - p);
        float t = 0;
        // t runs from 0 at the minimum total to 1 at the preferred total: totals of 100 and 200 in
        // a rect of 150 give 0.5, so each item sits halfway between its two sizes. Equal totals
        // skip the division by zero.
        if (totalMin != totalPreferred) t = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
        float extra = 0;
        // Space beyond the preferred total is shared by weight: 100 spare over a total weight of 2
        // adds 50 per unit.
        if (size > totalPreferred && totalFlexible > 0) extra = (size - totalPreferred) / totalFlexible;
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float m = sizes.min[k];
            const float childSize = m + (sizes.preferred[k] - m) * t + sizes.flexible[k] * extra;
            place(i, pos, childSize);
            pos += childSize + m_Spacing;
        }
        return;
    }
    const float inner = size - p;
    // Items of one size share their start offset.
    float lastSize = 0, lastPos = engine::ui::LayoutStartOffset(m_Padding, m_ChildAlignment, size, axis, 0);
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float m = sizes.min[k];
        // A flexible item may fill the inner size, a fixed one stops at its preferred size. With
        // an inner size of 180, a preferred size of 100 gives 100 without a flexible weight and
        // 180 with one.
        const float upper = sizes.flexible[k] > 0 ? size : sizes.preferred[k];
        float childSize = inner;
        if (childSize < m)
            childSize = m;
        else if (childSize > upper)
            childSize = upper;
        if (!(childSize == lastSize)) {
            lastSize = childSize;
            lastPos = engine::ui::LayoutStartOffset(m_Padding, m_ChildAlignment, size, axis, childSize);
        }
        place(i, lastPos, childSize);
    }
}

// Guards the divisions by the pitch: a size of 100 with spacing -100 would divide by zero. The
// warning is logged once per component, since this runs on each visibility check and the flag is
// not reset here.
bool UIWrapHorizontalOrVerticalLayoutGroup::FixedPitchUsable() {
    const float step = m_Size + m_Spacing;
    if (step > 0) return true;  // NaN fails here as well
    if (!m_WarnedPitch) {
        m_WarnedPitch = true;
        engine::Debug::LogFormat(engine::LogType::Warning,
                                 "{0} on {1}: m_Size + m_Spacing is {2}; a fixed-size list needs a positive pitch and shows nothing.",
                                 GetTypeName(), gameObject() ? gameObject()->name() : std::string(), step);
    }
    return false;
}

// Turns the viewport's span, measured from the first item's start, into indexes: with a pitch of
// 110, a span from 250 to 600 covers items 2 to 5. The results are not clamped and may be negative
// or past the end. On false, s0 is set but start and end are untouched.
bool UIWrapHorizontalOrVerticalLayoutGroup::GetStartEndIndex(bool isVertical, float& s0, int& start, int& end) {
    const int axis = isVertical ? 1 : 0;
    s0 = GetStartOffset(axis, GetTotalPreferredSize(axis) - PaddingAlong(m_Padding, axis));
    if (!FixedPitchUsable()) return false;
    float vs = 0, ve = 0;
    GetContentOffset(axis, s0, vs, ve);
    const float step = m_Size + m_Spacing;
    start = Mathf::FloorToInt(vs / step);
    end = Mathf::FloorToInt(ve / step);
    return true;
}

// Releases items that left the range first, then shows those that entered it. Returns true if
// anything was released or shown. An unusable pitch releases every visible item and shows none.
bool UIWrapHorizontalOrVerticalLayoutGroup::LinearCheckUpdateItemData(bool isVertical, Rect viewportRect, bool force) {
    if (!m_Optimize) return UIWrapLayoutGroup::CheckUpdateItemData(viewportRect, force);
    float s0 = 0;
    int start = 0, end = -1;
    const bool usable = GetStartEndIndex(isVertical, s0, start, end);
    IUIWrapDataContent& content = dataContent();
    std::vector<int>& shown = ListPool<int>::Get();
    // Hands the pooled list back on each way out, including the early return below.
    ScopeExit release([&] { ListPool<int>::Release(shown); });
    content.GetVisibleIndexes(shown);
    bool result = false;
    for (int index : shown) {
        if (usable && index >= start && index <= end) continue;
        content.Release(index);
        result = true;
    }
    const int length = content.Length();
    // This has to come before the clamping, which would turn a range lying wholly outside the data
    // into the first or last item and show it.
    if (!usable || length < 1 || (start < 0 && end < 0) || (start >= length && end >= length)) return result;
    start = std::clamp(start, 0, length - 1);
    end = std::clamp(end, 0, length - 1);
    const int axis = isVertical ? 1 : 0;
    const int cross = 1 - axis;
    const Rect own = OwnRect();
    const float step = m_Size + m_Spacing;
    const float crossInset = static_cast<float>(cross == 1 ? m_Padding.top : m_Padding.left);
    const float crossLength = own.size()[cross] - PaddingAlong(m_Padding, cross);
    const DrivenTransformProperties properties =
        DrivenTransformProperties::Anchors |
        (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                   : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY);
    for (int i = start; i <= end; ++i) {
        // Items already shown stay as they are unless a refresh is forced, which sends them
        // through Show again.
        if (!force && content.ContainsItem(i)) continue;
        RectTransform* item = content.Show(i, force);
        result = true;
        if (!item) continue;
        if (isVertical)
            PlaceItem(item, crossInset, crossLength, s0 + step * static_cast<float>(i), m_Size, properties);
        else
            PlaceItem(item, s0 + step * static_cast<float>(i), m_Size, crossInset, crossLength, properties);
    }
    return result;
}

// Computes the rect from the index alone, so it also answers for items that are not shown. An
// index outside the data yields a zero rect and false.
bool UIWrapHorizontalOrVerticalLayoutGroup::LinearGetItemRect(bool isVertical, int index, Rect& rect) {
    if (!m_Optimize) return UIWrapLayoutGroup::GetItemRect(index, rect);
    rect = Rect::zero;
    if (index < 0 || index >= dataContent().Length()) return false;
    const int axis = isVertical ? 1 : 0;
    const Rect own = OwnRect();
    const float d = GetStartOffset(axis, GetTotalPreferredSize(axis) - PaddingAlong(m_Padding, axis)) +
                    (m_Size + m_Spacing) * static_cast<float>(index);
    // Offsets grow downwards from the top edge while rect y grows upwards, so the lower edge is
    // yMax minus the item's far end.
    if (isVertical) {
        rect = Rect(own.xMin() + static_cast<float>(m_Padding.left), own.yMax() - (d + m_Size),
                    own.width() - static_cast<float>(m_Padding.horizontal()), m_Size);
    } else {
        rect = Rect(own.xMin() + d, own.yMin() + static_cast<float>(m_Padding.bottom), m_Size,
                    own.height() - static_cast<float>(m_Padding.vertical()));
    }
    return true;
}

// Returns the smallest move that brings the item, with padding around it, into the viewport, or
// zero if it already fits. The index is not range-checked here.
Vector2 UIWrapHorizontalOrVerticalLayoutGroup::LinearCalculateOffset(bool isVertical, int index, Vector2 padding) {
    if (!m_Optimize) return UIWrapLayoutGroup::CalculateOffset(index, padding);
    const int axis = isVertical ? 1 : 0;
    const float s0 = GetStartOffset(axis, GetTotalPreferredSize(axis) - PaddingAlong(m_Padding, axis));
    float vs = 0, ve = 0;
    GetContentOffset(axis, s0, vs, ve);
    const float start = (m_Size + m_Spacing) * static_cast<float>(index);
    const float pad = isVertical ? padding.y : padding.x;
    // f is how far the padded item sticks out before the viewport's start, d how far past its end.
    // For a span of 0 to 300, size 90, pitch 100 and index 5, f is -500 and d is 290, so a
    // vertical list moves up by 290.
    const float f = pad + vs - start;
    const float d = pad + start + m_Size - ve;
    // Signed as the per-item lists answer: positive x moves the content right, positive y up.
    const float towardStart = isVertical ? -1.0f : 1.0f;
    float move = 0;
    // Both ends stick out when the padded item is longer than the viewport; the nearer edge is
    // then aligned.
    if (f > 0 && d > 0)
        move = f <= d ? towardStart * f : -towardStart * d;
    else if (d > 0)
        move = -towardStart * d;
    else if (f > 0)
        move = towardStart * f;
    return isVertical ? Vector2(0, move) : Vector2(move, 0);
}

void UIWrapHorizontalOrVerticalLayoutGroup::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    UIWrapLayoutGroup::Deserialize(data, resolver);
    using engine::serialized::Read;
    float f = 0;
    bool b = false;
    // Values go through the setters, and a field is changed only when its read succeeds.
    if (Read(data, "m_Spacing", f)) set_spacing(f);
    if (Read(data, "m_Optimize", b)) set_optimize(b);
    if (Read(data, "m_Size", f)) set_size(f);
    if (Read(data, "m_ChildForceExpandWidth", b)) set_childForceExpandWidth(b);
    if (Read(data, "m_ChildForceExpandHeight", b)) set_childForceExpandHeight(b);
    if (Read(data, "m_ChildControlWidth", b)) set_childControlWidth(b);
    if (Read(data, "m_ChildControlHeight", b)) set_childControlHeight(b);
}

}  // namespace CV
