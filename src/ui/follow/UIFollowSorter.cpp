/*
 * Keeps a list of follow elements in drawing order and moves their transforms among their siblings
 * to match. Elements join through Register, and each names its sorter in m_Sorter, which must
 * agree with the list holding it. The sorting step relies on the distance and change flag that
 * UIFollow computed before it.
 */
#include "ui/follow/UIFollowSorter.h"

#include <algorithm>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/follow/UIFollow.h"
#include "ui/follow/UIFollowTracker.h"

ENGINE_ENUM_NAMES(CV::UISystem::UIFollowSorter::Axis, {"X", 0}, {"Y", 1}, {"Z", 2});

namespace CV::UISystem {

void UIFollowSorter::Register(UIFollow* follow) {
    if (!follow) return;
    const engine::ObjRef<UIFollow> ref(follow);
    if (std::find(m_Follows.begin(), m_Follows.end(), ref) != m_Follows.end()) return;
    // One list per element: a sorter that takes it over removes it from the other one.
    if (UIFollowSorter* other = follow->m_Sorter.Get(); other && other != this) other->Unregister(follow);
    follow->m_Sorter = this;
    m_Follows.push_back(ref);
}

// Leaves the element's m_Sorter alone; the callers in UIFollow and Register set or reset it
// themselves.
void UIFollowSorter::Unregister(UIFollow* follow) {
    const engine::ObjRef<UIFollow> ref(follow);
    std::erase(m_Follows, ref);
}

// True puts follow before target. The lower sorting order goes first; on a tie the larger
// coordinate or distance does, so 10 precedes 4. Equal values keep their order.
bool UIFollowSorter::NeedSwap(const UIFollow& follow, const UIFollow& target) const {
    if (follow.SortingOrder() != target.SortingOrder()) return follow.SortingOrder() < target.SortingOrder();
    switch (m_SortAxis) {
        case Axis::Y: return follow.transform()->position().y > target.transform()->position().y;
        case Axis::X: return follow.transform()->position().x > target.transform()->position().x;
        default: return follow.Distance() > target.Distance();
    }
}

// An insertion sort that skips pairs in which neither element changed. Dead references go first,
// so the loop can use Get() unchecked.
void UIFollowSorter::OnCanvasesRender() {
    std::erase_if(m_Follows, [](const engine::ObjRef<UIFollow>& r) { return !r.Get(); });
    for (std::size_t i = 1; i < m_Follows.size(); ++i) {
        UIFollow* follow = m_Follows[i].Get();
        for (std::size_t j = 0; j < i; ++j) {
            UIFollow* other = m_Follows[j].Get();
            if (!(follow->HasChanged() || other->HasChanged()) || !NeedSwap(*follow, *other)) continue;
            // Copied because erase invalidates the entry. As j is below i, erasing at i does not
            // shift j.
            engine::ObjRef<UIFollow> moved = m_Follows[i];
            m_Follows.erase(m_Follows.begin() + static_cast<std::ptrdiff_t>(i));
            m_Follows.insert(m_Follows.begin() + static_cast<std::ptrdiff_t>(j), moved);
            follow->transform()->SetSiblingIndex(static_cast<int>(j));
            break;
        }
    }
}

// Takes back direct children that Clear released when the sorter was disabled.
void UIFollowSorter::OnEnable() {
    UIFollowTracker::TrackSorter(this);
    for (engine::Transform* child : transform()->children())
        if (UIFollow* follow = child->gameObject()->GetComponent<UIFollow>()) Register(follow);
}

// Resets m_Sorter directly, as UnregisterFollowSorter would erase from the list during the loop.
void UIFollowSorter::Clear() {
    for (auto& ref : m_Follows)
        if (UIFollow* follow = ref.Get(); follow && follow->m_Sorter.Get() == this) follow->m_Sorter.Reset();
    m_Follows.clear();
}

void UIFollowSorter::OnDisable() {
    UIFollowTracker::UntrackSorter(this);
    Clear();
}

void UIFollowSorter::OnDestroy() {
    UIFollowTracker::UntrackSorter(this);
    Clear();
}

void UIFollowSorter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_SortAxis", m_SortAxis);
}

// The list is not copied, since an element belongs to one sorter.
void UIFollowSorter::CopyFrom(const UIFollowSorter& source, const engine::content::CloneMap&) { m_SortAxis = source.m_SortAxis; }

}  // namespace CV::UISystem
