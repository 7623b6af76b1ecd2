/*
 * Switches a skeleton's skin after checking the name against its data.
 */
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

bool Skeleton::SetSkin(const std::string& name) {
    if (!name.empty() && !m_Data->HasSkin(name)) return false;
    m_Skin = name;
    return true;
}

}  // namespace engine::skeleton
