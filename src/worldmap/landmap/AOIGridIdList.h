#pragma once
// The scripts' live view of the AOI window's grid ids, centre first: every read sees the
// window as it is now. Once detached from its index (the controller went) it reads as empty.
#include <vector>

#include "worldmap/landmap/AOIDataManager.h"

namespace CV::LandMap {

class AOIGridIdList {
public:
    AOIGridIdList() = default;
    explicit AOIGridIdList(const AOIDataManager* source) : m_Source(source) {}

    int Count() const { return static_cast<int>(Items().size()); }
    // 0-based; throws std::out_of_range outside the list.
    int Get(int index) const;
    bool Contains(int gridId) const;
    const std::vector<int>& Items() const;
    void Detach() { m_Source = nullptr; }

private:
    const AOIDataManager* m_Source = nullptr;
};

}  // namespace CV::LandMap
