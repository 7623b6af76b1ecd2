/*
 * Finds and removes variables by name without building a string for the key; a found pointer stays
 * owned by the group.
 */
#include "engine/localization/Variables.h"

namespace engine::localization {

bool VariablesGroup::Remove(std::string_view name) {
    auto it = m_Variables.find(name);
    if (it == m_Variables.end()) return false;
    m_Variables.erase(it);
    return true;
}

IVariable* VariablesGroup::Find(std::string_view name) const {
    auto it = m_Variables.find(name);
    return it == m_Variables.end() ? nullptr : it->second.get();
}

}  // namespace engine::localization
