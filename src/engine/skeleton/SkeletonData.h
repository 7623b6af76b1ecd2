#pragma once
// The data of a 2D skeleton: its skins, which of them is the default, and its animations by
// name. Read from a settings asset ("$type": "engine.skeleton.SkeletonDataAsset").
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"

namespace engine::skeleton {

struct SkeletonAnimation {
    std::string name;
    float duration = 0.0f;  // seconds
};

class SkeletonData {
public:
    std::vector<std::string> skins;
    std::string defaultSkin;  // empty: the skeleton has no default skin
    std::vector<SkeletonAnimation> animations;

    bool HasSkin(const std::string& name) const;
    const SkeletonAnimation* FindAnimation(const std::string& name) const;
};

class SkeletonDataAsset : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.skeleton.SkeletonDataAsset")

    // "m_Skins": [names], "m_DefaultSkin": name, "m_Animations": [{"name", "duration"}].
    // Malformed entries are logged and leave the asset without data.
    void Deserialize(const nlohmann::json& data) override;

    // Null when the asset's data could not be read.
    std::shared_ptr<const SkeletonData> GetSkeletonData() const { return m_Data; }
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { m_Data = std::move(data); }

private:
    std::shared_ptr<const SkeletonData> m_Data;
};

}  // namespace engine::skeleton
