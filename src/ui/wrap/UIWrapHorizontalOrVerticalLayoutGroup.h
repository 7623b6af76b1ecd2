#pragma once
// The recycling list along one axis: per-item sizes from the content, or (m_Optimize) every
// item m_Size long, where visibility is arithmetic and no per-index state is kept.
#include <vector>

#include "ui/wrap/UIWrapLayoutGroup.h"

namespace CV {

class UIWrapHorizontalOrVerticalLayoutGroup : public UIWrapLayoutGroup {
public:
    float spacing() const { return m_Spacing; }
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    bool optimize() const { return m_Optimize; }
    void set_optimize(bool value) { SetProperty(m_Optimize, value); }
    float size() const { return m_Size; }
    void set_size(float value) { SetProperty(m_Size, value); }
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    bool childControlWidth() const { return m_ChildControlWidth; }
    void set_childControlWidth(bool value) { SetProperty(m_ChildControlWidth, value); }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void set_childControlHeight(bool value) { SetProperty(m_ChildControlHeight, value); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    const char* GetTypeName() const override { return "CV.UIWrapHorizontalOrVerticalLayoutGroup"; }

protected:
    UIWrapHorizontalOrVerticalLayoutGroup() = default;

    void InitRectChildren() override;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    // The shared routines of both axes, by mode.
    bool LinearGetItemRect(bool isVertical, int index, engine::Rect& rect);
    engine::Vector2 LinearCalculateOffset(bool isVertical, int index, engine::Vector2 padding);
    bool LinearCheckUpdateItemData(bool isVertical, engine::Rect viewportRect, bool force);

    // Fixed-size mode: the start inset and the first and last index the viewport covers;
    // false when the item pitch gives no range.
    bool GetStartEndIndex(bool isVertical, float& s0, int& start, int& end);

    float m_Spacing = 0;
    bool m_Optimize = false;
    float m_Size = 100;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;

private:
    // One layout pass's item sizes along an axis, asked of the content once for both steps.
    struct AxisSizes {
        std::vector<float> min, preferred, flexible;
    };
    void FillSizes(int axis, int count);
    bool FixedPitchUsable();
    AxisSizes m_Sizes[2];
    bool m_WarnedPitch = false;
};

// Binds the list to one axis.
template <bool kVertical>
class UIWrapLinearLayoutGroup : public UIWrapHorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        UIWrapLayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, kVertical);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, kVertical); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, kVertical); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, kVertical); }
    bool GetItemRect(int index, engine::Rect& rect) override {
        return LinearGetItemRect(kVertical, index, rect);
    }
    engine::Vector2 CalculateOffset(int index, engine::Vector2 padding) override {
        return LinearCalculateOffset(kVertical, index, padding);
    }
    bool CheckUpdateItemData(engine::Rect viewportRect, bool force) override {
        return LinearCheckUpdateItemData(kVertical, viewportRect, force);
    }
};

}  // namespace CV
