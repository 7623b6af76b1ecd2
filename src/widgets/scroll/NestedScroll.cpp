/*
 * Settles which view a drag drives, and keeps pagers and scroll axes in step with the result. In
 * the drag handlers, OnBeginDrag stores the start position and sets m_InDrag, OnDrag measures the
 * distance from that start and passes the event on once the owner is known, and OnEndDrag clears
 * the drag state. ScrollDrag goes on working after release, gliding its pager to a whole page in
 * Update. FitDisableDrag takes no drag events; it polls sizes and switches the axes of its view.
 */
#include "widgets/scroll/NestedScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Time.h"
#include "engine/ui/ExecuteEvents.h"
#include "widgets/scroll/ScrollRead.h"

namespace CV {

using engine::Mathf;
using engine::Vector2;
using engine::serialized::Read;
using engine::ui::ExecuteEvents;

// ---- ChildScrollRect

void ChildScrollRect::OnBeginDrag(DragEvent& e) {
    m_InDrag = true;
    isDragged = false;
    beginPos = e.position;
    // The parent gets its begin at once, before it is known whether the drag will pass to it,
    // because OnDrag sends it none later.
    if (auto* parent = parentScrollRect.Get()) parent->OnBeginDrag(e);
}

void ChildScrollRect::OnDrag(DragEvent& e) {
    if (!m_InDrag) return;
    auto* parent = parentScrollRect.Get();
    if (!isDragged) {
        // Only the parent's axis counts, x when it scrolls both ways. With threshold 20, a move of
        // 20 is held back and one of 21 passes, and that same event already reaches the parent.
        // Without a parent nothing passes.
        bool pass = false;
        if (!parent)
            pass = false;
        else if (parent->horizontal())
            pass = Mathf::Abs(e.position.x - beginPos.x) > threshold;
        else if (parent->vertical())
            pass = Mathf::Abs(e.position.y - beginPos.y) > threshold;
        if (!pass) return;
        isDragged = true;
    }
    parent->OnDrag(e);
}

void ChildScrollRect::OnEndDrag(DragEvent& e) {
    if (isDragged)
        if (auto* parent = parentScrollRect.Get()) parent->OnEndDrag(e);
    isDragged = false;
    m_InDrag = false;
}

void ChildScrollRect::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "parentScrollRect", parentScrollRect);
    Read(data, "threshold", threshold);
}

// ---- ChildScrollRect2

void ChildScrollRect2::OnBeginDrag(DragEvent& e) {
    m_InDrag = true;
    m_beginPos = e.position;
    // Both this view and the parent get a begin, since either may turn out to own the drag.
    if (auto* parent = parentScrollRect.Get()) parent->OnBeginDrag(e);
    m_isCheckDisptach = false;
    ScrollRect::OnBeginDrag(e);
}

void ChildScrollRect2::OnDrag(DragEvent& e) {
    if (!m_InDrag) return;
    auto* parent = parentScrollRect.Get();
    if (!m_isCheckDisptach) {
        // The deciding event moves nothing.
        if (!parent) {
            // With no parent the view keeps the drag, scrolling from the next event on.
            m_isCheckDisptach = true;
            m_isDispatchParent = false;
            return;
        }
        const float dx = Mathf::Abs(e.position.x - m_beginPos.x), dy = Mathf::Abs(e.position.y - m_beginPos.y);
        if (dx > threshold || dy > threshold) {
            m_isCheckDisptach = true;
            // For a horizontal parent only dx counts, even if it also scrolls vertically. With
            // threshold 20, dx 5 and dy 25 settle the drag for this view, while dx 25 and dy 25
            // give it to the parent.
            m_isDispatchParent = (parent->horizontal() && dx > threshold) || (!parent->horizontal() && parent->vertical() && dy > threshold);
        }
        return;
    }
    if (m_isDispatchParent && parent)
        parent->OnDrag(e);
    else
        ScrollRect::OnDrag(e);
}

void ChildScrollRect2::OnEndDrag(DragEvent& e) {
    if (m_isDispatchParent)
        if (auto* parent = parentScrollRect.Get()) parent->OnEndDrag(e);
    // Runs even when the parent had the drag, because OnBeginDrag also began one on this view.
    ScrollRect::OnEndDrag(e);
    m_InDrag = false;
}

void ChildScrollRect2::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Widgets::ReadScrollRectFields(*this, data, resolver);
    resolver.Read(data, "parentScrollRect", parentScrollRect);
    Read(data, "threshold", threshold);
}

// ---- ScrollDrag

int ScrollDrag::SnapPage(float oldPosX, float pageWidth, float contentWidth, bool toLeft) {
    // The negated test also catches a NaN width; the other two keep NaN and infinity out of the
    // page arithmetic.
    if (!(pageWidth > 0) || !std::isfinite(oldPosX) || !std::isfinite(contentWidth)) return 0;
    // Counted in double and bounded, so no page number leaves the int range.
    const double pages = std::clamp(std::nearbyint(static_cast<double>(contentWidth) / pageWidth), 1.0, 1e9);
    const double at = -static_cast<double>(oldPosX) / pageWidth;
    // With width 100, content 300 and oldPosX -130, at is 1.3: a left swipe goes to page 2, a
    // right one to page 1. From exactly page 1 they give 2 and 0, so a swipe turns the page even
    // from a whole position; the clamp then holds it at the ends.
    const double page = toLeft ? std::floor(at) + 1 : std::ceil(at) - 1;
    return static_cast<int>(std::clamp(page, 0.0, pages - 1));
}

float ScrollDrag::PageWidth() const {
    auto* pager = horizontal_Scrollrect.Get();
    return pager && pager->viewRect() ? pager->viewRect()->rect().width() : 0.0f;
}

// Works from the release position, so the target stays put while Update moves the content. Taken
// from the live x, a left swipe arriving at page 2 would ask for page 3. Without a usable pager
// the target is m_OldPosX itself, meaning no movement.
float ScrollDrag::SnapTargetX() const {
    auto* pager = horizontal_Scrollrect.Get();
    const float w = PageWidth();
    if (!pager || !pager->content() || !(w > 0)) return m_OldPosX;
    return -w * static_cast<float>(SnapPage(m_OldPosX, w, pager->content()->rect().width(), isDragToLeft));
}

void ScrollDrag::OnBeginDrag(DragEvent& e) {
    m_InDrag = true;
    // A drag that starts during a glide finishes it at once, so it begins on a whole page. This
    // must come before the flags are reset, while isDragToLeft still holds the last swipe's
    // direction, which SnapTargetX needs.
    if (isRunUpdate && isHorizontalDrag) {
        if (auto* pager = horizontal_Scrollrect.Get()) {
            pager->set_velocity(Vector2::zero);
            if (auto* content = pager->content())
                content->set_anchoredPosition({SnapTargetX(), content->anchoredPosition().y});
        }
    }
    m_DragPos = e.position;
    isHorizontalDrag = false;
    isNeedCheckDrag = true;
    isRunUpdate = false;
}

void ScrollDrag::OnDrag(DragEvent& e) {
    if (!m_InDrag) return;
    if (isNeedCheckDrag) {
        const Vector2 d = e.position - m_DragPos;
        // Up to 10 units the direction stays open. Past that it is fixed for the rest of the drag,
        // and an exact diagonal counts as vertical.
        if (d.magnitude() <= 10) return;
        isNeedCheckDrag = false;
        isHorizontalDrag = Mathf::Abs(d.x) > Mathf::Abs(d.y);
        isDragToLeft = d.x < 0;
    }
    if (!isHorizontalDrag) return;
    auto* pager = horizontal_Scrollrect.Get();
    if (!pager) return;
    // On the first horizontal event the list's drag is ended and the pager is taken through its
    // start calls, once per drag, so that it has a begin before its first OnDrag.
    if (!isGragedTarget) {
        isGragedTarget = true;
        if (auto* list = vertical_Scrollrect.Get()) list->OnEndDrag(e);
        pager->OnInitializePotentialDrag(e);
        pager->OnBeginDrag(e);
    }
    pager->OnDrag(e);
}

void ScrollDrag::OnEndDrag(DragEvent& e) {
    if (isGragedTarget) {
        if (auto* pager = horizontal_Scrollrect.Get()) {
            pager->OnEndDrag(e);
            if (isHorizontalDrag) {
                isRunUpdate = true;
                // A positive TimeOffset gives the glide a head start: 0.03 with m_Smoothing 0.15
                // starts it a fifth of the way along.
                m_EndDragTime = engine::Time::time() - TimeOffset;
                m_OldPosX = pager->content() ? pager->content()->anchoredPosition().x : 0.0f;
            }
        }
    }
    isGragedTarget = false;
    m_InDrag = false;
}

void ScrollDrag::Update() {
    if (!isRunUpdate) return;
    auto* pager = horizontal_Scrollrect.Get();
    auto* content = pager ? pager->content() : nullptr;
    if (!isHorizontalDrag || !content || !(PageWidth() > 0)) {
        isRunUpdate = false;
        return;
    }
    const float target = SnapTargetX();
    const float u = Mathf::Clamp01((engine::Time::time() - m_EndDragTime) / m_Smoothing);
    // Moves in a straight line over m_Smoothing seconds: from -130 to -200, half the time gives
    // -165. With less than 5 units left, the content jumps to the target and the glide ends.
    float x = m_OldPosX + (target - m_OldPosX) * u;
    if (Mathf::Abs(target - x) < 5) {
        x = target;
        pager->set_velocity(Vector2::zero);
        isRunUpdate = false;
    }
    content->set_anchoredPosition({x, content->anchoredPosition().y});
}

void ScrollDrag::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "vertical_Scrollrect", vertical_Scrollrect);
    resolver.Read(data, "horizontal_Scrollrect", horizontal_Scrollrect);
    Read(data, "TimeOffset", TimeOffset);
    Read(data, "m_Smoothing", m_Smoothing);
}

// ---- ScrollRectWithAngle

bool ScrollRectWithAngle::AcceptsAngle(const Vector2& delta) const {
    if (horizontal() && vertical()) return true;
    // The angle to the right runs from 0 to 180, so leftward drags are folded back for a
    // horizontal view. With m_Angle 45, that view takes 30 and 150 but not 90, and a vertical one
    // takes angles above 45 up to 135.
    const float a = delta.sqrMagnitude() < 1e-10f ? 0.0f : Vector2::Angle(delta, Vector2::right);
    if (horizontal()) return a <= m_Angle || (a > 90 && 180 - a <= m_Angle);
    if (vertical()) return m_Angle < a && a <= m_Angle + 90;
    return true;
}

void ScrollRectWithAngle::OnBeginDrag(DragEvent& e) {
    m_InDrag = true;
    m_IsValid = false;
    // The begin is held back until OnDrag knows who owns the drag.
    m_BeginDragEventData = std::make_shared<DragEvent>(e);
    m_BeginDragPos = e.position;
}

void ScrollRectWithAngle::OnDrag(DragEvent& e) {
    if (!m_InDrag) return;
    const Vector2 delta = e.position - m_BeginDragPos;
    // Compared with the squared distance, so the default of 20 is reached at about 4.5 units.
    if (delta.sqrMagnitude() < m_Threshold) return;
    if (!m_IsValid) m_IsValid = AcceptsAngle(delta);
    engine::GameObject* second = m_SecondTarget.Get();
    // Moving the pointer out empties the member, so the begin goes out once per drag. This view
    // gets the saved event, the second target the current one. With no second target, this view
    // takes the drag at any angle.
    if (std::shared_ptr<DragEvent> held = std::move(m_BeginDragEventData)) {
        if (m_IsValid || !second)
            ScrollRect::OnBeginDrag(*held);
        else
            ExecuteEvents::ExecuteHierarchy<engine::ui::IBeginDragHandler>(second, e);
    }
    if (m_IsValid || !second)
        ScrollRect::OnDrag(e);
    else
        ExecuteEvents::ExecuteHierarchy<engine::ui::IDragHandler>(second, e);
}

void ScrollRectWithAngle::OnEndDrag(DragEvent& e) {
    engine::GameObject* second = m_SecondTarget.Get();
    if (m_IsValid || !second)
        ScrollRect::OnEndDrag(e);
    else
        ExecuteEvents::ExecuteHierarchy<engine::ui::IEndDragHandler>(second, e);
    m_IsValid = false;
    m_BeginDragEventData.reset();
    m_InDrag = false;
}

void ScrollRectWithAngle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Widgets::ReadScrollRectFields(*this, data, resolver);
    Read(data, "m_Angle", m_Angle);
    resolver.Read(data, "m_SecondTarget", m_SecondTarget);
    Read(data, "m_Threshold", m_Threshold);
}

// ---- FitDisableDrag

engine::ui::ScrollRect* FitDisableDrag::scrollRect() {
    // Looked up on the same object when no reference is set, and kept once found.
    if (!m_scrollRect) m_scrollRect = engine::ObjRef<engine::ui::ScrollRect>(GetComponent<engine::ui::ScrollRect>());
    return m_scrollRect.Get();
}

void FitDisableDrag::Update() {
    engine::ui::ScrollRect* view = scrollRect();
    if (!view || !view->content()) return;
    m_tvs = view->viewRect()->rect().size();
    m_tcs = view->content()->rect().size();
    // Goes on only when a size has changed, so the axis flags are not rewritten every frame.
    if ((m_tvs - m_viewportSize).sqrMagnitude() < 1e-10f && (m_tcs - m_contentSize).sqrMagnitude() < 1e-10f) return;
    m_viewportSize = m_tvs;
    m_contentSize = m_tcs;
    SetDirty();
}

void FitDisableDrag::SetDirty() {
    engine::ui::ScrollRect* view = scrollRect();
    if (!view) return;
    // A viewport of 300 by 500 with content of 300 by 800 scrolls vertically only; equal sizes
    // turn an axis off. The stored sizes are compared, so Update saves them before calling.
    view->set_horizontal(m_viewportSize.x < m_contentSize.x);
    view->set_vertical(m_viewportSize.y < m_contentSize.y);
}

void FitDisableDrag::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_scrollRect", m_scrollRect);
}

}  // namespace CV
