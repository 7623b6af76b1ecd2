#pragma once
// Reads a template field holding a list of references; entries naming nothing stay null
// (the components skip them).
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"

namespace CV::Widgets {

template <typename T>
void ReadRefs(const nlohmann::json& data, const char* field, const engine::content::TemplateResolver& resolver,
              std::vector<engine::ObjRef<T>>& out) {
    auto it = data.find(field);
    if (it == data.end() || !it->is_array()) return;
    out.clear();
    for (const nlohmann::json& e : *it) out.push_back(resolver.Get<T>(e));
}

}  // namespace CV::Widgets
