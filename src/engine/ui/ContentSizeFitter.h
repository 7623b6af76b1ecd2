/*
 * Declares two components that resize their own rect, one from its content and one from a width to
 * height ratio. Both funnel enabling, setting changes and rect changes into SetDirty, which means
 * different things: the content fitter defers to the layout pass, while the aspect fitter updates
 * the rect immediately. Setters ignore an unchanged value, so repeated assignments cause no extra
 * work.
 */
#pragma once
// Sizes its own rect to its min or preferred layout size on each axis.
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return m_HorizontalFit; }
    void set_horizontalFit(FitMode v) {
        if (m_HorizontalFit == v) return;
        m_HorizontalFit = v;
        SetDirty();
    }
    FitMode verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode v) {
        if (m_VerticalFit == v) return;
        m_VerticalFit = v;
        SetDirty();
    }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    const char* GetTypeName() const override { return "engine.ui.ContentSizeFitter"; }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    // A size set from outside is answered with a new layout request, so the fitted axes are
    // computed again.
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

private:
    void HandleSelfFittingAlongAxis(int axis);
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    // Holds what both axes drive, so it is cleared once per horizontal and vertical pair.
    DrivenRectTransformTracker m_Tracker;
};

// Keeps its rect at an aspect ratio (engine form: the size modes and parent fitting).
class AspectRatioFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

    AspectMode aspectMode() const { return m_AspectMode; }
    void set_aspectMode(AspectMode v) {
        if (m_AspectMode == v) return;
        m_AspectMode = v;
        SetDirty();
    }
    float aspectRatio() const { return m_AspectRatio; }
    void set_aspectRatio(float v) {
        if (m_AspectRatio == v) return;
        m_AspectRatio = v;
        SetDirty();
    }

    // Empty because UpdateRect has already done the sizing outside the layout pass.
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    bool IsComponentValidOnObject() const;
    bool IsAspectModeValid() const;

    const char* GetTypeName() const override { return "engine.ui.AspectRatioFitter"; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnRectTransformDimensionsChange() override { UpdateRect(); }
    void SetDirty() { UpdateRect(); }

private:
    void UpdateRect();
    float GetSizeDeltaToProduceSize(float size, int axis) const;
    Vector2 GetParentSize() const;
    // Cached by OnEnable and OnTransformParentChanged; the parent modes do nothing while it is
    // false.
    bool m_DoesParentExist = false;
    AspectMode m_AspectMode = AspectMode::None;
    // Width divided by height. WidthControlsHeight and the parent modes divide by it, so it must
    // not be 0.
    float m_AspectRatio = 1.0f;
    DrivenRectTransformTracker m_Tracker;
};

}  // namespace engine::ui
