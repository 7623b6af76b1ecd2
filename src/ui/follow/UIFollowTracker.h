#pragma once
// Runs every tracked UIFollow once before the canvases render, then the sorters. The hook
// on the canvases exists only while at least one element is tracked.
#include <vector>

#include "engine/core/Object.h"

namespace CV::UISystem {

class UIFollow;
class UIFollowSorter;

class UIFollowTracker {
public:
    static void TrackFollow(UIFollow* follow);
    static void UntrackFollow(UIFollow* follow);
    static void TrackSorter(UIFollowSorter* sorter);
    static void UntrackSorter(UIFollowSorter* sorter);
    static void RenderCanvases();

    static bool IsHooked() { return s_Hooked; }
    static std::size_t TrackedCount() { return s_Tracked.size(); }

private:
    static inline std::vector<engine::ObjRef<UIFollow>> s_Tracked;
    static inline std::vector<engine::ObjRef<UIFollowSorter>> s_Sorters;
    static inline bool s_Hooked = false;
};

}  // namespace CV::UISystem
