#pragma once
// The recycling list as a grid of equal cells, filled from a start corner along a start axis,
// with a free, column or row constraint.
#include "ui/wrap/UIWrapLayoutGroup.h"

namespace CV {

class UIWrapGridLayoutGroup final : public UIWrapLayoutGroup {
public:
    static constexpr const char* kTypeName = "CV.UIWrapGridLayoutGroup";
    const char* GetTypeName() const override { return kTypeName; }

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return m_StartCorner; }
    void set_startCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis startAxis() const { return m_StartAxis; }
    void set_startAxis(Axis value) { SetProperty(m_StartAxis, value); }
    engine::Vector2 cellSize() const { return m_CellSize; }
    void set_cellSize(engine::Vector2 value) { SetProperty(m_CellSize, value); }
    engine::Vector2 spacing() const { return m_Spacing; }
    void set_spacing(engine::Vector2 value) { SetProperty(m_Spacing, value); }
    Constraint constraint() const { return m_Constraint; }
    void set_constraint(Constraint value) { SetProperty(m_Constraint, value); }
    int constraintCount() const { return m_ConstraintCount; }
    void set_constraintCount(int value) { SetProperty(m_ConstraintCount, value < 1 ? 1 : value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    void SetCellsAlongAxis(int axis);
    // How many cells fit along axis in the own rect; unbounded for a pitch of 0 or less.
    int CellsThatFit(int axis) const;

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    engine::Vector2 m_CellSize{100, 100};
    engine::Vector2 m_Spacing{0, 0};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

}  // namespace CV
