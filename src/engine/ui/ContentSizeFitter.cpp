/*
 * Sizes a rect either from its layout sizes or from an aspect ratio, and records in a tracker
 * which properties it drives. The content fitter works in two steps: a change marks the rect for a
 * layout rebuild, and the SetLayout calls then apply the size, horizontal before vertical. The
 * aspect fitter skips that queue and writes the rect at once in UpdateRect, relying on a parent
 * flag that is refreshed when it is enabled or reparented.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InterfaceCast.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

void ContentSizeFitter::OnDisable() {
    m_Tracker.Clear();
    // Called directly, since SetDirty does nothing for an inactive component and the rect still
    // has to be laid out without the fitter.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Axis 0 is horizontal and 1 vertical; the same number is cast to RectTransform::Axis and passed
// to LayoutUtility. An unconstrained axis keeps its size and is tracked as driving nothing.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    RectTransform* rt = rectTransform();
    if (fit == FitMode::Unconstrained) {
        m_Tracker.Add(this, rt, DrivenTransformProperties::None);
        return;
    }
    m_Tracker.Add(this, rt, axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    // Cleared here and not in SetLayoutVertical, which would otherwise drop the horizontal entry
    // just added. The vertical call must therefore come second.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void AspectRatioFitter::OnEnable() {
    // Set before SetDirty, because UpdateRect reads the flag at once.
    m_DoesParentExist = transform()->parent() != nullptr;
    SetDirty();
}

void AspectRatioFitter::Start() {
    // Switches the component off when it sits on a screen-driven root canvas, or when a parent
    // mode has no parent to measure.
    if (!IsComponentValidOnObject() || !IsAspectModeValid()) set_enabled(false);
}

void AspectRatioFitter::OnDisable() {
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void AspectRatioFitter::OnTransformParentChanged() {
    m_DoesParentExist = transform()->parent() != nullptr;
    SetDirty();
}

bool AspectRatioFitter::IsComponentValidOnObject() const {
    auto* canvas = GetComponent<Canvas>();
    // A missing canvas, a nested canvas and a world-space root canvas all pass.
    return !(canvas && canvas->isRootCanvas() && canvas->renderMode() != RenderMode::WorldSpace);
}

bool AspectRatioFitter::IsAspectModeValid() const {
    return m_DoesParentExist || (m_AspectMode != AspectMode::FitInParent && m_AspectMode != AspectMode::EnvelopeParent);
}

Vector2 AspectRatioFitter::GetParentSize() const {
    auto* parent = InterfaceCast<RectTransform>(transform()->parent());
    return parent ? parent->rect().size() : Vector2::zero;
}

// A size delta is the size beyond the span between the anchors. For a wanted width of 300 in a
// parent 400 wide, anchors 0 to 1 give 300 - 400 = -100, while anchors that coincide give 300.
float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int axis) const {
    RectTransform* rt = rectTransform();
    return size - GetParentSize()[axis] * (rt->anchorMax()[axis] - rt->anchorMin()[axis]);
}

void AspectRatioFitter::UpdateRect() {
    if (!IsActive() || !IsComponentValidOnObject()) return;
    RectTransform* rt = rectTransform();
    // Earlier claims are dropped first, so changing the mode does not leave the old mode's
    // properties marked as driven.
    m_Tracker.Clear();
    switch (m_AspectMode) {
        case AspectMode::None:
            break;
        case AspectMode::HeightControlsWidth:
            m_Tracker.Add(this, rt, DrivenTransformProperties::SizeDeltaX);
            // The ratio is width over height: a height of 100 at ratio 1.5 gives a width of 150.
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height() * m_AspectRatio);
            break;
        case AspectMode::WidthControlsHeight:
            m_Tracker.Add(this, rt, DrivenTransformProperties::SizeDeltaY);
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width() / m_AspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (!m_DoesParentExist) break;
            m_Tracker.Add(this, rt,
                          DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                              DrivenTransformProperties::SizeDelta);
            const Vector2 parent = GetParentSize();
            // Anchors first: the size delta is relative to them.
            rt->SetLayout(Vector2::zero, Vector2::one, Vector2::zero, rt->sizeDelta(), rt->pivot());
            Vector2 sizeDelta = Vector2::zero;
            const bool parentWider = parent.y * m_AspectRatio < parent.x;
            // One axis keeps a delta of 0 and fills the parent; the other follows from the ratio.
            // With a 400 by 200 parent and ratio 1, parentWider is true: FitInParent sets x to 200
            // - 400 = -200, giving 200 by 200, and EnvelopeParent sets y to 400 - 200 = 200,
            // giving 400 by 400.
            if (parentWider ^ (m_AspectMode == AspectMode::FitInParent))
                sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / m_AspectRatio, 1);
            else
                sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * m_AspectRatio, 0);
            rt->set_sizeDelta(sizeDelta);
            break;
        }
    }
}

}  // namespace engine::ui
