#pragma once
// A light with its enabled switch, and the per-scene render settings that name the scene's
// sun. A scene carries at most one RenderSettings component (the first one found counts).
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Scene;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.Light")
    LightType type() const { return m_Type; }
    void set_type(LightType type) { m_Type = type; }

private:
    LightType m_Type = LightType::Directional;
};

class RenderSettings : public Component {
public:
    ENGINE_TYPE_NAME("engine.RenderSettings")
    Light* sun() const { return m_Sun.Get(); }
    void set_sun(Light* light) { m_Sun = light; }

    // The render settings of the scene, inactive objects included; null when it has none.
    static RenderSettings* ForScene(const Scene* scene);
    // The scene's sun, or null.
    static Light* SunOf(const Scene* scene);

private:
    ObjRef<Light> m_Sun;
};

}  // namespace engine
