#pragma once
// Publishes a baked water-depth tile centred on the object for the water shader. Resolution
// and layer mask serve the baking, outside the client.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"

namespace WaterSystem {

class DepthGenerator : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("WaterSystem.DepthGenerator")
    int size() const { return m_Size; }
    void set_size(int v) { m_Size = v; }
    int resolution() const { return m_Resolution; }
    void set_resolution(int v) { m_Resolution = v; }
    int layerMask() const { return m_LayerMask; }
    void set_layerMask(int v) { m_LayerMask = v; }
    engine::render::Texture* depthTile() const { return m_DepthTile.Get(); }
    void set_depthTile(engine::render::Texture* t) { m_DepthTile = t; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;

private:
    int m_Size = 250;
    int m_Resolution = 1024;
    int m_LayerMask = 0;
    engine::ObjRef<engine::render::Texture> m_DepthTile;
};

}  // namespace WaterSystem
