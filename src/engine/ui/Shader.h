#pragma once
// The platform's shaders, found by name. The headless platform has the engine's built-in UI
// shader and the standard "UI/Default"; a test stands in for a platform with other shaders.
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Shader {
public:
    // What the default canvas material draws with until content picks another shader.
    static constexpr const char* kBuiltinUI = "Hidden/UI/Builtin";
    static constexpr const char* kUIDefault = "UI/Default";

    static bool Find(std::string_view name);
    static void SetPlatformShaders(std::vector<std::string> names);
    static void ResetPlatformShaders();
};

}  // namespace engine::ui
