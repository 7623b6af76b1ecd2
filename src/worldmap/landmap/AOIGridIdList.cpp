/*
 * Both reads go through Items, which asks the source for its current vector on each call, so no
 * copy of the window is kept.
 */
#include "worldmap/landmap/AOIGridIdList.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace CV::LandMap {

const std::vector<int>& AOIGridIdList::Items() const {
    // Static, so the returned reference stays valid after the call when there is no source.
    static const std::vector<int> kEmpty;
    return m_Source ? m_Source->CurrentAOIGridIds() : kEmpty;
}

int AOIGridIdList::Get(int index) const {
    const auto& items = Items();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw std::out_of_range("index " + std::to_string(index) + " is outside the " + std::to_string(items.size()) +
                                " AOI grid ids");
    return items[static_cast<std::size_t>(index)];
}

bool AOIGridIdList::Contains(int gridId) const {
    const auto& items = Items();
    return std::find(items.begin(), items.end(), gridId) != items.end();
}

}  // namespace CV::LandMap
