#pragma once
// A light with its colour and intensity, and the per-scene render settings: the ambient colour,
// the built-in fog switch and the scene's sun. A scene carries at most one RenderSettings
// component (the first one found counts); a scene without one has the defaults, kept per
// scene. The static accessors act on the active scene's settings.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/SphericalHarmonicsL2.h"

namespace engine {

class Scene;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.Light")
    LightType type() const { return m_Type; }
    void set_type(LightType type) { m_Type = type; }
    Color color() const { return m_Color; }
    void set_color(const Color& color) { m_Color = color; }
    float intensity() const { return m_Intensity; }
    void set_intensity(float intensity) { m_Intensity = intensity; }

    // Every light that exists, enabled or not, in the order they were made.
    static const std::vector<Light*>& allLights();

    Light();
    ~Light() override;

private:
    LightType m_Type = LightType::Directional;
    Color m_Color = Color::white;
    float m_Intensity = 1;
};

class RenderSettings : public Component {
public:
    ENGINE_TYPE_NAME("engine.RenderSettings")
    // This system's default ambient colour.
    static constexpr Color kDefaultAmbient{0.2f, 0.2f, 0.2f, 1};

    Light* sun() const { return m_Sun.Get(); }
    void set_sun(Light* light) { m_Sun = light; }
    Color ambient() const { return m_AmbientLight; }
    void set_ambient(const Color& c) { m_AmbientLight = c; }
    bool fogEnabled() const { return m_Fog; }
    void set_fogEnabled(bool on) { m_Fog = on; }

    // The render settings of the scene, inactive objects included; null when it has none.
    static RenderSettings* ForScene(const Scene* scene);
    // The scene's sun, or null.
    static Light* SunOf(const Scene* scene);

    // The scene's ambient colour and fog switch (its component's, else the scene's defaults).
    static Color AmbientOf(const Scene* scene);
    static void SetAmbientOf(const Scene* scene, const Color& color);
    static bool FogOf(const Scene* scene);
    static void SetFogOf(const Scene* scene, bool on);

    // The active scene's.
    static Color ambientLight();
    static void set_ambientLight(const Color& color);
    static bool fog();
    static void set_fog(bool on);

    // The ambient light as a spherical-harmonics probe (all zero until set); kept per scene
    // like the ambient colour.
    const render::SphericalHarmonicsL2& ambientProbeValue() const { return m_AmbientProbe; }
    void set_ambientProbeValue(const render::SphericalHarmonicsL2& probe) { m_AmbientProbe = probe; }
    static render::SphericalHarmonicsL2 AmbientProbeOf(const Scene* scene);
    static void SetAmbientProbeOf(const Scene* scene, const render::SphericalHarmonicsL2& probe);
    static render::SphericalHarmonicsL2 ambientProbe();
    static void set_ambientProbe(const render::SphericalHarmonicsL2& probe);

private:
    ObjRef<Light> m_Sun;
    Color m_AmbientLight = kDefaultAmbient;
    bool m_Fog = false;
    render::SphericalHarmonicsL2 m_AmbientProbe;
};

}  // namespace engine
