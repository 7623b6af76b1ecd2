/*
 * The three controllers share one pattern: a property change or enabling calls SetDirty, which
 * asks for a layout pass, and the pass calls the horizontal and vertical set methods that do the
 * sizing. They act on their own rectangle and report no sizes to a parent. They differ in the
 * source of the size, which is the preferred size within limits, the minimum or preferred size as
 * it is, or the current size cut to a maximum.
 */
#pragma once
// Controllers that size their own rectangle: to a clamped preferred size, to the min or
// preferred size (optionally re-running the parent's group), or down to a maximum.
#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

// Limits are given per axis, either as lengths or relative to the nearest ancestor that is a
// RectTransform. It keeps no tracker, so the size it sets is not recorded as driven.
class ContentSizeConstraint : public engine::ui::UIBehaviour, public engine::ui::ILayoutSelfController {
public:
    ENGINE_TYPE_NAME("ContentSizeConstraint")
    enum class FitMode : std::int32_t { Unconstrained = 0, RelativeSize = 1, AbsoluteSize = 2 };

    FitMode horizontalFit() const { return m_HorizontalFit; }
    // Marks without comparing, so assigning the same value still asks for a pass; the fit setters
    // of UIContentSizeFitter return early instead.
    void set_horizontalFit(FitMode v) { m_HorizontalFit = v; SetDirty(); }
    FitMode verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode v) { m_VerticalFit = v; SetDirty(); }
    float horizontalMin() const { return m_HorizontalMin; }
    void set_horizontalMin(float v) { m_HorizontalMin = v; SetDirty(); }
    float horizontalMax() const { return m_HorizontalMax; }
    void set_horizontalMax(float v) { m_HorizontalMax = v; SetDirty(); }
    float verticalMin() const { return m_VerticalMin; }
    void set_verticalMin(float v) { m_VerticalMin = v; SetDirty(); }
    float verticalMax() const { return m_VerticalMax; }
    void set_verticalMax(float v) { m_VerticalMax = v; SetDirty(); }

    void SetLayoutHorizontal() override { HandleAxis(0); }
    void SetLayoutVertical() override { HandleAxis(1); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

private:
    void HandleAxis(int axis);
    engine::ui::RectTransform* parentRect();

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    // Fractions of the parent's size under RelativeSize, lengths under AbsoluteSize, and ignored
    // when Unconstrained. With both limits of an axis left at 0, a constrained axis gets size 0.
    float m_HorizontalMin = 0, m_HorizontalMax = 0, m_VerticalMin = 0, m_VerticalMax = 0;
    engine::ObjRef<engine::ui::RectTransform> m_Rect;
    engine::ObjRef<engine::ui::RectTransform> m_ParentRect;
};

class UIContentSizeFitter : public engine::ui::UIBehaviour, public engine::ui::ILayoutSelfController {
public:
    ENGINE_TYPE_NAME("UIContentSizeFitter")
    enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return m_HorizontalFit; }
    void set_horizontalFit(FitMode v);
    FitMode verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode v);
    bool isReLayout() const { return m_isReLayout; }
    void set_isReLayout(bool v) { m_isReLayout = v; SetDirty(); }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override { HandleAxis(1); }
    const engine::ui::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

private:
    void HandleAxis(int axis);

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    // On by default, so a fitter directly under a HorizontalOrVerticalLayoutGroup restarts that
    // group when it gets dirty, unless this is turned off.
    bool m_isReLayout = true;
    engine::ui::DrivenRectTransformTracker m_Tracker;
    engine::ObjRef<engine::ui::HorizontalOrVerticalLayoutGroup> layoutGroup;
    bool m_GroupLooked = false;
    // Frame of the last group restart; -1 stands for none yet, so the first request does not match
    // the current frame.
    std::int64_t m_ReLayoutFrame = -1;
};

// Starts from the rectangle's current size and ignores preferred sizes, so it can cap a size that
// something else has set.
class RectSizeLimiter : public engine::ui::UIBehaviour, public engine::ui::ILayoutSelfController {
public:
    ENGINE_TYPE_NAME("RectSizeLimiter")

    engine::Vector2 maxSize() const { return m_maxSize; }
    void set_maxSize(const engine::Vector2& v);

    void SetLayoutHorizontal() override { HandleAxis(0); }
    void SetLayoutVertical() override { HandleAxis(1); }
    const engine::ui::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    // Unlike the two classes above, this one does not override OnRectTransformDimensionsChange;
    // its own marks come from enabling, disabling and a changed maximum.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void SetDirty();

private:
    void HandleAxis(int axis);
    // Zero or less on an axis means no limit there, which is the default for both.
    engine::Vector2 m_maxSize{0, 0};
    engine::ui::DrivenRectTransformTracker m_Tracker;
};

ENGINE_ENUM_NAMES(ContentSizeConstraint::FitMode, {"Unconstrained", 0}, {"RelativeSize", 1}, {"AbsoluteSize", 2});
// Value 1 is MinSize here but RelativeSize in ContentSizeConstraint, so numbers stored for one
// enum do not carry over to the other.
ENGINE_ENUM_NAMES(UIContentSizeFitter::FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2});
