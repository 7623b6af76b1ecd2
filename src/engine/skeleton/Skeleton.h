#pragma once
// A posed instance of skeleton data: its current skin and how often its world transform
// was brought up to date.
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data) : m_Data(std::move(data)) {}

    const SkeletonData& data() const { return *m_Data; }
    const std::string& skin() const { return m_Skin; }
    // False (skin unchanged) for a name the data does not have; empty clears the skin.
    bool SetSkin(const std::string& name);
    void UpdateWorldTransform() { ++m_WorldUpdates; }
    int worldUpdates() const { return m_WorldUpdates; }

private:
    std::shared_ptr<const SkeletonData> m_Data;
    std::string m_Skin;
    int m_WorldUpdates = 0;
};

}  // namespace engine::skeleton
