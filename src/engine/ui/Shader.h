#pragma once
// The UI's face of the render module's shaders by name: the headless platform has the
// engine's built-in UI shader, "UI/Default" and the other built-in shaders; a test stands in
// for a platform with other shaders.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace engine::ui {

class Shader {
public:
    static constexpr const char* kBuiltinUI = render::Shader::kBuiltinUI;
    static constexpr const char* kUIDefault = render::Shader::kDefaultUI;

    static bool Find(std::string_view name) { return render::Shader::Find(std::string(name)) != nullptr; }
    static void SetPlatformShaders(std::vector<std::string> names) { render::Shader::SetKnownShaders(names); }
    static void ResetPlatformShaders() { render::Shader::ResetKnownShaders(); }
};

}  // namespace engine::ui
