/*
 * Runs the carousel by keeping the slots still and rotating the data indices through them.
 * InitItems collects the marked children and builds m_GridDatas, whose positions stay fixed until
 * it runs again. MoveToNextGrid, reached from a swipe's end or from MoveToItem, shifts the DataIdx
 * of the slots by one and stamps m_StartTime; Update then glides the items into their new slots
 * until the curve ends. InitItems has to run before a move, since moves do nothing while
 * m_GridDatas is empty.
 */
#include "widgets/scroll/LoopSnapToCenter.h"

#include <string>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "widgets/TemplateRead.h"

namespace UIExtension {

using engine::Mathf;
using engine::Vector2;
using engine::ui::RectTransform;
using engine::serialized::Read;

// Brings an index into 0..n-1. The % operator keeps the sign of k, so a negative remainder needs n
// added: with 5 items, -1 becomes 4. An empty list gives 0, which is then no valid index.
int LoopSnapToCenter::Wrap(int k) const {
    const int n = static_cast<int>(m_Items.size());
    if (n <= 0) return 0;
    const int r = k % n;
    return r < 0 ? r + n : r;
}

Vector2 LoopSnapToCenter::Step() const {
    return m_Horizontal ? Vector2(m_CellSize.x + m_Spacing, 0) : Vector2(0, m_CellSize.y + m_Spacing);
}

RectTransform* LoopSnapToCenter::ItemOf(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(m_Items.size())) return nullptr;
    return m_Items[static_cast<std::size_t>(dataIndex)].Get();
}

// With 5 items and index 0 the middle slot is 2, and the slots hold 3, 4, 0, 1, 2 at -2 to +2
// steps from the centre. A negative index, as OnEnable passes, puts item n / 2 in the middle.
void LoopSnapToCenter::InitItems(int index) {
    m_Items.clear();
    m_GridDatas.clear();
    if (RectTransform* content = m_Content.Get()) {
        for (int i = 0; i < content->childCount(); ++i) {
            auto* child = dynamic_cast<RectTransform*>(content->GetChild(i));
            if (child && child->gameObject()->GetComponent<LoopSnapToCenterItem>()) m_Items.emplace_back(child);
        }
    }
    const int n = static_cast<int>(m_Items.size());
    m_MidGridId = n / 2;
    m_CurIdx = index >= 0 ? Wrap(index) : m_MidGridId;
    if (n == 0) return;
    const Vector2 step = Step();
    for (int i = 0; i < n; ++i) {
        GridData slot;
        slot.Id = i;
        slot.Position = step * static_cast<float>(i - m_MidGridId);
        slot.DataIdx = Wrap(m_CurIdx + i - m_MidGridId);
        m_GridDatas.push_back(slot);
    }
    for (const GridData& slot : m_GridDatas) {
        RectTransform* item = ItemOf(slot.DataIdx);
        if (!item) continue;
        item->set_anchoredPosition(slot.Position);
        item->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m_CellSize.x);
        item->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m_CellSize.y);
        // Done in slot order, so the items' sibling order matches the slots; MoveToNextGrid keeps
        // it that way.
        item->SetAsLastSibling();
        item->gameObject()->set_name(std::to_string(slot.DataIdx));
    }
    m_OnSelectItem.Invoke(m_GridDatas[static_cast<std::size_t>(m_MidGridId)].DataIdx);
}

// Goes one slot towards the item, however far away it is: with slots 3, 4, 0, 1, 2, asking for 2
// puts 1 in the middle. An index that no slot holds steps backward.
void LoopSnapToCenter::MoveToItem(int dataIndex) {
    for (const GridData& slot : m_GridDatas) {
        if (slot.DataIdx != dataIndex) continue;
        if (slot.Id != m_MidGridId) MoveToNextGrid(slot.Id > m_MidGridId);
        return;
    }
    MoveToNextGrid(false);
}

void LoopSnapToCenter::MoveToNextGrid(bool forward) {
    const int n = static_cast<int>(m_GridDatas.size());
    const int a = forward ? 1 : -1;
    // Wrap counts by m_Items, so the sizes must match before its result may index m_GridDatas. The
    // last test stops a single item, which would wrap onto itself.
    if (n == 0 || n != static_cast<int>(m_Items.size()) || Wrap(m_MidGridId + a) == m_MidGridId) return;
    m_CurIdx = m_GridDatas[static_cast<std::size_t>(Wrap(m_MidGridId + a))].DataIdx;
    const Vector2 step = Step();
    // The item leaving one end is placed one step beyond the other, so it glides in from outside.
    // It is looked up before the indices shift, because afterwards front() and back() name other
    // items.
    if (forward) {
        if (RectTransform* item = ItemOf(m_GridDatas.front().DataIdx)) {
            item->SetAsLastSibling();
            item->set_anchoredPosition(m_GridDatas.back().Position + step);
        }
    } else if (RectTransform* item = ItemOf(m_GridDatas.back().DataIdx)) {
        item->SetAsFirstSibling();
        item->set_anchoredPosition(m_GridDatas.front().Position - step);
    }
    // Forward turns 3, 4, 0, 1, 2 into 4, 0, 1, 2, 3, so the middle slot now agrees with m_CurIdx.
    for (GridData& slot : m_GridDatas) slot.DataIdx = Wrap(slot.DataIdx + a);
    m_StartTime = engine::Time::time();
    m_MoveForward = forward;
    // Listeners hear of the new middle item as the move starts, before the glide.
    m_OnSelectItem.Invoke(m_GridDatas[static_cast<std::size_t>(m_MidGridId)].DataIdx);
}

void LoopSnapToCenter::Update() {
    if (m_StartTime < 0) return;
    const float elapsed = engine::Time::time() - m_StartTime;
    const float e = Mathf::Clamp01(m_Curve.Evaluate(elapsed));
    const int n = static_cast<int>(m_GridDatas.size());
    const Vector2 step = Step();
    for (int k = 0; k < n; ++k) {
        const GridData& slot = m_GridDatas[static_cast<std::size_t>(k)];
        // The indices have already shifted, so an item comes from the next slot after a forward
        // move and from the previous one after a backward move. At the ends that place lies one
        // step outside the row.
        const int fromSlot = m_MoveForward ? k + 1 : k - 1;
        Vector2 from;
        if (fromSlot >= n)
            from = m_GridDatas.back().Position + step;
        else if (fromSlot < 0)
            from = m_GridDatas.front().Position - step;
        else
            from = m_GridDatas[static_cast<std::size_t>(fromSlot)].Position;
        if (RectTransform* item = ItemOf(slot.DataIdx)) item->set_anchoredPosition(from + (slot.Position - from) * e);
    }
    // Tested after the items are placed, so the frame that passes the curve's end still sets
    // positions.
    if (elapsed > m_Curve.endTime()) m_StartTime = -1;
}

// Folds the angle so both directions along the axis count alike: 170 becomes 10, under the default
// m_Angle of 40. An angle equal to m_Angle fails, while a distance equal to m_Threshold passes.
bool LoopSnapToCenter::CheckDragValid(float distance, float angle) const {
    if (angle > 90) angle = 180 - angle;
    return Mathf::Abs(distance) >= m_Threshold && m_Angle > angle;
}

void LoopSnapToCenter::OnEndDrag(engine::ui::PointerEventData& eventData) {
    // A swipe that ends while a move is running is dropped.
    if (m_StartTime >= 0) return;
    const Vector2 d = eventData.position - m_BeginDragPos;
    const bool zero = d.sqrMagnitude() < 1e-10f;
    if (m_Horizontal) {
        const float angle = zero ? 0.0f : Vector2::Angle(d, Vector2(-1, 0));
        if (CheckDragValid(d.x, angle)) MoveToNextGrid(d.x < 0);
    } else {
        const float angle = zero ? 0.0f : Vector2::Angle(d, Vector2(0, 1));
        if (CheckDragValid(d.y, angle)) MoveToNextGrid(d.y < 0);
    }
}

void LoopSnapToCenter::OnBeginDragFunc(engine::ui::BaseEventData& eventData) {
    if (auto* pointer = dynamic_cast<engine::ui::PointerEventData*>(&eventData)) OnBeginDrag(*pointer);
}

void LoopSnapToCenter::OnEndDragFunc(engine::ui::BaseEventData& eventData) {
    if (auto* pointer = dynamic_cast<engine::ui::PointerEventData*>(&eventData)) OnEndDrag(*pointer);
}

void LoopSnapToCenter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_Content", m_Content);
    Read(data, "m_Horizontal", m_Horizontal);
    if (auto it = data.find("m_Padding"); it != data.end() && it->is_object()) {
        Read(*it, "m_Left", m_Padding.left);
        Read(*it, "m_Right", m_Padding.right);
        Read(*it, "m_Top", m_Padding.top);
        Read(*it, "m_Bottom", m_Padding.bottom);
    }
    Read(data, "m_CellSize", m_CellSize);
    Read(data, "m_Spacing", m_Spacing);
    Read(data, "m_Curve", m_Curve);
    Read(data, "m_CurIdx", m_CurIdx);
    Read(data, "m_Threshold", m_Threshold);
    Read(data, "m_Angle", m_Angle);
    m_OnSelectItem.Read(data, "m_OnSelectItem", resolver);
    // InitItems clears this list and sets m_CurIdx anew, so both values read here last only until
    // it runs.
    CV::Widgets::ReadRefs(data, "m_Items", resolver, m_Items);
    Read(data, "m_Duration", m_Duration);
}

}  // namespace UIExtension
