/*
 * Moves a marker onto one item of a wrapped list and keeps it within bounds taken from the view's
 * size. Subscribe ties it to the scroll rect and the data content: a scroll, like the per-frame
 * Update, repositions the marker, while a generated item only recomputes m_XYBounds. The
 * positioning step reads those bounds, so UpdateScrollRectSize has to run first, which Start sees
 * to.
 */
#include "ui/wrap/UIWrapItemFollow.h"

#include <climits>
#include <vector>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ListPool.h"
#include "ui/common/ScopeExit.h"
#include "ui/wrap/UIWrapDataContent.h"

namespace CV {

using engine::Vector2;
using engine::Vector3;

engine::ui::RectTransform* UIWrapItemFollow::ownRect() const { return rectTransform(); }

bool UIWrapItemFollow::IsValid() const { return m_ScrollRect && m_ViewRect && m_WrapDataContent && m_FollowIndex >= 0; }

void UIWrapItemFollow::set_wrapDataContent(UIWrapDataContent<>* value) {
    const bool was = m_Subscribed;
    // The handlers must come off before the reference changes, because Subscribe finds the old
    // content through m_WrapDataContent.
    if (was) Subscribe(false);
    m_WrapDataContent = engine::ObjRef<UIWrapDataContent<>>(value);
    if (was || isActiveAndEnabled()) Subscribe(true);
}

void UIWrapItemFollow::Awake() {
    if (!m_ScrollRect) m_ScrollRect = engine::ObjRef<engine::ui::ScrollRect>(GetComponentInParent<engine::ui::ScrollRect>(true));
}

void UIWrapItemFollow::OnEnable() { Subscribe(true); }
void UIWrapItemFollow::OnDisable() { Subscribe(false); }

void UIWrapItemFollow::Subscribe(bool on) {
    if (on == m_Subscribed) return;
    // An incomplete setup leaves m_Subscribed false, so a later call can try again. Past this test
    // both pointers used for adding are non-null.
    if (on && !IsValid()) return;
    auto changed = engine::Delegate<void(Vector2)>::Bind(this, &UIWrapItemFollow::OnValueChanged);
    auto generated = engine::Delegate<void(UIWrapItem<>*)>::Bind(this, &UIWrapItemFollow::OnItemGenerated);
    engine::ui::ScrollRect* scroll = m_ScrollRect.Get();
    UIWrapDataContent<>* content = m_WrapDataContent.Get();
    if (on) {
        scroll->onValueChanged().Add(changed);
        content->onItemGenerated().Add(generated);
    } else {
        // On removal either target may already be gone; the flag is cleared all the same.
        if (scroll) scroll->onValueChanged().Remove(changed);
        if (content) content->onItemGenerated().Remove(generated);
    }
    m_Subscribed = on;
}

void UIWrapItemFollow::UpdateScrollRectSize() {
    if (!IsValid()) return;
    engine::ui::RectTransform* view = m_ViewRect.Get();
    engine::ui::RectTransform* own = ownRect();
    const engine::Rect v = view->rect();
    const Vector2 d = view->sizeDelta();
    const engine::Rect p = own->rect();
    const Vector2 pivot = own->pivot();
    float x = 0, z = 0;
    if (m_ScrollRect->horizontal())
        x = pivot.x * p.width();
    else
        z = pivot.y * p.height();
    // A horizontal list with a view 300 wide, no size delta, and a marker 40 wide with pivot 0.5
    // gives x = 20 and y = 280, so the marker stays whole inside the view.
    m_XYBounds = engine::Vector4(x, v.width() - x - d.x, z, v.height() - z - d.y);
}

void UIWrapItemFollow::UpdateScrollRectChanged() {
    if (!IsValid()) return;
    UIWrapDataContent<>* content = m_WrapDataContent.Get();
    engine::ui::RectTransform* own = ownRect();
    const bool horizontal = m_ScrollRect->horizontal();
    const float x = m_XYBounds.x, y = m_XYBounds.y, z = m_XYBounds.z, w = m_XYBounds.w;
    std::vector<int>& shown = ListPool<int>::Get();
    ScopeExit release([&] { ListPool<int>::Release(shown); });
    content->GetVisibleIndexes(shown);
    // With nothing shown, first stays INT_MAX, so an existing follow index counts as lying before
    // the shown range.
    int first = INT_MAX, last = INT_MIN;
    for (int index : shown) {
        first = std::min(first, index);
        last = std::max(last, index);
    }
    const int follow = m_FollowIndex;
    // With 8 to 12 shown, index 5 parks the marker at the left or top bound and index 15 at the
    // right or bottom one.
    if (follow < first || follow > last) {
        if (content->Length() > follow && follow < first)
            own->set_anchoredPosition(horizontal ? Vector2(x, z) : Vector2(x, w));
        else
            own->set_anchoredPosition(horizontal ? Vector2(y, z) : Vector2(x, z));
        return;
    }
    engine::ui::RectTransform* item = content->GetItemRectTransform(follow);
    if (!item) return;
    Vector3 position = item->position();
    // With 4 to 10 shown and 8 followed, 2 < 4 puts the item in the later half.
    const bool laterHalf = last - follow < follow - first;
    if (laterHalf && !horizontal && position.y < z) position.y = z;
    if (!laterHalf && horizontal && position.x < x) position.x = x;
    own->set_position(position);
    // The position was set in world space; it is read back as an anchored position because the
    // bounds are in those units.
    Vector2 anchored = own->anchoredPosition();
    if (anchored.y > w)
        anchored.y = w;
    else if (anchored.y < z)
        anchored.y = z;
    if (anchored.x > y)
        anchored.x = y;
    else if (anchored.x < x)
        anchored.x = x;
    own->set_anchoredPosition(anchored);
}

void UIWrapItemFollow::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_ScrollRect", m_ScrollRect);
    resolver.Read(data, "m_ViewRect", m_ViewRect);
    resolver.Read(data, "m_WrapDataContent", m_WrapDataContent);
    engine::serialized::Read(data, "m_FollowIndex", m_FollowIndex);
}

}  // namespace CV
