/*
 * Implements two ways of bringing an item into place. The snapping component measures its list
 * lazily in init, then moves through its states in Update: after a release it waits for the fling
 * to slow, picks the item nearest the centre and glides there, while a click names the target
 * directly. A separate pass enlarges the items near the centre and reports when another one
 * becomes nearest. The navigation component instead works out a normalized position and leaves the
 * movement to a tween.
 */
#include "widgets/scroll/ScrollViewExtra.h"

#include <algorithm>

#include "engine/anim/Tweens.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "luaui/events/LuaEventHandlers.h"
#include "luaui/wrap/LuaWrapItems.h"
#include "ui/wrap/UIWrapHorizontalLayoutGroup.h"

namespace ScrollViewExtra {

using engine::Mathf;
using engine::Vector2;
using engine::ui::RectTransform;

// Without a scroll view on this object both references stay empty, and init reports it. The
// content is taken once, so giving the view another content later is not noticed.
void ScrollViewExtra::Awake() {
    m_scrollRect = engine::ObjRef<engine::ui::ScrollRect>(GetComponent<engine::ui::ScrollRect>());
    if (auto* view = m_scrollRect.Get()) m_contentRect = engine::ObjRef<RectTransform>(view->content());
}

// Runs at every drag start and click, because the list may not have its items yet when the
// component wakes. A failed attempt leaves isInit alone, so the next call tries again.
void ScrollViewExtra::init() {
    RectTransform* content = m_contentRect.Get();
    engine::ui::ScrollRect* view = m_scrollRect.Get();
    auto* layout = content ? content->gameObject()->GetComponent<CV::UIWrapHorizontalLayoutGroup>() : nullptr;
    // Without its list layout or its items the view cannot snap; said once.
    if (!view || !layout || content->childCount() == 0) {
        if (!m_ReportedUnprepared)
            engine::Debug::LogError(gameObject()->name() +
                                    ": ScrollViewExtra needs a scroll view whose content carries a horizontal recycled list with items");
        m_ReportedUnprepared = true;
        return;
    }
    // The list is gathered anew when the child count differs, which includes the first call and
    // the one after ResetData. The first item's width stands for all of them.
    if (content->childCount() != static_cast<int>(items.size())) {
        items.clear();
        for (int i = 0; i < content->childCount(); ++i) items.emplace_back(dynamic_cast<RectTransform*>(content->GetChild(i)));
        if (RectTransform* first = items.front().Get()) m_itemWidth = first->rect().width();
    }
    // The measures below are taken once; later calls only refresh the items.
    if (isInit) return;
    m_viewPortWidth = view->viewRect()->rect().width();
    // How far the content can move left: a content of 2000 in a viewport of 800 gives 1200, so
    // positions run from -1200 to 0.
    m_maxTargetPosX = content->rect().width() - m_viewPortWidth;
    m_paddingLeft = layout->padding().left;
    m_space = layout->spacing();
    isInit = true;
}

// Ends a snap at any stage without raising m_moveEnd.
void ScrollViewExtra::breakSnap() {
    m_state = State::None;
    if (auto* view = m_scrollRect.Get()) view->StopMovement();
}

void ScrollViewExtra::onClickItem(int index, bool isNeedMove) {
    breakSnap();
    init();
    if (!isNeedMove || !isInit) return;
    const float i = static_cast<float>(index - 1);
    // The position that centres the item. With viewport 800, item width 200, spacing 10, left
    // padding 20 and index 4, it is 400 - (100 + 30 + 20 + 600) = -350. Index 1 gives 280, which
    // the clamp turns into 0, so the first item stays at the left end.
    const float x = m_viewPortWidth / 2 - (m_itemWidth / 2 + m_space * i + static_cast<float>(m_paddingLeft) + m_itemWidth * i);
    m_targetPos = Vector2(std::clamp(x, -m_maxTargetPosX, 0.0f), m_contentRect->anchoredPosition().y);
    m_targetIndex = index;
    // The target is known, so the wait for the fling is skipped; this works with isSnap off too.
    m_state = State::Reverse;
}

void ScrollViewExtra::startSnap() {
    // Before a successful init, or with isSnap off, the state stays as it is and the scroll view
    // coasts by itself.
    if (isInit && isSnap) m_state = State::Inertia;
}

void ScrollViewExtra::OnBeginDrag(engine::ui::PointerEventData&) {
    breakSnap();
    init();
}

// Items go back to scale 1 because ScalePass may have enlarged them. Emptying the list makes the
// next init collect the children again.
void ScrollViewExtra::ResetData() {
    breakSnap();
    for (auto& item : items)
        if (RectTransform* t = item.Get()) t->set_localScale(engine::Vector3::one);
    items.clear();
}

void ScrollViewExtra::Update() {
    if (!isInit) return;
    RectTransform* content = m_contentRect.Get();
    engine::ui::ScrollRect* view = m_scrollRect.Get();
    if (!content || !view) return;
    // The glide moves the content before ScalePass runs, so the scales match the position of this
    // frame.
    if (m_state == State::Reverse)
        GlideStep();
    else if (m_state == State::Inertia && Mathf::Abs(view->velocity().x) < snapReverseSpeed)
        ChooseTarget();
    if (isScale && content->hasChanged) ScalePass();
}

void ScrollViewExtra::ChooseTarget() {
    m_state = State::Reverse;
    // The view's own inertia has to stop, or it would go on moving the content against the glide.
    m_scrollRect->StopMovement();
    RectTransform* content = m_contentRect.Get();
    m_centerX = m_viewPortWidth / 2;
    const float o = content->anchoredPosition().x;
    m_nearestItem = -1;
    m_nearestDistance = 0;
    float nearestX = 0;
    int nearestIndex = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        RectTransform* item = items[k].Get();
        // Only Lua list items can say which row they show.
        auto* row = item ? item->gameObject()->GetComponent<CV::Lua::LuaTableWrapItem>() : nullptr;
        if (!row) continue;
        // The item's x in the viewport: local x 720 with the content at -350 gives 370.
        const float x = item->localPosition().x + o;
        const float d = Mathf::Abs(x - m_centerX);
        if (m_nearestItem < 0 || d < m_nearestDistance) {
            m_nearestItem = static_cast<int>(k);
            m_nearestDistance = d;
            nearestX = x;
            // The row comes from the item and not from k, since a recycled child can show any row.
            nearestIndex = row->Index();
        }
    }
    if (m_nearestItem < 0) {
        // No item could name its row, so the snap ends here and no end event is raised.
        m_state = State::None;
        return;
    }
    // Shifts the content by the item's distance from the centre. With the centre at 400, an item
    // at 370 and the content at -350, the target is -350 + 30 = -320.
    const float target = nearestX < m_centerX ? o + m_nearestDistance : o - m_nearestDistance;
    m_targetPos = Vector2(std::clamp(target, -m_maxTargetPosX, 0.0f), content->anchoredPosition().y);
    // Made 1-based, to match the index that onClickItem takes.
    m_targetIndex = nearestIndex + 1;
}

void ScrollViewExtra::GlideStep() {
    RectTransform* content = m_contentRect.Get();
    const Vector2 position = content->anchoredPosition();
    if (Mathf::Abs(position.x - m_targetPos.x) < 1) {
        // The state is cleared before the event is raised, so a listener that calls onClickItem
        // starts a new glide that nothing here overwrites.
        m_state = State::None;
        m_scrollRect->StopMovement();
        content->set_anchoredPosition(m_targetPos);
        CV::UILuaEvents::Raise(m_moveEnd, static_cast<std::int32_t>(m_targetIndex));
        return;
    }
    // Covers a share of the remaining way each frame: speed 20 at 0.016 s is 0.32, so 100 units
    // away moves 32. The clamp keeps a long frame from overshooting.
    content->set_anchoredPosition(position + (m_targetPos - position) * Mathf::Clamp01(smoothSpeed * engine::Time::deltaTime()));
}

void ScrollViewExtra::ScalePass() {
    RectTransform* content = m_contentRect.Get();
    // The absolute value of s is the viewport's centre in content coordinates: position -350 and
    // viewport 800 give 750.
    const float s = content->anchoredPosition().x - m_viewPortWidth / 2;
    const float area = static_cast<float>(scaleArea);
    int nearest = -1;
    float nearestDistance = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        RectTransform* item = items[k].Get();
        if (!item) continue;
        const float d = Mathf::Abs(item->localPosition().x - Mathf::Abs(s));
        // Falls evenly from 1 + maxScale at the centre to 1 at the edge of the area: with area 250
        // and maxScale 0.2, a distance of 125 gives 1.1. An area of 0 leads to 1 without dividing.
        const float scale = d < area ? (1 - d / area) * maxScale + 1 : 1.0f;
        item->set_localScale({scale, scale, scale});
        if (nearest < 0 || d < nearestDistance) {
            nearest = static_cast<int>(k);
            nearestDistance = d;
        }
    }
    // Raised on a change only. The index is the child's place in items and not its row, and it
    // starts at 0, so a first child that is nearest from the start raises nothing.
    if (nearest >= 0 && nearest != curSelectIndex) {
        curSelectIndex = nearest;
        CV::UILuaEvents::Raise(m_moveToCenter);
    }
}

void ScrollViewExtra::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    engine::content::ReadEnabled(*this, data);
    Read(data, "isScale", isScale);
    Read(data, "isSnap", isSnap);
    Read(data, "scaleArea", scaleArea);
    Read(data, "maxScale", maxScale);
    Read(data, "smoothSpeed", smoothSpeed);
    CV::UILuaEvents::ReadEventField(data, "m_moveEnd", resolver, m_moveEnd);
    CV::UILuaEvents::ReadEventField(data, "m_moveToCenter", resolver, m_moveToCenter);
}

}  // namespace ScrollViewExtra

// ---- ScrollViewNevigation

void ScrollViewNevigation::Init() {
    // References that are already set are kept. Empty ones are looked up here, and the viewport
    // and content then depend on the child names below.
    if (!scrollRect) scrollRect = engine::ObjRef<engine::ui::ScrollRect>(GetComponent<engine::ui::ScrollRect>());
    if (!viewport) viewport = engine::ObjRef<engine::ui::RectTransform>(dynamic_cast<engine::ui::RectTransform*>(transform()->Find("Viewport")));
    if (!content)
        content = engine::ObjRef<engine::ui::RectTransform>(dynamic_cast<engine::ui::RectTransform*>(transform()->Find("Viewport/Content")));
}

void ScrollViewNevigation::Nevigate(engine::ui::RectTransform* item) {
    engine::ui::ScrollRect* view = scrollRect.Get();
    engine::ui::RectTransform* port = viewport.Get();
    engine::ui::RectTransform* inner = content.Get();
    if (!item || !view || !port || !inner) return;
    // Both points are taken in the scroll view's space, so their difference can be set against the
    // sizes below.
    const engine::Vector3 pItem = view->transform()->InverseTransformPoint(item->position());
    const engine::Vector3 pView = view->transform()->InverseTransformPoint(port->position());
    const engine::Vector2 current = view->normalizedPosition();
    engine::Vector2 target = current;
    // The length that does not fit is what a normalized position from 0 to 1 spans. With content
    // 2000 and viewport 800 it is 1200; an item 300 to the right of the viewport's origin moves
    // the x value from 0.25 to 0.25 + 300 / 1200 = 0.5.
    const float hiddenW = inner->rect().width() - port->rect().width();
    const float hiddenH = inner->rect().height() - port->rect().height();
    // An axis along which content and viewport are the same size keeps its value.
    if (hiddenW != 0) target.x = engine::Mathf::Clamp01(current.x - (pView.x - pItem.x) / hiddenW);
    if (hiddenH != 0) target.y = engine::Mathf::Clamp01(current.y - (pView.y - pItem.y) / hiddenH);
    // A tween still running from an earlier call would write the same position as the new one.
    if (m_Tween) m_Tween->Kill();
    // The callbacks hold a reference they can test, since the view may be gone before the tween
    // ends.
    engine::ObjRef<engine::ui::ScrollRect> ref(view);
    m_Tween = engine::anim::Tweens::To<engine::Vector3>(
        [ref] {
            engine::ui::ScrollRect* v = ref.Get();
            return v ? engine::Vector3(v->normalizedPosition().x, v->normalizedPosition().y, 0) : engine::Vector3::zero;
        },
        [ref](const engine::Vector3& p) {
            if (engine::ui::ScrollRect* v = ref.Get()) v->set_normalizedPosition({p.x, p.y});
        },
        engine::Vector3(target.x, target.y, 0), tweenDuration);
    m_Tween->SetTarget(view);
}

void ScrollViewNevigation::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "scrollRect", scrollRect);
    resolver.Read(data, "viewport", viewport);
    resolver.Read(data, "content", content);
    engine::serialized::Read(data, "tweenDuration", tweenDuration);
}
