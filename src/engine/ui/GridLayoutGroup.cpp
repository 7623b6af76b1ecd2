/*
 * Arranges children in equal cells and reports the space that takes. The two CalculateLayoutInput
 * methods turn the child count and the constraint into columns and rows, then into a size for
 * their axis. SetCellsAlongAxis sizes the children on axis 0 and places them in both directions on
 * axis 1, working out the cell counts again from the current rect. The horizontal calculation has
 * to run first: its base call precedes the first use of m_RectChildren, and the vertical
 * calculation makes no such call.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>

namespace engine::ui {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(m_RectChildren.size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        // The small subtraction keeps a float error just above a whole quotient from adding a
        // column. With 3 rows, 7 children give 2.33 and so 3 columns, while 6 children give 2.
        minColumns = preferredColumns = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(m_ConstraintCount) - 0.001f);
    } else {
        // A flexible grid can shrink to one column but prefers a nearly square block, so 10
        // children ask for 4 columns.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(n)));
    }
    const float ph = static_cast<float>(m_Padding.horizontal());
    // There is one gap fewer than there are columns, so one spacing comes off: 3 columns of 100
    // with spacing 10 and padding 20 make 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(ph + (m_CellSize.x + m_Spacing.x) * static_cast<float>(minColumns) - m_Spacing.x,
                          ph + (m_CellSize.x + m_Spacing.x) * static_cast<float>(preferredColumns) - m_Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(m_RectChildren.size());
    int minRows = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(m_ConstraintCount) - 0.001f);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minRows = m_ConstraintCount;
    } else {
        // The rows depend on how many columns fit the current width, so that width must be settled
        // before this runs. Adding one spacing makes up for the last column having no gap, and
        // 0.001 absorbs rounding. Width 320 without padding, cells of 100 and spacing 10 give
        // 330.001 / 110, so 3 columns, and 7 children need 3 rows.
        const float width = rectTransform()->rect().width();
        const int cellCountX = Mathf::Max(
            1, Mathf::FloorToInt((width - static_cast<float>(m_Padding.horizontal()) + m_Spacing.x + 0.001f) /
                                 (m_CellSize.x + m_Spacing.x)));
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX));
    }
    const float minSpace =
        static_cast<float>(m_Padding.vertical()) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(m_RectChildren.size());
    if (axis == 0) {
        // Sizes only in the horizontal step; positions of both axes come in the vertical one.
        for (RectTransform* rect : m_RectChildren) {
            m_Tracker.Add(this, rect,
                          DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                              DrivenTransformProperties::SizeDelta);
            // Both anchors go to the parent's upper-left corner, so the cell size is the child's
            // real size and not an addition to a stretched anchor span.
            rect->SetLayout(Vector2::up, Vector2::up, rect->anchoredPosition(), m_CellSize, rect->pivot());
        }
        return;
    }
    const float width = rectTransform()->rect().size().x;
    const float height = rectTransform()->rect().size().y;
    int cellCountX = 1;
    int cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = m_ConstraintCount;
        // Rounds up in integers: 7 children in 3 columns give 2 + 1 = 3 rows.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = m_ConstraintCount;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less can't be used as a divisor, so the count is left unbounded here
        // and the clamps below bring it back to the number of children.
        if (m_CellSize.x + m_Spacing.x <= 0)
            cellCountX = INT_MAX;
        else
            cellCountX = Mathf::Max(1, Mathf::FloorToInt((width - static_cast<float>(m_Padding.horizontal()) + m_Spacing.x + 0.001f) /
                                                         (m_CellSize.x + m_Spacing.x)));
        if (m_CellSize.y + m_Spacing.y <= 0)
            cellCountY = INT_MAX;
        else
            cellCountY = Mathf::Max(1, Mathf::FloorToInt((height - static_cast<float>(m_Padding.vertical()) + m_Spacing.y + 0.001f) /
                                                         (m_CellSize.y + m_Spacing.y)));
    }
    // Relies on the numeric values of Corner: LowerLeft (2) gives cornerX 0 and cornerY 1,
    // UpperRight (1) the reverse.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;
    // cellsPerMainAxis is where a line wraps, while actualX and actualY give the block that is
    // aligned. Filling horizontally with room for 5 columns but only 2 children, actualX is 2, so
    // alignment and mirroring ignore the empty columns.
    int cellsPerMainAxis, actualX, actualY;
    if (m_StartAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = Mathf::Clamp(cellCountX, 1, n);
        if (m_Constraint == Constraint::FixedRowCount)
            actualY = Mathf::Min(cellCountY, n);
        else
            actualY = Mathf::Clamp(cellCountY, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = Mathf::Clamp(cellCountY, 1, n);
        if (m_Constraint == Constraint::FixedColumnCount)
            actualX = Mathf::Min(cellCountX, n);
        else
            actualX = Mathf::Clamp(cellCountX, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }
    // The block without padding: 3 columns of 100 with spacing 10 need 300 + 20 = 320.
    const Vector2 required(static_cast<float>(actualX) * m_CellSize.x + static_cast<float>(actualX - 1) * m_Spacing.x,
                           static_cast<float>(actualY) * m_CellSize.y + static_cast<float>(actualY - 1) * m_Spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (m_StartAxis == Axis::Horizontal) {
            // With 3 cells per line, child 4 lands in column 1 of row 1. The vertical start axis
            // swaps the two roles.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors inside the block: of 3 columns, column 0 becomes column 2, so filling begins at
        // the right.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform* rect = m_RectChildren[static_cast<std::size_t>(i)];
        SetChildAlongAxis(rect, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(px), m_CellSize.x);
        SetChildAlongAxis(rect, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(py), m_CellSize.y);
    }
}

}  // namespace engine::ui
