/*
 * Lays out a scrolling grid by keeping cells only for the indexes near the viewport. Scrolling,
 * SetDirty and new data all lead to InitLayout, which hides cells that left the visible scope and
 * shows those that entered it, reusing pooled cells before copying the template. Positions are
 * computed from the grid's settings, the content's offset and size, and m_FollowIndex, the cell
 * whose row the detail panel opens below. The follow index and the content's size must therefore
 * be current before a layout runs.
 */
#include "ui/mixloop/MixLoopDataContent.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceCast.h"
#include "framework/utility/ListPool.h"
#include "luabind/events/LuaEventStoredForm.h"
#include "ui/common/ScopeExit.h"

namespace CV {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

void MixLoopDataContent::Awake() {
    // Only the cells' copies show themselves.
    if (MixLoopItem* item = m_UIWrapItem.Get(); item && item->gameObject() != gameObject()) item->gameObject()->SetActive(false);
    // From here on set_scrollRect subscribes at once; a rect set earlier is picked up by the call
    // below.
    m_Awake = true;
    Subscribe(true);
}

void MixLoopDataContent::OnDestroy() {
    Subscribe(false);
    m_ItemPools.clear();
    m_VisibleItems.clear();
}

void MixLoopDataContent::set_scrollRect(engine::ui::ScrollRect* value) {
    m_ScrollRect = engine::ObjRef<engine::ui::ScrollRect>(value);
    // Before waking the subscription waits for Awake.
    if (m_Awake) Subscribe(true);
}

// Moves the scroll handler to the current scroll rect, or just drops it when on is false. The old
// handler goes first in either case, so repeated calls do not add it twice.
void MixLoopDataContent::Subscribe(bool on) {
    auto handler = engine::Delegate<void(Vector2)>::Bind(this, &MixLoopDataContent::OnScroll);
    // m_ScrollRect may already name the new rect here, so the old one is found through
    // m_Subscribed.
    if (engine::ui::ScrollRect* old = m_Subscribed.Get()) old->onValueChanged().Remove(handler);
    m_Subscribed.Reset();
    if (!on) return;
    if (engine::ui::ScrollRect* scroll = m_ScrollRect.Get()) {
        scroll->onValueChanged().Add(handler);
        m_Subscribed = m_ScrollRect;
    }
}

// Found on first use and kept. Without a grid this is null, and GetMetrics then answers zero sizes
// and one column.
engine::ui::GridLayoutGroup* MixLoopDataContent::LayoutGroup() {
    if (!m_LayoutGroup) m_LayoutGroup = engine::ObjRef<engine::ui::GridLayoutGroup>(GetComponent<engine::ui::GridLayoutGroup>());
    return m_LayoutGroup.Get();
}

RectTransform* MixLoopDataContent::SpecialItemRt() {
    if (!m_SpecialItemRt) {
        if (engine::GameObject* special = m_SpecialItem.Get())
            m_SpecialItemRt = engine::ObjRef<RectTransform>(engine::ui::InterfaceCast<RectTransform>(special->transform()));
    }
    return m_SpecialItemRt.Get();
}

float MixLoopDataContent::SpecialItemHeight() {
    RectTransform* special = SpecialItemRt();
    return special ? special->rect().height() : 0.0f;
}

bool MixLoopDataContent::isShowingSpecialItem() const {
    engine::GameObject* special = m_SpecialItem.Get();
    return special && special->activeSelf();
}

MixLoopDataContent::Metrics MixLoopDataContent::GetMetrics() {
    Metrics m;
    if (engine::ui::GridLayoutGroup* grid = LayoutGroup()) {
        m.cw = grid->cellSize().x;
        m.ch = grid->cellSize().y;
        m.sx = grid->spacing().x;
        m.sy = grid->spacing().y;
        m.pl = static_cast<float>(grid->padding().left);
        m.pt = static_cast<float>(grid->padding().top);
        m.pb = static_cast<float>(grid->padding().bottom);
        // Callers divide by n, so a constraint count of 0 is raised to one column.
        m.n = std::max(1, grid->constraintCount());
    }
    return m;
}

float MixLoopDataContent::ContentAnchorY() const { return rectTransform()->anchoredPosition().y; }

float MixLoopDataContent::ViewportHeight() const {
    RectTransform* viewport = m_Viewport.Get();
    return viewport ? viewport->rect().height() : 0.0f;
}

// Gives a cell's centre from the content's top left corner, y growing negative downwards. With 100
// by 50 cells, spacing 10, no padding and 3 columns, index 7 is row 2, column 1: x is 50 + 110 =
// 160 and y is -(25 + 120) = -145.
Vector2 MixLoopDataContent::GetItemDataPosByCurrAnchor(int index) {
    const Metrics m = GetMetrics();
    const int row = index / m.n;
    const int column = index - m.n * row;
    float y = -(m.ch * 0.5f + m.pt + (m.ch + m.sy) * static_cast<float>(row));
    // The followed cell's own row stays put. With index 4 followed in 3 columns, row 1 keeps its
    // place and row 2 drops by the panel's height and one spacing.
    if (m_FollowIndex >= 0 && row >= m_FollowIndex / m.n + 1) y -= SpecialItemHeight() + m.sy;
    const float x = m.cw * 0.5f + m.pl + (m.cw + m.sx) * static_cast<float>(column);
    return {x, y};
}

// Shifts the same point to the content's centre: in a 320 by 400 content, (160, -145) becomes (0,
// 55). A change of the content's size therefore makes earlier results stale.
Vector2 MixLoopDataContent::GetItemDataPos(int index) {
    const Vector2 p = GetItemDataPosByCurrAnchor(index);
    const engine::Rect r = rectTransform()->rect();
    return {p.x - r.width() * 0.5f, p.y + r.height() * 0.5f};
}

std::pair<float, float> MixLoopDataContent::GetItemPosBoundary(int index) {
    const float ch = GetMetrics().ch;
    const float y = GetItemDataPosByCurrAnchor(index).y;
    return {y + ch * 0.5f, y - ch * 0.5f};
}

// Returns (top, bottom) of the viewport in top-relative y. The loose form adds a cell and a
// spacing at both ends, so cells appear before they scroll in: offset 200, viewport 300 and margin
// 60 give (-140, -560). The strict form has no margin and raises the bottom edge by the bottom
// padding.
std::pair<float, float> MixLoopDataContent::GetVisibleScopeRelatoTop(bool isStrict) {
    const Metrics m = GetMetrics();
    const float margin = isStrict ? 0.0f : m.ch + m.sy;
    const float base = isStrict ? m.pb : 0.0f;
    const float a = ContentAnchorY();
    return {margin - a, base - a - ViewportHeight() - margin};
}

std::pair<float, float> MixLoopDataContent::GetVisibleScope() {
    auto [top, bottom] = GetVisibleScopeRelatoTop(false);
    const float half = rectTransform()->rect().height() * 0.5f;
    return {top + half, bottom + half};
}

// Touching edges count as visible, and so does a cell that is only partly in scope.
bool MixLoopDataContent::CheckIsItemDataVisible(int index) {
    const auto [top, bottom] = GetItemPosBoundary(index);
    const auto [scopeTop, scopeBottom] = GetVisibleScopeRelatoTop(false);
    return bottom <= scopeTop && top >= scopeBottom;
}

float MixLoopDataContent::RowTop(const Metrics& m, int row) {
    float top = m.pt + (m.ch + m.sy) * static_cast<float>(row);
    if (m_FollowIndex >= 0 && row > m_FollowIndex / m.n) top += SpecialItemHeight() + m.sy;
    return top;
}

// Estimates the first row from the scope's top, then corrects it by the rows' real edges. With the
// top at -140, a pitch of 60 and no padding, the row is floor(140 / 60) = 2, which is index 6 in 3
// columns. The result is capped at Length(), where InitLayout's loop ends at once.
int MixLoopDataContent::GetFirstVisibleIndex() {
    const Metrics m = GetMetrics();
    const float t = GetVisibleScopeRelatoTop(false).first;
    const float d = t < 0 ? -t : 0.0f;
    const float pitch = m.ch + m.sy;
    if (!(pitch > 0)) return 0;
    int row = std::max(0, Mathf::FloorToInt((d - m.pt) / pitch));
    // Rows below the open panel lie lower by its height and a spacing.
    const int followRow = m_FollowIndex >= 0 ? m_FollowIndex / m.n : -1;
    // The estimate above ignored the panel, so it is redone with the panel taken off. The lower
    // bound keeps a scope that starts inside the panel on the row just below it.
    if (followRow >= 0 && row > followRow)
        row = std::max(followRow + 1, Mathf::FloorToInt((d - m.pt - SpecialItemHeight() - m.sy) / pitch));
    // The scan stops at the first cell out of scope, so it must start on a row in scope:
    // step over a row that ends above the scope (the scope's top in a spacing gap).
    const int rows = (Length() + m.n - 1) / m.n;
    // With d = 115, rows of 50 and a pitch of 60, the estimate is row 1, which ends at 110, so the
    // scan moves on to row 2.
    for (int guard = 0; guard < 4 && row + 1 < rows && RowTop(m, row) + m.ch < d; ++guard) ++row;
    // The opposite correction: go back while the row above still reaches into the scope, or its
    // cells would be left out.
    for (int guard = 0; guard < 4 && row > 0 && RowTop(m, row - 1) + m.ch >= d; ++guard) --row;
    const long long index = static_cast<long long>(row) * m.n;
    return index > Length() ? Length() : static_cast<int>(index);
}

void MixLoopDataContent::set_data(std::shared_ptr<const DataArray> data) {
    m_Data = std::move(data);
    // Cleared before UpdateContentSize, so the new height counts the cells alone. The shown cells
    // must also be recycled before InitLayout, because ShowItem does not refill an index that is
    // already shown.
    m_FollowIndex = -1;
    if (engine::GameObject* special = m_SpecialItem.Get()) special->SetActive(false);
    RecycleAllVisibleItems();
    UpdateContentSize();
    InitLayout();
}

// Brings the shown cells in line with the current scope. Cells that stay in scope keep their
// content and move only when m_IsNeedRefreshPos is set.
void MixLoopDataContent::InitLayout() {
    // Lua hooks run during a pass and can call SetDirty; the nested call returns here, so two
    // passes do not interleave.
    if (!m_Data || m_InLayout) return;
    m_InLayout = true;
    ScopeExit done([this] { m_InLayout = false; });
    // HideItem erases from m_VisibleItems, which would break the loop below, so the indexes are
    // gathered first and hidden afterwards.
    std::vector<int>& gone = ListPool<int>::Get();
    ScopeExit release([&] { ListPool<int>::Release(gone); });
    const int length = Length();
    for (auto& [index, ref] : m_VisibleItems) {
        MixLoopItem* item = ref.Get();
        if (index >= length || !item || !CheckIsItemDataVisible(index))
            gone.push_back(index);
        else if (m_IsNeedRefreshPos)
            item->SetPos(GetItemDataPos(index));
    }
    m_IsNeedRefreshPos = false;
    // Hiding comes before showing, so the cells just released can serve the new indexes.
    for (int index : gone) HideItem(index);
    for (int i = GetFirstVisibleIndex(); i < length && CheckIsItemDataVisible(i); ++i) ShowItem(i);
}

MixLoopItem* MixLoopDataContent::GetVisibleItem(int index) const {
    auto it = m_VisibleItems.find(index);
    return it == m_VisibleItems.end() ? nullptr : it->second.Get();
}

void MixLoopDataContent::ShowItem(int index) {
    if (m_VisibleItems.count(index)) return;
    MixLoopItem* item = GetItem();
    if (!item) return;
    m_VisibleItems[index] = engine::ObjRef<MixLoopItem>(item);
    // The array stays alive while the cell reads it, even if the hook sets new data.
    std::shared_ptr<const DataArray> data = m_Data;
    item->SetData((*data)[static_cast<std::size_t>(index)], index);
    item->SetPos(GetItemDataPos(index));
    item->Show();
}

// The entry is erased before Hide calls the Lua hook, so the hook finds the index no longer
// visible. A destroyed cell is dropped instead of pooled.
void MixLoopDataContent::HideItem(int index) {
    auto it = m_VisibleItems.find(index);
    if (it == m_VisibleItems.end()) return;
    MixLoopItem* item = it->second.Get();
    m_VisibleItems.erase(it);
    if (!item) return;
    m_ItemPools.emplace_back(item);
    item->Hide();
}

// Takes the most recently pooled cell, discarding references whose cell has been destroyed, and
// makes a new one when none is left.
MixLoopItem* MixLoopDataContent::GetItem() {
    while (!m_ItemPools.empty()) {
        MixLoopItem* item = m_ItemPools.back().Get();
        m_ItemPools.pop_back();
        if (item) return item;
    }
    return GenerateItem();
}

// The generated event fires once for a new cell that has a binding, before SetData fills it;
// reused cells do not fire it again.
MixLoopItem* MixLoopDataContent::GenerateItem() {
    MixLoopItem* source = m_UIWrapItem.Get();
    if (!source) return nullptr;
    engine::GameObject* copy = engine::content::Instantiate(*source->gameObject(), transform(), false);
    if (!copy) return nullptr;
    copy->SetActive(true);
    MixLoopItem* item = copy->GetComponent<MixLoopItem>();
    if (!item) return nullptr;
    if (Lua::LuaBinding* binding = item->LuaBinding()) {
        // The local copy keeps the event alive if a handler replaces m_OnItemGenerated while it
        // runs.
        std::shared_ptr<ItemEvent> event = m_OnItemGenerated;
        if (event) event->Invoke(binding->Table());
    }
    return item;
}

void MixLoopDataContent::RecycleAllVisibleItems() {
    std::vector<int>& shown = ListPool<int>::Get();
    ScopeExit release([&] { ListPool<int>::Release(shown); });
    for (const auto& entry : m_VisibleItems) shown.push_back(entry.first);
    // No shown cell is left to move, and ShowItem positions the next ones itself.
    m_IsNeedRefreshPos = false;
    for (int index : shown) HideItem(index);
}

void MixLoopDataContent::UpdateContentSize() {
    const Metrics m = GetMetrics();
    // Rounds up: 7 cells in 3 columns make 3 rows, which at height 50 and spacing 10 take 170 plus
    // the padding.
    const int rows = (Length() + m.n - 1) / m.n;
    float height = m.ch * static_cast<float>(rows) + m.sy * static_cast<float>(rows - 1) + m.pt + m.pb;
    // The special item's own layout settles first, so its height is current.
    engine::ui::Canvas::ForceUpdateCanvases();
    if (m_FollowIndex >= 0) height += SpecialItemHeight() + m.sy;
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

void MixLoopDataContent::OnSpecialItemStageChanged(int followItemIndex) {
    // All negative indexes mean closed; folding them into -1 lets the next line recognise a
    // repeat.
    if (followItemIndex < 0) followItemIndex = -1;
    if (followItemIndex == m_FollowIndex) return;
    m_FollowIndex = followItemIndex;
    UpdateContentSize();
    // The content's height changes and rows below the panel shift, so cells that stay shown need
    // new positions too.
    m_IsNeedRefreshPos = true;
    if (engine::GameObject* special = m_SpecialItem.Get()) special->SetActive(followItemIndex >= 0);
    if (followItemIndex >= 0) SetSpecialItemPos(followItemIndex);
    InitLayout();
}

// Puts the panel one spacing below the followed cell. With the cell's centre at 55, cell height
// 50, spacing 10 and panel height 100, the panel's centre is 55 - 10 - 50 - 25 = -30.
void MixLoopDataContent::SetSpecialItemPos(int followItemIndex) {
    RectTransform* special = SpecialItemRt();
    if (!special) return;
    const Metrics m = GetMetrics();
    const float height = SpecialItemHeight();
    const Vector2 cell = GetItemDataPos(followItemIndex);
    const Vector2 p(special->anchoredPosition().x, cell.y - m.sy - height * 0.5f - m.ch * 0.5f);
    special->set_anchoredPosition(p);
    special->SetAsLastSibling();
    if (RectTransform* arrow = m_ArrowRt.Get()) {
        // From the cell's computed place, so the cell need not be shown.
        const engine::Rect own = rectTransform()->rect();
        const Vector3 world = rectTransform()->TransformPoint(Vector3(own.center().x + cell.x, own.center().y + cell.y, 0.0f));
        Vector3 position = arrow->position();
        position.x = world.x;
        arrow->set_position(position);
    }
    // Compares the panel's bottom edge with the strict scope, both top-relative. If the scope ends
    // at -250 and the panel at -280, the content moves up by 30 to reveal it.
    const float b = GetVisibleScopeRelatoTop(true).second;
    const float e = p.y - rectTransform()->rect().height() * 0.5f - height * 0.5f;
    if (b > e) {
        Vector2 anchored = rectTransform()->anchoredPosition();
        anchored.y += b - e;
        rectTransform()->set_anchoredPosition(anchored);
        // The offset was changed directly, so the cells for the new scope are laid out here
        // without waiting for a scroll event.
        InitLayout();
    }
}

void MixLoopDataContent::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::ObjRef<engine::ui::ScrollRect> scroll;
    if (resolver.Read(data, "ScrollRect", scroll)) set_scrollRect(scroll.Get());
    resolver.Read(data, "Viewport", m_Viewport);
    resolver.Read(data, "m_UIWrapItem", m_UIWrapItem);
    resolver.Read(data, "arrowRt", m_ArrowRt);
    resolver.Read(data, "specialItem", m_SpecialItem);
    // The setter accepts null, and the read below needs an event to fill.
    if (!m_OnItemGenerated) m_OnItemGenerated = std::make_shared<ItemEvent>();
    Lua::ReadLuaEvent(data, "m_OnItemGenerated", resolver, *m_OnItemGenerated);
}

}  // namespace CV
