/*
 * Pages a scroll view sideways, with pages counted from 1. m_initContentLocPos is the content's
 * resting position for m_currentPage, and the two must change together. InitPage records the
 * start; after that a jump, a requested move or a finished swipe shifts the resting position, and
 * Glide eases the content there where the change is animated. SetPage stores the page and reports
 * it, even when it is the same one.
 */
#include "widgets/scroll/PageSwiper.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "ui/wrap/UIWrapHorizontalOrVerticalLayoutGroup.h"
#include "widgets/scroll/ScrollRead.h"

namespace UIExtension {

using engine::Mathf;
using engine::Vector3;

// The wrapping layout is tried first, then the plain horizontal one; with neither, or without
// content, the spacing is 0.
float PageSwiper::ReadPageSpacing() const {
    engine::ui::RectTransform* c = content();
    if (!c) return 0;
    if (auto* wrap = c->gameObject()->GetComponent<CV::UIWrapHorizontalOrVerticalLayoutGroup>()) return wrap->spacing();
    if (auto* group = c->gameObject()->GetComponent<engine::ui::HorizontalLayoutGroup>()) return group->spacing();
    return 0;
}

int PageSwiper::ClampPage(int page) const {
    if (page <= 0) return 1;
    return page > totalPages ? totalPages : page;
}

void PageSwiper::SetPage(int page) {
    m_currentPage = page;
    m_onPageChg.Invoke(page);
}

void PageSwiper::InitPage(int pageCount, int targetPage) {
    totalPages = pageCount;
    m_pageSpacing = ReadPageSpacing();
    // Takes the content's present position as that of m_currentPage, so the content should be at
    // rest on that page when this is called.
    if (engine::ui::RectTransform* c = content()) m_initContentLocPos = c->localPosition();
    GoToTargetPage(targetPage);
}

void PageSwiper::GoToTargetPage(int page) {
    page = ClampPage(page);
    // From page 1 to 3 with a step of 400, x falls by 800. m_currentPage must still hold the old
    // page here, so SetPage comes last.
    m_initContentLocPos.x -= PageStep() * static_cast<float>(page - m_currentPage);
    if (engine::ui::RectTransform* c = content()) c->set_localPosition(m_initContentLocPos);
    SetPage(page);
}

// A request made during a glide is dropped. The new page is reported at once, not when the glide
// arrives.
void PageSwiper::MoveToTargetPage(int page) {
    if (m_isMoving) return;
    page = ClampPage(page);
    m_initContentLocPos.x -= PageStep() * static_cast<float>(page - m_currentPage);
    if (engine::ui::RectTransform* c = content()) StartGlide(c->localPosition(), m_initContentLocPos);
    SetPage(page);
}

void PageSwiper::OnBeginDrag(engine::ui::PointerEventData& e) {
    m_isDragging = true;
    m_beginDragPos = Vector3(e.position.x, e.position.y, 0);
}

void PageSwiper::OnDrag(engine::ui::PointerEventData& e) {
    if (!m_isDragging) return;
    // Measured from the resting position, not the last event, so the moves do not add up.
    if (engine::ui::RectTransform* c = content())
        c->set_localPosition(m_initContentLocPos + Vector3(e.position.x - m_beginDragPos.x, 0, 0));
}

void PageSwiper::OnEndDrag(engine::ui::PointerEventData& e) {
    m_isDragging = false;
    engine::ui::RectTransform* c = content();
    if (!c) return;
    // A page width of 0 or less turns no page: the swipe springs back.
    const float f = pageWidth > 0 ? (e.pressPosition.x - e.position.x) / pageWidth : 0.0f;
    // f is the swipe as a share of the page width, positive to the left: pressed at 300 and
    // released at 100 with width 400 gives 0.5, which turns to the next page if percentThreshold
    // is no higher.
    if (Mathf::Abs(f) >= percentThreshold) {
        if (f > 0 && m_currentPage < totalPages) {
            SetPage(m_currentPage + 1);
            m_initContentLocPos.x -= PageStep();
        } else if (f < 0 && m_currentPage > 1) {
            SetPage(m_currentPage - 1);
            m_initContentLocPos.x += PageStep();
        }
    }
    // Runs whether or not a page was turned, so a short swipe, or one past the first or last page,
    // returns to rest.
    StartGlide(c->localPosition(), m_initContentLocPos);
}

void PageSwiper::StartGlide(Vector3 start, Vector3 end) { StartCoroutine(Glide(start, end)); }

engine::Routine PageSwiper::Glide(Vector3 start, Vector3 end) {
    m_isMoving = true;
    float t = 0;
    while (true) {
        // Fetched again each frame, because the content may be gone after the wait.
        engine::ui::RectTransform* c = content();
        if (!c) break;
        // An easing of 0 or less ends the glide at once, at its end.
        if (!(easing > 0)) {
            c->set_localPosition(end);
            break;
        }
        t += engine::Time::deltaTime() / easing;
        const float k = Mathf::Clamp01(t);
        // Smoothstep, slow at both ends: 0.25 gives about 0.16 and 0.5 gives 0.5.
        const float eased = 3 * k * k - 2 * k * k * k;
        c->set_localPosition(start + (end - start) * eased);
        co_await engine::NextFrame{};
        // Checked after a placement with k at 1, so the content has been put at its end before the
        // loop stops.
        if (t > 1) break;
    }
    m_isMoving = false;
}

void PageSwiper::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    CV::Widgets::ReadScrollRectFields(*this, data, resolver);
    Read(data, "percentThreshold", percentThreshold);
    Read(data, "easing", easing);
    Read(data, "pageWidth", pageWidth);
    Read(data, "totalPages", totalPages);
    m_onPageChg.Read(data, "m_onPageChg", resolver);
}

}  // namespace UIExtension
