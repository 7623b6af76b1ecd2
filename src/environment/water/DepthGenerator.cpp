#include "environment/water/DepthGenerator.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"

namespace WaterSystem {

void DepthGenerator::OnEnable() {
    if (!m_DepthTile)
        engine::Debug::LogWarning(std::string(GetTypeName()) + " on gameobject " + gameObject()->name() + " is missing tile texture");
    const engine::Vector3 p = transform()->position();
    const float size = static_cast<float>(m_Size);
    engine::render::Shader::SetGlobalTexture("_WaterDepthTile", m_DepthTile.Get());
    engine::render::Shader::SetGlobalVector("_WaterDepthParams", engine::Vector4(p.x - size / 2, p.z - size / 2, size, size));
}

void DepthGenerator::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_Size", m_Size);
    engine::serialized::Read(data, "m_Resolution", m_Resolution);
    engine::serialized::Read(data, "m_LayerMask", m_LayerMask);
}

}  // namespace WaterSystem
