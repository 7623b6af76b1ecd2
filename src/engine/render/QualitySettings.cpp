/*
 * Keeps the quality levels in one lazily filled State that the QualitySettings queries and setters
 * reach through Loaded. On first use Loaded turns the entries of the settings asset into levels
 * with their pipeline assets resolved. Changes made by the setters live in that state and not in
 * the settings asset, so Reset discards them and the next query loads afresh.
 */
#include "engine/render/QualitySettings.h"

#include <optional>

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/render/RenderPipeline.h"

namespace engine::render {

namespace {
constexpr const char* kAssetPath = "QualitySettings";

// The loaded form of QualitySettingsAsset::Level, with the asset path already resolved to a
// reference.
struct Level {
    std::string name;
    ObjRef<RenderPipelineAsset> asset;
};

struct State {
    bool loaded = false;
    std::vector<Level> levels;
    int current = 0;
};

State& S() {
    // The initializer runs once, so the Reset callback is registered with Player once.
    static State* s_State = [] {
        Player::AddFrameState(nullptr, [] { QualitySettings::Reset(); });
        return new State();
    }();
    return *s_State;
}

// On return there is at least one level and current is a valid index, which renderPipeline relies
// on.
State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    // Set before the load, so a call that came back here meanwhile would get the state as it
    // stands instead of loading again.
    s.loaded = true;
    s.levels.clear();
    s.current = 0;
    if (auto* asset = Resources::Load<QualitySettingsAsset>(kAssetPath)) {
        for (const auto& level : asset->levels()) {
            Level l{level.name, {}};
            if (!level.renderPipeline.empty()) {
                // A level whose asset does not load is still added, without an asset, so that
                // level indices keep matching the settings asset.
                l.asset = Resources::Load<RenderPipelineAsset>(level.renderPipeline);
                if (!l.asset)
                    Debug::LogFormat(LogType::Error, "QualitySettings: level {0} names the pipeline asset {1}, which does not load.",
                                     level.name, level.renderPipeline);
            }
            s.levels.push_back(std::move(l));
        }
        // With two levels a stored index of 1 is taken, while 2 or -1 leaves the current level at
        // 0.
        if (asset->currentQuality() >= 0 && asset->currentQuality() < static_cast<int>(s.levels.size()))
            s.current = asset->currentQuality();
    }
    if (s.levels.empty()) s.levels.push_back({"Default", {}});
    return s;
}

bool InRange(const State& s, int index) { return index >= 0 && index < static_cast<int>(s.levels.size()); }
}  // namespace

void QualitySettingsAsset::Deserialize(const nlohmann::json& data) {
    auto it = data.find("m_Levels");
    if (it != data.end() && it->is_array()) {
        for (const auto& entry : *it) {
            // Inside this member function Level means the asset's nested struct, which holds a
            // path, not the one in the unnamed namespace.
            Level level;
            serialized::Read(entry, "name", level.name);
            serialized::Read(entry, "renderPipeline", level.renderPipeline);
            m_Levels.push_back(std::move(level));
        }
    }
    serialized::Read(data, "m_CurrentQuality", m_CurrentQuality);
}

int QualitySettings::GetQualityLevel() { return Loaded().current; }

bool QualitySettings::SetQualityLevel(int index) {
    State& s = Loaded();
    if (!InRange(s, index)) {
        Debug::LogFormat(LogType::Error, "QualitySettings: there is no quality level {0}.", index);
        return false;
    }
    s.current = index;
    return true;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const Level& l : Loaded().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::count() { return static_cast<int>(Loaded().levels.size()); }

RenderPipelineAsset* QualitySettings::GetRenderPipelineAssetAt(int index) {
    State& s = Loaded();
    return InRange(s, index) ? s.levels[static_cast<std::size_t>(index)].asset.Get() : nullptr;
}

bool QualitySettings::SetRenderPipelineAssetAt(int index, RenderPipelineAsset* asset) {
    State& s = Loaded();
    if (!InRange(s, index)) {
        Debug::LogFormat(LogType::Error, "QualitySettings: there is no quality level {0} to give a pipeline asset.", index);
        return false;
    }
    s.levels[static_cast<std::size_t>(index)].asset = asset;
    return true;
}

RenderPipelineAsset* QualitySettings::renderPipeline() { return GetRenderPipelineAssetAt(GetQualityLevel()); }

void QualitySettings::Reset() {
    // Uses S rather than Loaded, so that a reset does not load the levels only to drop them.
    State& s = S();
    s.loaded = false;
    s.levels.clear();
    s.current = 0;
}

}  // namespace engine::render
