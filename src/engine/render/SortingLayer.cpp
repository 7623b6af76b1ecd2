/*
 * Keeps one process-wide table of sorting layers whose index is the drawing order, and lets groups
 * refer to its entries by id. LoadSettings reads the settings asset and passes its layers to
 * SetLayers, which builds a checked table and swaps it in. Groups resolve names and ids against
 * the table at the time of the call, so the table has to be loaded before they are deserialized.
 */
#include "engine/render/SortingLayer.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"

namespace engine::render {

namespace {
std::vector<SortingLayer::Entry>& Table() {
    // Starts with Default, so lookups work before any settings are loaded.
    static std::vector<SortingLayer::Entry> s_Table{{0, "Default"}};
    return s_Table;
}
}  // namespace

void SortingLayerSettings::Deserialize(const nlohmann::json& data) {
    auto it = data.find("m_Layers");
    // Without a layer array the present list stays; an empty array clears it.
    if (it == data.end() || !it->is_array()) return;
    m_Layers.clear();
    for (const auto& entry : *it) {
        Layer layer;
        if (!serialized::Read(entry, "name", layer.name) || !serialized::Read(entry, "id", layer.id)) {
            Debug::LogError("SortingLayerSettings: a layer needs a name and an id");
            // Only the bad entry is dropped; the layers after it still load.
            continue;
        }
        m_Layers.push_back(std::move(layer));
    }
}

int SortingLayer::NameToID(const std::string& name) {
    for (const Entry& e : Table())
        if (e.name == name) return e.id;
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (const Entry& e : Table())
        if (e.id == id) return e.name;
    return "Default";
}

// The id is not the position: with Default, then id 7, then id 3, id 7 gives 1 and id 3 gives 2.
int SortingLayer::GetLayerValueFromID(int id) {
    const auto& table = Table();
    int defaultValue = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id) return static_cast<int>(i);
        if (table[i].id == 0) defaultValue = static_cast<int>(i);
    }
    return defaultValue;
}

bool SortingLayer::IsValid(int id) {
    for (const Entry& e : Table())
        if (e.id == id) return true;
    return false;
}

const std::vector<SortingLayer::Entry>& SortingLayer::layers() { return Table(); }

void SortingLayer::SetLayers(const std::vector<SortingLayerSettings::Layer>& layers) {
    // Default always comes first, so the given layers draw at positions 1 and up.
    std::vector<Entry> table{{0, "Default"}};
    for (const auto& layer : layers) {
        bool clash = layer.id == 0 || layer.name.empty();
        // Compares with the layers accepted so far, so the first of two equal names or ids wins.
        for (const Entry& e : table) clash = clash || e.id == layer.id || e.name == layer.name;
        if (clash) {
            Debug::LogFormat(LogType::Error, "SortingLayers: layer {0} ({1}) repeats a name or an id and is skipped", layer.name, layer.id);
            continue;
        }
        table.push_back({layer.id, layer.name});
    }
    Table() = std::move(table);
}

void SortingLayer::LoadSettings() {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, and Load is
    // asked only for a file that exists.
    const bool present = std::filesystem::is_regular_file(Resources::Root() / "SortingLayers.json", ec);
    auto* settings = present ? Resources::Load<SortingLayerSettings>("SortingLayers") : nullptr;
    SetLayers(settings ? settings->m_Layers : std::vector<SortingLayerSettings::Layer>{});
}

namespace {
// Raised by enabling and disabling only; changing a group's layer or order leaves it alone.
std::uint64_t s_GroupGeneration = 1;
}

std::uint64_t SortingGroup::generation() { return s_GroupGeneration; }
void SortingGroup::OnEnable() { ++s_GroupGeneration; }
void SortingGroup::OnDisable() { ++s_GroupGeneration; }

void SortingGroup::Deserialize(const nlohmann::json& data, const content::TemplateResolver&) {
    std::string layerName;
    int id = m_SortingLayerID;
    if (serialized::Read(data, "m_SortingLayerName", layerName)) set_sortingLayerName(layerName);
    // Read after the name, so the id wins when both are present; an id not in the table becomes 0.
    if (serialized::Read(data, "m_SortingLayerID", id)) set_sortingLayerID(id);
    serialized::Read(data, "m_SortingOrder", m_SortingOrder);
}

}  // namespace engine::render
