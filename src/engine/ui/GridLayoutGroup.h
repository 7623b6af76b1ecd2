/*
 * Declares a grid layout whose settings feed two kinds of pass: the calculations report the space
 * needed, then SetCellsAlongAxis applies the cells for the given axis. The start corner, start
 * axis and constraint decide how a child's index becomes a column and a row.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Cells of one size in rows and columns; sizes are set in the horizontal step, positions
// of both axes in the vertical step.
class GridLayoutGroup : public LayoutGroup {
public:
    // The values are used in arithmetic: value % 2 selects the right side and value / 2 the lower
    // one, so renumbering them would move the cells.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return m_StartCorner; }
    void set_startCorner(Corner v) { SetProperty(m_StartCorner, v); }
    Axis startAxis() const { return m_StartAxis; }
    void set_startAxis(Axis v) { SetProperty(m_StartAxis, v); }
    Vector2 cellSize() const { return m_CellSize; }
    void set_cellSize(const Vector2& v) { SetPropertyExact(m_CellSize, v); }
    Vector2 spacing() const { return m_Spacing; }
    void set_spacing(const Vector2& v) { SetPropertyExact(m_Spacing, v); }
    Constraint constraint() const { return m_Constraint; }
    void set_constraint(Constraint v) { SetProperty(m_Constraint, v); }
    int constraintCount() const { return m_ConstraintCount; }
    // Kept at 1 or more because the layout code divides by it; 0 is stored as 1.
    void set_constraintCount(int v) { SetProperty(m_ConstraintCount, v < 1 ? 1 : v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    const char* GetTypeName() const override { return "engine.ui.GridLayoutGroup"; }

private:
    void SetCellsAlongAxis(int axis);
    // Compares the components with plain float equality, so even a tiny change is stored and calls
    // SetDirty, while writing an equal value causes no new layout.
    void SetPropertyExact(Vector2& current, const Vector2& value) {
        if (current.x == value.x && current.y == value.y) return;
        current = value;
        SetDirty();
    }

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing{0, 0};
    Constraint m_Constraint = Constraint::Flexible;
    // Read under the two fixed constraints; Flexible ignores it.
    int m_ConstraintCount = 2;
};

}  // namespace engine::ui
