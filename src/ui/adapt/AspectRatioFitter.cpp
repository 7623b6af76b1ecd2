/*
 * Derives a rectangle's size or scale from one ratio and a mode. Enabling, reparenting, dimension
 * changes and the property setters all lead to UpdateRect, which holds the whole calculation. Two
 * modes compute one side from the other, two resize against the parent, and two give the rectangle
 * its reference size and then scale it. m_Updating keeps the rectangle's own changes from starting
 * a nested pass.
 */
#include "ui/adapt/AspectRatioFitter.h"

#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/ui/RectTransform.h"
#include "framework/utility/SetPropertyUtility.h"
#include "ui/adapt/AspectFullFitter.h"

namespace CV::UISystem {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

void AspectRatioFitter::set_aspectMode(AspectMode value) {
    if (SetPropertyUtility::SetStruct(m_AspectMode, value)) SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value) {
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value)) SetDirty();
}

void AspectRatioFitter::set_referenceSolution(const Vector2& value) {
    if (SetPropertyUtility::SetVector2(m_ReferenceSolution, value)) SetDirty();
}

bool AspectRatioFitter::IsComponentValidOnObject() const { return !HasRootScreenCanvas(gameObject()); }

bool AspectRatioFitter::IsAspectModeValid() const { return DoesParentExists() || !NeedsParent(m_AspectMode); }

bool AspectRatioFitter::DoesParentExists() const {
    const engine::Transform* t = transform();
    return t && t->parent() != nullptr;
}

void AspectRatioFitter::OnEnable() {
    m_DoesParentExist = DoesParentExists();
    UpdateRect();
}

void AspectRatioFitter::Start() {
    // A mode that needs a parent disables the component when there is none; the modes that size
    // one side from the other can stay on without a parent.
    if (!IsComponentValidOnObject() || !IsAspectModeValid()) set_enabled(false);
}

void AspectRatioFitter::OnTransformParentChanged() {
    m_DoesParentExist = DoesParentExists();
    UpdateRect();
}

void AspectRatioFitter::OnRectTransformDimensionsChange() { UpdateRect(); }

void AspectRatioFitter::UpdateRect() {
    if (!IsActive() || !IsComponentValidOnObject() || m_Updating) return;
    RectTransform* rect = rectTransform();
    if (!rect) return;
    // Our own size changes call back in; the values are final after one pass.
    m_Updating = true;
    // Clears the flag on every way out. A return that left it set would block all later passes.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_Updating};

    const float r = m_AspectRatio;
    // A ratio that is not a positive number gives no rectangle: leave it alone.
    if (!(r > 0) || !std::isfinite(r)) return;
    switch (m_AspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            // With a ratio of 1.5, a width of 300 gives a height of 200.
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width() / r);
            return;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height() * r);
            return;
        default:
            break;
    }
    if (!DoesParentExists()) return;
    const Vector2 parent = rect->parentSize();
    const float pw = parent.x, ph = parent.y;
    // ph * r is the width a full-height rectangle would need. For a 1000x500 parent and ratio 1.5
    // that is 750, less than 1000, so the parent counts as wider.
    const bool parentWider = ph * r < pw;
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_anchoredPosition({0, 0});
    if (m_AspectMode == AspectMode::FitInParent || m_AspectMode == AspectMode::EnvelopeParent) {
        // Fitting uses the parent's height when the parent is wider, enveloping when it is not;
        // the one comparison covers both cases.
        const bool byHeight = parentWider == (m_AspectMode == AspectMode::FitInParent);
        const Vector2 anchors = rect->anchorMax() - rect->anchorMin();
        // With stretched anchors sizeDelta is the difference from the parent. For the 1000x500
        // parent and ratio 1.5, fitting gives 750 - 1000 = -250, so 750x500; enveloping gives
        // 666.7 - 500 = 166.7, so 1000x666.7.
        if (byHeight)
            rect->set_sizeDelta({ph * r - pw * anchors.x, 0});
        else
            rect->set_sizeDelta({0, pw / r - ph * anchors.y});
        return;
    }
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m_ReferenceSolution.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m_ReferenceSolution.y);
    // The side is picked with m_AspectRatio but the scale comes from the reference size, so the
    // two should describe the same shape. An 800x600 reference with ratio 4/3 in a 1000x500 parent
    // fits by height: 500 / 600 = 0.83, which shows as about 667x500.
    const bool byHeight = parentWider == (m_AspectMode == AspectMode::FitInParentByScale);
    const float size = byHeight ? rect->rect().height() : rect->rect().width();
    if (!(size > 0)) return;
    const float s = (byHeight ? ph : pw) / size;
    rect->set_localScale(Vector3(s, s, s));
}

void AspectRatioFitter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    // These reads write the fields directly and start no layout pass; the next UpdateRect picks
    // them up.
    Read(data, "m_AspectMode", m_AspectMode);
    Read(data, "m_AspectRatio", m_AspectRatio);
    Read(data, "m_ReferenceSolution", m_ReferenceSolution);
}

}  // namespace CV::UISystem
