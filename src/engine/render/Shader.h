#pragma once
// Shaders by name. Nothing is compiled: a shader is its name and the properties it declares.
// Known names are the built-in ones ("Sprites/Default", "UI/Default", ...) and those that
// systems register; an unknown name finds none.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine::render {

class Shader : public Object {
public:
    static constexpr const char* kDefaultSprite = "Sprites/Default";
    static constexpr const char* kDefaultUI = "UI/Default";
    // What the default canvas material draws with until content picks another shader.
    static constexpr const char* kBuiltinUI = "Hidden/UI/Builtin";

    // The shader of that name, or null for an unknown name.
    static Shader* Find(const std::string& name);
    // Makes a name known, with the properties its shader declares.
    static void Register(const std::string& name, std::vector<std::string> properties = {});
    // The platform has exactly these shaders (a test stands in for another platform);
    // ResetKnownShaders goes back to the built-in and registered ones.
    static void SetKnownShaders(const std::vector<std::string>& names);
    static void ResetKnownShaders();

    // One id per property name for the whole run.
    static int PropertyToID(const std::string& name);
    // The name of an id, or empty for an id never handed out.
    static std::string IdToName(int id);

    bool DeclaresProperty(int id) const;
    const std::vector<int>& properties() const { return m_Properties; }
    const char* GetTypeName() const override { return "engine.render.Shader"; }

    explicit Shader(std::string name, std::vector<int> properties);

private:
    std::vector<int> m_Properties;
};

}  // namespace engine::render
