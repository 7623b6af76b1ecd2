/*
 * Keeps one process-wide list of shader names: Find searches it for an exact match,
 * SetPlatformShaders replaces it whole, and ResetPlatformShaders restores the two built-in names.
 */
#include "engine/ui/Shader.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<std::string> Builtin() { return {Shader::kBuiltinUI, Shader::kUIDefault}; }
std::vector<std::string>& Names() {
    // Built on the first call, so use during static initialisation also finds it filled.
    static std::vector<std::string> s_Names = Builtin();
    return s_Names;
}
}  // namespace

bool Shader::Find(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Shader::SetPlatformShaders(std::vector<std::string> names) { Names() = std::move(names); }

void Shader::ResetPlatformShaders() { Names() = Builtin(); }

}  // namespace engine::ui
