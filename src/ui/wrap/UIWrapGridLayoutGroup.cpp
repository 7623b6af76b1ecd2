/*
 * Sizes and places the items of a recycling list as equal cells in rows and columns. The two input
 * methods turn the item count and the constraint into total sizes; the width step runs the base
 * class step first, and in flexible mode the height step reads the rect's current width. Placement
 * happens in a single pass, SetCellsAlongAxis(1), because column and row both follow from one item
 * index. That pass works out the line counts again from the constraint instead of reusing those of
 * the input steps.
 */
#include "ui/wrap/UIWrapGridLayoutGroup.h"

#include <algorithm>
#include <climits>

#include "engine/assets/Serialized.h"

namespace CV {

using engine::Mathf;

namespace {

// Lower bound below it, else upper bound above it.
int ClampCount(int value, int lower, int upper) {
    // The lower bound is tested first, so crossed bounds still give a defined result, which
    // std::clamp does not promise.
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

// ceil(length / count - 0.001): lines needed for length cells at count per line, at least 1.
int LinesFor(int length, int count) {
    // Subtracting 0.001 keeps float error from adding a line: 9 cells at 3 per line give 2.999 and
    // so 3 lines, while 10 give 3.332 and so 4. A length of 0 rounds to 0 and is raised to 1.
    return std::max(1, Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(count) - 0.001f));
}

}  // namespace

int UIWrapGridLayoutGroup::CellsThatFit(int axis) const {
    const float pitch = m_CellSize[axis] + m_Spacing[axis];
    // Written as a negated test so that a NaN pitch also ends here, before the division.
    if (!(pitch > 0)) return INT_MAX;
    const float own = OwnRect().size()[axis];
    const float pad = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    // The last cell needs no trailing gap, so one spacing is added back before dividing. With 320
    // of width, 20 of padding, cells of 100 and spacing 10, 310.001 / 110 floors to 2 cells.
    return std::max(1, Mathf::FloorToInt((own - pad + m_Spacing[axis] + 0.001f) / pitch));
}

void UIWrapGridLayoutGroup::CalculateLayoutInputHorizontal() {
    UIWrapLayoutGroup::CalculateLayoutInputHorizontal();
    const int length = dataContent().Length();
    int minColumns = 0, preferredColumns = 0;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount:
            minColumns = preferredColumns = m_ConstraintCount;
            break;
        case Constraint::FixedRowCount:
            minColumns = preferredColumns = Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(m_ConstraintCount) - 0.001f);
            break;
        case Constraint::Flexible:
            minColumns = 1;
            // The flexible preference is a roughly square block: 10 items ask for ceil(3.16) = 4
            // columns.
            preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(length)));
            break;
    }
    const float pad = static_cast<float>(m_Padding.horizontal());
    const float pitch = m_CellSize.x + m_Spacing.x;
    // The pitch counts a gap after each column, so one spacing is taken off again.
    SetLayoutInputForAxis(pad + pitch * static_cast<float>(minColumns) - m_Spacing.x,
                          pad + pitch * static_cast<float>(preferredColumns) - m_Spacing.x, -1, 0);
}

void UIWrapGridLayoutGroup::CalculateLayoutInputVertical() {
    const int length = dataContent().Length();
    int rows = 0;
    switch (m_Constraint) {
        case Constraint::FixedRowCount:
            rows = m_ConstraintCount;
            break;
        case Constraint::FixedColumnCount:
            rows = Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(m_ConstraintCount) - 0.001f);
            break;
        case Constraint::Flexible:
            // The row count depends on the width the rect has now; a later width change makes this
            // height stale until the step runs again.
            rows = Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(CellsThatFit(0)));
            break;
    }
    const float size = static_cast<float>(m_Padding.vertical()) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    // Minimum and preferred height are the same value, so the rows offer no range to shrink
    // within.
    SetLayoutInputForAxis(size, size, -1, 1);
}

void UIWrapGridLayoutGroup::SetCellsAlongAxis(int axis) {
    if (axis != 1) return;
    // Nothing to place: the counts below would divide by an empty line.
    const int length = std::min(m_RectChildCount, dataContent().Length());
    if (length <= 0) return;
    int cellsX = 1, cellsY = 1;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount:
            cellsX = m_ConstraintCount;
            cellsY = LinesFor(length, cellsX);
            break;
        case Constraint::FixedRowCount:
            cellsY = m_ConstraintCount;
            cellsX = LinesFor(length, cellsY);
            break;
        case Constraint::Flexible:
            cellsX = CellsThatFit(0);
            cellsY = CellsThatFit(1);
            break;
    }
    int perLine = 0, actualX = 0, actualY = 0;
    if (m_StartAxis == Axis::Horizontal) {
        perLine = cellsX;
        // The clamped counts describe the block that is really occupied, which is what gets
        // aligned: 2 items at 3 per line make a block 2 columns wide. The unclamped perLine still
        // decides where lines break.
        actualX = ClampCount(cellsX, 1, length);
        actualY = ClampCount(cellsY, 1, Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(cellsX)));
    } else {
        perLine = cellsY;
        actualY = ClampCount(cellsY, 1, length);
        actualX = ClampCount(cellsX, 1, Mathf::CeilToInt(static_cast<float>(length) / static_cast<float>(cellsY)));
    }
    const float fx = static_cast<float>(actualX), fy = static_cast<float>(actualY);
    const float startX = GetStartOffset(0, fx * m_CellSize.x + (fx - 1) * m_Spacing.x);
    const float startY = GetStartOffset(1, fy * m_CellSize.y + (fy - 1) * m_Spacing.y);
    const engine::Rect own = OwnRect();
    const bool flipX = m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight;
    const bool flipY = m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight;
    for (int i = 0; i < length; ++i) {
        int col = 0, row = 0;
        if (m_StartAxis == Axis::Horizontal) {
            col = i % perLine;
            row = i / perLine;
        } else {
            col = i / perLine;
            row = i % perLine;
        }
        // Mirroring within the occupied block: with 3 columns, column 0 becomes 2 and column 2
        // becomes 0.
        if (flipX) col = actualX - 1 - col;
        if (flipY) row = actualY - 1 - row;
        SetChildRectIn(own, i, 0, startX + (m_CellSize.x + m_Spacing.x) * static_cast<float>(col), m_CellSize.x, true);
        SetChildRectIn(own, i, 1, startY + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y, true);
    }
}

void UIWrapGridLayoutGroup::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    UIWrapLayoutGroup::Deserialize(data, resolver);
    using engine::serialized::Read;
    int n = 0;
    engine::Vector2 v;
    // Enum numbers are range-checked before the cast; an out-of-range number leaves the current
    // value in place.
    if (Read(data, "m_StartCorner", n) && n >= 0 && n <= 3) set_startCorner(static_cast<Corner>(n));
    if (Read(data, "m_StartAxis", n) && n >= 0 && n <= 1) set_startAxis(static_cast<Axis>(n));
    if (Read(data, "m_CellSize", v)) set_cellSize(v);
    if (Read(data, "m_Spacing", v)) set_spacing(v);
    if (Read(data, "m_Constraint", n) && n >= 0 && n <= 2) set_constraint(static_cast<Constraint>(n));
    // The setter raises values below 1 to 1, which keeps the divisions by the count defined.
    if (Read(data, "m_ConstraintCount", n)) set_constraintCount(n);
}

}  // namespace CV
