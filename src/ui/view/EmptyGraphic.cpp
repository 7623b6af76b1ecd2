/*
 * Loads the pointer target flag and the colour of a graphic that has no mesh.
 */
#include "ui/view/EmptyGraphic.h"

#include "engine/assets/Serialized.h"

namespace CV::UISystem {

void EmptyGraphic::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_RaycastTarget", m_RaycastTarget);
    Read(data, "m_Color", m_Color);
}

}  // namespace CV::UISystem
