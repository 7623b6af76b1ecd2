/*
 * Holds two static lists, follow elements and sorters, and runs both from one callback fired
 * before the canvases render. The elements run first and share a pass object, so the sorters work
 * on what this frame's elements have already updated. Tracking the first element adds the callback
 * and losing the last one removes it; sorters alone do not keep it alive.
 */
#include "ui/follow/UIFollowTracker.h"

#include <algorithm>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"
#include "engine/ui/Canvas.h"
#include "ui/follow/UIFollow.h"
#include "ui/follow/UIFollowSorter.h"

namespace CV::UISystem {

namespace {

// Only the address matters: it goes into the delegate key, the same one for Add and Remove.
const char kHookTag = 0;

const engine::Delegate<void()>& Hook() {
    static const engine::Delegate<void()> s_Hook(&UIFollowTracker::RenderCanvases, engine::DelegateKey{&kHookTag, 1, 0});
    return s_Hook;
}

template <typename T>
bool Contains(const std::vector<engine::ObjRef<T>>& list, T* item) {
    return std::find(list.begin(), list.end(), engine::ObjRef<T>(item)) != list.end();
}

template <typename T>
void Remove(std::vector<engine::ObjRef<T>>& list, T* item) {
    const engine::ObjRef<T> ref(item);
    // Dead entries go too: their objects never come back.
    std::erase_if(list, [&](const engine::ObjRef<T>& r) { return r == ref || !r.Get(); });
}

}  // namespace

void UIFollowTracker::TrackFollow(UIFollow* follow) {
    if (!follow || Contains(s_Tracked, follow)) return;
    const bool wasEmpty = s_Tracked.empty();
    s_Tracked.emplace_back(follow);
    if (wasEmpty && !s_Hooked) {
        engine::ui::Canvas::willRenderCanvases.Add(Hook());
        s_Hooked = true;
    }
}

// Removal also purges dead entries, so the list can become empty, and the hook go, even when this
// element was never listed.
void UIFollowTracker::UntrackFollow(UIFollow* follow) {
    Remove(s_Tracked, follow);
    if (s_Tracked.empty() && s_Hooked) {
        engine::ui::Canvas::willRenderCanvases.Remove(Hook());
        s_Hooked = false;
    }
}

void UIFollowTracker::TrackSorter(UIFollowSorter* sorter) {
    if (sorter && !Contains(s_Sorters, sorter)) s_Sorters.emplace_back(sorter);
}

void UIFollowTracker::UntrackSorter(UIFollowSorter* sorter) { Remove(s_Sorters, sorter); }

void UIFollowTracker::RenderCanvases() {
    UIFollow::Pass pass;
    // By index: an element that leaves during the pass shortens the list under us.
    for (std::size_t i = 0; i < s_Tracked.size(); ++i) {
        UIFollow* follow = s_Tracked[i].Get();
        if (!follow || !follow->isActiveAndEnabled()) continue;
        // When the guarded call reports failure, the shared pass is reset so the next element does
        // not build on half-made state.
        if (!engine::Guarded([follow, &pass] { follow->OnCanvasesRender(pass); })) pass.Forget();
    }
    for (std::size_t i = 0; i < s_Sorters.size(); ++i) {
        UIFollowSorter* sorter = s_Sorters[i].Get();
        if (!sorter || !sorter->isActiveAndEnabled()) continue;
        engine::Guarded([sorter] { sorter->OnCanvasesRender(); });
    }
}

}  // namespace CV::UISystem
