#pragma once
// The sorting-layer table: layer 0 "Default" and the layers of the settings asset
// "SortingLayers" in the built-in folder, in drawing order. An unknown name or id gives 0.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace engine::render {

class SortingLayerSettings : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.render.SortingLayerSettings")
    struct Layer {
        std::string name;
        int id = 0;
    };
    // {"$type": "engine.render.SortingLayerSettings", "m_Layers": [{"name": "Ground", "id": 7}]}
    void Deserialize(const nlohmann::json& data) override;
    std::vector<Layer> m_Layers;
};

class SortingLayer {
public:
    struct Entry {
        int id;
        std::string name;
    };
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
    // The layer's place in drawing order (Default's place for an unknown id).
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(const std::string& name) { return GetLayerValueFromID(NameToID(name)); }
    static bool IsValid(int id);
    static const std::vector<Entry>& layers();

    // Replaces the table by Default and the given layers (a repeated name or id, or id 0,
    // is skipped with a log line).
    static void SetLayers(const std::vector<SortingLayerSettings::Layer>& layers);
    // Reads the built-in asset "SortingLayers" when there is one; Default alone otherwise.
    static void LoadSettings();
};

// Its renderers below sort as one: the group's layer and order place them among the others.
class SortingGroup : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.render.SortingGroup")
    int sortingLayerID() const { return m_SortingLayerID; }
    void set_sortingLayerID(int id) { m_SortingLayerID = SortingLayer::IsValid(id) ? id : 0; }
    std::string sortingLayerName() const { return SortingLayer::IDToName(m_SortingLayerID); }
    void set_sortingLayerName(const std::string& name) { m_SortingLayerID = SortingLayer::NameToID(name); }
    int sortingOrder() const { return m_SortingOrder; }
    void set_sortingOrder(int order) { m_SortingOrder = order; }

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

    // Changes whenever a group is enabled or disabled anywhere (renderers look their group up again).
    static std::uint64_t generation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_SortingLayerID = 0;
    int m_SortingOrder = 0;
};

}  // namespace engine::render
