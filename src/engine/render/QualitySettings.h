#pragma once
// Quality levels, each with an optional render-pipeline asset. The levels come from the
// built-in settings asset "QualitySettings"; without it there is one level, "Default", with no
// asset of its own. The current level's asset, when it has one, is the pipeline's asset.
// Main thread only; a new player loads the levels again.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Object.h"

namespace engine::render {

class RenderPipelineAsset;

// {"$type": "engine.render.QualitySettingsAsset", "m_CurrentQuality": 1,
//  "m_Levels": [{"name": "Low", "renderPipeline": "Pipelines/Low"}, {"name": "High"}]}
// renderPipeline names a RenderPipelineAsset of the built-in asset folder.
class QualitySettingsAsset : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.render.QualitySettingsAsset")
    struct Level {
        std::string name;
        std::string renderPipeline;
    };
    const std::vector<Level>& levels() const { return m_Levels; }
    int currentQuality() const { return m_CurrentQuality; }
    void Deserialize(const nlohmann::json& data) override;

private:
    std::vector<Level> m_Levels;
    int m_CurrentQuality = 0;
};

class QualitySettings {
public:
    static int GetQualityLevel();
    // Refused (false, logged) for a level that does not exist.
    static bool SetQualityLevel(int index);
    static std::vector<std::string> names();
    static int count();
    // Null for a level without an asset or out of range.
    static RenderPipelineAsset* GetRenderPipelineAssetAt(int index);
    // Refused (false, logged) for a level out of range; null leaves the level without one.
    static bool SetRenderPipelineAssetAt(int index, RenderPipelineAsset* asset);
    // The current level's asset, or null.
    static RenderPipelineAsset* renderPipeline();
    // Loads the levels again on next use.
    static void Reset();
};

}  // namespace engine::render
