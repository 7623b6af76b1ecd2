/*
 * Adds paging to ScrollRect by overriding its three drag handlers and keeping a page number, a
 * page spacing and the state of the drag and the glide. Pages lie one PageStep apart, and a glide
 * is a routine that runs between two content positions. Code that wants to follow the page
 * subscribes to the int event the component owns.
 */
#pragma once
// A scroll view of fixed-width pages side by side: a swipe past a fraction of the page width
// turns one page, a shorter one springs back; the current page (1-based) is reported.
#include <nlohmann/json.hpp>

#include "engine/core/PersistentEvent.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Math.h"
#include "engine/ui/ScrollRect.h"

namespace engine::content {
class TemplateResolver;
}

namespace UIExtension {

class PageChgEvent : public engine::PersistentEvent<int> {};

class PageSwiper : public engine::ui::ScrollRect {
public:
    static constexpr const char* kTypeName = "UIExtension.PageSwiper";
    const char* GetTypeName() const override { return kTypeName; }

    PageSwiper() { m_MovementType = MovementType::Clamped; }

    // Hands out the component's own event by reference, so listeners attach to the event that the
    // pager holds.
    PageChgEvent& OnPageChg() { return m_onPageChg; }
    int currentPage() const { return m_currentPage; }
    bool isMoving() const { return m_isMoving; }
    float pageSpacing() const { return m_pageSpacing; }

    void InitPage(int pageCount, int targetPage);
    void MoveToTargetPage(int page);
    void GoToTargetPage(int page);

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    float percentThreshold = 0.2f;
    float easing = 0.5f;
    // Width of one page without the gap to its neighbour; PageStep adds the gap.
    float pageWidth = 750;
    int totalPages = 1;

private:
    // Distance from one page to the next: the default width of 750 with a spacing of 10 gives 760.
    float PageStep() const { return pageWidth + m_pageSpacing; }
    int ClampPage(int page) const;
    void SetPage(int page);
    void StartGlide(engine::Vector3 start, engine::Vector3 end);
    engine::Routine Glide(engine::Vector3 start, engine::Vector3 end);
    float ReadPageSpacing() const;

    bool m_isDragging = false;
    engine::Vector3 m_beginDragPos;
    engine::Vector3 m_initContentLocPos;
    // Counts from 1, so the initial value stands for the first page.
    int m_currentPage = 1;
    float m_pageSpacing = 0;
    bool m_isMoving = false;
    PageChgEvent m_onPageChg;
};

}  // namespace UIExtension
